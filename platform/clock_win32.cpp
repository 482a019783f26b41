// The high-resolution counter on Windows: QueryPerformanceCounter and its frequency.
#include "platform/clock.h"

#include <windows.h>

namespace platform {
namespace {
bool scripted = false;
std::int64_t scriptedNow = 0;
std::int64_t scriptedFrequency = 0;
}  // namespace

std::int64_t counterNow()
{
    if (scripted)
        return scriptedNow;
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t counterFrequency()
{
    if (scripted)
        return scriptedFrequency;
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
}

void scriptCounter(std::int64_t now, std::int64_t frequency)
{
    scripted = true;
    scriptedNow = now;
    scriptedFrequency = frequency;
}

void unscriptCounter() { scripted = false; }

}  // namespace platform
