// Stand-in for libFuzzer when building with g++: runs every seed file once, then feeds
// random mutations of the seeds (and plain random bytes) until the time is up.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by whichever fuzz target this driver is linked with; its return value is ignored here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Each path is either a directory, whose entries are each read whole, or a regular file; any other
// path is skipped, and filesystem errors go into ec instead of throwing.
std::vector<Bytes> loadSeeds(const std::vector<std::string> &paths)
{
    std::vector<Bytes> seeds;
    for (const auto &p : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto &entry : std::filesystem::directory_iterator(p, ec)) {
                std::ifstream in(entry.path(), std::ios::binary);
                seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            std::ifstream in(p, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // One empty seed keeps the later seeds.size() modulo from dividing by zero when nothing was
    // loaded.
    if (seeds.empty())
        seeds.emplace_back();
    return seeds;
}

// Applies 1 to 8 random edits; pos runs from 0 to size inclusive so inserts can append, while
// edits that need an existing byte check pos < size.
Bytes mutate(Bytes input, std::mt19937_64 &rng, const std::vector<Bytes> &seeds)
{
    std::uniform_int_distribution<int> op(0, 5);
    const int steps = 1 + int(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        const size_t pos = input.empty() ? 0 : rng() % (input.size() + 1);
        switch (op(rng)) {
        case 0: if (!input.empty() && pos < input.size()) input[pos] = uint8_t(rng()); break;
        case 1: input.insert(input.begin() + pos, uint8_t(rng())); break;
        case 2: if (pos < input.size()) input.erase(input.begin() + pos); break;
        case 3: { // splice a slice of another seed in
            const Bytes &other = seeds[rng() % seeds.size()];
            if (!other.empty()) {
                // a lies inside other and n runs from 1 to size - a, so the slice never passes the
                // end: other of 10 bytes with a = 7 gives n of 1 to 3.
                const size_t a = rng() % other.size();
                const size_t n = 1 + rng() % (other.size() - a);
                input.insert(input.begin() + pos, other.begin() + a, other.begin() + a + n);
            }
            break;
        }
        case 4: if (pos < input.size()) input.resize(pos); break;
        default: { // duplicate a run
            if (!input.empty() && pos < input.size()) {
                const size_t n = 1 + rng() % (input.size() - pos);
                Bytes run(input.begin() + pos, input.begin() + pos + n);
                input.insert(input.begin() + pos, run.begin(), run.end());
            }
        }
        }
        // Each duplication can double the input, so it is capped at 65536 bytes after every step.
        if (input.size() > 1 << 16)
            input.resize(1 << 16);
    }
    return input;
}

} // namespace

// "--seconds N" sets the time budget, 5 by default; every other argument is a seed path.
int main(int argc, char **argv)
{
    double seconds = 5;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else
            paths.push_back(arg);
    }
    const auto seeds = loadSeeds(paths);
    for (const auto &seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());

    // A fixed seed gives the same mutation sequence on every run, though how far it gets depends
    // on the time.
    std::mt19937_64 rng(0x5eed1234u);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        // One input in eight starts as 0 to 511 zero bytes instead of a seed; then one non-empty
        // input in eight has every byte made random.
        Bytes input = (rng() % 8 == 0) ? Bytes(rng() % 512) : seeds[rng() % seeds.size()];
        if (input.size() && rng() % 8 == 0)
            for (auto &b : input) b = uint8_t(rng());
        input = mutate(std::move(input), rng, seeds);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
    }
    // Reaching this line means no call aborted or crashed the process.
    std::printf("fuzz: %lu runs in %.0f s, no crash\n", runs, seconds);
    return 0;
}
