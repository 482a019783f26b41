// The counter as the core sees it: the system's counter, or the values a test scripted.
#include "platform/clock.h"

#include "platform/platform_state.h"
#include "platform/system_clock.h"
#include "platform/test_seams.h"

namespace platform {

std::int64_t counterNow()
{
    return platformState.counterScripted ? platformState.scriptedNow : systemCounterNow();
}

std::int64_t counterFrequency()
{
    return platformState.counterScripted ? platformState.scriptedFrequency
                                         : systemCounterFrequency();
}

void scriptCounter(std::int64_t now, std::int64_t frequency)
{
    platformState.counterScripted = true;
    platformState.scriptedNow = now;
    platformState.scriptedFrequency = frequency;
}

void unscriptCounter() { platformState.counterScripted = false; }

}  // namespace platform
