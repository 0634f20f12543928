#pragma once
// Heap counters of the benchmark program: its malloc family and its global
// operator new are replaced by counting forwarders to the C library's own
// allocator, so every block that Qt, the standard library or our code takes is
// counted (operator new takes its blocks through malloc, and is counted twice:
// once as a block, once as a new).

#include <cstdint>

namespace vantrel::bench {

struct heap_counts {
    std::uint64_t blocks = 0;  // malloc, calloc and realloc calls that gave a new block
    std::uint64_t frees = 0;   // blocks given back (free, realloc of a block)
    std::uint64_t news = 0;    // global operator new calls (each also one of `blocks`)

    // Blocks taken and not yet given back since `earlier`.
    [[nodiscard]] std::int64_t live_since(const heap_counts& earlier) const
    {
        return static_cast<std::int64_t>(blocks - earlier.blocks) - static_cast<std::int64_t>(frees - earlier.frees);
    }
};

[[nodiscard]] heap_counts read_heap_counts() noexcept;

}  // namespace vantrel::bench
