// The Rose Petal model files: the frames, classes, states and views that both programs share, and
// the writers each program supplies under the same names (VEK: type uses and inheritance, WUF:
// calls).
#pragma once
#include <string>
#include <vector>

#include "report/entity.h"

// ---- supplied by each program ----
void petal_write_uses_class_diagram(std::vector<EntityEntry*>& array);
void petal_write_uses_state_machine(std::vector<EntityEntry*>& array);

// ---- shared ----

// True when the target is among the users (VEK) or callers (WUF) of the entry's definition.
bool petal_uses_is_mutual(const EntityEntry* entry, const EntityEntry* target);

// One relation of an object: its target (the supplier) and, for the state machines, whether
// the target relates back to the object.
struct PetalRel {
    EntityEntry* target;
    bool mutual;
};

// One class or state, in the order of the file; HAS_LIST writes its relationship list (possibly
// empty); RELS hold each target name once.
struct PetalObject {
    EntityEntry* entry;
    bool has_list;
    std::vector<PetalRel> rels;
};

enum class PetalFile { uses_class, uses_state, inherit_class, inherit_state };

// Writes one whole Petal file (named after the program: .PTL, _FSM.PTL, CLASS.PTL, CLFSM.PTL):
// announces it, opens it (an unopenable file is reported and skipped), then the objects and their
// views. A view is written only for a target that has a view of its own in the file, so every
// @N that the file names is defined in it.
void petal_write_file(PetalFile kind, const std::vector<PetalObject>& objects);
// The name of that file.
std::string petal_file_name(PetalFile kind);
