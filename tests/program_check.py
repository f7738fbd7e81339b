"""What the checks that run the built programs share: the programs' paths from the command line
(--relalg and --trace), and the report of the problems found, as an exit status."""
import argparse
import os


def programs():
    """The absolute paths of relalg and relalg-trace given on the command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument('--relalg', required=True)
    parser.add_argument('--trace', required=True)
    options = parser.parse_args()
    return os.path.abspath(options.relalg), os.path.abspath(options.trace)


def report(problems, checked):
    """Prints each problem and a count line ("7 cases checked, 0 problems"); the exit status."""
    for problem in problems:
        print(problem)
    print('%s checked, %d problems' % (checked, len(problems)))
    return 1 if problems else 0
