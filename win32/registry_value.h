// Numbers read from the registry, taken soundly whatever type a user or a tweak tool stored
// them as. Portable: the Win32 store hands over the type code and the bytes it read.
//
// What a stored value holds:
// - REG_SZ or REG_EXPAND_SZ holding a decimal number: that number. The string is wide, as
//   the wide registry calls return it: UTF-16 code units, little-endian byte pairs (an odd
//   last byte is no unit and is left out), up to the first NUL unit, or all of them when
//   none is stored (registry strings may lack it). It is one or more ASCII digits, leading
//   zeros allowed, with any number of spaces and tabs before and after. No sign, no "0x", no
//   other character: "+5", "-5", "1e2", "1 0", "10px" and fullwidth digits ("\uFF10") are no
//   numbers. REG_EXPAND_SZ is not expanded: a decimal number holds nothing
//   to expand, and "%...%" is no number anyway. A number beyond 32 bits is none (never
//   wrapped or cut down).
// - Any other type with exactly 4 bytes of data: those bytes as a little-endian number,
//   whatever the type (REG_DWORD, REG_BINARY, REG_NONE, REG_DWORD_BIG_ENDIAN, REG_QWORD ...).
//   Deployment scripts store settings as REG_BINARY too, and Windows reads these values so.
// - Anything else is none: a string that is no decimal number, data of another type and
//   another size (none, 3 bytes, 8 bytes), data longer than storedValueMaxBytes.
// None means that the value counts as missing and the setting's default stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Registry value types, numbered as Windows numbers them.
enum class RegistryType : std::uint32_t {
    None = 0,            // REG_NONE
    String = 1,          // REG_SZ
    ExpandString = 2,    // REG_EXPAND_SZ
    Binary = 3,          // REG_BINARY
    Dword = 4,           // REG_DWORD, little-endian
    DwordBigEndian = 5,  // REG_DWORD_BIG_ENDIAN
    Link = 6,            // REG_LINK
    MultiString = 7,     // REG_MULTI_SZ
    Qword = 11,          // REG_QWORD
};

// The most data a number is read from: a longer value counts as missing. It leaves room for
// generous padding around the ten digits of a 32-bit number: 64 UTF-16 units.
constexpr std::size_t storedValueMaxBytes = 128;

// A value as the registry returned it: its type code and its data.
struct StoredValue {
    RegistryType type = RegistryType::None;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// The 32-bit number the value holds, by the rules above; none when it holds none.
std::optional<std::uint32_t> storedNumber(const StoredValue& value);

// What each setting takes from its stored value; none: the default stands.
// "UseMirrors": any 32-bit number (non-zero means on).
std::optional<std::uint32_t> storedUseMirrors(const StoredValue& value);
// "Password Delay": any 32-bit number of seconds.
std::optional<std::uint32_t> storedPasswordDelay(const StoredValue& value);
// "Mouse Threshold": the 32 bits as a signed number of pixels. Above 2^31 - 1 it is negative,
// and then the first mouse message closes the saver, moved or not.
std::optional<std::int32_t> storedMouseThreshold(const StoredValue& value);
