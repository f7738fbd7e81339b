# union(union(...union(R, R)..., R), R), 10,000 calls deep.
import sys
n = 10000
sys.stdout.write('union(' * n + 'R' + ', R)' * n + '\n\nR(a int)\n1\n2\n')
