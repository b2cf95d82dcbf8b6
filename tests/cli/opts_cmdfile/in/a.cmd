# -b commented out
-F -cmdline

# -Z commented out after an empty line
  # -n an indented comment
word # -y
-D"A = B" -e;
