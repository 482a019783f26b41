// Fuzz target: the page's options from its address's query part, on any text (the input up
// to its first zero byte), with and without the leading '?'. Whatever the query, the still
// time stays within its bound and the ignored parameters name only what the query holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/page_options.h"

namespace {

void parseAndCheck(const std::string& query)
{
    const ParsedPageOptions parsed = parsePageOptions(query.c_str());
    const PageOptions& o = parsed.options;
    if (o.stillMilliseconds < 0 ||
        o.stillMilliseconds > static_cast<std::int64_t>(longestStillSeconds * 1000.0))
        std::abort();
    if (!o.stillPinned && o.stillMilliseconds != 0)
        std::abort();
    if (!o.seedPinned && o.seed != 0)
        std::abort();
    if (parsed.ignored.size() > query.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string query = text.substr(0, text.find('\0'));
    parseAndCheck(query);
    parseAndCheck("?" + query);
    return 0;
}
