// Fuzz target: the saver's command-line parser, on any text (the input up to its first zero
// byte), with and without a program path in front. Every result must be a known mode, and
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

void parseAndCheck(const std::string& text)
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.substr(0, text.find('\0'));
    parseAndCheck(line);
    parseAndCheck("prismora.scr " + line);
    parseAndCheck("\"C:\\Program Files\\prismora.scr\" " + line);
    decimalNumber(line.c_str());
    return 0;
}
