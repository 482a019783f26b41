// What the layer does so that its frames round as GL 1.1 on Mesa's llvmpipe does, against the
// recording GLES 2 table: the blend function GLES 2 is given and the shader's source term
// (gl11/blending.h), and the textures the shader filters itself (GL_CLAMP, linear).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/gl.h"
#include "recording_gles2.h"

namespace {

class Gl11Rounding : public Gl11Test {};

void drawTexturedQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

std::string lastCallNamed(const std::string& name)
{
    for (auto call = recorded.calls.rbegin(); call != recorded.calls.rend(); ++call) {
        if (call->compare(0, name.size() + 1, name + " ") == 0)
            return *call;
    }
    return "";
}

struct BlendCase {
    const char* name;
    bool blending;
    GLenum source, destination;
    const char* sent;  // the GLES 2 call glBlendFunc makes
    int sourceTerm;    // the shader's uniform at the draw
};

void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

const BlendCase kBlends[] = {
    {"TheCoresTranslucency", true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
     "BlendFuncSeparate 1 771 770 771", 1},
    {"AdditiveGlow", true, GL_SRC_ALPHA, GL_ONE, "BlendFuncSeparate 1 1 770 1", 1},
    {"BlendingOffDrawsTheColourAsItIs", false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
     "BlendFuncSeparate 1 771 770 771", 0},
    {"ADestinationFactorOfTheSourceColourKeepsIt", true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
     "BlendFunc 770 769", 0},
    {"AnotherSourceFactorIsGlesOwn", true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, "BlendFunc 1 771", 0},
};

class BlendFunction : public Gl11Rounding, public testing::WithParamInterface<BlendCase> {};

TEST_P(BlendFunction, TheSourceTermComesFromTheShaderWhereGlesBlendsItWithOne)
{
    const BlendCase& c = GetParam();
    c.blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    glBlendFunc(c.source, c.destination);
    EXPECT_EQ(lastCallNamed(std::string(c.sent).substr(0, std::string(c.sent).find(' '))), c.sent);
    drawTexturedQuad();
    EXPECT_EQ(recorded.uniforms[recorded.uniformLocations["sourceTerm"]], c.sourceTerm);
    // Saved and given back, it is sent the same way again.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ZERO);
    recorded.calls.clear();
    glPopAttrib();
    EXPECT_EQ(lastCallNamed(std::string(c.sent).substr(0, std::string(c.sent).find(' '))), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendFunction, testing::ValuesIn(kBlends));

struct FilterCase {
    const char* name;
    GLint wrapS, wrapT, minFilter, magFilter;
    bool inShader;  // the shader weighs the texels, GLES 2 fetches them nearest
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

const FilterCase kFilters[] = {
    {"ClampedLinearAsTheCoreHasIt", GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR, true},
    {"ClampedOnOneAxisOnly", GL_CLAMP, GL_REPEAT, GL_LINEAR, GL_LINEAR, false},
    {"ClampedToTheEdge", GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR, false},
    {"ClampedNearest", GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST, false},
    {"ClampedMagnifiedNearest", GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_NEAREST, false},
};

class TextureFiltering : public Gl11Rounding, public testing::WithParamInterface<FilterCase> {};

TEST_P(TextureFiltering, ClampedLinearTexturesAreFilteredInTheShader)
{
    const FilterCase& c = GetParam();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixels[8 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, c.wrapT);
    EXPECT_EQ(recorded.textureParameters[GL_TEXTURE_MIN_FILTER],
              c.inShader ? GL_NEAREST : c.minFilter);
    EXPECT_EQ(recorded.textureParameters[GL_TEXTURE_MAG_FILTER],
              c.inShader ? GL_NEAREST : c.magFilter);
    glEnable(GL_TEXTURE_2D);
    drawTexturedQuad();
    // The texture's size and whether the shader filters it: its inverse width, or -1.
    const std::string texels =
        c.inShader ? " 1 * 0x1p+3 0x1p+2 0x1p-3 0x1p-2" : " 1 * 0x1p+3 0x1p+2 -0x1p+0 0x1p-2";
    const std::string sent = lastCallNamed("Uniform4fv");
    ASSERT_GE(sent.size(), texels.size());
    EXPECT_EQ(sent.substr(sent.size() - texels.size()), texels);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureFiltering, testing::ValuesIn(kFilters));

}  // namespace
