"""A literal, slow model of relalg: the documented algorithms step by step (scans instead of
indexes, texts as results, getparam character by character), used to check the real program on
generated inputs. run(input_bytes, name) returns (output_bytes, diagnostics)."""
import query_line

INT = b'int'
SYNTAX = b'Syntax error :D'
MAX_DEPTH = 20000


class Fault(Exception):
    def __init__(self, message, line=0, column=0):
        super().__init__(message)
        self.message, self.line, self.column = message, line, column


def atoi(text):
    """glibc atoi: strtol saturated to 64 bits, then its low 32 bits."""
    i = 0
    while i < len(text) and text[i] in b' \t\n\v\f\r':
        i += 1
    sign = 1
    if i < len(text) and text[i] in b'+-':
        sign = -1 if text[i] == ord('-') else 1
        i += 1
    value = 0
    while i < len(text) and 48 <= text[i] <= 57:
        value = value * 10 + text[i] - 48
        i += 1
    value *= sign
    value = max(-2**63, min(2**63 - 1, value))
    value &= 0xffffffff
    return value - 2**32 if value >= 2**31 else value


def itoa(value):
    return str(value).encode()


def trim(text):
    return text.strip(b' ')


def getcomp(text):
    pieces, s, c = [], 0, 0
    while True:
        k = text.find(b',', c + 1)
        if k < 0:
            pieces.append(trim(text[s:]))
            return pieces
        pieces.append(trim(text[s:k]))
        s, c = k + 1, k


def plural(count, noun):
    return '%d %s%s' % (count, noun, '' if count == 1 else 's')


def q(text):
    return '"' + text.decode('latin-1') + '"'


class Table:
    def __init__(self):
        self.name, self.attrtypes, self.attrnames, self.cols = b'', [], [], []
        self.forms = {}  # the text forms of the stored rows, for the duplicate test

    def build(self, header):
        p = header.find(b'(')
        self.name = header if p < 0 else header[:p]
        if p < 0:
            attrlist = header[:-1]
        else:
            attrlist = header[p + 1:len(header) - 1] if p + 1 < len(header) - 1 else b''
        decls = getcomp(attrlist)
        if decls == [b'']:
            raise Fault('header line %s declares no attributes' % q(header))
        for d in decls:
            if b' ' not in d:
                raise Fault('attribute declaration %s needs a name, a space and a type, as in "a int"' % q(d))
            self.attrnames.append(d[:d.find(b' ')])
            t = trim(d[d.rfind(b' '):])
            if t == INT:
                self.attrtypes.append(INT)
            else:
                o = t.rfind(b'(')
                start = 0 if o < 0 else o + 1
                self.attrtypes.append(t[start:len(t) - 1] if start < len(t) - 1 else b'')
        self.createvectors()

    def createvectors(self):
        for _ in self.attrtypes:
            self.cols.append([])

    def rows(self):
        return len(self.cols[0]) if self.cols else 0

    def value(self, r, j):
        v = self.cols[j][r]
        return itoa(v) if self.attrtypes[j] == INT else v

    def getline(self, r):
        return [self.value(r, j) for j in range(len(self.cols))]

    def isexistrow(self, values):
        """True when a stored row has these texts as its text forms (a set stands in for the scan
        over the stored rows, with the same answer)."""
        return tuple(values[:len(self.attrnames)]) in self.forms

    def addline(self, values):
        if self.isexistrow(values):
            return
        for i in range(len(self.cols)):
            if self.attrtypes[i] == INT:
                self.cols[i].append(atoi(values[i]))
            else:
                w = atoi(self.attrtypes[i])
                self.cols[i].append(values[i] if w < 0 else values[i][:w])
        row = self.rows() - 1
        self.forms[tuple(self.value(row, j) for j in range(len(self.attrnames)))] = True

    def addtext(self, line):
        values = getcomp(line)
        if len(values) < len(self.attrnames):
            raise Fault('the row has %s, but table %s has %s' % (
                plural(len(values), 'value'), q(self.name), plural(len(self.attrnames), 'attribute')))
        self.addline(values)

    def attributes(self):
        parts = [n + (b' int' if t == INT else b' char(' + t + b')')
                 for n, t in zip(self.attrnames, self.attrtypes)]
        return b'(' + b', '.join(parts) + b')'

    def header(self):
        return self.name + self.attributes()

    def printed(self):
        lines = [self.header()]
        for r in range(self.rows()):
            lines.append(b','.join(self.value(r, k) for k in range(len(self.attrnames))))
        return lines


