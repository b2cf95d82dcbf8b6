#!/usr/bin/env bash
# Growth of WUF and VEK with the size of one input form: each form is generated at N = 2,000,
# 8,000 and 32,000 and timed with /usr/bin/time; the lines show time and peak memory, and the
# ratios 8,000/2,000 and 32,000/8,000 (4 for linear growth, 16 for quadratic).
# Forms (WUF): a #define chain with a call after each link, the same with every #define first,
# with the calls first, with each link written backwards, with a prototype of every name, spread
# over files of 100 lines, N files each with a name #defined to f above a static f of its own,
# N files each with a static prototype and body of f after a file that calls f, one function
# defined N times, N distinct functions calling one, in C++ one call whose arguments are N
# comparisons (a < b, ...), each '<' of which may begin a template argument list.
# Forms (VEK): N bodies of one class, N distinct classes, a #define chain, a #define chain with a
# structure using each name, N bodies of one structure in C, a typedef chain with uses, N
# anonymous structure members of one structure on one line.
# Usage: bench/growth/run.sh [-s "sizes"] [-f form] [build-folder...]
#   (default: build; several folders, such as ../base/build, are timed one after the other)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes=(2000 8000 32000)
only=
while getopts "s:f:" o; do
    case $o in
        s) read -r -a sizes <<< "$OPTARG" ;;
        f) only=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=("$root/build")
