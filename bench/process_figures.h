#pragma once
// Figures of this process, and of the others a benchmark runs, for the benchmarks' reports.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace marvanebench {

// User and system CPU time of this process, in milliseconds.
inline double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The peak resident memory of this process so far, in MB.
inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// User and system CPU time of process pid (utime and stime of /proc/<pid>/stat), in
// milliseconds, to the kernel's clock tick (10 ms at the usual 100 Hz); -1 when unreadable.
inline double processCpuMs(long long pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The command name, in parentheses, may hold blanks: the fields are counted after it, from
    // the state (field 3) on; utime and stime are fields 14 and 15.
    const char *after = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace marvanebench
