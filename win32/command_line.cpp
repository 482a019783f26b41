// The command line grammar, step by step as Windows writes it: program path, spaces, at most
// one "-" or "/", then one letter that decides the mode, and for some letters a window number.
#include "win32/command_line.h"

#include <cstdint>

namespace {

constexpr char16_t quote = u'"';
constexpr char16_t space = u' ';

// The C library's white space in the "C" locale.
bool isCSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

const char16_t* skipProgramPath(const char16_t* p)
{
    if (*p == quote) {
        ++p;
        while (*p != u'\0' && *p != quote)
            ++p;
    } else {
        while (*p != u'\0' && *p != space)
            ++p;
    }
    if (*p != u'\0')
        ++p;  // the closing quote or the space
    return p;
}

const char16_t* skipSpacesAndColons(const char16_t* p)
{
    while (*p == space || *p == u':')
        ++p;
    return p;
}

}  // namespace

std::int32_t decimalNumber(const char16_t* text)
{
    const char16_t* p = text;
    while (isCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    // Accumulate the magnitude, stopping once it is past every value that maps to 32 bits.
    constexpr std::uint64_t limit = 0x100000000u;
    std::uint64_t magnitude = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        if (magnitude < limit)
            magnitude = magnitude * 10u + static_cast<std::uint64_t>(*p - u'0');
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

ParsedCommandLine parseCommandLine(const char16_t* text, ForegroundWindowLookup foregroundWindow)
{
    ParsedCommandLine result;
    const char16_t* p = skipProgramPath(text);
    while (*p == space)
        ++p;
    if (*p == u'\0') {
        result.mode = RunMode::Configure;
        return result;
    }
    if (*p == u'-' || *p == u'/')
        ++p;

    switch (*p) {
    case u's':
    case u'S':
        result.mode = RunMode::Saver;
        break;
    case u'p':
    case u'P':
    case u'l':
    case u'L':
        result.mode = RunMode::Preview;
        result.parentWindow = windowFromNumber(decimalNumber(skipSpacesAndColons(p + 1)));
        break;
    case u'a':
    case u'A':
        result.mode = RunMode::ChangePassword;
        result.parentWindow = windowFromNumber(decimalNumber(skipSpacesAndColons(p + 1)));
        break;
    case u'c':
    case u'C': {
        result.mode = RunMode::Configure;
        const char16_t* number = skipSpacesAndColons(p + 1);
        if (*number == u'\0')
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
