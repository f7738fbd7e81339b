# union(union(...union(R, R)..., R), R) at the deepest nesting allowed, under a 128 KiB stack.
import sys
n = 20000
sys.stdout.write('union(' * n + 'R' + ', R)' * n + '\n\nR(a int)\n1\n2\n')
