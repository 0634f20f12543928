#include "core/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace vantrel::system_calls {
namespace {

int real_open(const char* path, int flags)
{
    return ::open(path, flags);
}

const table real_calls{real_open, ::fstat, ::pread, ::lseek, ::close, ::copy_file_range};

table in_use = real_calls;

}  // namespace

const table& current() noexcept
{
    return in_use;
}

const table& real() noexcept
{
    return real_calls;
}

table replace(const table& calls) noexcept
{
    const table previous = in_use;
    in_use = calls;
    return previous;
}

}  // namespace vantrel::system_calls
