"""Opens the HTML page of relalg-trace in headless Chromium and checks what it renders: the DOM
after rendering names every registered table by its index and holds each table's rows, and a
screenshot of the page is not blank.

    python3 html_check.py --trace build/relalg-trace --chromium /usr/bin/chromium [--screenshot F]
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

INPUT = '''union(2, select(R, AND(GT(a, 1), NOT(EQ(b, y)))))

R(a int, b char(5))
1, x
5, y
2, z
'''
FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--hide-scrollbars']


def chromium(binary, folder, *arguments):
    profile = os.path.join(folder, 'profile')
    return subprocess.run([binary] + FLAGS + ['--user-data-dir=' + profile] + list(arguments),
                          capture_output=True, timeout=120)


def distinct_pixels(path):
    """The number of distinct bytes in the image data of a PNG: a blank page has two or three."""
    with open(path, 'rb') as f:
        data = f.read()
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IDAT':
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    return len(set(zlib.decompress(b''.join(chunks))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--trace', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--screenshot', help='also keep the screenshot here')
    options = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'in.txt'), 'w') as f:
            f.write(INPUT)
        page = os.path.join(folder, 'page.html')
        done = subprocess.run([os.path.abspath(options.trace), '--json', '--html', page, 'in.txt'],
                              cwd=folder, capture_output=True)
        tables = json.loads(done.stdout)['tables']
        dom = chromium(options.chromium, folder, '--dump-dom', 'file://' + page).stdout.decode()
        for table in tables:
            if '#%d' % table['index'] not in dom:
                failures.append('the rendered page lacks table #%d' % table['index'])
            for row in table['rows']:
                cells = ''.join('<td>%s</td>' % value for value in row)
                if cells not in dom:
                    failures.append('the rendered page lacks row %r of #%d' % (row, table['index']))
        shot = os.path.join(folder, 'shot.png')
        chromium(options.chromium, folder, '--screenshot=' + shot, '--window-size=900,1400',
                 'file://' + page)
        if not os.path.exists(shot):
            failures.append('no screenshot was taken')
        elif distinct_pixels(shot) < 16:
            failures.append('the screenshot is blank')
        elif options.screenshot:
            with open(shot, 'rb') as f, open(options.screenshot, 'wb') as out:
                out.write(f.read())
        checked = len(tables) + 1
    for failure in failures:
        print(failure)
    print('%d passed, %d failed' % (checked - len(failures) if not failures else 0, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
