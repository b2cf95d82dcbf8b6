// The test seam of VEK's report driver (src/vek/report_driver.h): the preparation of the entries
// that the passes read. Only report_driver.cpp and the tests include this.
#pragma once
#include "vek/report_driver.h"

// Fills the names and codes the passes and reports read: keyword kind codes, the tag and its
// stripped copy, the stripped name, the qualifier and pseudo-type tests of every entry.
void rpt_prepare_entries();
