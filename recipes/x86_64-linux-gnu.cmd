# Options for -P over sources written for GCC and the GNU C library on x86-64 Linux, for both
# built-in preprocessors: GNU mode, C99, the target's and the system's macros, and the limits
# that the compiler's limits.h computes its own from (the values of gcc -dM -E - </dev/null).
# __LONG_LONG_MAX__ is written with one L: the default preprocessor refuses LL in #if, and
# #if computes on 32 bits either way.
-TGNUC281
-D__STDC__=1
-D__STDC_VERSION__=199901L
-D__x86_64__
-D__linux__
-D__unix__
-D__gnu_linux__
-D__CHAR_BIT__=8
-D__SCHAR_MAX__=0x7f
-D__SHRT_MAX__=0x7fff
-D__INT_MAX__=0x7fffffff
-D__LONG_MAX__=0x7fffffffffffffffL
-D__LONG_LONG_MAX__=0x7fffffffffffffffL
