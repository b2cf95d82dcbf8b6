// The frameset that completes the HTML page set (main frame, navigation bar, contents frame) and
// the HTML Help project file. A page whose name is empty (WUF has no class pages) gets no button.
#pragma once

// The three frame files in the -HTML folder; one that cannot be opened is reported and the
// others are written all the same.
void html_write_frameset();
// The HTML Help project file, beside the pages it lists.
void html_write_help_project();
