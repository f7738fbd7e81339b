# A query line of 10 MB: a comparison with a literal of 10,000,000 bytes, inside nested calls.
import sys
literal = 'x' * 10000000
sys.stdout.write('union(select(R, NOT(EQ(a, ' + literal + '))), select(R, EQ(a, ' + literal + ')))'
                 '\n\nR(a int)\n1\n2\n')
