// VEK's graph and Rose Petal exports; the writers both programs have are declared in
// report/graph_export.h and report/petal_export.h, the inheritance files exist only in VEK.
#pragma once
#include <vector>

#include "report/graph_export.h"
#include "report/output_names.h"
#include "report/petal_export.h"

struct EntityEntry;

void petal_write_inheritance_class_diagram(std::vector<EntityEntry*>& array);
void petal_write_inheritance_state_machine(std::vector<EntityEntry*>& array);
// The outputs only VEK writes, as the options ask: the inheritance model files, the
// object-oriented metrics file and the byte-offset program.
std::vector<OutputName> vek_output_names();
