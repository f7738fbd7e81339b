# The echo, then the diagnostic.
import sys
n = 46340
rows = ''.join('%d\r\n' % i for i in range(n))
message = 'relalg: input.txt: out of memory while evaluating the query'
sys.stdout.buffer.write(('product(R, S)\r\n\r\nR(a int)\r\n' + rows + '\r\nS(b int)\r\n' + rows +
                         '\r\n' + message + '\r\n\r\n').encode())
