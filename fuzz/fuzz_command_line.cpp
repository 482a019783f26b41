// Fuzz target: the saver's command-line parser, on any wide text (the input read as UTF-16
// code units, little-endian byte pairs, up to its first zero unit; an odd last byte is left
// out), with and without a program path in front. Every result must be a known mode, and
// only the configuration modes may ask for the foreground window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win32/command_line.h"

namespace {

bool foregroundAsked = false;
int foregroundToken = 0;

WindowHandle foregroundWindow()
{
    foregroundAsked = true;
    return &foregroundToken;
}

void parseAndCheck(const std::u16string& text)
{
    foregroundAsked = false;
    const ParsedCommandLine parsed = parseCommandLine(text.c_str(), foregroundWindow);
    const int mode = static_cast<int>(parsed.mode);
    if (mode < static_cast<int>(RunMode::NoMode) || mode > static_cast<int>(RunMode::Saver))
        std::abort();
    if (foregroundAsked && parsed.mode != RunMode::Configure)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string line;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == u'\0')
            break;
        line.push_back(unit);
    }
    parseAndCheck(line);
    parseAndCheck(u"prismora.scr " + line);
    parseAndCheck(u"\"C:\\Program Files\\prismora.scr\" " + line);
    decimalNumber(line.c_str());
    return 0;
}
