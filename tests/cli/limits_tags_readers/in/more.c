/*
 * Mu embeds struct Alpha by value, so the definition of Alpha must come before it.
 */
#include "src/colors.h"
struct Mu { struct Alpha a; };
struct nu { int n; };
struct Omega { int o; };
struct pi { int p; };
