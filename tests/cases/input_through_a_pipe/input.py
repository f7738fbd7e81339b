# 20,000 rows, far more than a pipe holds at once (64 KiB), read from standard input.
import sys
sys.stdout.write('select(R, GTE(a, 19998))\n\nR(a int, b char(5))\n')
sys.stdout.write(''.join('%d, v%d\n' % (i, i % 7) for i in range(20000)))
