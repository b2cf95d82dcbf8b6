# Options for -P over sources written for GCC and the GNU C library on x86-64 Linux, for both
# built-in preprocessors: GNU mode, C99, the compiler's version, the target's and the system's
# macros, the limits that the compiler's limits.h computes its own from, and the types, limits
# and constants that the compiler's stdint-gcc.h is made of (the values of gcc 12's
# gcc -dM -E - </dev/null).
# -TGNUC281 gives GNU mode (and __GNUG__ in C++ mode); the -D of __GNUC__, __GNUC_MINOR__ and
# __VERSION__ after it win over its values, so that version tests read as gcc 12 reads them.
# -B gives the alternative preprocessor's sizeof in #if the sizes of LP64.
# __LONG_LONG_MAX__ is written with one L: the default preprocessor refuses LL in #if, and
# #if computes on 32 bits either way.
# __STDC_HOSTED__ is 1 for the default preprocessor (it has __HAVE_BUILTIN_SETJMP__ built in),
# so the compiler's stdint.h takes the C library's through #include_next; it is 0 for the
# alternative one, which knows no #include_next and takes stdint-gcc.h instead.
# A comment stands for a blank inside a value (a blank ends an option), and keeps a value of
# one word from linking two names as a -D name=value does. The constant macros are empty,
# so that UINT32_C(5) becomes (5); __INT64_C and __UINT64_C are left out, because the C
# library's stdint.h defines them with parameters.
-TGNUC281
-B1,1,2,4,8,4,8,16*8,8
-D__GNUC__=12
-D__GNUC_MINOR__=2
-D__GNUC_PATCHLEVEL__=0
-D__VERSION__="12.2.0"
-D__GNUC_STDC_INLINE__
-D__STDC__=1
-D__STDC_VERSION__=199901L
-D__STDC_HOSTED__=(__HAVE_BUILTIN_SETJMP__)
-D__x86_64__
-D__x86_64
-D__amd64__
-D__amd64
-D__LP64__
-D_LP64
-D__ELF__
-D__linux__
-D__linux
-Dlinux
-D__unix__
-D__unix
-Dunix
-D__gnu_linux__
-D__ORDER_LITTLE_ENDIAN__=1234
-D__ORDER_BIG_ENDIAN__=4321
-D__ORDER_PDP_ENDIAN__=3412
-D__BYTE_ORDER__=__ORDER_LITTLE_ENDIAN__
-D__FLOAT_WORD_ORDER__=__ORDER_LITTLE_ENDIAN__
-D__SIZEOF_SHORT__=2
-D__SIZEOF_INT__=4
-D__SIZEOF_LONG__=8
-D__SIZEOF_LONG_LONG__=8
-D__SIZEOF_POINTER__=8
-D__SIZEOF_FLOAT__=4
-D__SIZEOF_DOUBLE__=8
-D__SIZEOF_LONG_DOUBLE__=16
-D__SIZEOF_SIZE_T__=8
-D__SIZEOF_PTRDIFF_T__=8
-D__SIZEOF_WCHAR_T__=4
-D__SIZEOF_WINT_T__=4
-D__SIZEOF_INT128__=16
-D__SIZEOF_FLOAT80__=16
-D__SIZEOF_FLOAT128__=16
-D__CHAR_BIT__=8
-D__SCHAR_MAX__=0x7f
-D__SHRT_MAX__=0x7fff
-D__INT_MAX__=0x7fffffff
-D__LONG_MAX__=0x7fffffffffffffffL
-D__LONG_LONG_MAX__=0x7fffffffffffffffL
-D__WCHAR_MAX__=0x7fffffff
-D__WCHAR_MIN__=(-__WCHAR_MAX__-1)
-D__WINT_MAX__=0xffffffffU
-D__WINT_MIN__=0U
-D__SIZE_MAX__=0xffffffffffffffffUL
-D__PTRDIFF_MAX__=0x7fffffffffffffffL
-D__SIG_ATOMIC_MAX__=0x7fffffff
-D__SIG_ATOMIC_MIN__=(-__SIG_ATOMIC_MAX__-1)
-D__INT8_TYPE__=signed/**/char
-D__INT16_TYPE__=short/**/int
-D__INT32_TYPE__=int/**/
-D__INT64_TYPE__=long/**/int
-D__UINT8_TYPE__=unsigned/**/char
-D__UINT16_TYPE__=short/**/unsigned/**/int
-D__UINT32_TYPE__=unsigned/**/int
-D__UINT64_TYPE__=long/**/unsigned/**/int
-D__INT_LEAST8_TYPE__=signed/**/char
-D__INT_LEAST16_TYPE__=short/**/int
-D__INT_LEAST32_TYPE__=int/**/
-D__INT_LEAST64_TYPE__=long/**/int
-D__UINT_LEAST8_TYPE__=unsigned/**/char
-D__UINT_LEAST16_TYPE__=short/**/unsigned/**/int
-D__UINT_LEAST32_TYPE__=unsigned/**/int
-D__UINT_LEAST64_TYPE__=long/**/unsigned/**/int
-D__INT_FAST8_TYPE__=signed/**/char
-D__INT_FAST16_TYPE__=long/**/int
-D__INT_FAST32_TYPE__=long/**/int
-D__INT_FAST64_TYPE__=long/**/int
-D__UINT_FAST8_TYPE__=unsigned/**/char
-D__UINT_FAST16_TYPE__=long/**/unsigned/**/int
-D__UINT_FAST32_TYPE__=long/**/unsigned/**/int
-D__UINT_FAST64_TYPE__=long/**/unsigned/**/int
-D__INTPTR_TYPE__=long/**/int
-D__UINTPTR_TYPE__=long/**/unsigned/**/int
-D__INTMAX_TYPE__=long/**/int
-D__UINTMAX_TYPE__=long/**/unsigned/**/int
-D__INT8_MAX__=0x7f
-D__INT16_MAX__=0x7fff
-D__INT32_MAX__=0x7fffffff
-D__INT64_MAX__=0x7fffffffffffffffL
-D__UINT8_MAX__=0xff
-D__UINT16_MAX__=0xffff
-D__UINT32_MAX__=0xffffffffU
-D__UINT64_MAX__=0xffffffffffffffffUL
-D__INT_LEAST8_MAX__=0x7f
-D__INT_LEAST16_MAX__=0x7fff
-D__INT_LEAST32_MAX__=0x7fffffff
-D__INT_LEAST64_MAX__=0x7fffffffffffffffL
-D__UINT_LEAST8_MAX__=0xff
-D__UINT_LEAST16_MAX__=0xffff
-D__UINT_LEAST32_MAX__=0xffffffffU
-D__UINT_LEAST64_MAX__=0xffffffffffffffffUL
-D__INT_FAST8_MAX__=0x7f
-D__INT_FAST16_MAX__=0x7fffffffffffffffL
-D__INT_FAST32_MAX__=0x7fffffffffffffffL
-D__INT_FAST64_MAX__=0x7fffffffffffffffL
-D__UINT_FAST8_MAX__=0xff
-D__UINT_FAST16_MAX__=0xffffffffffffffffUL
-D__UINT_FAST32_MAX__=0xffffffffffffffffUL
-D__UINT_FAST64_MAX__=0xffffffffffffffffUL
-D__INTPTR_MAX__=0x7fffffffffffffffL
-D__UINTPTR_MAX__=0xffffffffffffffffUL
-D__INTMAX_MAX__=0x7fffffffffffffffL
-D__UINTMAX_MAX__=0xffffffffffffffffUL
-D__INT8_C=
-D__INT16_C=
-D__INT32_C=
-D__UINT8_C=
-D__UINT16_C=
-D__UINT32_C=
-D__INTMAX_C=
-D__UINTMAX_C=
