// Numbers read from the registry: the decoding rules are in registry_value.h.
#include "win32/registry_value.h"

#include <limits>

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The wide string's code unit at index, from its little-endian byte pair.
char16_t unitAt(const unsigned char* bytes, std::size_t index)
{
    return static_cast<char16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

std::optional<std::uint32_t> decimalNumber(const unsigned char* bytes, std::size_t size)
{
    const std::size_t units = size / 2;
    std::size_t end = 0;
    while (end < units && unitAt(bytes, end) != u'\0')
        ++end;
    std::size_t begin = 0;
    while (begin < end && isBlank(unitAt(bytes, begin)))
        ++begin;
    while (end > begin && isBlank(unitAt(bytes, end - 1)))
        --end;
    if (begin == end)
        return std::nullopt;
    std::uint64_t number = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char16_t unit = unitAt(bytes, i);
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(unit - u'0');
        // Checked at every digit, so the 64-bit sum never wraps.
        if (number > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

std::optional<std::uint32_t> storedNumber(const StoredValue& value)
{
    if (value.size > storedValueMaxBytes || (value.size > 0 && !value.bytes))
        return std::nullopt;
    if (value.type == RegistryType::String || value.type == RegistryType::ExpandString)
        return decimalNumber(value.bytes, value.size);
    // Any type other than the two string types is accepted if it holds exactly four bytes.
    if (value.size != 4)
        return std::nullopt;
    // Lowest byte first, whatever the host's order: 05 01 00 00 gives 261.
    return static_cast<std::uint32_t>(value.bytes[0]) |
           static_cast<std::uint32_t>(value.bytes[1]) << 8 |
           static_cast<std::uint32_t>(value.bytes[2]) << 16 |
           static_cast<std::uint32_t>(value.bytes[3]) << 24;
}

std::optional<std::uint32_t> storedUseMirrors(const StoredValue& value)
{
    return storedNumber(value);
}

std::optional<std::uint32_t> storedPasswordDelay(const StoredValue& value)
{
    return storedNumber(value);
}

// A stored 4294967295 becomes -1, and 2147483648 becomes INT32_MIN.
std::optional<std::int32_t> storedMouseThreshold(const StoredValue& value)
{
    std::optional<std::uint32_t> number = storedNumber(value);
    if (!number)
        return std::nullopt;
    // The two's complement reading of the 32 bits, without relying on the conversion's
    // implementation-defined result before C++20.
    if (*number > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(static_cast<std::int64_t>(*number) -
                                         (std::int64_t{1} << 32));
    return static_cast<std::int32_t>(*number);
}