for i in "${!dirs[@]}"; do dirs[i]=$(readlink -f "${dirs[i]}"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# form name, program, options, awk program printing the source for n (files: see below)
forms=(
  "wuf_chain_interleaved|wuf|-F -N|for (i = 0; i < n; i++) { printf \"#define al%d al%d\\n\", i, i + 1; printf \"int c%d(void) { return al%d(1); }\\n\", i, i }"
  "wuf_chain_defines_first|wuf|-F -N|for (i = 0; i < n; i++) printf \"#define al%d al%d\\n\", i, i + 1; for (i = 0; i < n; i++) printf \"int c%d(void) { return al%d(1); }\\n\", i, i"
  "wuf_chain_calls_first|wuf|-F -N|for (i = 0; i < n; i++) printf \"int c%d(void) { return al%d(1); }\\n\", i, i; for (i = 0; i < n; i++) printf \"#define al%d al%d\\n\", i, i + 1"
  "wuf_chain_backward|wuf|-F -N|for (i = 0; i < n; i++) { printf \"#define al%d al%d\\n\", i + 1, i; printf \"int c%d(void) { return al%d(1); }\\n\", i, i + 1 }"
  "wuf_chain_prototyped|wuf|-F -N|for (i = 0; i < n; i++) { printf \"int al%d(int);\\n#define al%d al%d\\n\", i, i, i + 1; printf \"int c%d(void) { return al%d(1); }\\n\", i, i }"
  "wuf_chain_files|wuf|-F -N|FILES"
  "wuf_link_to_statics_files|wuf|-F -N|STATICS"
  "wuf_static_prototypes_files|wuf|-F -N|STATIC_PROTOS"
  "wuf_one_function_redefined|wuf|-F -N|for (i = 0; i < n; i++) printf \"int f(void) { return %d; }\\n\", i"
  "wuf_distinct_callers|wuf|-F -N|for (i = 0; i < n; i++) printf \"int c%d(void) { return g(%d); }\\n\", i, i"
  "wuf_cxx_comparisons|wuf|-C++ -F -N|printf \"int f(int a, int b)\\n{\\n  return g(\"; for (i = 0; i < n; i++) printf \"a < b,\\n\"; print \"0);\\n}\""
  "vek_one_class_bodies|vek|-C++ -F -N|for (i = 0; i < n; i++) printf \"class C { int a%d; };\\n\", i"
  "vek_distinct_classes|vek|-C++ -F -N|for (i = 0; i < n; i++) printf \"class C%d { int a%d; };\\n\", i, i"
  "vek_define_chain|vek|-F -N|for (i = 0; i < n; i++) printf \"#define M%d M%d\\n\", i, i + 1; print \"struct last { int z; };\""
  "vek_define_chain_used|vek|-F -N|for (i = 0; i < n; i++) { printf \"#define T%d T%d\\n\", i, i + 1; printf \"struct s%d { T%d x; };\\n\", i, i }"
  "vek_one_struct_bodies|vek|-F -N|for (i = 0; i < n; i++) printf \"struct S { int a%d; };\\n\", i"
  "vek_typedef_chain_used|vek|-F -N|for (i = 0; i < n; i++) { printf \"typedef t%d t%d;\\n\", i + 1, i; printf \"struct s%d { t%d x; };\\n\", i, i }"
  "vek_anonymous_members_one_line|vek|-F -N|printf \"struct big {\"; for (i = 0; i < n; i++) printf \" struct { int a; } m%d;\", i; print \" };\""
)

for f in "${forms[@]}"; do
    IFS='|' read -r name prog opts body <<< "$f"
    [ -z "$only" ] || [ "$only" = "$name" ] || continue
    for n in "${sizes[@]}"; do
        mkdir -p "$name/$n"
        if [ "$body" = FILES ]; then
            # The chain in files of 100 lines (50 links with their calls), named in a list file.
            awk -v n="$n" -v dir="$name/$n" 'BEGIN {
                for (i = 0; i < n; i++) {
                    f = sprintf("%s/f%05d.c", dir, int(i / 50));
                    printf "#define al%d al%d\nint c%d(void) { return al%d(1); }\n", i, i + 1, i, i > f
                    if (i % 50 == 49) close(f)
                } }'
            ls "$name/$n"/f*.c > "$name/$n/files.lst"
            set -- "@$name/$n/files.lst"
        elif [ "$body" = STATICS ]; then
            # N files, each with a name #defined to f above a static f of its own and a call.
            awk -v n="$n" -v dir="$name/$n" 'BEGIN {
                for (i = 0; i < n; i++) {
                    f = sprintf("%s/f%05d.c", dir, i)
                    printf "#define a%d f\nstatic int f(void) { return %d; }\nint c%d(void) { return a%d(); }\n", i, i, i, i > f
                    close(f)
                } }'
            ls "$name/$n"/f*.c > "$name/$n/files.lst"
            set -- "@$name/$n/files.lst"
        elif [ "$body" = STATIC_PROTOS ]; then
            # A file calling f, then N files, each with a static prototype and body of f and a
            # call: the first body takes the first file's call.
            awk -v n="$n" -v dir="$name/$n" 'BEGIN {
                printf "int m(void) { return f(0); }\n" > (dir "/a.c"); close(dir "/a.c")
                for (i = 0; i < n; i++) {
                    f = sprintf("%s/f%05d.c", dir, i)
                    printf "static int f(int);\nstatic int f(int a) { return a; }\nint c%d(void) { return f(%d); }\n", i, i > f
                    close(f)
                } }'
            ls "$name/$n"/a.c "$name/$n"/f*.c > "$name/$n/files.lst"
            set -- "@$name/$n/files.lst"
        else
            awk -v n="$n" "BEGIN { $body }" > "$name/$n/src.c"
            [[ $opts == *C++* ]] && mv "$name/$n/src.c" "$name/$n/src.cpp"
            set -- "$name/$n"/src.c*
        fi
        echo "$*" > "$name/$n/args"
    done
    for d in "${dirs[@]}"; do
        line="$name ($(basename "$(dirname "$d")")/$(basename "$d")):"
        prev_t= prev_m= ratios=
        for n in "${sizes[@]}"; do
            # shellcheck disable=SC2046
            /usr/bin/time -f "%e %M" -o "$work/time.txt" "$d/$prog" $opts $(cat "$name/$n/args") \
                > /dev/null 2> /dev/null < /dev/null || true
            read -r t m < "$work/time.txt"
            line+=" $n: $t s $m KiB;"
            if [ -n "$prev_t" ]; then
                ratios+=$(awk -v a="$prev_t" -v b="$t" -v c="$prev_m" -v e="$m" \
                    'BEGIN { printf " x%.1f time x%.1f memory;", (a > 0.005 ? b / a : 0), e / c }')
            fi
            prev_t=$t prev_m=$m
        done
        echo "$line ratios:$ratios"
    done
done
