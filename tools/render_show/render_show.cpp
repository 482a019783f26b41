// render_show: renders the kaleidoscope show offscreen and writes chosen frames as PNG files.
//
// The scene clock is scripted, so every frame is at an exact scene time; frames are stepped
// every 10 ms of scene time between the written ones (render/show_steps.h), so the sprites and
// the director run as in the saver's own loop. The seed pins the calendar time the renderer
// seeds from, so the same options give the same pictures.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "image/png_file.h"
#include "offscreen/offscreen_gl.h"
#include "platform/random.h"
#include "render/kaleidoscope_scene.h"
#include "render/show_steps.h"

namespace {

struct Options {
    int width = 1280;
    int height = 720;
    std::uint32_t seed = 1;
    bool mirrors = true;
    std::vector<std::int64_t> timesMs;  // ascending scene times to write
    std::string outDir = ".";
    std::string prefix = "show";
};

void usage(std::FILE* to)
{
    std::fprintf(
        to, "usage: render_show [--size WxH] [--seed N] [--mirrors on|off]\n"
            "                   (--times T1,T2,... | --frames N [--step S])\n"
            "                   [--out DIR] [--prefix NAME]\n"
            "  --size     picture size in pixels (default 1280x720)\n"
            "  --seed     calendar seconds the renderer seeds its generator from (default 1)\n"
            "  --mirrors  on: the full kaleidoscope; off: one outlined wedge (default on)\n"
            "  --times    scene times in seconds to write, e.g. 0,2.5,10\n"
            "  --frames   write N frames at 0, S, 2S, ... seconds (step default 1)\n"
            "  --geometry print the renderer's camera and wedge table as JSON, and end\n"
            "  --out      folder for the PNG files (default .); files are\n"
            "             NAME_<milliseconds>ms.png, or NAME.png for a single --times value\n");
}

// The renderer's geometry, for the tests that judge screenshots: the camera, the wedge radius
// and the wedge table's angles, as JSON, so that they are written down once, in render/.
void printGeometry()
{
    MirrorWedge wedges[wedgeCount];
    buildWedgeTable(wedges);
    std::printf("{\"cameraDistance\": %.17g, \"fieldOfViewDegrees\": %.17g, "
                "\"wedgeRadius\": %.17g, \"wedgeAngles\": [",
                cameraDistance, fieldOfViewDegrees, double{wedgeRadius});
    for (int i = 0; i < wedgeCount; ++i)
        std::printf("%s%.9g", i ? ", " : "", double{wedges[i].angle});
    std::printf("]}\n");
}

// A decimal number that fills the whole text. As the C library's strtol and strtod take
// numbers, white space and a plus sign may come before it; a number too large for its type
// is no number.
template <class Number> bool parseNumber(std::string_view text, Number& value)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (text.substr(start, 1) == "+" && text.substr(start + 1, 1) != "-")
        ++start;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + start, end, value);
    return error == std::errc{} && stop == end;
}

bool parseSeconds(std::string_view text, std::int64_t& ms)
{
    double seconds = 0.0;
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > 86400.0)
        return false;
    ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return true;
}

bool parseTimes(std::string_view list, std::vector<std::int64_t>& times)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        std::int64_t ms = 0;
        if (!parseSeconds(list.substr(start, comma - start), ms))
            return false;
        if (!times.empty() && ms <= times.back())
            return false;  // ascending: the show only runs forwards
        times.push_back(ms);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

bool parseSize(std::string_view text, int& width, int& height)
{
    const std::size_t cross = text.find_first_of("xX");
    long w = 0;
    long h = 0;
    if (cross == std::string_view::npos || !parseNumber(text.substr(0, cross), w) ||
        !parseNumber(text.substr(cross + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseArguments(int argc, char** argv, Options& options)
{
    long frames = 0;
    std::int64_t stepMs = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        }
        if (arg == "--geometry") {
            printGeometry();
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "render_show: %s needs a value\n", arg.c_str());
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--size") {
            ok = parseSize(value, options.width, options.height);
        } else if (arg == "--seed") {
            ok = parseNumber(value, options.seed);
        } else if (arg == "--mirrors") {
            ok = std::strcmp(value, "on") == 0 || std::strcmp(value, "off") == 0;
            options.mirrors = std::strcmp(value, "on") == 0;
        } else if (arg == "--times") {
            ok = parseTimes(value, options.timesMs);
        } else if (arg == "--frames") {
            ok = parseNumber(value, frames) && frames >= 1 && frames <= 100000;
        } else if (arg == "--step") {
            ok = parseSeconds(value, stepMs) && stepMs > 0;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--prefix") {
            options.prefix = value;
            ok = !options.prefix.empty() && options.prefix.find('/') == std::string::npos;
        } else {
            std::fprintf(stderr, "render_show: unknown option %s\n", arg.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "render_show: bad value for %s: %s\n", arg.c_str(), value);
            return false;
        }
    }
    if (frames > 0) {
        if (!options.timesMs.empty()) {
            std::fprintf(stderr, "render_show: give --times or --frames, not both\n");
            return false;
        }
        for (long f = 0; f < frames; ++f)
            options.timesMs.push_back(f * stepMs);
    }
    if (options.timesMs.empty()) {
        std::fprintf(stderr, "render_show: nothing to write (give --times or --frames)\n");
        return false;
    }
    return true;
}

bool makeFolder(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
}

std::string framePath(const Options& options, std::int64_t ms)
{
    if (options.timesMs.size() == 1)
        return options.outDir + "/" + options.prefix + ".png";
    char name[64];
    std::snprintf(name, sizeof name, "_%06lldms.png", static_cast<long long>(ms));
    return options.outDir + "/" + options.prefix + name;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    if (!makeFolder(options.outDir)) {
        std::fprintf(stderr, "render_show: cannot use folder %s\n", options.outDir.c_str());
        return 1;
    }
    OffscreenGl gl(options.width, options.height);
    if (!gl.ok()) {
        std::fprintf(stderr, "render_show: no offscreen GL context\n");
        return 1;
    }
    platform::pinCalendarSeconds(true, options.seed);
    ShowSteps steps;
    Kaleidoscope kaleidoscope(options.width, options.height);
    for (const std::int64_t targetMs : options.timesMs) {
        steps.drawTo(kaleidoscope, options.mirrors, targetMs);
        const std::string path = framePath(options, targetMs);
        if (!writeRgbPng(path.c_str(), gl.width(), gl.height(), gl.readRgbTopDown().data())) {
            std::fprintf(stderr, "render_show: cannot write %s\n", path.c_str());
            return 1;
        }
        // The wedge the frame was drawn with (the morphing one while a morph runs): where
        // its copies meet, for tests that look at the seams.
        const KaleidoscopeScene& scene = sceneOf(kaleidoscope);
        const MirrorWedge& wedge = angleMorph.active ? morphWedge : *scene.currentWedge;
        std::printf("%s  scene time %.3f s  wedge %.6f degrees, %d segments\n", path.c_str(),
                    static_cast<double>(scene.sceneTime), static_cast<double>(wedge.angle),
                    wedge.segmentCount);
    }
    return 0;
}
