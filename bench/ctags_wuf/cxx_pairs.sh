#!/usr/bin/env bash
# C++ call pairs and file-level definitions on libraries whose functions stand outside namespace
# blocks: cppcheck (lib/), Box2D (src/*/ and include/box2d/) and TinyXML, from Debian's source
# packages. wuf -F -C++ over the .cpp, .h and .hpp files of those folders beside g++'s call graph
# (g++ -fcallgraph-info -fno-builtin over the .cpp files; a file that does not compile so is left
# out and counted): recall and precision (gcc_pairs.py), and for each binary after the first the
# pairs gcc confirms that it gains and loses against the first. Then Universal Ctags' function
# definitions at file level (outside every class, struct, union, namespace and function body)
# that wuf's file function tables (a second run with -C) list at their place (cxx_defs.py); the
# misses, with their source form, are written to <work>/<library>/wuf<n>/misses.txt.
# Usage: bench/ctags_wuf/cxx_pairs.sh [wuf binary...]  (CI=folder of .ci files: one subfolder per
# library, compiled there when missing, so that several runs share one compile; JOBS=n parallel
# compiles, default 3; LIBS="cppcheck box2d tinyxml" the libraries to measure; CXX_CORPORA=folder
# the sources are fetched and unpacked into, default /tmp/cxx_corpora)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -gt 0 ] || set -- "$here/../../build/wuf"
cache="${CXX_CORPORA:-/tmp/cxx_corpora}"
work="$(mktemp -d /tmp/cxxpairs.XXXXXX)"
ci="$(mkdir -p "${CI:-$work/ci}" && cd "${CI:-$work/ci}" && pwd)"
echo "work in $work"
command -v ctags >/dev/null || apt-get install -y -q universal-ctags >/dev/null
command -v dpkg-source >/dev/null || apt-get install -y -q dpkg-dev >/dev/null

