#pragma once
// The framing's two hot searches over 16-bit text, with the result they fill. The entry points
// pick the widest vector loop the processor runs (marker_scan.cpp); the loops themselves are in
// marker_scan_kernel.h. Plain standard types only: the vector translation units include this.

#include <cstddef>
#include <cstdint>

namespace qdg::framing::kernel {

// What one read of a message found. The first occurrence of each marker (-1 while none), and
// the positions of its parameter marks "G)_" in batches of at most Capacity.
struct MarkScan
{
    static constexpr std::ptrdiff_t Capacity = 64;

    std::ptrdiff_t tokenEnd = -1;      // first "s?<", letter case of the s ignored
    std::ptrdiff_t exactTokenEnd = -1; // first "s?<" as written
    std::ptrdiff_t sessionIdEnd = -1;  // first "&h,"
    // Where the next call goes on reading; the message's size once it is read to the end.
    std::ptrdiff_t resumeAt = 0;
    std::ptrdiff_t count = 0;
    std::ptrdiff_t parameterMarks[Capacity];
};

// Positions of the "+3!" that start in text[from, size), in order, at most capacity of them;
// returns their number. from moves on to where the next call goes on: past the last one when
// capacity was reached, else to size - 2 (a terminator may still start in the last two
// characters once more text arrives).
std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                               std::ptrdiff_t *out, std::ptrdiff_t capacity);
// Reads text[scan.resumeAt, size) on: records the first markers not yet found and the next batch
// of parameter marks (count of them), and moves resumeAt past what it read.
void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan);

// Kinds of the marks scanStream reports.
enum StreamMarkKind : std::uint32_t {
    StreamTerminator = 0,   // "+3!"
    StreamParameter = 1,    // "G)_"
    StreamTokenEnd = 2,     // "s?<"
    StreamTokenEndUpper = 3, // "S?<"
    StreamSessionIdEnd = 4, // "&h,"
};
// A mark is its position, counted from where the call began reading (from's value on entry),
// times StreamMarkKinds plus its kind: 32 bits, so a call reads at most StreamWindow starts.
inline constexpr std::uint32_t StreamMarkKinds = 8;
inline constexpr std::ptrdiff_t StreamWindow = std::ptrdiff_t(1) << 27;

// Every terminator and message marker that starts in text[from, size), in order, at most
// capacity of them (none of them can overlap another). from moves on as for findTerminators;
// a call that reached the end of its window moves it there, and may then return 0 with text
// still to read. The vector loops may stop a batch up to 32 marks short of capacity (and write
// scratch values in out up to capacity): capacity must be at least 64.
std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                          std::ptrdiff_t capacity);

// Which loops the entry points use here: "avx512", "avx2" or "baseline".
const char *instructionSet();

// The loops for one instruction set each; the entry points above call one of them.
namespace baseline {
std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                               std::ptrdiff_t *out, std::ptrdiff_t capacity);
void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan);
std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                          std::ptrdiff_t capacity);
} // namespace baseline
namespace avx2 {
std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                               std::ptrdiff_t *out, std::ptrdiff_t capacity);
void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan);
std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                          std::ptrdiff_t capacity);
} // namespace avx2
namespace avx512 {
std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                               std::ptrdiff_t *out, std::ptrdiff_t capacity);
void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan);
std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                          std::ptrdiff_t capacity);
} // namespace avx512

} // namespace qdg::framing::kernel
