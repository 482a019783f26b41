// Fuzz target: the display mode's options on any command line (the input's bytes split at
// zero bytes into arguments), and its value parsers (window ids, geometries, delays, visuals,
// X resource values) on any text. Every result must keep the ranges the options promise, and
// every warning and every wrong resource's message must be one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "x11/display_mode_options.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkOptions(const DisplayModeOptions& options)
{
    require(options.delayMicroseconds >= 0 &&
            options.delayMicroseconds <= largestDelayMicroseconds);
    if (options.target == DrawTarget::WindowId)
        require(options.windowId != 0);
    if (options.geometry.hasSize)
        require(options.geometry.width >= 1 && options.geometry.width <= 32767 &&
                options.geometry.height >= 1 && options.geometry.height <= 32767);
}

void requireOneLine(const std::string& message)
{
    require(!message.empty() && message.find('\n') == std::string::npos &&
            message.find('\r') == std::string::npos);
}

void checkValueParsers(const std::string& text)
{
    std::uint32_t id = 0;
    if (parseWindowId(text.c_str(), id)) {
        require(id != 0);
        // What the daemon would write for that window reads back as the same id.
        std::uint32_t again = 0;
        require(parseWindowId(std::to_string(id).c_str(), again) && again == id);
    }
    WindowGeometry geometry;
    if (parseGeometry(text.c_str(), geometry) && geometry.hasSize)
        require(geometry.width >= 1 && geometry.width <= 32767 && geometry.height >= 1 &&
                geometry.height <= 32767);
    long delay = -1;
    if (parseDelay(text.c_str(), delay))
        require(delay >= 0 && delay <= largestDelayMicroseconds);
    VisualRequest visual;
    parseVisual(text.c_str(), visual);
    bool value = false;
    parseBoolean(text.c_str(), value);
    for (const ResourceName& resource : resourceNames) {
        DisplayModeOptions options;
        const std::string error = applyResource(options, resource.setting, text.c_str());
        if (!error.empty())
            requireOneLine(error);
        checkOptions(options);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments{"prismora"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());

    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(argv.size()), argv.data());
    checkOptions(parsed.options);
    // Each argument is warned of once at most: an option and its value share a warning.
    require(parsed.warnings.size() < arguments.size());
    for (const std::string& warning : parsed.warnings)
        requireOneLine(warning);
    for (std::size_t i = 1; i < arguments.size() && i <= 8; ++i)
        checkValueParsers(arguments[i]);
    return 0;
}
