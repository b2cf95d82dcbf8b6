// VEK's main sequence (placeholder until the driver lands).
#include <string>

#include "common/hooks.h"
#include "common/messages.h"

int vek_main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    msg_print("VEK (TM) C DATA LATTICE CHARTER 2.59\n\n");
    return 0;
}

void opt_parse(std::string&) {}
int scan_file(const std::string&) { return 0; }
void entity_define_alias(const std::string&, const std::string&) {}
