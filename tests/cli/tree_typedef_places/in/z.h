/* <stdint.h> is not read */
typedef uint32_t zip_uint32_t;
typedef zip_uint32_t zip_flags_t;
struct zip { zip_flags_t flags; };
