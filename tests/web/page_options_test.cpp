// The page's options from its address, as a table: what each query gives, and which
// parameters are passed over as not understood.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "web/page_options.h"

namespace {

// Parses query strings with parsePageOptions and compares the options and the list of ignored
// parameters. Unlike the command line, a parameter that is not understood does not stop the
// reading: it is put in the ignored text and the others still apply. The last test passes parsed
// options on to holdStillForReducedMotion, which changes them in place.
struct OptionsCase {
    const char* query;
    bool mirrors;
    bool seedPinned;
    std::uint32_t seed;
    bool stillPinned;
    std::int64_t stillMilliseconds;
    // The refused parameters as written, in their order, with a blank between them.
    const char* ignored;
};

// A null query is a case of its own, and streaming a null char pointer is undefined, hence the
// substitute text.
void PrintTo(const OptionsCase& c, std::ostream* out)
{
    *out << '"' << (c.query ? c.query : "(null)") << '"';
}

// A bad repeat leaves the earlier value standing: seed=5 then seed=oops keeps 5 and reports only
// the second. Seeds may have at most ten digits, so 0000000009 gives 9 but one more zero is
// refused. Times end at 120 seconds, so 120.001 is refused. Names are matched with case, and the
// empty piece between two ampersands is dropped without being reported.
const OptionsCase kOptions[] = {
    {nullptr, true, false, 0, false, 0, ""},
    {"", true, false, 0, false, 0, ""},
    {"?", true, false, 0, false, 0, ""},
    {"?mirrors=off", false, false, 0, false, 0, ""},
    {"mirrors=off", false, false, 0, false, 0, ""},
    {"?mirrors=on", true, false, 0, false, 0, ""},
    {"?mirrors=no", true, false, 0, false, 0, "mirrors=no"},
    {"?mirrors", true, false, 0, false, 0, "mirrors"},
    {"?seed=1766000123", true, true, 1766000123u, false, 0, ""},
    {"?seed=0", true, true, 0u, false, 0, ""},
    {"?seed=4294967295", true, true, 4294967295u, false, 0, ""},
    {"?seed=4294967296", true, false, 0, false, 0, "seed=4294967296"},
    {"?seed=-1", true, false, 0, false, 0, "seed=-1"},
    {"?seed=12ab", true, false, 0, false, 0, "seed=12ab"},
    {"?seed=", true, false, 0, false, 0, "seed="},
    {"?seed=5&seed=oops", true, true, 5u, false, 0, "seed=oops"},
    {"?seed=0000000009", true, true, 9u, false, 0, ""},
    {"?seed=00000000009", true, false, 0, false, 0, "seed=00000000009"},
    {"?seed=+5", true, false, 0, false, 0, "seed=+5"},
    {"?seed=99999999999999999999", true, false, 0, false, 0, "seed=99999999999999999999"},
    {"?time=21", true, false, 0, true, 21000, ""},
    {"?time=2.5", true, false, 0, true, 2500, ""},
    {"?time=0.0004", true, false, 0, true, 0, ""},
    {"?time=120", true, false, 0, true, 120000, ""},
    {"?time=120.001", true, false, 0, false, 0, "time=120.001"},
    {"?time=3600", true, false, 0, false, 0, "time=3600"},
    {"?time=86400", true, false, 0, false, 0, "time=86400"},
    {"?time=-1", true, false, 0, false, 0, "time=-1"},
    {"?time=1e3", true, false, 0, false, 0, "time=1e3"},
    {"?time=.5", true, false, 0, false, 0, "time=.5"},
    {"?time=nan", true, false, 0, false, 0, "time=nan"},
    {"?seed=7&time=3&mirrors=off", false, true, 7u, true, 3000, ""},
    {"?utm_source=mail&mirrors=off&&x", false, false, 0, false, 0, "utm_source=mail x"},
    {"?Mirrors=off", true, false, 0, false, 0, "Mirrors=off"},
};

class PageOptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(PageOptionsTable, QueryGivesTheseOptions)
{
    const OptionsCase& c = GetParam();
    const ParsedPageOptions parsed = parsePageOptions(c.query);
    EXPECT_EQ(parsed.options.mirrors, c.mirrors);
    EXPECT_EQ(parsed.options.seedPinned, c.seedPinned);
    // The seed is compared only where one is pinned, so the 0 in other rows promises nothing about
    // the unpinned value.
    if (c.seedPinned) {
        EXPECT_EQ(parsed.options.seed, c.seed);
    }
    EXPECT_EQ(parsed.options.stillPinned, c.stillPinned);
    if (c.stillPinned) {
        EXPECT_EQ(parsed.options.stillMilliseconds, c.stillMilliseconds);
    }
    EXPECT_EQ(parsed.ignored, c.ignored);
}

INSTANTIATE_TEST_SUITE_P(Queries, PageOptionsTable, ::testing::ValuesIn(kOptions));

// Reduced motion holds a moving show still at its own moment, and keeps the address's still.
TEST(ReducedMotion, HoldsStillWhereTheAddressDoesNot)
{
    PageOptions moving = parsePageOptions("?seed=5").options;
    holdStillForReducedMotion(moving);
    EXPECT_TRUE(moving.stillPinned);
    EXPECT_EQ(moving.stillMilliseconds, reducedMotionStillMilliseconds);
    EXPECT_TRUE(moving.stillForReducedMotion);

    // A still time from the address is kept at 2500, and the flag stays false, so it tells a still
    // held for reduced motion from one that was asked for.
    PageOptions still = parsePageOptions("?time=2.5").options;
    holdStillForReducedMotion(still);
    EXPECT_TRUE(still.stillPinned);
    EXPECT_EQ(still.stillMilliseconds, 2500);
    EXPECT_FALSE(still.stillForReducedMotion);
}

}  // namespace
