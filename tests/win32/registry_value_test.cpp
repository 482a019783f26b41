// Stored registry values of every type and shape, and what each setting takes from them:
// a number, or nothing, so that the default stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "win32/registry_value.h"

namespace {

constexpr std::nullopt_t kMissing = std::nullopt;

struct StoredCase {
    const char* name;
    RegistryType type;
    std::string bytes;  // the data exactly as stored, NULs included
    std::optional<std::uint32_t> useMirrors;
    std::optional<std::uint32_t> passwordDelay;
    std::optional<std::int32_t> mouseThreshold;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

std::string dword(std::uint32_t n)
{
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
            static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24 & 0xFF)};
}

// A wide string as the registry stores it: UTF-16 code units, little-endian byte pairs.
std::string wide(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

using T = RegistryType;
using namespace std::string_literals;  // "...\0..."s keeps the NULs

const StoredCase kStored[] = {
    // REG_DWORD of 4 bytes: the number as it is, little-endian, within each field's range.
    {"DwordZero", T::Dword, dword(0), 0, 0, 0},
    {"DwordOne", T::Dword, dword(1), 1, 1, 1},
    {"DwordTwoKeptAsIs", T::Dword, dword(2), 2, 2, 2},
    {"DwordLittleEndian", T::Dword, "\x78\x56\x34\x12"s, 0x12345678, 0x12345678, 0x12345678},
    {"DwordLargestThreshold", T::Dword, dword(0x7FFFFFFF), 0x7FFFFFFF, 0x7FFFFFFF, INT32_MAX},
    // Above 2^31 - 1 the threshold is negative: the first mouse message closes, moved or not.
    {"DwordNegativeThreshold", T::Dword, dword(0x80000000), 0x80000000, 0x80000000, INT32_MIN},
    {"DwordMinusOne", T::Dword, dword(0xFFFFFFFF), 0xFFFFFFFF, 0xFFFFFFFF, -1},
    // REG_DWORD of another size.
    {"DwordEmpty", T::Dword, "", kMissing, kMissing, kMissing},
    {"DwordOneByte", T::Dword, "\x05"s, kMissing, kMissing, kMissing},
    {"DwordThreeBytes", T::Dword, "\x05\0\0"s, kMissing, kMissing, kMissing},
    {"DwordFiveBytes", T::Dword, "\x05\0\0\0\0"s, kMissing, kMissing, kMissing},
    // Any other type with exactly 4 bytes: the same little-endian number, whatever the type
    // (deployment scripts store REG_BINARY 00,00,00,00 to turn mirrors off).
    {"BinaryFourBytes", T::Binary, dword(10), 10, 10, 10},
    {"BinaryZero", T::Binary, dword(0), 0, 0, 0},
    {"BinaryMinusOne", T::Binary, dword(0xFFFFFFFF), 0xFFFFFFFF, 0xFFFFFFFF, -1},
    {"QwordFourBytes", T::Qword, dword(5), 5, 5, 5},
    {"BigEndianDwordReadLittleEndian", T::DwordBigEndian, "\0\0\0\x05"s, 0x05000000, 0x05000000,
     0x05000000},
    {"NoneType", T::None, dword(5), 5, 5, 5},
    {"Link", T::Link, dword(5), 5, 5, 5},
    {"MultiStringFourBytes", T::MultiString, "5\0\0\0"s, 0x35, 0x35, 0x35},
    {"UnknownType", static_cast<T>(42), dword(5), 5, 5, 5},
    // Any other type of another size: the default stands.
    {"BinaryEmpty", T::Binary, "", kMissing, kMissing, kMissing},
    {"BinaryThreeBytes", T::Binary, "\x05\0\0"s, kMissing, kMissing, kMissing},
    {"QwordSmall", T::Qword, dword(5) + dword(0), kMissing, kMissing, kMissing},
    {"MultiString", T::MultiString, "5\0\0"s, kMissing, kMissing, kMissing},
    {"NoneEmpty", T::None, "", kMissing, kMissing, kMissing},
    // REG_SZ holding a decimal number, with or without its NUL.
    {"StringZero", T::String, wide(u"0\0"s), 0, 0, 0},
    {"StringHundred", T::String, wide(u"100\0"s), 100, 100, 100},
    {"StringWithoutNul", T::String, wide(u"100"), 100, 100, 100},
    {"StringExtraNuls", T::String, wide(u"100\0\0\0"s), 100, 100, 100},
    {"StringEndsAtFirstNul", T::String,
     wide(u"100\0"
          u"99"s),
     100, 100, 100},
    {"StringLeadingZeros", T::String, wide(u"007\0"s), 7, 7, 7},
    {"StringSpacesAround", T::String, wide(u"  100  \0"s), 100, 100, 100},
    {"StringTabsAround", T::String, wide(u"\t15\t\0"s), 15, 15, 15},
    {"StringLargestThreshold", T::String, wide(u"2147483647"), 0x7FFFFFFF, 0x7FFFFFFF, INT32_MAX},
    // The threshold takes the string's number as it takes a REG_DWORD's: as 32 bits.
    {"StringBeyondThreshold", T::String, wide(u"2147483648"), 0x80000000, 0x80000000, INT32_MIN},
    {"StringLargest32Bits", T::String, wide(u"4294967295"), 0xFFFFFFFF, 0xFFFFFFFF, -1},
    // Beyond 32 bits, and beyond 64 (2^64 + 100, which a wrapping sum would read as 100).
    {"StringBeyond32Bits", T::String, wide(u"4294967296"), kMissing, kMissing, kMissing},
    {"StringBeyond64Bits", T::String, wide(u"18446744073709551716"), kMissing, kMissing, kMissing},
    // REG_SZ that holds no decimal number.
    {"StringEmpty", T::String, wide(u""), kMissing, kMissing, kMissing},
    {"StringOnlyNul", T::String, wide(u"\0"s), kMissing, kMissing, kMissing},
    {"StringOnlySpaces", T::String, wide(u"   \0"s), kMissing, kMissing, kMissing},
    {"StringNulFirst", T::String,
     wide(u"\0"
          u"100"s),
     kMissing, kMissing, kMissing},
    {"StringPlusSign", T::String, wide(u"+100"), kMissing, kMissing, kMissing},
    {"StringMinusSign", T::String, wide(u"-5"), kMissing, kMissing, kMissing},
    {"StringMinusZero", T::String, wide(u"-0"), kMissing, kMissing, kMissing},
    {"StringHex", T::String, wide(u"0x64"), kMissing, kMissing, kMissing},
    {"StringUnit", T::String, wide(u"100px"), kMissing, kMissing, kMissing},
    {"StringExponent", T::String, wide(u"1e2"), kMissing, kMissing, kMissing},
    {"StringFraction", T::String, wide(u"10.5"), kMissing, kMissing, kMissing},
    {"StringInnerSpace", T::String, wide(u"1 00"), kMissing, kMissing, kMissing},
    {"StringNewlineAfter", T::String, wide(u"100\n"), kMissing, kMissing, kMissing},
    {"StringNonBreakingSpace", T::String, wide(u"\u00A0100"), kMissing, kMissing, kMissing},
    {"StringWord", T::String, wide(u"yes"), kMissing, kMissing, kMissing},
    // Only ASCII digits count: fullwidth ones (which the ANSI call best-fit maps to ASCII),
    // also among ASCII ones, and units whose low byte is an ASCII digit are no numbers.
    {"StringFullwidthZero", T::String, wide(u"\uFF10\0"s), kMissing, kMissing, kMissing},
    {"StringFullwidthTen", T::String, wide(u"\uFF11\uFF10\0"s), kMissing, kMissing, kMissing},
    {"StringDigitThenFullwidth", T::String, wide(u"1\uFF10"), kMissing, kMissing, kMissing},
    {"StringFullwidthThenDigit", T::String,
     wide(u"\uFF11"
          u"0"),
     kMissing, kMissing, kMissing},
    {"StringArabicIndicDigit", T::String, wide(u"\u0661"), kMissing, kMissing, kMissing},
    {"StringLowByteOfADigit", T::String, wide(u"\u0135"), kMissing, kMissing, kMissing},
    {"StringIdeographicSpaceAround", T::String, wide(u"\u30005\u3000"), kMissing, kMissing,
     kMissing},
    {"StringFullwidthPlus", T::String, wide(u"\uFF0B5"), kMissing, kMissing, kMissing},
    {"ExpandStringFullwidth", T::ExpandString, wide(u"\uFF10\0"s), kMissing, kMissing, kMissing},
    // An odd last byte is no unit and is left out; one byte is no number.
    {"StringOddLastByte", T::String, wide(u"42") + "7", 42, 42, 42},
    {"StringOddNulHalf", T::String, wide(u"42") + "\0"s, 42, 42, 42},
    {"StringOneByte", T::String, "5", kMissing, kMissing, kMissing},
    // A string's bytes are read as units: ASCII bytes read as pairs are no digits.
    {"StringOfAnsiBytes", T::String, "10\0"s, kMissing, kMissing, kMissing},
    // The size limit: 64 units are read, 65 are not.
    {"StringOfMaxSize", T::String, wide(std::u16string(63, u'0') + u"1"), 1, 1, 1},
    {"StringBeyondMaxSize", T::String, wide(std::u16string(64, u'0') + u"1"), kMissing, kMissing,
     kMissing},
    // REG_EXPAND_SZ is read as a string; nothing is expanded.
    {"ExpandStringNumber", T::ExpandString, wide(u"15\0"s), 15, 15, 15},
    {"ExpandStringVariable", T::ExpandString, wide(u"%DELAY%\0"s), kMissing, kMissing, kMissing},
};

class StoredValueTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValueTest, EachSettingTakesANumberInItsRangeOrNothing)
{
    const StoredCase& c = GetParam();
    // The data in a buffer of its exact size, so a read past its end shows under the
    // address sanitizer.
    std::unique_ptr<unsigned char[]> data(new unsigned char[c.bytes.size()]);
    std::copy(c.bytes.begin(), c.bytes.end(), data.get());
    const StoredValue value{c.type, data.get(), c.bytes.size()};
    EXPECT_EQ(storedUseMirrors(value), c.useMirrors);
    EXPECT_EQ(storedPasswordDelay(value), c.passwordDelay);
    EXPECT_EQ(storedMouseThreshold(value), c.mouseThreshold);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest, ::testing::ValuesIn(kStored),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
