# A table of 100,000 attributes with two rows, projected on its last and first attributes.
import sys
n = 100000
header = 'R(' + ', '.join('a%d int' % i for i in range(n)) + ')'
rows = [', '.join(str(i) for i in range(n)), ', '.join(str(-i) for i in range(n))]
sys.stdout.write('project(R, a99999, a0)\n\n' + header + '\n' + '\n'.join(rows) + '\n')
