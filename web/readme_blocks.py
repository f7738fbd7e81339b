"""The examples README.md shows, found by their markers: the page's build puts them in the page's
example chooser, and tests/readme_examples.py runs them, so both read them the same way."""
import re


def block_after(text, marker):
    """The content of the first fenced code block after `marker`."""
    start = text.index('```\n', text.index(marker)) + 4
    return text[start:text.index('```\n', start)]


def query_rows(readme):
    """(query, rows) for each row of the tables between "The query language" and "Table indices"
    whose first cell is a query in backticks."""
    section = readme[readme.index('## The query language'):readme.index('## Table indices')]
    for line in section.split('\n'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 3 or not cells[0].startswith('`'):
            continue
        for query in re.findall(r'`([^`]+)`', cells[0]):
            yield query, cells[-1]
