// The framing's vector loops built for what every processor of the target has (SSE2 on x86-64).

#include "general/marker_scan_kernel.h"

MARVANE_SCAN_ENTRY_POINTS(baseline)
