# A data line of 10 MB: one value of 10,000,000 bytes, kept whole by a width of -1.
import sys
value = ''.join(chr(97 + i % 26) for i in range(26)) * (10000000 // 26) + 'end'
sys.stdout.write('union(R, R)\n\nR(a int, b char(-1))\n1, ' + value + '\n2, short\n')
