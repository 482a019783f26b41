// The high-resolution counter on POSIX systems: CLOCK_MONOTONIC in nanoseconds.
#include <time.h>

#include "platform/system_clock.h"

namespace platform {

std::int64_t systemCounterNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t systemCounterFrequency() { return 1000000000; }

}  // namespace platform
