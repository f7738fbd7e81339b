"""Builds index.html, the one self-contained page: web/page.html with the examples of README.md and
examples/university.txt, the page's WebAssembly module (inlined by emscripten) with
web/module_calls.js, the workers' scripts (web/worker.js, web/check_worker.js) and the page's
script (web/page.js bundled with the modules it imports) written into it.

    python3 web/build_page.py --folder web --module build-web/relalg_page.js \
        --script build-web/page.bundle.js --readme README.md \
        --university examples/university.txt --out build-web/index.html
"""
import argparse
import json
import os
import re
import sys

from readme_blocks import block_after, query_rows


def examples(readme, university):
    """The input of "The input file", the worked example of table indices, the university's
    tables, then every query of the query-language tables over R and S, each as {title,
    input}."""
    tables = block_after(readme, '<!-- example tables -->')
    worked = block_after(readme, '<!-- worked example').strip()
    found = [{'title': 'The input file of README.md',
              'input': block_after(readme, '<!-- example input -->')},
             {'title': 'Worked example: ' + worked, 'input': worked + '\n\n' + tables},
             {'title': 'A course: students, courses and who takes which', 'input': university}]
    for query, _ in query_rows(readme):
        found.append({'title': query, 'input': query + '\n\n' + tables})
    return found


def script_text(text, name):
    """`text` checked to stay inside its script element, whose end "</script" and "<!--" would
    move."""
    if re.search(r'</script|<!--', text, re.IGNORECASE):
        sys.exit('%s holds "</script" or "<!--", which would change its script element' % name)
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--folder', required=True, help='web/, with page.html and the workers')
    parser.add_argument('--module', required=True, help="the page's module, relalg_page.js")
    parser.add_argument('--script', required=True, help="the page's bundled script")
    parser.add_argument('--readme', required=True)
    parser.add_argument('--university', required=True, help='the example of a course\'s tables')
    parser.add_argument('--out', required=True)
    options = parser.parse_args()

    def read(path):
        with open(path, encoding='utf-8') as f:
            return f.read()

    def scripts(*names):
        return script_text('\n'.join(read(os.path.join(options.folder, name)) for name in names),
                           ', '.join(names))

    readme = read(options.readme)
    parts = {
        '@EXAMPLES@': json.dumps(examples(readme, read(options.university))).replace('</', '<\\/'),
        '@MODULE@': script_text(read(options.module), 'the module') + '\n' +
                    scripts('module_calls.js'),
        '@WORKER@': scripts('worker.js'),
        '@CHECK_WORKER@': scripts('check_worker.js'),
        '@PAGE@': script_text(read(options.script), 'the page\'s script'),
    }
    page = read(os.path.join(options.folder, 'page.html'))
    # Each part is put in once, in one pass, so that no part is searched for another's mark.
    page = re.sub('|'.join(parts), lambda mark: parts[mark.group(0)], page)
    with open(options.out, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main()
