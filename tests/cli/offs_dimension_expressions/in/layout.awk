# The type titles, member offsets and sizes and the total sizes that the offset program printed.
/ <[SU]> </ { sub(/ <[SU]> <.*/, ""); print "type " $0; next }
/^  [^ ]/ && !/\*\*\*\*/ { print $1, $2, $4; next }
/^total size/ { print "total", $3 }
