// Option parsing of the GNU-derived preprocessor's command line.
#pragma once

struct GcppParsedArgs {
    const char* in_fname;  // null: not given; "" standard input
};

// Reads the options from argv[1] on into the run state (option settings, pending items, search
// chains, output name); fatal stops for invalid options and missing operands.
GcppParsedArgs gcpp_parse_options(int argc, char** argv);
