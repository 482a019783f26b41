// The high-resolution counter on Windows: QueryPerformanceCounter and its frequency.
// Where the performance counter is missing (frequency 0), the millisecond tick count stands
// in for it, so the scene clock still advances.
#include "platform/clock.h"

#include <windows.h>

namespace platform {
namespace {
bool scripted = false;
std::int64_t scriptedNow = 0;
std::int64_t scriptedFrequency = 0;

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

std::int64_t counterNow()
{
    if (scripted)
        return scriptedNow;
    if (performanceFrequency() <= 0)
        return static_cast<std::int64_t>(GetTickCount64());
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t counterFrequency()
{
    if (scripted)
        return scriptedFrequency;
    const std::int64_t frequency = performanceFrequency();
    return frequency > 0 ? frequency : 1000;
}

void scriptCounter(std::int64_t now, std::int64_t frequency)
{
    scripted = true;
    scriptedNow = now;
    scriptedFrequency = frequency;
}

void unscriptCounter() { scripted = false; }

}  // namespace platform
