import sys
n = 20000
query = 'union(' * n + 'R' + ', R)' * n
sys.stdout.buffer.write((query + '\r\n\r\nR(a int)\r\n1\r\n2\r\n\r\n(a int)\r\n1\r\n2\r\n\r\n').encode())
