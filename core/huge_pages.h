#pragma once
// Large buffers written once, such as a copy's bytes and its text (tens of MiB):
// backed by the kernel's transparent huge pages where it can, so that writing them
// takes a page fault every 2 MiB instead of every 4 KiB. On a virtual machine a
// fault can cost tens of microseconds, and a fresh 100 MB text then spends more
// time in its faults than in being written.

#include <cstddef>

namespace vantrel {

// Advises the kernel (madvise, MADV_HUGEPAGE) that the whole pages inside
// [data, data + size) may be huge pages; call it before the buffer is first
// written. Advice only: less than a huge page is left alone, and a kernel that
// cannot follow it changes nothing.
void prefer_huge_pages(void* data, std::size_t size);

}  // namespace vantrel
