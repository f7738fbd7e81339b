"""Wrong answers made from a reference query by one edit each: another comparison, a constant off
by one, AND for OR and OR for AND, a dropped NOT, swapped minus operands, a dropped condition,
another attribute in project. Used by the brute-force check and by the benchmark."""


OTHER_COMPARISON = {'EQ': 'NEQ', 'NEQ': 'EQ', 'LT': 'LTE', 'LTE': 'LT', 'GT': 'GTE', 'GTE': 'GT'}


def calls(query, name):
    """(start, open, close) of each call of `name` in `query`: its first byte, its "(" and its ")"."""
    found, at = [], query.find(name + '(')
    while at >= 0:
        if at == 0 or query[at - 1] in ' ,(':
            depth, end = 0, at + len(name)
            for end in range(at + len(name), len(query)):
                depth += {'(': 1, ')': -1}.get(query[end], 0)
                if depth == 0:
                    break
            found.append((at, at + len(name), end))
        at = query.find(name + '(', at + 1)
    return found


def parameters(query, open_at, close_at):
    """The parameters of the call whose parentheses stand at open_at and close_at."""
    pieces, depth, start = [], 0, open_at + 1
    for i in range(open_at + 1, close_at):
        depth += {'(': 1, ')': -1}.get(query[i], 0)
        if query[i] == ',' and depth == 0:
            pieces.append(query[start:i].strip())
            start = i + 1
    pieces.append(query[start:close_at].strip())
    return pieces


def mutations(query, attributes):
    """Answers that are (almost always) wrong: one edit of the reference each; a project gets one
    of `attributes` in place of its last name."""
    found = []
    for name, other in OTHER_COMPARISON.items():
        for at, _, _ in calls(query, name):
            found.append(query[:at] + other + query[at + len(name):])
    for i, c in enumerate(query):
        if c.isdigit() and query[i - 1] == ' ':
            found.append(query[:i] + str(int(c) + 1) + query[i + 1:])
    for name, other in (('AND', 'OR'), ('OR', 'AND')):
        for at, _, _ in calls(query, name):
            found.append(query[:at] + other + query[at + len(name):])
    for at, open_at, close_at in calls(query, 'NOT'):
        found.append(query[:at] + query[open_at + 1:close_at] + query[close_at + 1:])
    for at, open_at, close_at in calls(query, 'minus'):
        first, second = parameters(query, open_at, close_at)
        found.append(query[:at] + 'minus(%s, %s)' % (second, first) + query[close_at + 1:])
    for name in ('AND', 'OR'):
        for at, open_at, close_at in calls(query, name):
            for kept in parameters(query, open_at, close_at):
                found.append(query[:at] + kept + query[close_at + 1:])
    for at, open_at, close_at in calls(query, 'project'):
        table, *names = parameters(query, open_at, close_at)
        for other in attributes:
            if other not in names:
                found.append(query[:at] + 'project(%s, %s)' % (table, ', '.join(names[:-1] + [other]))
                             + query[close_at + 1:])
    return found
