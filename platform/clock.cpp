// The counter as the core sees it: the system's counter, or the values a test scripted.
#include "platform/clock.h"

#include "platform/system_clock.h"

namespace platform {
namespace {
bool scripted = false;
std::int64_t scriptedNow = 0;
std::int64_t scriptedFrequency = 0;
}  // namespace

std::int64_t counterNow() { return scripted ? scriptedNow : systemCounterNow(); }

std::int64_t counterFrequency() { return scripted ? scriptedFrequency : systemCounterFrequency(); }

void scriptCounter(std::int64_t now, std::int64_t frequency)
{
    scripted = true;
    scriptedNow = now;
    scriptedFrequency = frequency;
}

void unscriptCounter() { scripted = false; }

}  // namespace platform
