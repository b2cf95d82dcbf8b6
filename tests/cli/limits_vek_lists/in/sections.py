# Prints the part of a list file from the box titled FIRST up to the box that follows the box
# titled LAST (both title boxes included, the following box left out).
import sys

lines = open(sys.argv[1], encoding='latin-1').read().split('\n')
first = next(i for i, l in enumerate(lines) if sys.argv[2] in l) - 1
last = next(i for i, l in enumerate(lines) if sys.argv[3] in l)
end = next(i for i in range(last + 2, len(lines)) if lines[i].startswith('+---')) - 1
sys.stdout.write('\n'.join(lines[first:end]) + '\n')
