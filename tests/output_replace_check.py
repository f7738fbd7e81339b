"""Runs relalg over an output file that holds an earlier result and stops it while it writes: by a
signal, sent while the run is held stopped by SIGSTOP, and by the file size limit (ulimit -f), as
a kill and as a failed write. Each time the output file must keep its earlier bytes and no other
file may be left in its folder. A run that completes writes the bytes it writes to a new file, with
the earlier file's permissions; a file with a second name (a hard link) and a file in a folder that
takes no new file are written in place, as before; a file that refuses writing is not replaced.

    python3 output_replace_check.py --relalg build/relalg --trace build/relalg-trace
"""
import os
import resource
import signal
import subprocess
import sys
import tempfile

from program_check import programs, report

EARLIER = b'an earlier result\r\n'
# The file size limit: far less than the megabytes of the product's rows.
LIMITED_BYTES = 1 << 20
NOBODY = 65534


def product_input(rows):
    """A query whose result has rows * 1000 rows: 3000 rows give 27 MB, written in many blocks."""
    return ('product(R, S)\n\nR(a int)\n' + ''.join('%d\n' % i for i in range(rows)) +
            '\nS(b int)\n' + ''.join('%d\n' % i for i in range(1000)) + '\n').encode()


def prepared(folder, rows, mode=0o640):
    with open(os.path.join(folder, 'in.txt'), 'wb') as f:
        f.write(product_input(rows))
    output = os.path.join(folder, 'out.txt')
    with open(output, 'wb') as f:
        f.write(EARLIER)
    os.chmod(output, mode)
    return output


def content(path):
    with open(path, 'rb') as f:
        return f.read()


def left_alone(folder, names=('in.txt', 'out.txt')):
    """The problems with the output file and the folder after a run that did not complete."""
    problems = []
    if content(os.path.join(folder, 'out.txt')) != EARLIER:
        problems.append('the output file lost its earlier bytes')
    if sorted(os.listdir(folder)) != sorted(names):
        problems.append('the folder holds %s' % sorted(os.listdir(folder)))
    return problems


def started(relalg, folder, limit=None, xfsz=signal.SIG_IGN, user=None):
    """relalg in.txt out.txt in `folder`, its standard error in a file outside it."""
    def before():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, xfsz)
        if user is not None:
            os.setgid(user)
            os.setuid(user)

    err = open(folder + '.stderr', 'wb')
    process = subprocess.Popen([relalg, 'in.txt', 'out.txt'], cwd=folder, stderr=err,
                               preexec_fn=before)
    err.close()
    return process


def errors(folder):
    return content(folder + '.stderr').decode('utf-8', 'replace')


def changed(folder):
    """Whether the run has touched the folder: another file, or the output file rewritten."""
    if len(os.listdir(folder)) != 2:
        return True
    with open(os.path.join(folder, 'out.txt'), 'rb') as f:
        return f.read(len(EARLIER) + 1) != EARLIER


