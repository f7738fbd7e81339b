"""Text as relalg shows it on a terminal: controls, bidirectional controls and bytes that are not
UTF-8 escaped, as terminal_safe (src/base/display_text.h) does, for comparing what the programs
print with what the model says."""

import re

SYNTAX_ERROR_LEAD = re.compile(rb'^(relalg: [^ ]*: )Syntax error :D: ')

BIDIRECTIONAL = {0x061C, 0x200E, 0x200F} | set(range(0x202A, 0x202F)) | set(range(0x2066, 0x206A))


def is_unsafe(point):
    return point < 0x20 or 0x7F <= point <= 0x9F or point in BIDIRECTIONAL


def terminal_safe(data):
    """`data` (bytes) with each unsafe character escaped: "\\x1B" for a byte, "\\u202E" else."""
    shown = []
    for c in data.decode('utf-8', 'surrogateescape'):
        point = ord(c)
        if 0xDC80 <= point <= 0xDCFF:
            shown.append('\\x%02X' % (point - 0xDC00))
        elif is_unsafe(point):
            shown.append('\\x%02X' % point if point < 0x80 else '\\u%04X' % point)
        else:
            shown.append(c)
    return ''.join(shown).encode('utf-8', 'surrogatepass')


def terminal_line(line):
    """A diagnostic line of the output file (bytes) as standard error shows it: escaped, and
    without the words "Syntax error :D: " before the explanation, which the output file keeps."""
    return terminal_safe(SYNTAX_ERROR_LEAD.sub(rb'\1', line, count=1))


def has_unsafe(data):
    """True when `data` (bytes) holds an unsafe character, line ends aside."""
    text = data.decode('utf-8', 'surrogateescape')
    return any(0xDC80 <= ord(c) <= 0xDCFF or (is_unsafe(ord(c)) and c != '\n') for c in text)
