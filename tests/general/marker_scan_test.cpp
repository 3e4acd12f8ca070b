// The vector loops of the framing against plain character-by-character reading, for every
// instruction set this processor runs: random text over the markers' own characters, so that
// markers, near-markers and overlaps fall at every lane and at both ends of a vector.

#include "general/marker_scan_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kernel = qdg::framing::kernel;

namespace {

struct Loops
{
    const char *name;
    decltype(&kernel::baseline::scanMarks) scanMarks;
    decltype(&kernel::baseline::findTerminators) findTerminators;
    decltype(&kernel::baseline::scanStream) scanStream;
};

std::vector<Loops> availableLoops()
{
    std::vector<Loops> loops{
        {"baseline", &kernel::baseline::scanMarks, &kernel::baseline::findTerminators, &kernel::baseline::scanStream}};
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        loops.push_back({"avx2", &kernel::avx2::scanMarks, &kernel::avx2::findTerminators, &kernel::avx2::scanStream});
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        loops.push_back(
            {"avx512", &kernel::avx512::scanMarks, &kernel::avx512::findTerminators, &kernel::avx512::scanStream});
#endif
    return loops;
}

bool at(const std::u16string &t, std::ptrdiff_t i, const char16_t *marker)
{
    return i + 3 <= std::ptrdiff_t(t.size()) && t[i] == marker[0] && t[i + 1] == marker[1] && t[i + 2] == marker[2];
}

struct Expected
{
    std::ptrdiff_t tokenEnd = -1, exactTokenEnd = -1, sessionIdEnd = -1;
    std::vector<std::ptrdiff_t> marks;
};

Expected readPlainly(const std::u16string &t)
{
    Expected e;
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(t.size()); ++i) {
        if (at(t, i, u"s?<") || at(t, i, u"S?<")) {
            if (e.tokenEnd < 0)
                e.tokenEnd = i;
            if (e.exactTokenEnd < 0 && t[i] == u's')
                e.exactTokenEnd = i;
        }
        if (at(t, i, u"&h,") && e.sessionIdEnd < 0)
            e.sessionIdEnd = i;
        if (at(t, i, u"G)_"))
            e.marks.push_back(i);
    }
    return e;
}

std::u16string randomText(std::mt19937 &rng, std::size_t size)
{
    static const char16_t alphabet[] = u"+3!G)_s?<S&h,x\u0147\u013f"; // the last two hold '?' and 'G' in their low byte
    std::u16string t(size, u' ');
    for (char16_t &c : t)
        c = alphabet[rng() % (sizeof alphabet / sizeof alphabet[0] - 1)];
    return t;
}

} // namespace

TEST(MarkerScan, MarksMatchAPlainReadingForEveryInstructionSet)
{
    std::mt19937 rng(11);
    for (const Loops &loops : availableLoops()) {
        for (int round = 0; round < 3000; ++round) {
            const std::u16string text = randomText(rng, rng() % 300);
            const Expected expected = readPlainly(text);
            kernel::MarkScan scan;
            std::vector<std::ptrdiff_t> marks;
            const auto size = std::ptrdiff_t(text.size());
            do { // in batches, as a long message is read
                loops.scanMarks(text.data(), size, scan);
                marks.insert(marks.end(), scan.parameterMarks, scan.parameterMarks + scan.count);
            } while (scan.resumeAt < size);
            ASSERT_EQ(scan.tokenEnd, expected.tokenEnd) << loops.name << " round " << round;
            ASSERT_EQ(scan.exactTokenEnd, expected.exactTokenEnd) << loops.name << " round " << round;
            ASSERT_EQ(scan.sessionIdEnd, expected.sessionIdEnd) << loops.name << " round " << round;
            ASSERT_EQ(marks, expected.marks) << loops.name << " round " << round;
        }
    }
}

TEST(MarkerScan, ManyParameterMarksComeInFullBatches)
{
    std::u16string text = u"Ts?<";
    for (int i = 0; i < 200; ++i)
        text += u"G)_v";
    for (const Loops &loops : availableLoops()) {
        kernel::MarkScan scan;
        std::vector<std::ptrdiff_t> batches;
        do {
            loops.scanMarks(text.data(), std::ptrdiff_t(text.size()), scan);
            batches.push_back(scan.count);
        } while (scan.resumeAt < std::ptrdiff_t(text.size()));
        EXPECT_EQ(batches, (std::vector<std::ptrdiff_t>{64, 64, 64, 8})) << loops.name;
        EXPECT_EQ(scan.parameterMarks[scan.count - 1], std::ptrdiff_t(text.size()) - 4) << loops.name;
    }
}

