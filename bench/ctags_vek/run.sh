#!/usr/bin/env bash
# How many of the type names in VEK.LST are no type's name, held against Universal Ctags on the
# same files: zlib (all .c and .h), Linux (kernel/, mm/, include/) and, in C++ mode with -b, the
# .c and .h files at the top of gdb/, where it also counts the classes whose base classes are
# the ones ctags gives.
# Usage: bench/ctags_vek/run.sh [corpus...]   (default: zlib linux gdb; VEK=... names another
# binary; KEEP=1 keeps the outputs; SHOW=n prints up to n examples of each kind, default 5;
# BEFORE=folder names the kept outputs of an earlier run, whose found types are held against
# this run's: a type found then and not now is lost)
#
# It also counts the types that ctags names (struct, union, enum, class and typedef) and that the
# tree lists under that name, and keeps their list in found.txt.
#
# A type name of the list file is every item name of the data structure tree and every member
# type shown there. Pseudo types ("[enum]", "[C++ constructor]", ...) are left out, and so are
# template arguments, array dimensions and trailing '*' and '&'. A name counts as no type's
# name when it
#   attribute  holds attribute text: __attribute, __declspec or "((";
#   paren      holds a parenthesis (a declarator with its parameter list, "(f)()");
#   tag        has more than one word after struct, union, enum, class or interface, qualifiers
#              after the tag aside ("struct dst __rcu", "class X final", "struct S s"; the
#              C++11 "enum class E" is not counted);
#   declarator has a word after a basic type word that is neither a C or C++ keyword nor looks
#              like a macro ("int size"), or two words side by side of which none is a keyword
#              and none looks like a macro ("compiled_regex dev_zero");
#   glued      is one word that ctags names nowhere and that is a word looking like a macro
#              followed by a name ctags knows ("FARct_data", "__packedbdaddr_t").
# A word looks like a macro when it is #defined in the files read, is written in capitals only
# (with digits and '_'), or begins with "__". Words such as "char FAR" or "unsigned char __iomem"
# (plain type words with a macro) are type texts as written and are not counted.
# Counted apart too: members and type names that hold __extension__, "[[", "]]" or alignas
# (words of no name), type names with a const or volatile after their words ("struct T const"),
# items named with a storage word ("mutable char") and anonymous structures or unions whose
# member is named by a reserved word after the body ("} __packed;").
# Members of the tree's types are counted apart: a member whose name holds a macro word (beside
# another identifier, "*__rcu m5"; glued to a name ctags knows, "*FARm3"; or standing for the
# name with its group, "__aligned()", "(*fp)()DEPRECATED_API()") and a member whose type is a
# bare aggregate keyword ("Later -- struct": a forward declaration read as a member).
# The bases of a class are the base names of its lines in the class relationship list, against
# ctags' "inherits" field; names are compared without scope and template arguments.
# Per corpus it also prints (shares.py) the basic types of the list file that share their
# definition with another basic type ("unsigned" with "unsigned long", not "unsigned" with
# "unsigned int") or with a type that has members, the pairs of names of one definition among
# u8 to u64, s8 to s64, their "__" forms, size_t, int, long, unsigned int and unsigned long that
# stand for two C types ("u32/u64", "size_t/int"), and the lines of VEK's TAGS file whose line is
# none of ctags' lines for the same name in the same file (and the lines written twice).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
[ -x "$vek" ] || { echo "binary not found: $vek (run make, or set VEK=)" >&2; exit 1; }
command -v ctags >/dev/null || { echo "universal-ctags is needed (apt-get install universal-ctags)" >&2; exit 1; }
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib linux gdb)

work="$(mktemp -d)"
if [ -z "${KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "outputs kept in $work"; fi

for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    out="$work/$name"
    mkdir -p "$out"
    case "$name" in
        linux) find "$top/kernel" "$top/mm" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        gdb) find "$top/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) ;;
        *) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
    esac | LC_ALL=C sort > "$out/files.lst"
    opts=(-F -TAGS)
    lang=C
    cpp=0
    if [ "$name" = gdb ]; then opts=(-F -C++ -b -TAGS); lang=C++; cpp=1; fi
    mapfile -t files < "$out/files.lst"
    (cd "$out" && /usr/bin/time -f "%e s, peak %M KiB" -o time.txt \
         "$vek" "${opts[@]}" "${files[@]}" </dev/null > vek.out 2> vek.err) ||
        { tail -n 5 "$out/vek.err" >&2; exit 1; }
    ctags --output-format=json --fields=+n+S+i+a --kinds-C=+p --kinds-C++=+p \
          --languages=$lang --langmap=$lang:.c.h -o "$out/tags.json" -L "$out/files.lst" 2>/dev/null
    echo "== $name: ${#files[@]} files, vek $(cat "$out/time.txt")"
    /usr/bin/python3 "$here/names.py" "$out/VEK.LST" "$out/tags.json" "$out/files.lst" "${SHOW:-5}"
    /usr/bin/python3 "$here/shares.py" "$out/VEK.LST" "$out/TAGS" "$out/tags.json" "$cpp" "${SHOW:-5}"
    if [ -n "${BEFORE:-}" ] && [ -f "$BEFORE/$name/found.txt" ]; then
        lost="$(LC_ALL=C comm -23 <(LC_ALL=C sort "$BEFORE/$name/found.txt") \
                                  <(LC_ALL=C sort "$out/found.txt"))"
        echo "types found before and lost now: $(printf '%s' "$lost" | grep -c . || true)"
        [ -z "$lost" ] || printf '%s\n' "$lost" | head -n "${SHOW:-5}" | sed 's/^/  /'
    fi
done
