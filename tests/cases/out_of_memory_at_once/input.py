# product(R, S) of 46,340 rows each: room for 2,147,395,600 rows, just within a table's limit, is
# asked for at once, far beyond the memory bound of the run (and beyond WebAssembly's 4 GiB).
import sys
n = 46340
rows = ''.join('%d\n' % i for i in range(n))
sys.stdout.write('product(R, S)\n\nR(a int)\n' + rows + '\nS(b int)\n' + rows)
