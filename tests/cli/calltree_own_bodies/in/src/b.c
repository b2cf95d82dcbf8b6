/*
 * The macro line becomes a static function bpf_get_smp(int a) that returns the result of
 * smp_processor_id.
 */
#include "a.h"
BPF_CALL_0(bpf_get_smp) { return smp_processor_id(); }
