// VEK's main sequence (placeholder until the driver lands).
#include "common/messages.h"

int vek_main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    msg_print("VEK (TM) C DATA LATTICE CHARTER 2.59\n\n");
    return 0;
}