class Model:
    def __init__(self):
        self.tables, self.query, self.depth = [], b'', 0

    # Registry

    def register(self, t):
        self.tables.append(t)
        return itoa(len(self.tables) - 1)

    def byname(self, name):
        for t in self.tables:
            if t.name == name:
                return t
        return None

    def isnumber(self, text):
        return itoa(atoi(text)) == text

    def gettable(self, text):
        if self.isnumber(text):
            i = atoi(text)
            return self.tables[i] if 0 <= i < len(self.tables) else None
        return self.byname(text)

    # Texts carry their offset in the query line (None for texts made by the evaluator).

    def getparam(self, args, k):
        text, base = args
        depth, start = 0, 0
        for i, c in enumerate(text):
            if c == ord('('):
                depth += 1
            elif c == ord(')'):
                if depth > 0:
                    depth -= 1
                else:
                    return self.trimmed(text, base, start, i) if k == 0 else (b'', base + i)
            elif c == ord(',') and depth == 0:
                if k == 0:
                    return self.trimmed(text, base, start, i)
                start, k = i + 1, k - 1
        return (SYNTAX, None)

    @staticmethod
    def trimmed(text, base, start, end):
        piece = text[start:end]
        lead = len(piece) - len(piece.lstrip(b' '))
        return (trim(piece), base + start + lead)

    def names(self, args, k, call):
        """Parameters k, k + 1, ... up to the first empty one, as (text, offset); a list without its
        ")" is a fault."""
        names = []
        while True:
            n = self.getparam(args, k)
            if n[0] == b'':
                return names
            if n[1] is None:
                raise Fault('Syntax error :D: the call "%s(" has no closing ")"' % call[0].decode('latin-1'),
                            1, call[1] + 1)
            names.append(n)
            k += 1

    def resolve(self, ref, call):
        text, offset = ref
        t = self.gettable(text)
        if t is not None:
            return t
        if offset is None and text == SYNTAX:
            raise Fault('Syntax error :D: the call "%s(" has no closing ")"' % call[0].decode('latin-1'),
                        1, call[1] + 1)
        if self.isnumber(text):
            n = len(self.tables)
            known = 'there are no tables' if n == 0 else 'tables 0 to %d exist' % (n - 1)
            raise Fault('no table with index %s (%s)' % (text.decode(), known), 1, offset + 1)
        raise Fault('no table named %s' % q(text), 1, offset + 1)

    def enter(self, column):
        if self.depth == MAX_DEPTH:
            raise Fault('the query nests deeper than %d calls' % MAX_DEPTH, 1, column)
        self.depth += 1

    def operator(self, call, function, *operands):
        try:
            return function(*operands)
        except Fault as fault:
            if not fault.line:
                fault.line, fault.column = 1, call[1] + 1
            raise

    def condition(self, call, keyword, source, a, b, function):
        """AND, OR or NOT over `source` on the tables `a` and `b`; where one of them, a table named
        in place of a condition, lacks the attributes the operator needs, the fault names it."""
        try:
            return self.operator(call, function)
        except Fault as fault:
            if not fault.message.startswith(('union:', 'minus:')):
                raise
            named = a if len(a.attrnames) != len(source.attrnames) else b
            raise Fault('%s: a condition gives a table of %s, but select reads a table of %d: a '
                        'condition is a call of EQ, NEQ, LT, LTE, GT, GTE, AND, OR or NOT, and a '
                        'table named in its place needs the attributes of the table select reads'
                        % (keyword.decode(), plural(len(named.attrnames), 'attribute'),
                           len(source.attrnames)), fault.line, fault.column)

    def call_of(self, ref):
        """A text with "(" as (name, argument text, call); None for a leaf. Counts a level of
        nesting, which the caller gives back."""
        text, offset = ref
        p = text.find(b'(')
        if p < 0:
            return None
        self.enter(offset + 1)
        return text[:p], (text[p + 1:], offset + p + 1), (text[:p], offset)

    def parse(self, ref):
        split = self.call_of(ref)
        if split is None:
            return ref
        name, args, call = split
        offset = call[1]
        try:
            if name in (b'union', b'minus', b'product'):
                second = self.resolve(self.parse(self.getparam(args, 1)), call)
                first = self.resolve(self.parse(self.getparam(args, 0)), call)
                function = {b'union': self.union, b'minus': self.minus, b'product': self.product}[name]
                return (self.operator(call, function, first, second), None)
            if name == b'project':
                names = self.names(args, 1, call)
                source = self.resolve(self.parse(self.getparam(args, 0)), call)
                return (self.operator(call, self.project, source, names), None)
            if name == b'rename':
                target = self.getparam(args, 1)
                if target[1] is None:
                    raise Fault('Syntax error :D: the call "rename(" has no closing ")"', 1, offset + 1)
                o = target[0].find(b'(')
                if o < 0:
                    raise Fault('Syntax error :D: rename needs a new name with attribute names, as in '
                                'T(x, y), not %s' % q(target[0]), 1, target[1] + 1)
                newname, listargs = target[0][:o], (target[0][o + 1:], target[1] + o + 1)
                names = [n[0] for n in self.names(listargs, 0, call)]
                source = self.resolve(self.parse(self.getparam(args, 0)), call)
                return (self.operator(call, self.rename, newname, source, names), None)
            if name == b'select':
                condition = self.getparam(args, 1)
                source = self.resolve(self.parse(self.getparam(args, 0)), call)
                return self.parseexpression(source, condition)
            raise Fault('Unknown function: ' + name.decode('latin-1'), 1, offset + 1)
        finally:
            self.depth -= 1

    def parseexpression(self, source, ref):
        split = self.call_of(ref)
        if split is None:
            return ref
        keyword, args, call = split
        offset = call[1]
        try:
            filters = {b'EQ': lambda l, r: l == r, b'NEQ': lambda l, r: l != r,
                       b'LT': lambda l, r: atoi(l) < atoi(r), b'LTE': lambda l, r: atoi(l) <= atoi(r),
                       b'GT': lambda l, r: atoi(l) > atoi(r), b'GTE': lambda l, r: atoi(l) >= atoi(r)}
            if keyword in filters:
                left, right = self.getparam(args, 0)[0], self.getparam(args, 1)[0]
                return (self.filter(source, left, right, filters[keyword]), None)
            if keyword == b'AND':
                a = self.resolve(self.parseexpression(source, self.getparam(args, 0)), call)
                b = self.resolve(self.parseexpression(source, self.getparam(args, 1)), call)

                def both():
                    d1 = self.tables[int(self.minus(a, b))]
                    d2 = self.tables[int(self.minus(b, a))]
                    s = self.tables[int(self.union(d2, d1))]
                    u = self.tables[int(self.union(a, b))]
                    return self.minus(u, s)
                return (self.condition(call, keyword, source, a, b, both), None)
            if keyword == b'OR':
                b = self.resolve(self.parseexpression(source, self.getparam(args, 1)), call)
                a = self.resolve(self.parseexpression(source, self.getparam(args, 0)), call)
                return (self.condition(call, keyword, source, a, b,
                                       lambda: self.union(a, b)), None)
            if keyword == b'NOT':
                x = self.resolve(self.parseexpression(source, self.getparam(args, 0)), call)
                return (self.condition(call, keyword, source, source, x,
                                       lambda: self.minus(source, x)), None)
            raise Fault('Unknown expression: ' + keyword.decode('latin-1'), 1, offset + 1)
        finally:
            self.depth -= 1

    # Operators

    @staticmethod
    def like(t, names=None, types=None):
        r = Table()
        r.attrnames = list(t.attrnames if names is None else names)
        r.attrtypes = list(t.attrtypes if types is None else types)
        r.createvectors()
        return r

    def union(self, a, b):
        if b.rows() > 0 and len(b.attrnames) < len(a.attrnames):
            raise Fault('union: the second table has %s, the first has %d' % (
                plural(len(b.attrnames), 'attribute'), len(a.attrnames)))
        r = self.like(a)
        for t in (a, b):
            for i in range(t.rows()):
                r.addline(t.getline(i))
        return self.register(r)

    def minus(self, a, b):
        if len(b.attrnames) > len(a.attrnames):
            raise Fault('minus: the second table has %s, the first has %d' % (
                plural(len(b.attrnames), 'attribute'), len(a.attrnames)))
        r = self.like(a)
        for i in range(a.rows()):
            if not b.isexistrow(a.getline(i)):
                r.addline(a.getline(i))
        return self.register(r)

    def product(self, a, b):
        r = self.like(a, a.attrnames + b.attrnames, a.attrtypes + b.attrtypes)
        for i in range(a.rows()):
            for j in range(b.rows()):
                r.addline(a.getline(i) + b.getline(j))
        return self.register(r)

    def project(self, t, placed):
        """The projection on the names of `placed`, (text, offset) pairs; an unknown name is a
        fault at its own column."""
        if not placed:
            raise Fault('project: no attribute names')
        names, positions = [n for n, _ in placed], []
        for n, offset in placed:
            if n not in t.attrnames:
                raise Fault('project: no attribute %s in %s' % (q(n), t.attributes().decode('latin-1')),
                            1, offset + 1)
            positions.append(t.attrnames.index(n))
        r = self.like(t, names, [t.attrtypes[p] for p in positions])
        for i in range(t.rows()):
            r.addline([t.value(i, p) for p in positions])
        return self.register(r)

    def rename(self, newname, t, names):
        if len(names) != len(t.attrnames):
            raise Fault('rename: %s for %s' % (plural(len(names), 'name'), plural(len(t.attrnames), 'attribute')))
        r = self.like(t, names)
        r.name = newname
        for i in range(t.rows()):
            r.addline(t.getline(i))
        return self.register(r)

    def filter(self, t, left, right, holds):
        r = self.like(t)

        def operand(i, text):
            if text in t.attrnames:
                v = t.value(i, t.attrnames.index(text))
                if v != b'':
                    return v
            return text
        for i in range(t.rows()):
            if holds(operand(i, left), operand(i, right)):
                r.addline(t.getline(i))
        return self.register(r)


