# The echo, then the two projected attributes of both rows.
import sys
n = 100000
header = 'R(' + ', '.join('a%d int' % i for i in range(n)) + ')'
rows = [', '.join(str(i) for i in range(n)), ', '.join(str(-i) for i in range(n))]
text = ('project(R, a99999, a0)\r\n\r\n' + header + '\r\n' + '\r\n'.join(rows) + '\r\n\r\n'
        '(a99999 int, a0 int)\r\n99999,0\r\n-99999,0\r\n\r\n')
sys.stdout.buffer.write(text.encode())
