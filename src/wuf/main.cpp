// Entry point of WUF, the function-call tree generator.
#include "wuf/wuf_state.h"

int main(int argc, char** argv) { return wuf_main(argc, argv); }