def stopped_writing(relalg, folder):
    """relalg held by SIGSTOP once it has started on the output file, or None when it ends
    first; the caller tries a larger input then."""
    process = started(relalg, folder)
    while process.poll() is None and not changed(folder):
        pass
    if process.returncode is not None:
        return None
    os.kill(process.pid, signal.SIGSTOP)
    _, status = os.waitpid(process.pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        return process
    process.returncode = os.waitstatus_to_exitcode(status)
    return None


def check_signal(relalg, folder, number):
    """Stopped while it writes, then sent `number`: the output file as it was."""
    for rows in (3000, 12000, 48000):
        prepared(folder, rows)
        process = stopped_writing(relalg, folder)
        if process:
            break
        os.remove(os.path.join(folder, 'out.txt'))
    else:
        return ['the run ended each time before it could be stopped']
    os.kill(process.pid, number)
    os.kill(process.pid, signal.SIGCONT)
    _, status = os.waitpid(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    problems = left_alone(folder)
    if process.returncode != -number:
        problems.append('status %d, not killed by the signal' % process.returncode)
    return problems


def check_size_limit_kills(relalg, folder):
    prepared(folder, 3000)
    process = started(relalg, folder, limit=LIMITED_BYTES, xfsz=signal.SIG_DFL)
    problems = []
    if process.wait() != -signal.SIGXFSZ:
        problems.append('status %d, not killed by SIGXFSZ' % process.returncode)
    return problems + left_alone(folder)


def check_size_limit_fails(relalg, folder):
    prepared(folder, 3000)
    process = started(relalg, folder, limit=LIMITED_BYTES)
    problems = []
    if process.wait() != 2:
        problems.append('status %d, not 2' % process.returncode)
    message = 'relalg: out.txt: cannot write output: %s\n' % os.strerror(27)  # EFBIG
    if errors(folder) != message:
        problems.append('standard error %r, not %r' % (errors(folder), message))
    return problems + left_alone(folder)


def check_completed(relalg, folder):
    """The same bytes as a run into a new file, the earlier file's permissions, nothing else."""
    output = prepared(folder, 20)
    fresh = subprocess.run([relalg, 'in.txt', 'fresh.txt'], cwd=folder)
    done = subprocess.run([relalg, 'in.txt', 'out.txt'], cwd=folder)
    problems = []
    if (done.returncode, fresh.returncode) != (0, 0):
        problems.append('status %d and %d, not 0' % (done.returncode, fresh.returncode))
    if content(output) != content(os.path.join(folder, 'fresh.txt')):
        problems.append('the output file differs from a new file written by the same run')
    if os.stat(output).st_mode & 0o7777 != 0o640:
        problems.append('the output file has mode %o, not 640' % (os.stat(output).st_mode & 0o7777))
    if sorted(os.listdir(folder)) != ['fresh.txt', 'in.txt', 'out.txt']:
        problems.append('the folder holds %s' % sorted(os.listdir(folder)))
    return problems


def check_hard_link(relalg, folder):
    """Both names of the output file see the new bytes."""
    output = prepared(folder, 20)
    os.link(output, os.path.join(folder, 'other name.txt'))
    subprocess.run([relalg, 'in.txt', 'out.txt'], cwd=folder)
    if content(os.path.join(folder, 'other name.txt')) == EARLIER:
        return ['the second name of the output file keeps the earlier bytes']
    return []


def as_user(folder):
    """Runs as someone the permissions hold for: this user, or nobody when this is root."""
    if os.geteuid() != 0:
        return None
    os.chmod(os.path.dirname(folder), 0o755)
    for path in (folder, os.path.join(folder, 'out.txt')):
        os.chown(path, NOBODY, NOBODY)
    return NOBODY


def check_folder_takes_no_file(relalg, folder):
    """A writable output file in a folder that takes no new file: written in place."""
    prepared(folder, 20, mode=0o644)
    user = as_user(folder)
    os.chmod(folder, 0o555)
    process = started(relalg, folder, user=user)
    status = process.wait()
    os.chmod(folder, 0o755)
    problems = [] if status == 0 else ['status %d: %s' % (status, errors(folder))]
    if not content(os.path.join(folder, 'out.txt')).startswith(b'product(R, S)\r\n'):
        problems.append('the output file was not written')
    return problems


def check_file_refuses(relalg, folder):
    """A read-only output file in a writable folder is refused, as writing it would be."""
    prepared(folder, 20, mode=0o444)
    user = as_user(folder)
    process = started(relalg, folder, user=user)
    problems = [] if process.wait() == 2 else ['status %d, not 2' % process.returncode]
    message = 'relalg: out.txt: cannot write output: %s\n' % os.strerror(13)  # EACCES
    if errors(folder) != message:
        problems.append('standard error %r, not %r' % (errors(folder), message))
    return problems + left_alone(folder)


def main():
    relalg, _ = programs()
    cases = [
        ('SIGTERM while writing', lambda folder: check_signal(relalg, folder, signal.SIGTERM)),
        ('SIGINT while writing', lambda folder: check_signal(relalg, folder, signal.SIGINT)),
        ('SIGHUP while writing', lambda folder: check_signal(relalg, folder, signal.SIGHUP)),
        ('file size limit, killed', lambda folder: check_size_limit_kills(relalg, folder)),
        ('file size limit, write fails', lambda folder: check_size_limit_fails(relalg, folder)),
        ('completed run', lambda folder: check_completed(relalg, folder)),
        ('hard link', lambda folder: check_hard_link(relalg, folder)),
        ('folder takes no new file', lambda folder: check_folder_takes_no_file(relalg, folder)),
        ('read-only file', lambda folder: check_file_refuses(relalg, folder)),
    ]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        for at, (name, check) in enumerate(cases):
            folder = os.path.join(scratch, str(at))
            os.mkdir(folder)
            problems += ['%s: %s' % (name, problem) for problem in check(folder)]
    return report(problems, '%d cases' % len(cases))


if __name__ == '__main__':
    sys.exit(main())
