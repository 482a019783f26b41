// es2_show: the show drawn through the OpenGL 1.1 layer on Mesa's GLES 2, frame for frame as
// render_show draws it through Mesa's OpenGL (the seed pinned, the clock scripted in 10 ms
// steps of scene time by render/show_steps.h), written as PNG files to set beside
// render_show's.
//
//   es2_show WIDTHxHEIGHT SEED on|off OUT_PREFIX MILLISECONDS...
//
// writes OUT_PREFIX_<milliseconds>ms.png for each of the ascending scene times.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl11/gl11.h"
#include "gles2_offscreen.h"
#include "image/png_file.h"
#include "platform/random.h"
#include "render/kaleidoscope.h"
#include "render/show_steps.h"

namespace {

int usage()
{
    std::fputs("usage: es2_show WIDTHxHEIGHT SEED on|off OUT_PREFIX MILLISECONDS...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 0;
    int height = 0;
    if (argc < 6 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
        return usage();
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const bool mirrors = std::string(argv[3]) == "on";
    const std::string prefix = argv[4];
    std::vector<std::int64_t> times;
    for (int i = 5; i < argc; ++i)
        times.push_back(std::strtoll(argv[i], nullptr, 10));

    Gles2Offscreen context(width, height);
    std::string error;
    if (!context.ok() || !gl11::start(context.api(), error)) {
        std::fprintf(stderr, "es2_show: no GLES 2 context to draw with %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        platform::pinCalendarSeconds(true, seed);
        ShowSteps steps;
        Kaleidoscope kaleidoscope(width, height);
        for (const std::int64_t target : times) {
            steps.drawTo(kaleidoscope, mirrors, target);
            const std::string path = prefix + "_" + std::to_string(target) + "ms.png";
            if (!writeRgbPng(path.c_str(), width, height, context.readRgbTopDown().data())) {
                std::fprintf(stderr, "es2_show: cannot write %s\n", path.c_str());
                status = 1;
                break;
            }
        }
    }
    gl11::stop();
    return status;
}
