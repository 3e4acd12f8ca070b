// The framing's vector loops built for AVX2. Only this file is compiled for it, and the
// searches only come here on a processor that has it.

#include "general/marker_scan_kernel.h"

#if defined(MARVANE_X86_KERNELS)
MARVANE_SCAN_ENTRY_POINTS(avx2)
#endif
