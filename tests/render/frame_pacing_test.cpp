// The push form of the frame pacing: at most one frame per 10 ms of the counter, whatever
// the host's own rhythm, and the blocking form's frame-then-pause.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame_pacing.h"

namespace {

struct RecordingFrontEnd {
    bool presents = true;
    std::vector<std::string> calls;
    bool renderFrame(bool mirrors)
    {
        calls.push_back(mirrors ? "render mirrors" : "render plain");
        return presents;
    }
    void swapBuffers() { calls.push_back("swap"); }
    void sleepMilliseconds(unsigned milliseconds)
    {
        calls.push_back("sleep " + std::to_string(milliseconds));
    }
};

struct DueCase {
    const char* name;
    std::int64_t frequency;
    std::int64_t last;  // the count of the last frame drawn
    std::int64_t now;
    bool due;
};

void PrintTo(const DueCase& c, std::ostream* out) { *out << c.name; }

const DueCase kDue[] = {
    {"NanosecondsJustShort", 1'000'000'000, 5'000'000'000, 5'009'999'999, false},
    {"NanosecondsExactly10ms", 1'000'000'000, 5'000'000'000, 5'010'000'000, true},
    {"NanosecondsSameCount", 1'000'000'000, 7, 7, false},
    {"NanosecondsWholeSecondsLater", 1'000'000'000, 0, 3'000'000'000, true},
    {"WindowsCounterJustShort", 10'000'000, 0, 99'999, false},
    {"WindowsCounterExactly10ms", 10'000'000, 0, 100'000, true},
    {"MillisecondsWithoutFrequency", 0, 100, 109, false},
    {"MillisecondsWithoutFrequencyDue", 0, 100, 110, true},
    {"CounterWentBack", 1'000'000'000, 5'000'000'000, 4'000'000'000, true},
    {"HugeCountsDoNotOverflow", 1'000'000'000, INT64_MAX - 20'000'000, INT64_MAX, true},
};

class FrameDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(FrameDueTest, DueOnce10msOfTheCounterHavePassed)
{
    const DueCase& c = GetParam();
    FramePacer pacer;
    pacer.drewFrame = true;
    pacer.lastFrameCount = c.last;
    EXPECT_EQ(frameDue(pacer, c.now, c.frequency), c.due);
}

INSTANTIATE_TEST_SUITE_P(Counts, FrameDueTest, ::testing::ValuesIn(kDue),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(FramePacingTest, PushFormDrawsAtMostOneFramePer10ms)
{
    // A host calling every 4 ms for 100 ms of a nanosecond counter: frames at 0, 12, 24 ...
    // (the first call at or past each 10 ms since the last frame drawn).
    FramePacer pacer;
    RecordingFrontEnd frontEnd;
    std::vector<std::int64_t> drawnAt;
    for (std::int64_t ms = 0; ms <= 100; ms += 4)
        if (drawFrameIfDue(pacer, frontEnd, true, ms * 1'000'000, 1'000'000'000))
            drawnAt.push_back(ms);
    EXPECT_EQ(drawnAt, (std::vector<std::int64_t>{0, 12, 24, 36, 48, 60, 72, 84, 96}));
    // Each frame rendered and presented; nothing sleeps in the push form.
    ASSERT_EQ(frontEnd.calls.size(), 2 * drawnAt.size());
    EXPECT_EQ(frontEnd.calls[0], "render mirrors");
    EXPECT_EQ(frontEnd.calls[1], "swap");
}

TEST(FramePacingTest, FrameDrawnIntoTheFrontBufferIsNotSwapped)
{
    FramePacer pacer;
    RecordingFrontEnd frontEnd;
    frontEnd.presents = false;
    EXPECT_TRUE(drawFrameIfDue(pacer, frontEnd, false, 0, 1000));
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"render plain"}));
    drawPacedFrame(frontEnd, false);
    EXPECT_EQ(frontEnd.calls,
              (std::vector<std::string>{"render plain", "render plain", "sleep 10"}));
}

}  // namespace
