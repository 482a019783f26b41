// The afterglow's extension test over the text GL_EXTENSIONS gives.
#include <gtest/gtest.h>

#include "render/afterglow.h"

namespace {

struct ExtensionCase {
    const char* text;
    bool present;
};

// Streaming a null char pointer is not allowed, so the null row is printed as a word instead.
void PrintTo(const ExtensionCase& c, std::ostream* out)
{
    *out << '"' << (c.text ? c.text : "(null)") << '"';
}

// Order in the text must not matter, and neither name is enough alone. The row ending in "arra" is
// one letter short of the real name, so a partial match must not count.
const ExtensionCase kExtensions[] = {
    {"GL_ARB_imaging GL_EXT_compiled_vertex_array GL_ARB_multitexture GL_EXT_bgra", true},
    {"GL_ARB_multitexture GL_EXT_compiled_vertex_array", true},
    {"GL_EXT_compiled_vertex_array GL_EXT_bgra", false},
    {"GL_ARB_multitexture", false},
    {"GL_EXT_compiled_vertex_arra GL_ARB_multitexture", false},
    {"", false},
    {nullptr, false},
};

class GlowExtensions : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(GlowExtensions, BothNamesAreNeeded)
{
    EXPECT_EQ(glowExtensionsPresent(GetParam().text), GetParam().present);
}

INSTANTIATE_TEST_SUITE_P(Texts, GlowExtensions, ::testing::ValuesIn(kExtensions));

}  // namespace
