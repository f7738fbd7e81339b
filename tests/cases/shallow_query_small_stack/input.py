# A query 256 calls deep, the deepest evaluated on the calling thread's own stack, under 1 MiB.
import sys
n = 256
sys.stdout.write('select(' * n + 'R' + ', EQ(a, 1))' * n + '\n\nR(a int)\n1\n2\n')
