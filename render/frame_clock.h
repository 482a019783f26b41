// The scene clock's state and arithmetic: counter differences become single-precision scene
// seconds. Pure: no GL, so the tables of its cases run anywhere.
#pragma once

#include <cstdint>

struct FrameClock {
    bool started = false;
    std::int64_t startCount = 0;
    std::int64_t frequency = 0;
};

// One per process; KaleidoscopeScene::startClock and tickClock keep it.
extern FrameClock frameClock;

// After this many seconds the scene clock moves its origin forward by as much, and every
// stored scene time moves back with it, so that scene time, a single-precision number, keeps
// steps finer than 4 ms however long the show runs (at 2^17 s, about 36 hours, its steps
// would pass 10 ms and frames would share one time). 17 h 45 min is a whole number of the
// backdrop's 45-second turns and within 6 ms of a whole number of its colour period (20π s),
// so the picture goes on without a visible jump; shorter runs never reach it.
constexpr std::int64_t clockRebaseSeconds = 63900;

// Scene time in seconds for a counter difference: whole milliseconds in 64-bit integers,
// then times the single-precision 0.001. A frequency of 0 (no high-resolution counter)
// takes the counts as milliseconds.
float sceneSecondsFromCounts(std::int64_t elapsedCounts, std::int64_t frequency);
