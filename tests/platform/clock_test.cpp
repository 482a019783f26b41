// The high-resolution counter: monotonic, positive frequency, scriptable.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/test_seams.h"

// Reads the counter a thousand times, accepting equal neighbours, then fixes it at a scripted
// value and hands it back to the real source.
TEST(Clock, CounterNeverGoesBackAndHasAFrequency)
{
    EXPECT_GT(platform::counterFrequency(), 0);
    auto previous = platform::counterNow();
    for (int i = 0; i < 1000; ++i) {
        auto now = platform::counterNow();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TEST(Clock, ScriptedCounterIsReturnedUntilUnscripted)
{
    platform::scriptCounter(42, 1000);
    EXPECT_EQ(platform::counterNow(), 42);
    EXPECT_EQ(platform::counterFrequency(), 1000);
    platform::unscriptCounter();
    // Holds only where the real counter's frequency differs from the scripted 1000.
    EXPECT_NE(platform::counterFrequency(), 1000);
}
