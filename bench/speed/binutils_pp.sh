# The preprocessing recipe of binutils/, sourced by the speed scripts: binutils_pp CORPUS_TOP WORK
# writes stand-ins of the headers the package's build makes (config.h, bfdver.h, bfd.h) into
# WORK/gen, the list of binutils/*.c into WORK/pp.lst, and sets pp_defs and pp_incs.
binutils_pp() {
    local bu="$1" gen="$2/gen"
    mkdir -p "$gen"
    grep '^#undef' "$bu/binutils/config.in" | sed -n 's/^#undef \(HAVE_\(STRING\|STDLIB\|UNISTD\|FCNTL\|SYS_STAT\|SYS_TYPES\|INTTYPES\|STDINT\|LIMITS\|LOCALE\|SYS_FILE\|SYS_PARAM\|DECL_[A-Z_]*\)_H\?\)$/#define \1 1/p' > "$gen/config.h"
    printf '#define PACKAGE "binutils"\n#define VERSION "2.40"\n#define TARGET "x86_64-pc-linux-gnu"\n#define DEFAULT_BFD_ARCH bfd_i386_arch\n' >> "$gen/config.h"
    printf '#define BFD_VERSION 240000000\n#define BFD_VERSION_STRING "(GNU Binutils) 2.40"\n#define REPORT_BUGS_TO ""\n' > "$gen/bfdver.h"
    sed -e 's/@wordsize@/64/' -e 's/@bfd_default_target_size@/64/' -e 's/@bfd_file_ptr@/int64_t/' \
        -e 's/@bfd_ufile_ptr@/uint64_t/' -e 's/@supports_plugins@/1/' "$bu/bfd/bfd-in2.h" > "$gen/bfd.h"
    ls "$bu"/binutils/*.c > "$2/pp.lst"
    pp_defs=(-D__STDC__=1 -D__x86_64__)
    pp_incs=("-I$gen" "-I$bu/binutils" "-I$bu/bfd" "-I$bu/include")
}
