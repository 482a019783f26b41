// The GL 1.1 layer's translation, against a GLES 2 table that records what it is given: the
// places where a GL 1.1 emulation most easily falls short (a colour given between glBegin and
// glEnd, gluLookAt, glIsEnabled of the texture switch, display lists, glPushAttrib,
// GL_CLAMP, the perspective hint, the front buffer, a texture that cannot be sampled).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl11/gl11.h"
#include "platform/gl.h"

namespace {

// What the fake GLES 2 was told.
struct Recorded {
    std::set<GLenum> enabled;
    std::map<GLenum, GLint> textureParameters;
    std::map<std::string, GLint> uniformLocations;
    std::map<GLint, GLint> uniforms;
    std::vector<float> lastUpload;  // floats of the last vertex upload
    int draws = 0;
    GLint environmentAtLastDraw = -1;
    GLenum error = GL_NO_ERROR;
} recorded;

GLint location(const GLchar* name)
{
    auto found = recorded.uniformLocations.find(name);
    if (found != recorded.uniformLocations.end())
        return found->second;
    const GLint next = static_cast<GLint>(recorded.uniformLocations.size()) + 1;
    recorded.uniformLocations[name] = next;
    return next;
}

// A function of any of the table's types that does nothing and answers zero.
template <class Function> struct Ignore;
template <class Result, class... Arguments> struct Ignore<Result (*)(Arguments...)> {
    static Result call(Arguments...) { return Result(); }
};

void enable(GLenum cap) { recorded.enabled.insert(cap); }
void disable(GLenum cap) { recorded.enabled.erase(cap); }
void texParameteri(GLenum, GLenum name, GLint value) { recorded.textureParameters[name] = value; }
void uniform1i(GLint where, GLint value) { recorded.uniforms[where] = value; }
void bufferData(GLenum, GLsizeiptr size, const void* data, GLenum)
{
    const auto* floats = static_cast<const float*>(data);
    recorded.lastUpload.assign(floats, floats + static_cast<std::size_t>(size) / sizeof(float));
}
void drawArrays(GLenum, GLint, GLsizei)
{
    ++recorded.draws;
    recorded.environmentAtLastDraw = recorded.uniforms[location("environment")];
}
void getIntegerv(GLenum, GLint* values)
{
    for (int i = 0; i < 4; ++i)
        values[i] = 0;
}
void getStatus(GLuint, GLenum, GLint* value) { *value = 1; }
void precisionFormat(GLenum, GLenum, GLint* range, GLint* precision)
{
    range[0] = range[1] = 127;
    *precision = 23;
}
GLuint one() { return 1; }
GLuint oneOf(GLenum) { return 1; }
void names(GLsizei count, GLuint* out)
{
    static GLuint next = 100;
    for (GLsizei i = 0; i < count; ++i)
        out[i] = next++;
}
GLenum noError() { return GL_NO_ERROR; }
const GLubyte* text(GLenum) { return reinterpret_cast<const GLubyte*>("fake"); }

gl11::Gles2Api fakeApi()
{
    gl11::Gles2Api api{};
    // Every entry first does nothing, then the ones that answer or record are set.
#define PRISMORA_FAKE(field, name) api.field = &Ignore<decltype(api.field)>::call;
    PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_FAKE)
#undef PRISMORA_FAKE
    api.enable = enable;
    api.disable = disable;
    api.texParameteri = texParameteri;
    api.uniform1i = uniform1i;
    api.bufferData = bufferData;
    api.drawArrays = drawArrays;
    api.getIntegerv = getIntegerv;
    api.getShaderiv = getStatus;
    api.getProgramiv = getStatus;
    api.getShaderPrecisionFormat = precisionFormat;
    api.createProgram = one;
    api.createShader = oneOf;
    api.genBuffers = names;
    api.genTextures = names;
    api.getError = noError;
    api.getString = text;
    api.getUniformLocation = [](GLuint, const GLchar* name) { return location(name); };
    return api;
}

