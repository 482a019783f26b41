// The command line grammar of the saver: which run mode Windows asks for, and for which window.
#pragma once

#include <cstdint>

#include "win32/saver_settings.h"

struct ParsedCommandLine {
    RunMode mode = RunMode::NoMode;
    WindowHandle parentWindow = nullptr;
};

// Supplies the window the user is working with (GetForegroundWindow on Windows).
using ForegroundWindowLookup = WindowHandle (*)();

// Reads the whole process command line, program path first, as UTF-16 code units (the wide
// command line: no best-fit mapping has turned a fullwidth "／ｓ" into "/s"). Only ASCII
// separators, switch characters, letters and digits count; any other unit is one the grammar
// does not know, so it ends nothing and switches nothing. The lookup is asked only for "c"
// without a window number.
ParsedCommandLine parseCommandLine(const char16_t* text, ForegroundWindowLookup foregroundWindow);

// Decimal text to a 32-bit number by the C library's rules in the "C" locale: leading white
// space and one sign are accepted, reading stops at the first unit that is no ASCII digit, no
// digits give 0. Out of the range the
// C library leaves undefined, numbers from 2147483648 to 4294967295 keep their 32 bits (a
// handle written unsigned reads as the same handle); anything further out saturates at
// INT32_MAX or INT32_MIN.
std::int32_t decimalNumber(const char16_t* text);

// A window handle from its 32-bit number, sign-extended as Windows extends handle values.
WindowHandle windowFromNumber(std::int32_t number);
