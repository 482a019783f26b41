// x11_bench: the display mode's own window, GLX context and frame loop, measured from inside.
//
//   x11_bench first-frame LAUNCH-NS [display mode options]
//     prints the milliseconds from LAUNCH-NS (CLOCK_MONOTONIC, taken by the launcher just
//     before it started this process) to the end of the first frame (renderFrame and
//     glFinish), then ends.
//   x11_bench allocations FRAMES [display mode options]
//     after 100 frames of warm-up, counts the C++ allocations (operator new, the driver's
//     own included) over FRAMES frames and prints them per frame.
//   x11_bench show SEED [display mode options]
//     the display mode as prismora runs it until it is stopped, but with the show's seed pinned
//     to the calendar seconds SEED alone, as render_show's is (the shipped program mixes the
//     screen and the window into it): every kind of window then draws the same show.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "instrument/alloc_counter.h"
#include "platform/gl.h"
#include "platform/random.h"
#include "x11/display_mode_options.h"
#include "x11/display_mode_x11.h"

namespace {

constexpr long warmUpFrames = 100;

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

class FirstFrame : public FrameObserver {
  public:
    explicit FirstFrame(double launch) : launchMs(launch) {}
    void beforeFrame() override {}
    bool afterFrame(int width, int height) override
    {
        glFinish();
        std::printf("first frame %d x %d after %.1f ms\n", width, height, monotonicMs() - launchMs);
        return false;
    }

  private:
    double launchMs;
};

class Allocations : public FrameObserver {
  public:
    explicit Allocations(long counted) : frames(counted) {}
    void beforeFrame() override
    {
        if (done == warmUpFrames)
            before = alloc_counter::count();
    }
    bool afterFrame(int, int) override
    {
        ++done;
        if (done < warmUpFrames + frames)
            return true;
        const std::uint64_t made = alloc_counter::count() - before;
        std::printf("allocations over %ld frames: %llu (%.3f per frame)\n", frames,
                    static_cast<unsigned long long>(made),
                    static_cast<double>(made) / static_cast<double>(frames));
        return false;
    }

  private:
    long frames;
    long done = 0;
    std::uint64_t before = 0;
};

bool knownCommand(const char* command)
{
    return std::strcmp(command, "first-frame") == 0 || std::strcmp(command, "allocations") == 0 ||
           std::strcmp(command, "show") == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || !knownCommand(argv[1])) {
        std::fprintf(stderr, "usage: x11_bench (first-frame LAUNCH-NS | allocations FRAMES | "
                             "show SEED) [display mode options]\n");
        return 2;
    }
    std::vector<const char*> rest{argv[0]};
    for (int i = 3; i < argc; ++i)
        rest.push_back(argv[i]);
    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(rest.size()), rest.data());
    if (parsed.outcome != ParseOutcome::Run || !parsed.warnings.empty()) {
        std::fprintf(stderr, "x11_bench: %s\n",
                     parsed.warnings.empty() ? "-help" : parsed.warnings[0].c_str());
        return 2;
    }
    if (std::strcmp(argv[1], "first-frame") == 0) {
        FirstFrame observer(static_cast<double>(std::strtoll(argv[2], nullptr, 10)) * 1e-6);
        return runDisplayMode(parsed, &observer);
    }
    if (std::strcmp(argv[1], "show") == 0) {
        platform::pinCalendarSeconds(
            true, static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        seedWithCalendarAlone(true);
        return runDisplayMode(parsed);
    }
    Allocations observer(std::strtol(argv[2], nullptr, 10));
    return runDisplayMode(parsed, &observer);
}