// The uploaded vertices: 12 floats each, position (clip coordinates), colour, texture
// coordinate.
const float* vertexAt(int i) { return &recorded.lastUpload[static_cast<std::size_t>(i) * 12]; }

class Gl11State : public ::testing::Test {
  protected:
    void SetUp() override
    {
        recorded = Recorded{};
        std::string error;
        ASSERT_TRUE(gl11::start(api, error)) << error;
    }
    void TearDown() override { gl11::stop(); }

    gl11::Gles2Api api = fakeApi();
};

TEST_F(Gl11State, ColourGivenBetweenBeginAndEndBelongsToTheVerticesAfterIt)
{
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glColor4f(1.0f, 0.5f, 0.0f, 0.25f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    ASSERT_EQ(recorded.lastUpload.size(), 6u * 12u);  // two triangles: 0 1 2, 0 2 3
    EXPECT_EQ(vertexAt(0)[4], 0.0f);                  // vertex 0: black
    EXPECT_EQ(vertexAt(2)[4], 1.0f);                  // vertex 2: the second colour
    EXPECT_EQ(vertexAt(2)[7], 0.25f);
    EXPECT_EQ(vertexAt(4)[5], 0.5f);  // vertex 2 again, in the second triangle
}

TEST_F(Gl11State, GluLookAtMovesTheEye)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    ASSERT_EQ(recorded.lastUpload.size(), 12u);
    EXPECT_FLOAT_EQ(vertexAt(0)[2], -5.5f);  // the origin 5.5 in front of the eye
}

TEST_F(Gl11State, SwitchesAnswerAndPushAttribRestoresThem)
{
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    EXPECT_EQ(recorded.enabled.count(GL_BLEND), 1u);
    EXPECT_EQ(recorded.enabled.count(GL_TEXTURE_2D), 0u);  // not a GLES 2 switch: kept here

    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glPopAttrib();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    EXPECT_EQ(recorded.enabled.count(GL_BLEND), 1u);  // given back to GLES 2 too

    glPushAttrib(GL_LIGHTING_BIT);  // the lighting group alone
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Gl11State, WhatGl11WritesThatGles2SpellsOtherwise)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    EXPECT_EQ(recorded.textureParameters[GL_TEXTURE_WRAP_S], GL_CLAMP_TO_EDGE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDrawBuffer(GL_FRONT);
    glDrawBuffer(GL_BACK);
    glClearDepth(1.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "");
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "1.1", 3), 0);
}

TEST_F(Gl11State, TexturingAppliesOnlyToATextureThatCanBeSampled)
{
    const auto drawQuad = [] {
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
    };
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);  // no image: GL 1.1 draws untextured
    drawQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixels[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    drawQuad();  // the default minifying filter wants mipmaps, which there are none of
    EXPECT_EQ(recorded.environmentAtLastDraw, 0);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
    drawQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 1);  // modulate
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
    drawQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 2);
    glDisable(GL_TEXTURE_2D);
    drawQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 0);
}

TEST_F(Gl11State, DisplayListsReplayUnderTheCallersMatrix)
{
    glNewList(1, GL_COMPILE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glEndList();
    EXPECT_EQ(recorded.draws, 0);  // recorded, not drawn
    glTranslatef(2.0f, 0.0f, 0.0f);
    glCallList(1);
    ASSERT_EQ(recorded.lastUpload.size(), 3u * 12u);
    EXPECT_FLOAT_EQ(vertexAt(1)[0], 3.0f);
    glTranslatef(2.0f, 0.0f, 0.0f);
    glCallList(1);
    EXPECT_FLOAT_EQ(vertexAt(1)[0], 5.0f);
    EXPECT_EQ(recorded.draws, 2);
}

TEST_F(Gl11State, ErrorsAsGlReportsThem)
{
    glBegin(GL_TRIANGLES);
    glEnable(GL_BLEND);  // not allowed between glBegin and glEnd
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(recorded.enabled.count(GL_BLEND), 0u);
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    glEnable(0x1234);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glNewList(1, GL_COMPILE);
    const unsigned char pixel[4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
