// What the layer does so that its frames round as GL 1.1 on Mesa's llvmpipe does, against the
// recording GLES 2 table: the blend function GLES 2 is given and the shader's source term
// (gl11/blending.h), and GL_CLAMP's coordinates clamped in the shader with the texture
// mirrored where GLES 2 allows it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/gl.h"
#include "recording_gles2.h"

namespace {

class Gl11Rounding : public Gl11Test {};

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
    drawUnitQuad();
    EXPECT_EQ(recorded.uniforms[recorded.uniformLocations["sourceTerm"]], c.sourceTerm);
    // Saved and given back, it is sent the same way again.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ZERO);
    recorded.calls.clear();
    glPopAttrib();
    EXPECT_EQ(lastCallNamed(std::string(c.sent).substr(0, std::string(c.sent).find(' '))), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendFunction, testing::ValuesIn(kBlends));

struct ClampCase {
    const char* name;
    GLint wrapS, wrapT;
    GLsizei width, height;
    GLint sentS, sentT;  // the wraps GLES 2 is given
    const char* range;   // the coordinate range the shader clamps to, as Uniform4fv logs it
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

const char* const unclamped = " 1 * -0x1.388p+13 -0x1.388p+13 0x1.388p+13 0x1.388p+13";
const ClampCase kClamps[] = {
    {"ClampedPowersOfTwoMirrorWithinTheRange", GL_CLAMP, GL_CLAMP, 8, 4, GL_MIRRORED_REPEAT,
     GL_MIRRORED_REPEAT, " 1 * 0x0p+0 0x0p+0 0x1p+0 0x1p+0"},
    {"ClampedOnOneAxis", GL_CLAMP, GL_REPEAT, 8, 4, GL_MIRRORED_REPEAT, GL_REPEAT,
     " 1 * 0x0p+0 -0x1.388p+13 0x1p+0 0x1.388p+13"},
    {"ClampedOtherSizesToTheEdge", GL_CLAMP, GL_CLAMP, 6, 4, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
     " 1 * 0x0p+0 0x0p+0 0x1p+0 0x1p+0"},
    {"ToTheEdgeAsItIs", GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 8, 4, GL_CLAMP_TO_EDGE,
     GL_CLAMP_TO_EDGE, unclamped},
    {"RepeatedAsItIs", GL_REPEAT, GL_REPEAT, 8, 4, GL_REPEAT, GL_REPEAT, unclamped},
};

class ClampedTextures : public Gl11Rounding, public testing::WithParamInterface<ClampCase> {};

TEST_P(ClampedTextures, TheShaderClampsAndGlesMirrorsWhereItCan)
{
    const ClampCase& c = GetParam();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, c.wrapT);
    const unsigned char pixels[8 * 4 * 4] = {};
    // The image comes after the wraps, as the core's loader gives them: its size decides.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    EXPECT_EQ(recorded.textureParameters[GL_TEXTURE_WRAP_S], c.sentS);
    EXPECT_EQ(recorded.textureParameters[GL_TEXTURE_WRAP_T], c.sentT);
    glEnable(GL_TEXTURE_2D);
    drawUnitQuad();
    const std::string range = c.range;
    const std::string sent = lastCallNamed("Uniform4fv");
    ASSERT_GE(sent.size(), range.size());
    EXPECT_EQ(sent.substr(sent.size() - range.size()), range);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampedTextures, testing::ValuesIn(kClamps));

}  // namespace
