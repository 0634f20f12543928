#include "core/huge_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace vantrel {

void prefer_huge_pages(void* data, std::size_t size)
{
    constexpr std::size_t huge_page = 2 << 20;
    if (size < huge_page)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    // madvise fails only where the range is not the process's to advise; the
    // buffer is then written with small pages, as without the advice.
    (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace vantrel
