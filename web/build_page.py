"""Builds index.html, the one self-contained page: web/page.html with the examples of README.md, the
page's WebAssembly module (inlined by emscripten) with web/module_calls.js, the workers' scripts
(web/worker.js, web/check_worker.js) and the page's scripts (web/page.js; web/stored_zip.js with
web/sheet.js) written into it.

    python3 web/build_page.py --folder web --module build-web/relalg_page.js --readme README.md \
        --out build-web/index.html
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests'))
from readme_examples import block_after, query_rows  # noqa: E402


def examples(readme):
    """The input of "The input file", the worked example of table indices, then every query of
    the query-language tables over R and S, each as {title, input}."""
    tables = block_after(readme, '<!-- example tables -->')
    worked = block_after(readme, '<!-- worked example').strip()
    found = [{'title': 'The input file of README.md',
              'input': block_after(readme, '<!-- example input -->')},
             {'title': 'Worked example: ' + worked, 'input': worked + '\n\n' + tables}]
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
    parser.add_argument('--folder', required=True, help='web/, with page.html and the scripts')
    parser.add_argument('--module', required=True, help="the page's module, relalg_page.js")
    parser.add_argument('--readme', required=True)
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
        '@EXAMPLES@': json.dumps(examples(readme)).replace('</', '<\\/'),
        '@MODULE@': script_text(read(options.module), 'the module') + '\n' +
                    scripts('module_calls.js'),
        '@WORKER@': scripts('worker.js'),
        '@CHECK_WORKER@': scripts('check_worker.js'),
        '@PAGE@': scripts('page.js'),
        '@SHEET@': scripts('stored_zip.js', 'sheet.js'),
    }
    page = read(os.path.join(options.folder, 'page.html'))
    # Each part is put in once, in one pass, so that no part is searched for another's mark.
    page = re.sub('|'.join(parts), lambda mark: parts[mark.group(0)], page)
    with open(options.out, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main()
