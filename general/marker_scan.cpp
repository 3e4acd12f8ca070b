/*
 * Forwards each framing search to one of three builds of the same loops, chosen by the processor's
 * features. The choice is held in a function-local static, so the first call through any entry
 * point runs the detection and every later call reuses it. instructionSet reports which build is
 * in use.
 */
#include "general/marker_scan_types.h"

namespace qdg::framing::kernel {

namespace {

// The widest loops the processor runs, decided once on first use. AVX-512 needs its F and BW
// parts (16-bit lanes).
struct Loops
{
    decltype(&baseline::findTerminators) findTerminators;
    decltype(&baseline::scanMarks) scanMarks;
    decltype(&baseline::scanStream) scanStream;
    const char *name;
};

const Loops &loops()
{
    static const Loops chosen = [] {
#if defined(MARVANE_X86_KERNELS)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            return Loops{&avx512::findTerminators, &avx512::scanMarks, &avx512::scanStream, "avx512"};
        if (__builtin_cpu_supports("avx2"))
            return Loops{&avx2::findTerminators, &avx2::scanMarks, &avx2::scanStream, "avx2"};
#endif
        // Used when MARVANE_X86_KERNELS is not defined, or when the processor has neither AVX-512
        // F with BW nor AVX2.
        return Loops{&baseline::findTerminators, &baseline::scanMarks, &baseline::scanStream, "baseline"};
    }();
    return chosen;
}

} // namespace

std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                               std::ptrdiff_t *out, std::ptrdiff_t capacity)
{
    return loops().findTerminators(text, size, from, out, capacity);
}

const char *instructionSet()
{
    return loops().name;
}

void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan)
{
    loops().scanMarks(text, size, scan);
}

std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                          std::ptrdiff_t capacity)
{
    return loops().scanStream(text, size, from, out, capacity);
}

} // namespace qdg::framing::kernel
