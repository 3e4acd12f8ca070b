#pragma once
// The vector loops behind the framing's searches, written once over a small set of vector
// operations and compiled once per instruction set (marker_scan_baseline.cpp, _avx2.cpp,
// _avx512.cpp).
//
// Everything here has internal linkage and this header includes nothing but the standard and
// intrinsics headers: a translation unit built for a wider instruction set must not hand the
// linker an inline function that other translation units would then share.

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

// Walks the starts [i, starts) a vector at a time: take(at, bits) gets the bits marksOf gives
// for each vector and returns false once the caller's output is full. The rest goes with one
// more vector ending at the last start, the lanes already read masked off.
template <typename MarksOf, typename Take>
Walk walkVectors(const char16_t *text, std::ptrdiff_t i, std::ptrdiff_t starts, MarksOf marksOf, Take take)
{
    if (starts - i < Vectors::Lanes)
        return Walk::TooShort;
    for (; starts - i >= Vectors::Lanes; i += Vectors::Lanes) {
        if (!take(i, marksOf(text + i)))
            return Walk::Full;
    }
    if (i < starts) {
        const std::ptrdiff_t last = starts - Vectors::Lanes;
        if (!take(last, marksOf(text + last) & ~lanesBelow(i - last)))
            return Walk::Full;
    }
    return Walk::Done;
}
#endif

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
    std::ptrdiff_t i = from;
    // A terminator can start at size - 3 at the latest; terminators never overlap.
    const std::ptrdiff_t starts = size - 2; // positions [i, starts) can hold a whole terminator
#if defined(MARVANE_SCAN_VECTORS)
    const auto take = [&](std::ptrdiff_t at, std::uint32_t bits) {
        for (; bits; bits &= bits - 1) {
            out[count++] = at + firstLane(bits);
            if (count == capacity) {
                from = out[count - 1] + 3;
                return false;
            }
        }
        return true;
    };
    switch (walkVectors(text, i, starts, terminatorStarts, take)) {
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
        if (text[i] == u'+' && text[i + 1] == u'3' && text[i + 2] == u'!') {
            out[count++] = i;
            if (count == capacity) {
                from = i + 3;
                return count;
            }
            i += 2;
        }
    }
    if (i > from)
        from = i;
    return count;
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
    const auto take = [&](std::ptrdiff_t at, std::uint32_t bits) {
        for (; bits; bits &= bits - 1) {
            if (!takeMarker(text, at + firstLane(bits), scan))
                return false;
        }
        return true;
    };
    switch (walkVectors(text, i, starts, markerCandidates, take)) {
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

#if defined(__AVX512BW__)
// Lanes at which a terminator or a message marker starts, for the 32 positions from p (reads
// 34 characters). The marks end each with a character of their own, and the low five bits of
// those differ ('!' 1, ',' 12, '<' 28, '_' 31): a permute by the third character gives the
// third, second and first character a mark there would need (the first with the letter case
// bit of "s?<" set on both sides).
struct StreamTable
{
    alignas(64) std::uint16_t third[32];
    alignas(64) std::uint16_t second[32];
    alignas(64) std::uint16_t first[32];
    alignas(64) std::uint16_t fold[32];
};
constexpr StreamTable makeStreamTable()
{
    StreamTable t{};
    for (std::uint16_t k = 0; k < 32; ++k) {
        t.third[k] = k ^ 1u; // a character whose low bits are not k: no match
        t.second[k] = 0;
        t.first[k] = 0;
        t.fold[k] = 0;
    }
    const auto set = [&](char16_t a, char16_t b, char16_t c, std::uint16_t fold) {
        t.third[c & 31] = c;
        t.second[c & 31] = b;
        t.first[c & 31] = a;
        t.fold[c & 31] = fold;
    };
    set(u'+', u'3', u'!', 0);
    set(u'G', u')', u'_', 0);
    set(u's', u'?', u'<', 0x20);
    set(u'&', u'h', u',', 0);
    return t;
}
inline constexpr StreamTable streamTable = makeStreamTable();

inline std::uint32_t streamMarks(const char16_t *p)
{
    const __m512i first = _mm512_loadu_si512(p);
    const __m512i second = _mm512_loadu_si512(p + 1);
    const __m512i third = _mm512_loadu_si512(p + 2);
    const auto table = [&](const std::uint16_t *entries) {
        return _mm512_permutexvar_epi16(third, _mm512_load_si512(entries));
    };
    __mmask32 marks = _mm512_cmpeq_epi16_mask(third, table(streamTable.third));
    marks = _mm512_mask_cmpeq_epi16_mask(marks, second, table(streamTable.second));
    return _mm512_mask_cmpeq_epi16_mask(marks, _mm512_or_si512(first, table(streamTable.fold)),
                                        table(streamTable.first));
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
#endif

// The kind of the mark known to start at i, without a branch: the third character tells all
// but the letter case of "s?<".
inline std::ptrdiff_t streamMarkKind(const char16_t *text, std::ptrdiff_t i)
{
    const unsigned third = text[i + 2];
    // 4 bits a kind, indexed by (third >> 2) & 15: '_' 7, '!' 8, ',' 11, '<' 15.
    constexpr std::uint64_t kinds = (std::uint64_t(StreamParameter) << 28) | (std::uint64_t(StreamTerminator) << 32)
        | (std::uint64_t(StreamSessionIdEnd) << 44) | (std::uint64_t(StreamTokenEnd) << 60);
    const std::ptrdiff_t kind = std::ptrdiff_t((kinds >> (((third >> 2) & 15) * 4)) & 15);
    // Without a branch: which marks are token ends follows no pattern.
    return kind + std::ptrdiff_t((kind == StreamTokenEnd) & (text[i] == u'S'));
}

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

std::ptrdiff_t scanStreamIn(const char16_t *text, std::ptrdiff_t size, std::ptrdiff_t &from, std::ptrdiff_t *out,
                            std::ptrdiff_t capacity)
{
    std::ptrdiff_t count = 0;
    std::ptrdiff_t i = from;
    const std::ptrdiff_t starts = size - 2; // positions [i, starts) can hold a whole mark
#if defined(MARVANE_SCAN_VECTORS)
    const auto take = [&](std::ptrdiff_t at, std::uint32_t bits) {
        for (; bits; bits &= bits - 1) {
            const std::ptrdiff_t pos = at + firstLane(bits);
            out[count++] = pos * StreamMarkKinds + streamMarkKind(text, pos);
            if (count == capacity) {
                from = pos + 3;
                return false;
            }
        }
        return true;
    };
    switch (walkVectors(text, i, starts, streamMarks, take)) {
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
        const std::ptrdiff_t kind = streamMarkAt(text, i);
        if (kind < 0)
            continue;
        out[count++] = i * StreamMarkKinds + kind;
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
                              std::ptrdiff_t *out, std::ptrdiff_t capacity)                                 \
    {                                                                                                       \
        return scanStreamIn(text, size, from, out, capacity);                                               \
    }                                                                                                       \
    }
