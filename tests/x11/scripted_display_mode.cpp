// The display mode's own frame loop, window and GLX context, with the clock scripted and the
// seed pinned as render_show does: frames every 10 ms of scene time up to the chosen time,
// the last step shortened to land on it (render/show_steps.h). That frame is read back from the
// back buffer before its swap and written as an RGB PNG file, and the run ends. The test compares
// it with render_show's frame of the same size, seed and time.
//
// usage: prismora_scripted_display_mode [--placed-seed] [--x-error-at MILLISECONDS]
//                                       [--shm-error-first] SEED MILLISECONDS OUT.png
//                                       [display mode options]
//   --placed-seed  the calendar seconds are pinned to SEED, but the screen and the window
//                  go into the show's seed as they do in the shipped program
//   --x-error-at   after the frame at that time, a request that fails (XFreePixmap of a
//                  pixmap that does not exist) is sent on the display mode's connection
//   --shm-error-first  and before it another that fails, of an extension (XShmDetach of a
//                  segment that was never attached)
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/gl_rows.h"
#include "image/png_file.h"
#include "platform/gl.h"
#include "platform/random.h"
#include "render/show_steps.h"
#include "x11/display_mode_options.h"
#include "x11/display_mode_x11.h"

namespace {

// The pixmap and segment ids the provoked errors name: the display mode's client owns no
// such resources.
constexpr unsigned long missingPixmap = 0x1fedcba;
constexpr unsigned long missingSegment = 0x1fedcbb;

class ScriptedFrames : public FrameObserver {
  public:
    ScriptedFrames(std::int64_t targetMs, std::string path, std::int64_t errorMs,
                   bool shmErrorFirst)
        : target(targetMs), out(std::move(path)), errorAt(errorMs), shmFirst(shmErrorFirst)
    {
    }

    void beforeFrame() override { steps.step(target); }

    bool afterFrame(int width, int height) override
    {
        if (errorAt >= 0 && steps.nowMs() >= errorAt && !errorSent) {
            errorSent = true;
            if (shmFirst) {
                XShmSegmentInfo segment{};
                segment.shmseg = missingSegment;
                XShmDetach(glXGetCurrentDisplay(), &segment);
            }
            XFreePixmap(glXGetCurrentDisplay(), missingPixmap);
        }
        if (!steps.reached(target))
            return true;
        written = write(width, height);
        return false;
    }

    bool written = false;

  private:
    bool write(int width, int height) const
    {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                       static_cast<std::size_t>(height) * 4u);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const std::vector<std::uint8_t> rgb = topDownFromGl(rgba.data(), width, height, 3);
        return writeRgbPng(out.c_str(), width, height, rgb.data());
    }

    ShowSteps steps;  // made before the display mode's renderer: its clock starts at 0
    std::int64_t target;
    std::string out;
    std::int64_t errorAt;
    bool shmFirst;
    bool errorSent = false;
};

}  // namespace

int main(int argc, char** argv)
{
    bool placedSeed = false;
    bool shmErrorFirst = false;
    std::int64_t errorMs = -1;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--placed-seed") == 0)
            placedSeed = true;
        else if (std::strcmp(argv[first], "--x-error-at") == 0 && first + 1 < argc)
            errorMs = std::strtoll(argv[++first], nullptr, 10);
        else if (std::strcmp(argv[first], "--shm-error-first") == 0)
            shmErrorFirst = true;
        else
            break;
    }
    if (argc - first < 3) {
        std::fprintf(stderr,
                     "usage: %s [--placed-seed] [--x-error-at MILLISECONDS] [--shm-error-first] "
                     "SEED MILLISECONDS OUT.png [display mode options]\n",
                     argv[0]);
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[first], nullptr, 10));
    const std::int64_t targetMs = std::strtoll(argv[first + 1], nullptr, 10);
    // The display mode's options follow, with a program name before them.
    std::vector<const char*> rest{argv[0]};
    for (int i = first + 3; i < argc; ++i)
        rest.push_back(argv[i]);
    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(rest.size()), rest.data());
    if (parsed.outcome != ParseOutcome::Run || !parsed.warnings.empty()) {
        std::fprintf(stderr, "%s: bad display mode options: %s\n", argv[0],
                     parsed.warnings.empty() ? "-help" : parsed.warnings[0].c_str());
        return 2;
    }
    platform::pinCalendarSeconds(true, seed);
    seedWithCalendarAlone(!placedSeed);
    ScriptedFrames frames(targetMs, argv[first + 2], errorMs, shmErrorFirst);
    const int status = runDisplayMode(parsed, &frames);
    if (status != 0)
        return status;
    if (!frames.written) {
        std::fprintf(stderr, "%s: the frame at %lld ms was not written\n", argv[0],
                     static_cast<long long>(targetMs));
        return 1;
    }
    return 0;
}
