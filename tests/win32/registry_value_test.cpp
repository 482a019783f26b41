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

using T = RegistryType;
using namespace std::string_literals;  // "...\0..."s keeps the NULs

const StoredCase kStored[] = {
    // REG_DWORD of 4 bytes: the number as it is, little-endian, within each field's range.
    {"DwordZero", T::Dword, dword(0), 0, 0, 0},
    {"DwordOne", T::Dword, dword(1), 1, 1, 1},
    {"DwordTwoKeptAsIs", T::Dword, dword(2), 2, 2, 2},
    {"DwordLittleEndian", T::Dword, "\x78\x56\x34\x12"s, 0x12345678, 0x12345678, 0x12345678},
    {"DwordLargestThreshold", T::Dword, dword(0x7FFFFFFF), 0x7FFFFFFF, 0x7FFFFFFF, INT32_MAX},
    // Above 2^31 - 1 the threshold is negative: every mouse movement closes.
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
    {"StringZero", T::String, "0\0"s, 0, 0, 0},
    {"StringHundred", T::String, "100\0"s, 100, 100, 100},
    {"StringWithoutNul", T::String, "100", 100, 100, 100},
    {"StringExtraNuls", T::String, "100\0\0\0"s, 100, 100, 100},
    {"StringEndsAtFirstNul", T::String,
     "100\0"
     "99"s,
     100, 100, 100},
    {"StringLeadingZeros", T::String, "007\0"s, 7, 7, 7},
    {"StringSpacesAround", T::String, "  100  \0"s, 100, 100, 100},
    {"StringTabsAround", T::String, "\t15\t\0"s, 15, 15, 15},
    {"StringLargestThreshold", T::String, "2147483647", 0x7FFFFFFF, 0x7FFFFFFF, INT32_MAX},
    // The threshold takes the string's number as it takes a REG_DWORD's: as 32 bits.
    {"StringBeyondThreshold", T::String, "2147483648", 0x80000000, 0x80000000, INT32_MIN},
    {"StringLargest32Bits", T::String, "4294967295", 0xFFFFFFFF, 0xFFFFFFFF, -1},
    // Beyond 32 bits, and beyond 64 (2^64 + 100, which a wrapping sum would read as 100).
    {"StringBeyond32Bits", T::String, "4294967296", kMissing, kMissing, kMissing},
    {"StringBeyond64Bits", T::String, "18446744073709551716", kMissing, kMissing, kMissing},
    // REG_SZ that holds no decimal number.
    {"StringEmpty", T::String, "", kMissing, kMissing, kMissing},
    {"StringOnlyNul", T::String, "\0"s, kMissing, kMissing, kMissing},
    {"StringOnlySpaces", T::String, "   \0"s, kMissing, kMissing, kMissing},
    {"StringNulFirst", T::String,
     "\0"
     "100"s,
     kMissing, kMissing, kMissing},
    {"StringPlusSign", T::String, "+100", kMissing, kMissing, kMissing},
    {"StringMinusSign", T::String, "-5", kMissing, kMissing, kMissing},
    {"StringMinusZero", T::String, "-0", kMissing, kMissing, kMissing},
    {"StringHex", T::String, "0x64", kMissing, kMissing, kMissing},
    {"StringUnit", T::String, "100px", kMissing, kMissing, kMissing},
    {"StringExponent", T::String, "1e2", kMissing, kMissing, kMissing},
    {"StringFraction", T::String, "10.5", kMissing, kMissing, kMissing},
    {"StringInnerSpace", T::String, "1 00", kMissing, kMissing, kMissing},
    {"StringNewlineAfter", T::String, "100\n", kMissing, kMissing, kMissing},
    {"StringNonBreakingSpace", T::String,
     "\xA0"
     "100"s,
     kMissing, kMissing, kMissing},
    {"StringWord", T::String, "yes", kMissing, kMissing, kMissing},
    // The size limit: 64 bytes are read, 65 are not.
    {"StringOfMaxSize", T::String, std::string(63, '0') + "1", 1, 1, 1},
    {"StringBeyondMaxSize", T::String, std::string(64, '0') + "1", kMissing, kMissing, kMissing},
    // REG_EXPAND_SZ is read as a string; nothing is expanded.
    {"ExpandStringNumber", T::ExpandString, "15\0"s, 15, 15, 15},
    {"ExpandStringVariable", T::ExpandString, "%DELAY%\0"s, kMissing, kMissing, kMissing},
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
