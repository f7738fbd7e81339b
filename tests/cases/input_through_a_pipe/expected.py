# The echo of all 20,000 rows, then the two rows that pass.
import sys
lines = ['select(R, GTE(a, 19998))', '', 'R(a int, b char(5))']
lines += ['%d, v%d' % (i, i % 7) for i in range(20000)]
lines += ['', '(a int, b char(5))', '19998,v6', '19999,v0', '', '']
sys.stdout.buffer.write('\r\n'.join(lines).encode())
