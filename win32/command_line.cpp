// The command line grammar, step by step as Windows writes it: program path, spaces, at most
// one "-" or "/", then one letter that decides the mode, and for some letters a window number.
#include "win32/command_line.h"

#include <cstdint>

namespace {

constexpr char quote = '"';
constexpr char space = ' ';

// The C library's white space in the "C" locale.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipProgramPath(const char* p)
{
    if (*p == quote) {
        ++p;
        while (*p != '\0' && *p != quote)
            ++p;
    } else {
        while (*p != '\0' && *p != space)
            ++p;
    }
    if (*p != '\0')
        ++p;  // the closing quote or the space
    return p;
}

const char* skipSpacesAndColons(const char* p)
{
    while (*p == space || *p == ':')
        ++p;
    return p;
}

}  // namespace

std::int32_t decimalNumber(const char* text)
{
    const char* p = text;
    while (isCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate the magnitude, stopping once it is past every value that maps to 32 bits.
    constexpr std::uint64_t limit = 0x100000000u;
    std::uint64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (magnitude < limit)
            magnitude = magnitude * 10u + static_cast<std::uint64_t>(*p - '0');
    }
    if (negative) {
        if (magnitude > 0x80000000u)
            return INT32_MIN;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude >= limit)
        return INT32_MAX;
    // 2147483648 to 4294967295: the same 32 bits, read as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}

WindowHandle windowFromNumber(std::int32_t number)
{
    return reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(number));
}

ParsedCommandLine parseCommandLine(const char* text, ForegroundWindowLookup foregroundWindow)
{
    ParsedCommandLine result;
    const char* p = skipProgramPath(text);
    while (*p == space)
        ++p;
    if (*p == '\0') {
        result.mode = RunMode::Configure;
        return result;
    }
    if (*p == '-' || *p == '/')
        ++p;

    switch (*p) {
    case 's':
    case 'S':
        result.mode = RunMode::Saver;
        break;
    case 'p':
    case 'P':
    case 'l':
    case 'L':
        result.mode = RunMode::Preview;
        result.parentWindow = windowFromNumber(decimalNumber(skipSpacesAndColons(p + 1)));
        break;
    case 'a':
    case 'A':
        result.mode = RunMode::ChangePassword;
        result.parentWindow = windowFromNumber(decimalNumber(skipSpacesAndColons(p + 1)));
        break;
    case 'c':
    case 'C': {
        result.mode = RunMode::Configure;
        const char* number = skipSpacesAndColons(p + 1);
        if (*number == '\0')
            result.parentWindow = foregroundWindow ? foregroundWindow() : nullptr;
        else
            result.parentWindow = windowFromNumber(decimalNumber(number));
        break;
    }
    default:
        result.mode = RunMode::NoMode;
        break;
    }
    return result;
}