TEST(MarkerScan, TerminatorsMatchAPlainReadingForEveryInstructionSet)
{
    std::mt19937 rng(5);
    for (const Loops &loops : availableLoops()) {
        for (int round = 0; round < 3000; ++round) {
            const std::u16string text = randomText(rng, rng() % 300);
            const auto size = std::ptrdiff_t(text.size());
            const std::ptrdiff_t start = size ? std::ptrdiff_t(rng() % text.size()) : 0;
            std::vector<std::ptrdiff_t> expected;
            for (std::ptrdiff_t i = start; i < size; ++i) {
                if (at(text, i, u"+3!")) {
                    expected.push_back(i);
                    i += 2;
                }
            }
            const std::ptrdiff_t capacity = 1 + rng() % 4;
            std::vector<std::ptrdiff_t> found;
            std::ptrdiff_t from = start;
            std::ptrdiff_t out[4];
            std::ptrdiff_t n = 0;
            do {
                n = loops.findTerminators(text.data(), size, from, out, capacity);
                found.insert(found.end(), out, out + n);
            } while (n == capacity);
            ASSERT_EQ(found, expected) << loops.name << " round " << round;
            // Where a later search goes on: the last two characters may still start one, unless
            // they belong to the last one found.
            const std::ptrdiff_t resume = std::max({start, size - 2, found.empty() ? 0 : found.back() + 3});
            ASSERT_EQ(from, resume) << loops.name << " round " << round;
        }
    }
}

TEST(MarkerScan, StreamMarksMatchAPlainReadingForEveryInstructionSet)
{
    // Every terminator and marker with its kind, read in batches from a random start; marks
    // that cannot overlap are read left to right, each one skipping its own characters.
    std::mt19937 rng(3);
    for (const Loops &loops : availableLoops()) {
        for (int round = 0; round < 3000; ++round) {
            // Half of the rounds dense with marks and near-marks, so that batches fill up.
            std::u16string text = randomText(rng, rng() % 400);
            if (round % 2) {
                static const char16_t *const pieces[] = {u"+3!", u"G)_", u"s?<", u"S?<", u"&h,", u"+3", u"G)", u"?<",
                                                         u"h,", u"x", u"\u0147"};
                text.clear();
                for (std::size_t n = rng() % 300; n > 0; --n)
                    text += pieces[rng() % std::size(pieces)];
            }
            const auto size = std::ptrdiff_t(text.size());
            const std::ptrdiff_t start = size ? std::ptrdiff_t(rng() % text.size()) : 0;
            std::vector<std::ptrdiff_t> expected;
            for (std::ptrdiff_t i = start; i < size; ++i) {
                std::ptrdiff_t kind = -1;
                if (at(text, i, u"+3!"))
                    kind = kernel::StreamTerminator;
                else if (at(text, i, u"G)_"))
                    kind = kernel::StreamParameter;
                else if (at(text, i, u"s?<"))
                    kind = kernel::StreamTokenEnd;
                else if (at(text, i, u"S?<"))
                    kind = kernel::StreamTokenEndUpper;
                else if (at(text, i, u"&h,"))
                    kind = kernel::StreamSessionIdEnd;
                if (kind >= 0) {
                    expected.push_back(i * kernel::StreamMarkKinds + kind);
                    i += 2;
                }
            }
            // The smallest batch the loops take, so that long texts come in several.
            constexpr std::ptrdiff_t capacity = 64;
            std::vector<std::ptrdiff_t> found;
            std::ptrdiff_t from = start;
            std::uint32_t out[capacity];
            for (;;) {
                const std::ptrdiff_t base = from;
                const std::ptrdiff_t n = loops.scanStream(text.data(), size, from, out, capacity);
                ASSERT_LE(n, capacity);
                for (std::ptrdiff_t k = 0; k < n; ++k)
                    found.push_back(base * kernel::StreamMarkKinds + out[k]);
                if (n == 0)
                    break;
            }
            ASSERT_EQ(found, expected) << loops.name << " round " << round;
            // Where a later search goes on: the last two characters may still start a mark,
            // unless they belong to the last one found (either is right: no mark starts inside
            // another one's last two characters).
            const std::ptrdiff_t open = std::max(start, size - 2);
            ASSERT_GE(from, open) << loops.name << " round " << round;
            ASSERT_LE(from, std::max(open, found.empty() ? 0 : found.back() / kernel::StreamMarkKinds + 3))
                << loops.name << " round " << round;
        }
    }
}