def character_length(text, at):
    """Bytes in the UTF-8 character at `at`: 1 to 4 for a well-formed sequence, else 1."""
    lead = text[at]
    length = 1 if lead < 0x80 else 2 if 0xC2 <= lead <= 0xDF else 3 if 0xE0 <= lead <= 0xEF \
        else 4 if 0xF0 <= lead <= 0xF4 else 0
    if length <= 1 or at + length > len(text):
        return 1
    second = text[at + 1]
    limits = {0xE0: (0xA0, 0xBF), 0xED: (0x80, 0x9F), 0xF0: (0x90, 0xBF), 0xF4: (0x80, 0x8F)}
    low, high = limits.get(lead, (0x80, 0xBF))
    if not low <= second <= high:
        return 1
    if any(not 0x80 <= b <= 0xBF for b in text[at + 1:at + length]):
        return 1
    return length


def character_column(query, byte_column):
    """The 1-based column in characters of a 1-based byte column of the query line."""
    at, count, end = 0, 0, min(byte_column - 1, len(query))
    while at < end:
        at += character_length(query, at)
        count += 1
    return count + 1


def built(header):
    """The table of a header line; raises Fault for a faulty one."""
    table = Table()
    table.build(header)
    return table


def run(data, name='input.txt'):
    """The output file's bytes and the diagnostic lines of a run over the input bytes."""
    output, diagnostics, _ = evaluate(data, name)
    return output, diagnostics


