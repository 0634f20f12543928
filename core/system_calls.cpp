#include "core/system_calls.h"

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace vantrel::system_calls {
namespace {

int real_open(const char* path, int flags)
{
    return ::open(path, flags);
}

const table real_calls{real_open, ::fstat, ::pread, ::lseek, ::close, ::copy_file_range};

// Read by every thread that reaches the file (the window's and the jobs'), written
// by a test while they run.
std::atomic<const table*> in_use{&real_calls};

}  // namespace

const table& current() noexcept
{
    return *in_use.load(std::memory_order_acquire);
}

const table& real() noexcept
{
    return real_calls;
}

const table& replace(const table& calls) noexcept
{
    return *in_use.exchange(&calls, std::memory_order_acq_rel);
}

}  // namespace vantrel::system_calls
