#include "bench/heap_count.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's allocator under its own names: the forwarders below count and call it,
// so that replacing malloc changes nothing but the counts.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::uint64_t> block_count{0};
std::atomic<std::uint64_t> free_count{0};
std::atomic<std::uint64_t> new_count{0};

void count(std::atomic<std::uint64_t>& counter) noexcept
{
    counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    count(block_count);
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size)
{
    count(block_count);
    return __libc_calloc(n, size);
}

void* realloc(void* block, std::size_t size)
{
    // A moved or resized block counts as a block given back and one taken.
    if (block != nullptr)
        count(free_count);
    if (block == nullptr || size != 0)
        count(block_count);
    return __libc_realloc(block, size);
}

void free(void* block)
{
    if (block != nullptr)
        count(free_count);
    __libc_free(block);
}

}  // extern "C"

void* operator new(std::size_t size)
{
    count(new_count);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace vantrel::bench {

heap_counts read_heap_counts() noexcept
{
    return {block_count.load(std::memory_order_relaxed), free_count.load(std::memory_order_relaxed),
            new_count.load(std::memory_order_relaxed)};
}

}  // namespace vantrel::bench
