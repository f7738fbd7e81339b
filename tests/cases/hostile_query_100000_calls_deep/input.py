# A query nested 100,000 calls deep, past the limit of 20,000.
import sys
n = 100000
sys.stdout.write('select(' * n + 'R' + ', EQ(a, 1))' * n + '\n\nR(a int)\n1\n')
