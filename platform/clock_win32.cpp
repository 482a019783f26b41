// The high-resolution counter on Windows: QueryPerformanceCounter and its frequency.
// Where the performance counter is missing (frequency 0), the millisecond tick count stands
// in for it, so the scene clock still advances.
#include <windows.h>

#include "platform/system_clock.h"

namespace platform {
namespace {

// The frequency is fixed at boot, so it is asked once.
std::int64_t performanceFrequency()
{
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value{};
        return QueryPerformanceFrequency(&value) ? static_cast<std::int64_t>(value.QuadPart) : 0;
    }();
    return frequency;
}

}  // namespace

std::int64_t systemCounterNow()
{
    if (performanceFrequency() <= 0)
        return static_cast<std::int64_t>(GetTickCount64());
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t systemCounterFrequency()
{
    const std::int64_t frequency = performanceFrequency();
    return frequency > 0 ? frequency : 1000;
}

}  // namespace platform
