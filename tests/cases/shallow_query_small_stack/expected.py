import sys
n = 256
query = 'select(' * n + 'R' + ', EQ(a, 1))' * n
sys.stdout.buffer.write((query + '\r\n\r\nR(a int)\r\n1\r\n2\r\n\r\n(a int)\r\n1\r\n\r\n').encode())
