// The show stepped to a chosen scene time as the real loop reaches it: a frame every 10 ms of
// scene time, the first at 0, the last step shortened to land on the time. The counter the
// scene clock reads is scripted (in milliseconds) to each frame's time, so every frame is at
// an exact scene time and the sprites and the director run as in the real loop. What shows a
// chosen moment of the show uses it: render_show, the page held still (?time=S), the programs
// whose frames are set beside render_show's, and the benchmarks.
#pragma once

#include <cstdint>

class ShowSteps {
  public:
    // The scripted counter's rate: it counts milliseconds.
    static constexpr std::int64_t countsPerSecond = 1000;
    static constexpr std::int64_t stepMilliseconds = 10;

    // Scripts the counter to 0, where the scene clock of the Kaleidoscope made next starts:
    // make the steps before the renderer.
    ShowSteps();

    // The scene time the counter is scripted to, in milliseconds; negative before the first
    // frame.
    std::int64_t nowMs() const { return now; }

    // The scene time of the next frame on the way to targetMs: 0 for the first frame, then
    // 10 ms after the last one, shortened to land on targetMs; nowMs() once it is there.
    std::int64_t nextMs(std::int64_t targetMs) const;

    // Whether the show is at targetMs (or past it) and has had its first frame: no frame is
    // left to draw on the way there.
    bool reached(std::int64_t targetMs) const { return now >= 0 && now >= targetMs; }

    // Scripts the counter to the next frame's time on the way to targetMs; the caller draws
    // that frame.
    void step(std::int64_t targetMs) { moveTo(nextMs(targetMs)); }

    // Steps and draws (show.renderFrame(mirrors)) every frame up to the one at targetMs.
    template <class Show> void drawTo(Show& show, bool mirrors, std::int64_t targetMs)
    {
        while (!reached(targetMs)) {
            step(targetMs);
            show.renderFrame(mirrors);
        }
    }

    // Scripts the counter to ms with no frame of the steps between: a host's own clock that
    // decides when frames are drawn, or a benchmark's jump.
    void moveTo(std::int64_t ms);

  private:
    std::int64_t now = -1;
};
