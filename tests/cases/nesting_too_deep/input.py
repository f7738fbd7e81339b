# 20,001 nested calls: one more than the limit.
import sys
n = 20001
sys.stdout.write('union(' * n + 'R' + ', R)' * n + '\n\nR(a int)\n1\n')
