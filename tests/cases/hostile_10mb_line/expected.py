# The echo, then R's two rows under an unnamed header.
import sys
value = ''.join(chr(97 + i % 26) for i in range(26)) * (10000000 // 26) + 'end'
text = ('union(R, R)\r\n\r\nR(a int, b char(-1))\r\n1, ' + value + '\r\n2, short\r\n\r\n'
        '(a int, b char(-1))\r\n1,' + value + '\r\n2,short\r\n\r\n')
sys.stdout.buffer.write(text.encode())
