// Temporary registry look-up so the skeleton links.
#include "common/filereg.h"
FileRecord* g_file_list = nullptr;
FileContext* g_cur_file = nullptr;
std::string g_cur_file_name;
FileRecord* filereg_lookup(const std::string&) { static FileRecord r; return &r; }
