#pragma once

#include <algorithm>

#include <sched.h>

namespace IniWorkers {

// How many threads a large file's parsing, checking or encoding runs on: the cores this process
// may use (a machine's share given to it, not all the machine's cores), at most eight.
inline int count()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores =
        sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::max(1, std::min(cores, 8));
}

} // namespace IniWorkers
