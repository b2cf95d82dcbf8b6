// The help tables joined from the shared option rows and each program's own.
#include "common/help_rows.h"

std::vector<HelpRecord> help_join(std::initializer_list<HelpPart> parts)
{
    std::vector<HelpRecord> table;
    for (const HelpPart& p : parts) table.insert(table.end(), p.rows, p.rows + p.count);
    return table;
}
