// The 15-bit generator: range, repeatability from a seed, and scripting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/random.h"
#include "platform/test_seams.h"

// Checks the generator through fixed seeds and scripts. A test that draws seeds first, so what
// earlier tests drew cannot change its result. Scripted values are served ahead of the seeded
// sequence, and the calendar seconds are pinned and released in the same way.
TEST(Random, SameSeedSameSequenceAlwaysFifteenBits)
{
    platform::seedRandom(12345);
    int first[64];
    for (int& v : first) {
        v = platform::nextRandom();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    platform::seedRandom(12345);
    for (int v : first)
        EXPECT_EQ(platform::nextRandom(), v);
}

TEST(Random, KnownValuesAreIdenticalOnEveryTarget)
{
    // Pinned so the Windows and Linux builds give the same show for the same seed.
    platform::seedRandom(1700000000);
    EXPECT_EQ(platform::nextRandom(), 6344);
    EXPECT_EQ(platform::nextRandom(), 24488);
    EXPECT_EQ(platform::nextRandom(), 29198);
}

TEST(Random, NeighbouringSecondsStartFarApart)
{
    // A show started a second later must not open with nearly the same choices.
    int close = 0;
    for (std::uint32_t s = 1700000000; s < 1700000100; ++s) {
        platform::seedRandom(s);
        const int a = platform::nextRandom();
        platform::seedRandom(s + 1);
        const int b = platform::nextRandom();
        if (std::abs(a - b) < 64)
            ++close;
    }
    // Two unrelated 15-bit draws lie within 63 of each other about once in 258 pairs, so 100 pairs
    // should give none or one; 3 leaves room for chance.
    EXPECT_LE(close, 3);
}

TEST(Random, CoversWholeRange)
{
    platform::seedRandom(7);
    bool seenLow = false, seenHigh = false;
    for (int i = 0; i < 200000; ++i) {
        int v = platform::nextRandom();
        seenLow = seenLow || v < 16;
        // Sixteen values of 32768 at each end give about 98 expected hits in 200000 draws.
        seenHigh = seenHigh || v > 32767 - 16;
    }
    EXPECT_TRUE(seenLow);
    EXPECT_TRUE(seenHigh);
}

TEST(Random, ScriptedValuesComeFirstThenSequenceResumes)
{
    platform::seedRandom(99);
    const int expected = platform::nextRandom();
    // Seeding again puts the generator back before expected, so the fourth draw shows that
    // scripted values use up nothing of the sequence.
    platform::seedRandom(99);
    const int script[] = {0, 32767, 4681};
    platform::scriptRandom(script, 3);
    const auto before = platform::randomDrawCount();
    EXPECT_EQ(platform::nextRandom(), 0);
    EXPECT_EQ(platform::nextRandom(), 32767);
    EXPECT_EQ(platform::nextRandom(), 4681);
    EXPECT_EQ(platform::nextRandom(), expected);
    // Scripted draws count too: three plus one.
    EXPECT_EQ(platform::randomDrawCount() - before, 4u);
}

TEST(Random, CalendarSecondsCanBePinned)
{
    platform::pinCalendarSeconds(true, 1234567);
    EXPECT_EQ(platform::calendarSeconds(), 1234567u);
    platform::pinCalendarSeconds(false);
    EXPECT_GT(platform::calendarSeconds(), 1600000000u);
}
