// The system's standard include folders, which stand in for the INCLUDE variable that a Windows
// compiler's set-up fills and Linux usually leaves unset.
#pragma once
#include <string>
#include <vector>

// The existing folders among those the system C compiler searches, in its order: its own include
// folder (the highest version under /usr/lib/gcc/<target>/), /usr/local/include,
// /usr/include/<target>, /usr/include. ROOT is put in front of every name (tests give a tree).
std::vector<std::string> sys_include_dirs(const std::string& root = "");
