# The echo, then all of R under an unnamed header: no value equals the literal.
import sys
literal = 'x' * 10000000
query = ('union(select(R, NOT(EQ(a, ' + literal + '))), select(R, EQ(a, ' + literal + ')))')
sys.stdout.buffer.write((query + '\r\n\r\nR(a int)\r\n1\r\n2\r\n\r\n(a int)\r\n1\r\n2\r\n\r\n').encode())
