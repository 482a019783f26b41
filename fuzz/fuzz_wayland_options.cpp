// Fuzz target: prismora-wayland's command line from any bytes, split into arguments at zero
// bytes and newlines. Whatever the line, the reading ends in one outcome: an error is one
// non-empty line, a run's still time stays within its bound, and pinned values are only
// there when pinned.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "wayland/wayland_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args = {"prismora-wayland"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty())
        args.push_back(arg);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    const ParsedWaylandOptions parsed =
        parseWaylandOptions(static_cast<int>(argv.size()), argv.data());
    const WaylandOptions& o = parsed.options;
    if (parsed.outcome == ParseOutcome::Error &&
        (parsed.error.empty() || parsed.error.find('\n') != std::string::npos))
        std::abort();
    if (parsed.outcome != ParseOutcome::Error && !parsed.error.empty())
        std::abort();
    if (o.stillMilliseconds < 0 ||
        o.stillMilliseconds > static_cast<std::int64_t>(longestStillSeconds * 1000.0))
        std::abort();
    if ((!o.stillPinned && o.stillMilliseconds != 0) || (!o.seedPinned && o.seed != 0))
        std::abort();
    return 0;
}
