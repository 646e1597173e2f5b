#pragma once

// The peak of the live heap during one read, of every thread (a large file is parsed on
// several): the sanitizer's allocation hooks add each block's size while a read is followed, and
// end() stops the run when the peak passes four times the input beside the reader's fixed
// allowance. Blocks made before begin() and freed during the read lower the count, so the peak
// is never overstated.

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace PeakCheck {

// What a read may take beside four times the file: the reader lets its tables take 1 MB however
// small the file, which costs up to twice that with the key lists it hands out, and it keeps at
// most a thousand findings of a few short texts each.
constexpr long long Allowance = 2560 * 1024;

inline std::atomic<bool> following{false};
inline std::atomic<long long> live{0};
inline std::atomic<long long> peak{0};

inline void onMalloc(const volatile void *, size_t size)
{
    if (!following.load(std::memory_order_relaxed)) {
        return;
    }
    const long long now = live.fetch_add((long long)size) + (long long)size;
    long long seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

inline void onFree(const volatile void *pointer)
{
    if (pointer && following.load(std::memory_order_relaxed)) {
        live.fetch_sub(
            (long long)__sanitizer_get_allocated_size(const_cast<const void *>(pointer)));
    }
}

// Once, before the first input.
inline void install()
{
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}

inline void begin()
{
    live = 0;
    peak = 0;
    following = true;
}

inline void end(size_t size)
{
    following = false;
    const long long limit = 4 * (long long)size + Allowance;
    if (peak > limit) {
        std::fprintf(stderr, "the read took %lld bytes at its peak for an input of %zu\n",
                     peak.load(), size);
        std::abort();
    }
}

} // namespace PeakCheck