# deb_src_help PKG: why apt-get source failed and what to do. Without a deb-src entry, the lines
# to add are this machine's own deb entries as deb-src.
deb_src_help() {
    echo "  cannot fetch the source package $1 (log: $cache/dl/$1/apt.log)"
    if grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
            /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "  deb-src is enabled: run apt-get update and try again"
        tail -n 2 "$cache/dl/$1/apt.log" | sed 's/^/    /'
        return
    fi
    echo "  deb-src is not enabled: add these lines to /etc/apt/sources.list," \
        "then run apt-get update:"
    {
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list 2>/dev/null
        for s in /etc/apt/sources.list.d/*.sources; do
            [ -f "$s" ] || continue
            # deb822 stanzas: one line per URI and suite of each stanza of type deb
            awk 'function flush() { if (deb) for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
                     printf "deb-src %s%s %s %s\n", key, u[i], s[j], comp
                   deb = 0; nu = ns = 0; comp = key = "" }
                 /^[[:space:]]*$/ { flush(); next }
                 /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/) }
                 /^URIs:/ { nu = split(substr($0, 6), u, " ") }
                 /^Suites:/ { ns = split(substr($0, 8), s, " ") }
                 /^Components:/ { comp = substr($0, 13); sub(/^[[:space:]]+/, "", comp) }
                 /^Signed-By:/ { k = substr($0, 11); gsub(/[[:space:]]/, "", k)
                                 key = "[signed-by=" k "] " }
                 END { flush() }' "$s"
        done
    } | sort -u | sed 's/^/    /' | grep . ||
        echo "    deb-src <the URI of your deb line> <your release> main"
}

# fetch PKG: unpacks Debian's source package PKG (with its patches) into $cache/PKG once.
fetch() {
    local p=$1 dl="$cache/dl/$1"
    [ -d "$cache/$p" ] && return 0
    mkdir -p "$dl"
    if ! ls "$dl"/*.dsc >/dev/null 2>&1; then
        (cd "$dl" && apt-get source -q --download-only "$p") >"$dl/apt.log" 2>&1
        if ! ls "$dl"/*.dsc >/dev/null 2>&1; then deb_src_help "$p"; return 1; fi
    fi
    rm -rf "$cache/$p.part"
    dpkg-source --no-copy -x "$(ls "$dl"/*.dsc | head -n 1)" "$cache/$p.part" >"$dl/unpack.log" 2>&1 ||
        { echo "  dpkg-source cannot unpack $p (log: $dl/unpack.log)"; return 1; }
    mv "$cache/$p.part" "$cache/$p"
}

# The folders of each library (sources and their headers) and the compiler's options; the .cpp
# files of the folders are compiled, all their .cpp, .h and .hpp files are read by wuf.
folders() {
    case $1 in
        cppcheck) echo lib ;;
        box2d) echo src/collision src/common src/dynamics src/rope include/box2d ;;
        tinyxml) echo . ;;
    esac
}
cflags() {
    case $1 in
        cppcheck) echo "-I$2/lib -I$2/externals/simplecpp -I$2/externals/tinyxml2" \
                       "-I$2/externals/picojson" ;;
        box2d) echo "-I$2/include -I$2/src" ;;
        tinyxml) echo "-DTIXML_USE_STL" ;;  # as Debian builds it
    esac
}

# both RUN, found RUN: a run's pairs that gcc confirms (from PAIRS_OUT) and the places of the
# ctags definitions it found, sorted.
both() { sed -n 's/^both: //p' "$1/pairs.txt" | LC_ALL=C sort; }
found() { LC_ALL=C sort "$1/found.txt"; }

status=0
for lib in ${LIBS:-cppcheck box2d tinyxml}; do
    echo "$lib:"
    if [ -z "$(folders "$lib")" ]; then
        echo "  unknown library (known: cppcheck box2d tinyxml)"; status=1; continue
    fi
    fetch "$lib" || { status=1; continue; }
    S="$(readlink -f "$cache/$lib")"
    w="$work/$lib"; c="$ci/$lib"
    mkdir -p "$w"
    for d in $(folders "$lib"); do
        find "$(readlink -f "$S/$d")" -maxdepth 1 -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \)
    done | LC_ALL=C sort -u > "$w/files.lst"
    grep '\.cpp$' "$w/files.lst" > "$w/cpp.lst"
    if [ ! -f "$c/compiled.lst" ]; then
        # One .ci per .cpp, named after its path in the tree; a file that fails leaves none.
        mkdir -p "$c/errors"
        : > "$c/left-out.lst"
        flags="$(cflags "$lib" "$S")"
        export S c flags
        xargs -P "${JOBS:-3}" -I{} sh -c 'f=$1; b=$(echo "${f#$S/}" | tr / _); b=${b%.cpp}; cd "$c" &&
            if g++ -std=gnu++17 -w -O0 -fno-builtin -fcallgraph-info $flags -c "$f" -o "$b.o" \
                    2>"errors/$b.txt"; then rm -f "errors/$b.txt"
            else echo "$f" >> left-out.lst; rm -f "$b.ci"; fi
            rm -f "$b.o"' sh {} < "$w/cpp.lst"
        LC_ALL=C sort -o "$c/left-out.lst" "$c/left-out.lst"
        LC_ALL=C comm -23 "$w/cpp.lst" "$c/left-out.lst" > "$c/compiled.lst"
    fi
    echo "  g++: $(wc -l < "$w/cpp.lst") .cpp files, compiled $(wc -l < "$c/compiled.lst"),"\
        "left out $(wc -l < "$c/left-out.lst")$([ -s "$c/left-out.lst" ] && echo " ($c/left-out.lst)")"
    echo "  wuf reads $(wc -l < "$w/files.lst") files"
    rm -f "$w/ctags.json"  # ctags refuses to overwrite a file it does not take for a tag file
    ctags --output-format=json --kinds-c++=fcsnu --fields=+neS --language-force=C++ \
        -L "$w/files.lst" -o "$w/ctags.json"
    n=0; first=""; first_bin=""
    for wuf in "$@"; do
        n=$((n + 1)); d="$w/wuf$n"; mkdir -p "$d/tables"
        bin=$(readlink -f "$wuf")  # before the cd, so that a relative name still finds it
        (cd "$d" && "$bin" -F -C++ "@$w/files.lst" </dev/null >stdout.txt 2>stderr.txt)
        (cd "$d/tables" && "$bin" -F -C++ -C "@$w/files.lst" </dev/null >stdout.txt 2>stderr.txt)
        echo "  $wuf:"
        if [ ! -f "$d/WUF.LST" ] || [ ! -f "$d/tables/WUF.LST" ]; then
            echo "    no WUF.LST (see $d/stderr.txt)"; status=1; continue
        fi
        if [ -s "$c/compiled.lst" ]; then
            PAIRS_OUT="$d/pairs.txt" python3 "$here/gcc_pairs.py" "$d/WUF.LST" "$c"/*.ci | sed 's/^/  /'
        else
            : > "$d/pairs.txt"
        fi
        python3 "$here/cxx_defs.py" "$w/ctags.json" "$d/tables/WUF.LST" "$d/misses.txt" "$d/found.txt"
        [ -n "$first" ] || { first=$d; first_bin=$wuf; continue; }
        # Against the first binary: the pairs gcc confirms and the definitions found.
        LC_ALL=C comm -13 <(both "$first") <(both "$d") > "$d/pairs-gained.txt"
        LC_ALL=C comm -23 <(both "$first") <(both "$d") > "$d/pairs-lost.txt"
        echo "    against $first_bin: confirmed pairs gained $(wc -l < "$d/pairs-gained.txt"),"\
            "lost $(wc -l < "$d/pairs-lost.txt") (lists in $d/pairs-gained.txt, pairs-lost.txt)"
        head -n 5 "$d/pairs-gained.txt" | sed 's/^/      + /'
        head -n 5 "$d/pairs-lost.txt" | sed 's/^/      - /'
        LC_ALL=C comm -13 <(found "$first") <(found "$d") > "$d/defs-gained.txt"
        LC_ALL=C comm -23 <(found "$first") <(found "$d") > "$d/defs-lost.txt"
        echo "    ctags definitions found now and missed by $first_bin: $(wc -l < "$d/defs-gained.txt"),"\
            "found by it and missed now: $(wc -l < "$d/defs-lost.txt")"
        head -n 5 "$d/defs-lost.txt" | sed 's/^/      - /'
    done
done
exit $status
