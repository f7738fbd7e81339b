# The echo, then the diagnostic at the 20,001st "select".
import sys
n = 100000
query = 'select(' * n + 'R' + ', EQ(a, 1))' * n
message = 'relalg: input.txt:1:140001: the query nests deeper than 20000 calls'
sys.stdout.buffer.write((query + '\r\n\r\nR(a int)\r\n1\r\n\r\n' + message + '\r\n\r\n').encode())
