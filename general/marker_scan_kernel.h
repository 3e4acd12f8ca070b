#pragma once
// The vector loops behind the framing's searches, written once over a small set of vector
// operations and compiled once per instruction set (marker_scan_baseline.cpp, _avx2.cpp,
// _avx512.cpp).
//
// Everything here has internal linkage and this header includes nothing but the standard and
// intrinsics headers: a translation unit built for a wider instruction set must not hand the
// linker an inline function that other translation units would then share.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "general/marker_scan_types.h"

namespace qdg::framing::kernel {
namespace {

// Each set: Lanes 16-bit characters a vector; eq() gives a lane mask, both()/either() combine
// masks, bits() turns one into an integer with BitsPerLane bits a lane.
#if defined(__AVX512BW__)
#define MARVANE_SCAN_VECTORS 1
struct Vectors
{
    using Vec = __m512i;
    using Mask = __mmask32;
    static constexpr std::ptrdiff_t Lanes = 32;
    static constexpr int BitsPerLane = 1;
    static Vec load(const char16_t *p) { return _mm512_loadu_si512(p); }
    static Vec splat(char16_t c) { return _mm512_set1_epi16(short(c)); }
    static Mask eq(Vec a, Vec b) { return _mm512_cmpeq_epi16_mask(a, b); }
    static Mask both(Mask a, Mask b) { return a & b; }
    static Mask either(Mask a, Mask b) { return a | b; }
    static std::uint32_t bits(Mask m) { return m; }
};
#elif defined(__AVX2__)
#define MARVANE_SCAN_VECTORS 1
struct Vectors
{
    using Vec = __m256i;
    using Mask = __m256i;
    static constexpr std::ptrdiff_t Lanes = 16;
    static constexpr int BitsPerLane = 2;
    static Vec load(const char16_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    static Vec splat(char16_t c) { return _mm256_set1_epi16(short(c)); }
    static Mask eq(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
    static Mask both(Mask a, Mask b) { return _mm256_and_si256(a, b); }
    static Mask either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
    // Two bits for each lane that holds all ones; only the even one is kept.
    static std::uint32_t bits(Mask m) { return std::uint32_t(_mm256_movemask_epi8(m)) & 0x55555555u; }
};
#elif defined(__SSE2__)
#define MARVANE_SCAN_VECTORS 1
struct Vectors
{
    using Vec = __m128i;
    using Mask = __m128i;
    static constexpr std::ptrdiff_t Lanes = 8;
    static constexpr int BitsPerLane = 2;
    static Vec load(const char16_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static Vec splat(char16_t c) { return _mm_set1_epi16(short(c)); }
    static Mask eq(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
    static Mask both(Mask a, Mask b) { return _mm_and_si128(a, b); }
    static Mask either(Mask a, Mask b) { return _mm_or_si128(a, b); }
    static std::uint32_t bits(Mask m) { return std::uint32_t(_mm_movemask_epi8(m)) & 0x5555u; }
};
#endif

#if defined(MARVANE_SCAN_VECTORS)
// Lane of the lowest bit of a bits() result.
inline std::ptrdiff_t firstLane(std::uint32_t bits)
{
    return std::ptrdiff_t(__builtin_ctz(bits)) / Vectors::BitsPerLane;
}

// The bits() of the lanes below `lanes`.
inline std::uint32_t lanesBelow(std::ptrdiff_t lanes)
{
    const std::ptrdiff_t shift = lanes * Vectors::BitsPerLane;
    return shift >= 32 ? ~0u : (1u << shift) - 1;
}

enum class Walk { TooShort, Full, Done };

// Walks the starts [i, starts) a vector at a time: take(at, keep) reads the vector at `at`,
// keeping the lanes in keep, and returns false once the caller's output is full. The rest goes
// with one more vector ending at the last start, the lanes already read left out of keep.
template <typename Take>
Walk walkVectors(std::ptrdiff_t i, std::ptrdiff_t starts, Take take)
{
    if (starts - i < Vectors::Lanes)
        return Walk::TooShort;
    for (; starts - i >= Vectors::Lanes; i += Vectors::Lanes) {
        if (!take(i, ~0u))
            return Walk::Full;
    }
    if (i < starts) {
        const std::ptrdiff_t last = starts - Vectors::Lanes;
        if (!take(last, ~lanesBelow(i - last)))
            return Walk::Full;
    }
    return Walk::Done;
}

// A take for walkVectors that writes valueAt(position) to out for each mark marksOf finds, and
// stops once out holds capacity marks (from then goes on past the last one).
template <typename Out, typename MarksOf, typename ValueAt>
auto eachMark(const char16_t *text, Out *out, std::ptrdiff_t &count, std::ptrdiff_t capacity, std::ptrdiff_t &from,
              MarksOf marksOf, ValueAt valueAt)
{
    return [=, &count, &from](std::ptrdiff_t at, std::uint32_t keep) {
        for (std::uint32_t bits = marksOf(text + at) & keep; bits; bits &= bits - 1) {
            const std::ptrdiff_t pos = at + firstLane(bits);
            out[count++] = valueAt(pos);
            if (count == capacity) {
                from = pos + 3;
                return false;
            }
        }
        return true;
    };
}
#endif

// The shape of the batch searches for three-character marks that cannot overlap: the vector
// walk over the starts [from, starts) with takeVector (see walkVectors; it writes to out and
// counts in count), and for what is too short for a vector a plain loop, markAt(i) giving the
// value to write for a mark that starts at i, or -1. Returns count; from moves on as
// findTerminators describes.
template <typename Out, typename TakeVector, typename MarkAt>
std::ptrdiff_t collectMarks(std::ptrdiff_t starts, std::ptrdiff_t &from, Out *out, std::ptrdiff_t &count,
                            std::ptrdiff_t capacity, [[maybe_unused]] TakeVector takeVector, MarkAt markAt)
{
    std::ptrdiff_t i = from;
#if defined(MARVANE_SCAN_VECTORS)
    switch (walkVectors(i, starts, takeVector)) {
    case Walk::Full:
        return count;
    case Walk::Done:
        from = starts;
        return count;
    case Walk::TooShort:
        break;
    }
#endif
    for (; i < starts; ++i) {
        const std::ptrdiff_t value = markAt(i);
        if (value < 0)
            continue;
        out[count++] = Out(value);
        if (count == capacity) {
            from = i + 3;
            return count;
        }
        i += 2;
    }
    if (i > from)
        from = i;
    return count;
}

// ---- terminators ----

#if defined(MARVANE_SCAN_VECTORS)
// Lanes at which a terminator starts, for the Lanes positions from p (reads Lanes + 2 characters).
inline std::uint32_t terminatorStarts(const char16_t *p)
{
    return Vectors::bits(Vectors::both(Vectors::both(Vectors::eq(Vectors::load(p), Vectors::splat(u'+')),
                                                     Vectors::eq(Vectors::load(p + 1), Vectors::splat(u'3'))),
                                       Vectors::eq(Vectors::load(p + 2), Vectors::splat(u'!'))));
}
#endif

std::ptrdiff_t findTerminatorsIn(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,
                                 std::ptrdiff_t *out, std::ptrdiff_t capacity)
{
    std::ptrdiff_t count = 0;
    // A terminator can start at size - 3 at the latest.
    const auto isTerminator = [text](std::ptrdiff_t i) {
        return text[i] == u'+' && text[i + 1] == u'3' && text[i + 2] == u'!' ? i : std::ptrdiff_t(-1);
    };
#if defined(MARVANE_SCAN_VECTORS)
    // The searches go in as lambdas, not as function pointers, so that they are inlined.
    const auto takeVector = eachMark(
        text, out, count, capacity, from, [](const char16_t *p) { return terminatorStarts(p); },
        [](std::ptrdiff_t pos) { return pos; });
#else
    const int takeVector = 0;
#endif
    return collectMarks(size - 2, from, out, count, capacity, takeVector, isTerminator);
}

// ---- message markers ----

// Takes the marker whose three characters start at i (its last two are known to be those of a
// marker); false when the batch of parameter marks is full (resumeAt is then i).
inline bool takeMarker(const char16_t *text, std::ptrdiff_t i, MarkScan &scan)
{
    const char16_t first = text[i];
    switch (text[i + 1]) {
    case u')': // "G)_", by far the most frequent
        if (first == u'G') {
            if (scan.count == MarkScan::Capacity) {
                scan.resumeAt = i;
                return false;
            }
            scan.parameterMarks[scan.count++] = i;
        }
        break;
    case u'?': // "s?<", the s in either case; an exact one also counts as the first of either
        if (first == u's' || first == u'S') {
            if (scan.tokenEnd < 0)
                scan.tokenEnd = i;
            if (scan.exactTokenEnd < 0 && first == u's')
                scan.exactTokenEnd = i;
        }
        break;
    default: // "&h,"
        if (first == u'&' && scan.sessionIdEnd < 0)
            scan.sessionIdEnd = i;
        break;
    }
    return true;
}

#if defined(MARVANE_SCAN_VECTORS)
// Lanes at which a marker may start, for the Lanes positions from p: its second and third
// characters are ")_", "?<" or "h," (reads Lanes + 2 characters). Values and token strings
// rarely pair characters up so; takeMarker checks the first one.
inline std::uint32_t markerCandidates(const char16_t *p)
{
    const auto second = Vectors::load(p + 1);
    const auto third = Vectors::load(p + 2);
    const auto pair = [&](char16_t b, char16_t c) {
        return Vectors::both(Vectors::eq(second, Vectors::splat(b)), Vectors::eq(third, Vectors::splat(c)));
    };
    return Vectors::bits(Vectors::either(Vectors::either(pair(u')', u'_'), pair(u'?', u'<')), pair(u'h', u',')));
}
#endif

void scanMarksIn(const char16_t *text, std::ptrdiff_t size, MarkScan &scan)
{
    scan.count = 0;
    std::ptrdiff_t i = scan.resumeAt;
    // Every marker has three characters, so one starts at size - 3 at the latest.
    const std::ptrdiff_t starts = size - 2;
#if defined(MARVANE_SCAN_VECTORS)
    const auto take = [&](std::ptrdiff_t at, std::uint32_t keep) {
        for (std::uint32_t bits = markerCandidates(text + at) & keep; bits; bits &= bits - 1) {
            if (!takeMarker(text, at + firstLane(bits), scan))
                return false;
        }
        return true;
    };
    switch (walkVectors(i, starts, take)) {
    case Walk::Full:
        return;
    case Walk::Done:
        scan.resumeAt = size;
        return;
    case Walk::TooShort:
        break;
    }
#endif
    for (; i < starts; ++i) {
        const char16_t b = text[i + 1];
        const char16_t c = text[i + 2];
        if ((b == u')' && c == u'_') || (b == u'?' && c == u'<') || (b == u'h' && c == u',')) {
            if (!takeMarker(text, i, scan))
                return;
        }
    }
    scan.resumeAt = size;
}

// ---- the whole stream in one pass ----

// The kind of a mark starting at i, or -1 when none does (i + 2 < size).
inline std::ptrdiff_t streamMarkAt(const char16_t *text, std::ptrdiff_t i)
{
    const char16_t a = text[i];
    const char16_t b = text[i + 1];
    switch (text[i + 2]) {
    case u'!':
        return a == u'+' && b == u'3' ? std::ptrdiff_t(StreamTerminator) : -1;
    case u'_':
        return a == u'G' && b == u')' ? std::ptrdiff_t(StreamParameter) : -1;
    case u'<':
        if (b != u'?')
            return -1;
        return a == u's' ? std::ptrdiff_t(StreamTokenEnd) : (a == u'S' ? std::ptrdiff_t(StreamTokenEndUpper) : -1);
    case u',':
        return a == u'&' && b == u'h' ? std::ptrdiff_t(StreamSessionIdEnd) : -1;
    default:
        return -1;
    }
}

#if defined(__AVX512BW__)
// The marks end each with a character of their own, and the low five bits of those differ
// ('!' 1, ',' 12, '<' 28, '_' 31): a permute by the third character of each position gives the
// third, second and first character a mark there would need (the first with the letter case
// bit of "s?<" set on both sides), and the kind of that mark.
struct StreamTable
{
    alignas(64) std::uint16_t third[32];
    alignas(64) std::uint16_t second[32];
    alignas(64) std::uint16_t first[32];
    alignas(64) std::uint16_t fold[32];
    alignas(64) std::uint16_t kind[32];
};
constexpr StreamTable makeStreamTable()
{
    StreamTable t{};
    for (std::uint16_t k = 0; k < 32; ++k) {
        t.third[k] = k ^ 1u; // a character whose low bits are not k: no match
        t.second[k] = 0;
        t.first[k] = 0;
        t.fold[k] = 0;
        t.kind[k] = 0;
    }
    const auto set = [&](char16_t a, char16_t b, char16_t c, std::uint16_t fold, StreamMarkKind kind) {
        t.third[c & 31] = c;
        t.second[c & 31] = b;
        t.first[c & 31] = a;
        t.fold[c & 31] = fold;
        t.kind[c & 31] = std::uint16_t(kind);
    };
    set(u'+', u'3', u'!', 0, StreamTerminator);
    set(u'G', u')', u'_', 0, StreamParameter);
    set(u's', u'?', u'<', 0x20, StreamTokenEnd);
    set(u'&', u'h', u',', 0, StreamSessionIdEnd);
    return t;
}
inline constexpr StreamTable streamTable = makeStreamTable();

// The 32 positions from p (reads 34 characters): the lanes at which a mark starts, and each
// lane's mark value (position from at times StreamMarkKinds plus kind) as 32-bit lanes, the
// first 16 in low, the others in high.
struct StreamVector
{
    __mmask32 marks;
    __m512i low;
    __m512i high;
};

inline StreamVector streamVector(const char16_t *p, std::uint32_t at)
{
    const __m512i first = _mm512_loadu_si512(p);
    const __m512i second = _mm512_loadu_si512(p + 1);
    const __m512i third = _mm512_loadu_si512(p + 2);
    const auto table = [&](const std::uint16_t *entries) {
        return _mm512_permutexvar_epi16(third, _mm512_load_si512(entries));
    };
    __mmask32 marks = _mm512_cmpeq_epi16_mask(third, table(streamTable.third));
    marks = _mm512_mask_cmpeq_epi16_mask(marks, second, table(streamTable.second));
    marks = _mm512_mask_cmpeq_epi16_mask(marks, _mm512_or_si512(first, table(streamTable.fold)),
                                         table(streamTable.first));
    // "S?<" is the kind after "s?<"; no other mark starts with an S.
    const __m512i kinds = _mm512_mask_add_epi16(table(streamTable.kind),
                                                _mm512_cmpeq_epi16_mask(first, _mm512_set1_epi16(short(u'S'))),
                                                table(streamTable.kind), _mm512_set1_epi16(1));
    const __m512i lanes = _mm512_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120);
    const __m512i low = _mm512_add_epi32(_mm512_set1_epi32(int(at * StreamMarkKinds)), lanes);
    const __m512i high = _mm512_add_epi32(low, _mm512_set1_epi32(16 * int(StreamMarkKinds)));
    // Each half of the kinds widened to 32 bits: a permute that zeroes the upper 16 bits.
    const auto widen = [&](short half) {
        const __m512i index = _mm512_add_epi16(
            _mm512_set_epi16(0, 15, 0, 14, 0, 13, 0, 12, 0, 11, 0, 10, 0, 9, 0, 8, 0, 7, 0, 6, 0, 5, 0, 4, 0, 3, 0, 2,
                             0, 1, 0, 0),
            _mm512_set1_epi16(half));
        return _mm512_maskz_permutexvar_epi16(0x55555555u, index, kinds);
    };
    return {marks, _mm512_add_epi32(widen(0), low), _mm512_add_epi32(widen(16), high)};
}
#elif defined(MARVANE_SCAN_VECTORS)
// Lanes at which a terminator or a message marker starts, for the Lanes positions from p
// (reads Lanes + 2 characters).
inline std::uint32_t streamMarks(const char16_t *p)
{
    const auto first = Vectors::load(p);
    const auto second = Vectors::load(p + 1);
    const auto third = Vectors::load(p + 2);
    const auto is = [](Vectors::Vec v, char16_t c) { return Vectors::eq(v, Vectors::splat(c)); };
    const auto tail = [&](char16_t b, char16_t c) { return Vectors::both(is(second, b), is(third, c)); };
    const auto terminator = Vectors::both(is(first, u'+'), tail(u'3', u'!'));
    const auto parameter = Vectors::both(is(first, u'G'), tail(u')', u'_'));
    const auto tokenEnd = Vectors::both(Vectors::either(is(first, u's'), is(first, u'S')), tail(u'?', u'<'));
    const auto sessionIdEnd = Vectors::both(is(first, u'&'), tail(u'h', u','));
    return Vectors::bits(
        Vectors::either(Vectors::either(terminator, parameter), Vectors::either(tokenEnd, sessionIdEnd)));
}

// The kind of the mark known to start at i, without a branch: the third character tells all
// but the letter case of "s?<".
inline std::uint32_t streamMarkKind(const char16_t *text, std::ptrdiff_t i)
{
    const unsigned third = text[i + 2];
    // 4 bits a kind, indexed by (third >> 2) & 15: '_' 7, '!' 8, ',' 11, '<' 15.
    constexpr std::uint64_t kinds = (std::uint64_t(StreamParameter) << 28) | (std::uint64_t(StreamTerminator) << 32)
        | (std::uint64_t(StreamSessionIdEnd) << 44) | (std::uint64_t(StreamTokenEnd) << 60);
    const auto kind = std::uint32_t((kinds >> (((third >> 2) & 15) * 4)) & 15);
    // Without a branch: which marks are token ends follows no pattern.
    return kind + std::uint32_t((kind == StreamTokenEnd) & (text[i] == u'S'));
}
#endif

std::ptrdiff_t scanStreamIn(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::uint32_t *out,
                            std::ptrdiff_t capacity)
{
    std::ptrdiff_t count = 0;
    const std::ptrdiff_t base = from;
    // Positions [from, starts) can hold a whole mark.
    const std::ptrdiff_t starts = std::min(size - 2, base + StreamWindow);
    const auto markAt = [=](std::ptrdiff_t i) {
        const std::ptrdiff_t kind = streamMarkAt(text, i);
        return kind < 0 ? kind : (i - base) * StreamMarkKinds + kind;
    };
#if defined(__AVX512BW__)
    // Each vector's marks written in one go, without a branch per mark: a batch ends before a
    // vector whose marks might not fit.
    const auto takeVector = [&](std::ptrdiff_t at, std::uint32_t keep) {
        if (capacity - count < Vectors::Lanes) {
            from = at + firstLane(keep);
            return false;
        }
        const StreamVector v = streamVector(text + at, std::uint32_t(at - base));
        const std::uint32_t marks = v.marks & keep;
        _mm512_storeu_si512(out + count, _mm512_maskz_compress_epi32(__mmask16(marks), v.low));
        count += __builtin_popcount(marks & 0xffffu);
        _mm512_storeu_si512(out + count, _mm512_maskz_compress_epi32(__mmask16(marks >> 16), v.high));
        count += __builtin_popcount(marks >> 16);
        return true;
    };
#elif defined(MARVANE_SCAN_VECTORS)
    const auto valueAt = [=](std::ptrdiff_t pos) {
        return std::uint32_t((pos - base) * StreamMarkKinds) + streamMarkKind(text, pos);
    };
    const auto takeVector =
        eachMark(text, out, count, capacity, from, [](const char16_t *p) { return streamMarks(p); }, valueAt);
#else
    const int takeVector = 0;
#endif
    return collectMarks(starts, from, out, count, capacity, takeVector, markAt);
}

} // namespace
} // namespace qdg::framing::kernel

// The entry points of one instruction set's loops, in qdg::framing::kernel::set; each
// marker_scan_<set>.cpp holds one.
#define MARVANE_SCAN_ENTRY_POINTS(set)                                                                      \
    namespace qdg::framing::kernel::set {                                                                   \
    std::ptrdiff_t findTerminators(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,         \
                                   std::ptrdiff_t *out, std::ptrdiff_t capacity)                            \
    {                                                                                                       \
        return findTerminatorsIn(text, size, from, out, capacity);                                          \
    }                                                                                                       \
    void scanMarks(const char16_t *text, std::ptrdiff_t size, MarkScan &scan)                               \
    {                                                                                                       \
        scanMarksIn(text, size, scan);                                                                      \
    }                                                                                                       \
    std::ptrdiff_t scanStream(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from,              \
                              std::uint32_t *out, std::ptrdiff_t capacity)                                  \
    {                                                                                                       \
        return scanStreamIn(text, size, from, out, capacity);                                               \
    }                                                                                                       \
    }
