// The forms of the option values. Numbers are read as unsigned with std::from_chars, which
// takes no sign, space or base prefix and reports a number past the type's range.
#include "x11/option_values.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

// Bounds both sizes and offsets, as readOffset reads its number through readSize.
constexpr int largestSize = 32767;  // X sizes and offsets are 16-bit

// Reads a number in base from the digits at first, no sign, at most limit: where its digits
// end, or null when there are none or the number is past the limit.
const char* readNumber(const char* first, const char* last, std::uint32_t limit,
                       std::uint32_t& value, int base = 10)
{
    std::uint32_t number = 0;
    const std::from_chars_result read = std::from_chars(first, last, number, base);
    // A number that fits 32 bits can still pass the caller's limit, so both are checked; value
    // keeps what it had on failure.
    if (read.ec != std::errc() || number > limit)
        return nullptr;
    value = number;
    return read.ptr;
}

// The whole text as such a number.
bool readWholeNumber(const char* text, std::uint32_t limit, std::uint32_t& value, int base = 10)
{
    const char* last = text + std::strlen(text);
    std::uint32_t number = 0;
    // The digits must reach the terminator: "12a" stops at the "a", and an empty text gives null,
    // which never equals last.
    if (readNumber(text, last, limit, number, base) != last)
        return false;
    value = number;
    return true;
}

// Moves p past the digits only on success. 0 passes here because an offset may be 0; parseGeometry
// refuses it for a size.
bool readSize(const char*& p, const char* last, int& value)
{
    std::uint32_t number = 0;
    const char* end = readNumber(p, last, largestSize, number);
    if (!end)
        return false;
    p = end;
    value = static_cast<int>(number);
    return true;
}

// The sign is taken here and the number after it has none, so "+-5" fails. On failure p may
// already be past the sign, so the caller has to give up.
bool readOffset(const char*& p, const char* last, int& value, bool& fromFarEdge)
{
    if (*p != '+' && *p != '-')
        return false;
    fromFarEdge = *p == '-';
    ++p;
    return readSize(p, last, value);
}

// Equal but for the case of ASCII letters.
bool sameWord(const char* text, const char* word)
{
    for (; *text != '\0' && *word != '\0'; ++text, ++word) {
        // Only text is lowered, so word must be given in lower case.
        const char lower =
            *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (lower != *word)
            return false;
    }
    // True only when both ended together: "tru" against "true" compares the terminator with "e".
    return *text == *word;
}

}  // namespace

bool parseWindowId(const char* text, std::uint32_t& id)
{
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::uint32_t number = 0;
    // "0x1f" gives 31 and "010" gives 10, as a leading 0 alone does not mean octal. "0x" with
    // nothing after it has no digits and fails.
    if (!readWholeNumber(hex ? text + 2 : text, 0xffffffffu, number, hex ? 16 : 10) || number == 0)
        return false;
    id = number;
    return true;
}

bool parseGeometry(const char* text, WindowGeometry& geometry)
{
    // Filled apart from the caller's geometry, which stays unchanged when a later part of the text
    // is refused.
    WindowGeometry parsed;
    const char* p = text;
    const char* last = text + std::strlen(text);
    if (*p == '=')
        ++p;
    if (*p >= '0' && *p <= '9') {
        if (!readSize(p, last, parsed.width) || (*p != 'x' && *p != 'X'))
            return false;
        ++p;
        if (!readSize(p, last, parsed.height))
            return false;
        if (parsed.width == 0 || parsed.height == 0)
            return false;
        parsed.hasSize = true;
    }
    // "640x480-0+10" arrives here at "-0+10" and gives x 0 from the right and y 10 from the top.
    // The edge is kept as a flag because -0 and +0 are the same number but different places. One
    // offset without the other, as in "+5", fails.
    if (*p == '+' || *p == '-') {
        if (!readOffset(p, last, parsed.x, parsed.xFromRight) ||
            !readOffset(p, last, parsed.y, parsed.yFromBottom))
            return false;
        parsed.hasPosition = true;
    }
    // Refuses leftover text, and an empty text or a lone "=", which set neither part.
    if (*p != '\0' || (!parsed.hasSize && !parsed.hasPosition))
        return false;
    geometry = parsed;
    return true;
}

bool parseDelay(const char* text, long& microseconds)
{
    std::uint32_t number = 0;
    if (!readWholeNumber(text, static_cast<std::uint32_t>(largestDelayMicroseconds), number))
        return false;
    microseconds = static_cast<long>(number);
    return true;
}

bool parseVisual(const char* text, VisualRequest& visual)
{
    static const struct {
        const char* name;
        VisualClass visualClass;
    } classes[] = {
        {"staticgray", VisualClass::StaticGrayClass},
        {"grayscale", VisualClass::GrayScaleClass},
        {"staticcolor", VisualClass::StaticColorClass},
        {"pseudocolor", VisualClass::PseudoColorClass},
        {"truecolor", VisualClass::TrueColorClass},
        {"directcolor", VisualClass::DirectColorClass},
    };
    VisualRequest parsed;
    if (sameWord(text, "best") || sameWord(text, "gl")) {
        parsed.kind = VisualKind::Best;
    } else if (sameWord(text, "default")) {
        // A failed parseWindowId leaves parsed.id at 0, so the class names can be tried after it.
        parsed.kind = VisualKind::Default;
    } else if (parseWindowId(text, parsed.id)) {
        parsed.kind = VisualKind::Id;
    } else {
        const auto named = std::find_if(std::begin(classes), std::end(classes),
                                        [text](const auto& c) { return sameWord(text, c.name); });
        if (named == std::end(classes))
            return false;
        parsed.kind = VisualKind::Class;
        parsed.visualClass = named->visualClass;
    }
    visual = parsed;
    return true;
}

bool parseBoolean(const char* text, bool& value)
{
    // The digits are compared as words, not read as numbers: "01" matches neither list, and value
    // is left alone.
    for (const char* word : {"true", "yes", "on", "1"}) {
        if (sameWord(text, word)) {
            value = true;
            return true;
        }
    }
    for (const char* word : {"false", "no", "off", "0"}) {
        if (sameWord(text, word)) {
            value = false;
            return true;
        }
    }
    return false;
}
