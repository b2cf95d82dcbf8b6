#!/usr/bin/env bash
# Whether the C++ offset program of a library's headers compiles cleanly and prints true offsets:
# `vek -C++ -O+ HEADER...` writes VEK_OFFS.CPP, g++ -Wall compiles it with TYPES_H included and
# access checking off (as the README says). Prints the functions and rows, the warnings of -O,
# the g++ errors, the functions they fall in and the g++ warnings. The functions that compile are
# then run, and every offset row is compared with offsetof of the same member.
#
# Usage: bench/offsets/cpp_library.sh VEK TYPES_H [g++ flags ... --] HEADER...
#   LIBS: what the programs link with (-lbenchmark); KEEP=1 keeps the work folder.
set -u
VEK=$(readlink -f "$1")
TYPES=$(readlink -f "$2")
shift 2
CF=()
if printf '%s\n' "$@" | grep -qx -- --; then
  while [ "$1" != -- ]; do CF+=("$1"); shift; done
  shift
fi
W=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$W"' EXIT; echo "work $W" >&2
cd "$W"
"$VEK" -C++ -O+ "$@" >vek.out 2>&1
CXX=(g++ -std=gnu++17 "${CF[@]}" -fno-access-control -include "$TYPES")
"${CXX[@]}" -Wall -c VEK_OFFS.CPP -o /dev/null 2>cc.err

functions=$(grep -c '^void typesize' VEK_OFFS.CPP)
rows=$(grep -cE '^ +VAROFS_[SUFR]\(' VEK_OFFS.CPP)
owarn=$(grep -cE '^warning: (data type|member|anonymous)' vek.out)
odup=$(grep -E '^warning: (data type|member|anonymous)' vek.out |
       sed -E "s/ of data type '[^']*'//; s/^warning: data type '(class|struct|union) /warning: data type '/" |
       sort | uniq -d | wc -l)
ofriend=$(grep -cE "^warning: member 'friend" vek.out)
errors=$(grep -c 'error:' cc.err)
warnings=$(grep -c 'warning:' cc.err)
wstrings=$(grep -c 'Wwrite-strings' cc.err)
# The functions that hold an error line, or the use of a macro that an error is in.
awk -F: '$1 == "VEK_OFFS.CPP" && $4 ~ /^ (error|warning)$/ { in_error = $4 == " error" }
         $1 == "VEK_OFFS.CPP" && in_error && ($4 == " error" || $5 ~ /^ in expansion of macro/) { print $2 }' \
  cc.err | sort -un >err.lines
awk 'FILENAME == ARGV[1] { bad[$1] = 1; next }
     /^void typesize[0-9]+\(void\)/ { f = substr($2, 9, 5) }
     /^}/ { f = "" }
     f != "" && (FNR in bad) { print f }' err.lines VEK_OFFS.CPP | sort -u >bad.functions
failing=$(wc -l <bad.functions)
printf 'functions %d, rows %d; -O warnings %d (%d repeated for another name of a type, %d on friends);' \
  "$functions" "$rows" "$owarn" "$odup" "$ofriend"
printf ' g++ -Wall: %d errors in %d functions, %d warnings (%d -Wwrite-strings)\n' \
  "$errors" "$failing" "$warnings" "$wstrings"

# The functions that compile: their rows beside offsetof.
awk 'FILENAME == ARGV[1] { bad[$1] = 1; next }
     /^void typesize[0-9]+\(void\)/ { f = substr($2, 9, 5); if (f in bad) { print "void typesize" f "(void) {}"; skip = 1; next } }
     skip && /^}/ { skip = 0; next }
     !skip' bad.functions VEK_OFFS.CPP >good.cpp
"${CXX[@]}" -w -o offs good.cpp ${LIBS:-} 2>/dev/null || { echo "the functions without errors do not compile together"; exit 1; }
./offs | awk '/^  [^ ]/ && !/\*\*\*\*/ { print $1, $2 }' >got.txt
{
  echo '#include <cstdio>'
  echo 'int main() {'
  awk 'FILENAME == ARGV[1] { bad[$1] = 1; next }
       /^void typesize[0-9]+\(void\)/ { f = substr($2, 9, 5); skip = (f in bad) }
       skip { next }
       match($0, /^ *VAROFS_[SF]\(/) {
         s = substr($0, RLENGTH + 1); sub(/\);$/, "", s)
         n = split(s, a, ","); z = a[n]; y = a[n - 1]; t = a[1]
         for (i = 2; i <= n - 3; ++i) t = t "," a[i]
         printf "  std::printf(\"%%.42s %%lu\\n\", \"%s\", (unsigned long)__builtin_offsetof(%s, %s));\n", z, t, y
       }
       match($0, /^ *VAROFS_[UR]\(/) {
         s = substr($0, RLENGTH + 1); sub(/\);$/, "", s)
         n = split(s, a, ","); z = a[n]; t = a[1]
         for (i = 2; i <= n - 1; ++i) t = t "," a[i]
         printf "  std::printf(\"%%.42s %%lu\\n\", \"%s\", (unsigned long)__builtin_offsetof(%s, %s));\n", z, t, z
       }' bad.functions VEK_OFFS.CPP
  echo '  return 0;'
  echo '}'
} >check.cpp
"${CXX[@]}" -w -o check check.cpp ${LIBS:-} 2>check.err || { echo "offsetof checker does not compile: $(grep -c 'error:' check.err) errors"; exit 1; }
./check >want.txt
printf 'rows run %d, equal to offsetof %d\n' "$(wc -l <got.txt)" \
  "$(paste -d'|' want.txt got.txt | awk -F'|' '$1 == $2' | wc -l)"
