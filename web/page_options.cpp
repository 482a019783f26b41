// The page's options from its address's query part.
#include "web/page_options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool allDigits(const std::string& text)
{
    // Without this an empty text would pass the loop, and "seed=" would be read as 0.
    if (text.empty())
        return false;
    for (char c : text) {
        // Refuses the signs, leading spaces, exponents and hexadecimal forms that strtoull or
        // strtod would accept.
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Decimal digits, at most ten of them (leading zeros count), up to 2^32 - 1.
bool parseSeed(const std::string& text, std::uint32_t& seed)
{
    if (text.size() > 10)
        return false;
    const char* last = text.data() + text.size();
    std::uint32_t value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), last, value);
    if (read.ec != std::errc() || read.ptr != last)
        return false;
    seed = value;
    return true;
}

// Seconds with an optional fraction ("21", "2.5"), as render_show takes its times. Read with
// strtod, not std::from_chars: the libc++ of the emscripten the page is built with (Debian's
// 3.1.6) has from_chars for integers only. The text is checked to be digits with an optional
// fraction first, so strtod reads all of it, and the page never sets a locale, so its
// decimal point is '.'.
bool parseSeconds(const std::string& text, std::int64_t& milliseconds)
{
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // A point needs digits on both sides: "2." and ".5" are refused, and so is "1.2.3", whose
    // fraction would be "2.3".
    if (!allDigits(whole) || (point != std::string::npos && !allDigits(fraction)))
        return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // refuse a good time.
    errno = 0;
    const double seconds = std::strtod(text.c_str(), nullptr);
    // The limit itself is allowed, and testing it before the conversion keeps the result at
    // 86400000 ms or less.
    if (errno != 0 || !std::isfinite(seconds) || seconds > longestStillSeconds)
        return false;
    // Rounds to the nearest millisecond, where a bare cast would cut off: "2.5" gives 2500 and
    // "0.0006" gives 1.
    milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return true;
}

bool apply(PageOptions& options, const std::string& name, const std::string& value)
{
    if (name == "mirrors") {
        if (value != "on" && value != "off")
            return false;
        options.mirrors = value == "on";
        return true;
    }
    if (name == "seed") {
        std::uint32_t seed = 0;
        if (!parseSeed(value, seed))
            return false;
        options.seedPinned = true;
        options.seed = seed;
        return true;
    }
    if (name == "time") {
        std::int64_t milliseconds = 0;
        if (!parseSeconds(value, milliseconds))
            return false;
        options.stillPinned = true;
        options.stillMilliseconds = milliseconds;
        return true;
    }
    return false;
}

void note(std::string& ignored, const std::string& parameter)
{
    if (!ignored.empty())
        ignored += ' ';
    ignored += parameter;
}

}  // namespace

ParsedPageOptions parsePageOptions(const char* query)
{
    ParsedPageOptions parsed;
    std::string rest = query ? query : "";
    if (!rest.empty() && rest[0] == '?')
        rest.erase(0, 1);
    std::size_t start = 0;
    // start may equal the size, as after a closing '&' or for an empty query; that pass finds an
    // empty parameter and skips it. The next start is past the size and ends the loop.
    while (start <= rest.size()) {
        std::size_t end = rest.find('&', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string parameter = rest.substr(start, end - start);
        const std::size_t equals = parameter.find('=');
        // Without '=' the whole parameter is the name and the value is empty, so a bare "mirrors"
        // is noted as ignored.
        const std::string name = parameter.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
        if (!parameter.empty() && !apply(parsed.options, name, value))
            note(parsed.ignored, parameter);
        start = end + 1;
    }
    return parsed;
}

void holdStillForReducedMotion(PageOptions& options)
{
    if (options.stillPinned)
        return;
    options.stillPinned = true;
    options.stillMilliseconds = reducedMotionStillMilliseconds;
    options.stillForReducedMotion = true;
}
