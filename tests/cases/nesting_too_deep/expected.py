# The echo, then the diagnostic at the column of the 20,001st "union".
import sys
n = 20001
query = 'union(' * n + 'R' + ', R)' * n
message = 'relalg: input.txt:1:120001: the query nests deeper than 20000 calls'
sys.stdout.buffer.write((query + '\r\n\r\nR(a int)\r\n1\r\n\r\n' + message + '\r\n\r\n').encode())
