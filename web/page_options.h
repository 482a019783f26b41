// The page's options, from the query part of its address: ?mirrors=off draws one wedge in
// its red outline, as the Windows dialog's option does; ?seed=N starts the show from the
// calendar time N (whole seconds) instead of now, so the same seed gives the same show;
// ?time=S holds the show still at S seconds of scene time, reached in 10 ms steps as the
// saver's loop takes them. Portable, so it is tested natively.
#pragma once

#include <cstdint>
#include <string>

struct PageOptions {
    bool mirrors = true;
    bool seedPinned = false;
    std::uint32_t seed = 0;
    bool stillPinned = false;
    std::int64_t stillMilliseconds = 0;
};

struct ParsedPageOptions {
    PageOptions options;
    // The parameters of ours whose values were not understood, "name=value" each, separated
    // by spaces; they are left at their defaults. Parameters of other names are no concern
    // of the show (a host may add its own) and are passed over.
    std::string ignored;
};

constexpr double longestStillSeconds = 86400.0;

// query: the address's query part, with or without its leading '?'; null or empty for none.
ParsedPageOptions parsePageOptions(const char* query);
