// WUF's declaration parser: finds function definitions, prototypes and calls at file scope and
// measures every function body.
#pragma once

// Parses the current file to its end.
void parse_declarations();
