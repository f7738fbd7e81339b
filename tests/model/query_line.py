"""Line 1 when it holds no query, a query that goes on over line 2, or a table right below the
query: the one message that stands for the errors it causes, as relalg words it. Generated inputs are never SQL or
UTF-16, so those two messages are not modelled."""

FUNCTIONS = [b'union', b'minus', b'product', b'project', b'rename', b'select']


def is_header_line(text, build):
    """A header line whose name is no table function and whose attribute names hold no
    parenthesis; build(text) raises for a faulty one."""
    if text.find(b'(') <= 0 or not text.endswith(b')'):
        return False
    try:
        table = build(text)
    except Exception:
        return False
    name = table.name.strip(b' ')
    return b' ' not in name and b',' not in name and name.lower() not in FUNCTIONS and \
        not any(b'(' in a or b')' in a for a in table.attrnames)


def kind_of(query, build):
    text = query.strip(b' ')
    if text == b'':
        return 'line 1 is empty'
    if text.startswith((b'--', b'//', b'#')):
        return 'line 1 is a comment (the input has no comments)'
    if is_header_line(text, build):
        return 'line 1 looks like a header line'
    if b',' in text and b'(' not in text and b')' not in text:
        return 'line 1 looks like a row of a table'
    return None


def starts_like_query(line):
    text = line.strip(b' ')
    return any(text.startswith(f + b'(') for f in FUNCTIONS)


def goes_on(query, second):
    if query.count(b'(') > query.count(b')'):
        return True
    depth = 0
    for c in second:
        depth += 1 if c == ord('(') else -1 if c == ord(')') else 0
        if depth < 0:
            return True
    return False


def fault(lines, build):
    """(message, caused lines, the message's line) for an input's lines, or None."""
    block = []
    for line in lines[1:]:
        if line == b'':
            break
        block.append(line)
    end = 1 + len(block)
    kind = kind_of(lines[0], build)
    if kind:
        found = [n for n, line in enumerate(lines[1:], 2) if starts_like_query(line)]
        message = kind + ', but it must hold the query, with a blank line after it: '
        if found:
            message += 'move the query from line %d to line 1' % found[-1]
        elif kind == 'line 1 looks like a header line':
            t = build(lines[0].strip(b' '))
            message += 'write it there, as in project(%s, %s)' % (
                t.name.strip(b' ').decode('latin-1'), t.attrnames[0].decode('latin-1'))
        else:
            message += 'write it there, as in project(R, a)'
        caused = {*range(1, end + 1), *found[-1:]}
        return message, caused, 1
    if not block:
        return None
    if goes_on(lines[0], block[0]):
        spread = 'line 2' if end == 2 else 'lines 2 to %d' % end
        join = 'and 2' if end == 2 else 'to %d' % end
        return ('the query goes on over %s, but it must stand on line 1 alone: join lines 1 %s'
                % (spread, join), set(range(1, end + 1)), 1)
    if not is_header_line(block[0].strip(b' '), build):
        return None
    return ('line 2 looks like a header line, but a table starts only after a blank line: put '
            'one between the query and line 2', set(range(2, end + 1)), 2)
