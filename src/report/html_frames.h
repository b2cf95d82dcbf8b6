// The frameset that completes the HTML page set (main frame, navigation bar, contents frame) and
// the HTML Help project file. A page whose name is empty (WUF has no class pages) gets no button.
#pragma once
#include <string>
#include <vector>

// The three frame files in the -HTML folder; one that cannot be opened is reported and the
// others are written all the same.
void html_write_frameset();
// The HTML Help project file, beside the pages it lists.
void html_write_help_project();
// The names of the three frame files and of the HTML Help project file (in the -HTML folder).
std::vector<std::string> html_frameset_names();
std::string html_help_project_name();