def evaluate(data, name='input.txt'):
    """run(), and the registry: every table the run registered, in index order."""
    m = Model()
    raw = data.split(b'\n')
    lines = [l[:-1] if i < len(raw) - 1 and l.endswith(b'\r') else l for i, l in enumerate(raw)]
    out, faults = [], []
    block, blank, t = None, 0, 0  # blank: the first of the blank lines just read, or 0
    for number, line in enumerate(lines, 1):
        if number == 1:
            m.query = line
            out.append(line)
            continue
        out.append(b'\r\n' + line)
        if line == b'':
            blank, t = blank or number, t + 1
            continue
        t = 0
        try:
            if blank:
                in_table, block = block == 'open', 'broken'
                table = Table()
                try:
                    table.build(line)
                except Fault:
                    if in_table and b'(' not in line and line.strip(b' ') != b'' and \
                            len(getcomp(line)) == len(m.tables[-1].attrnames):
                        raise Fault('blank line inside table %s: line %d after it is a row of the '
                                    'table, not a header line; delete the blank line'
                                    % (q(m.tables[-1].name), number), blank)
                    raise
                m.register(table)
                block = 'open'
            elif block is None:
                raise Fault('a row with no table: a table starts with a header line after a blank line')
            elif block == 'open':
                m.tables[-1].addtext(line)
        except Fault as fault:
            fault.line = fault.line or number
            if blank and line.strip(b' ') == b'':
                fault.message += ': a line of spaces is not blank; a blank line must be empty'
            faults.append(fault)
        blank = 0
    out.append(b'\r\n' * max(0, 2 - t))
    if not faults:
        try:
            p = m.query.find(b'(')
            whole = (m.query if p < 0 else m.query[:p], 0)
            result = m.resolve(m.parse((m.query, 0)), whole)
            out.append(b''.join(line + b'\r\n' for line in result.printed()))
        except Fault as fault:
            faults.append(fault)
    cause = query_line.fault(lines, built)
    if cause and any(f.line in cause[1] for f in faults):
        faults = [Fault(cause[0], cause[2])] + [f for f in faults if f.line not in cause[1]]
        faults.sort(key=lambda f: (f.line, f.column))
    diagnostics = []
    for f in faults:
        column = character_column(m.query, f.column) if f.line == 1 and f.column else 0
        place = name + ':%d' % f.line + (':%d' % column if column else '')
        diagnostics.append(('relalg: %s: %s' % (place, f.message)).encode('latin-1'))
    if faults:
        out.append(b''.join(d + b'\r\n' for d in diagnostics))
    out.append(b'\r\n')
    return b''.join(out), diagnostics, m.tables
