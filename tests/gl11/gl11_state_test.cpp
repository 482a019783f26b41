// The GL 1.1 layer's translation, against a GLES 2 table that records what it is given: the
// places where a GL 1.1 emulation most easily falls short (a colour given between glBegin and
// glEnd, gluLookAt, glIsEnabled of the texture switch, display lists, glPushAttrib and what
// glPopAttrib re-sends, GL_CLAMP, the perspective hint, the draw buffer's colour mask, a
// texture that cannot be sampled), the cut lines a picture shares, and a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "recording_gles2.h"

namespace {

class Gl11State : public Gl11Test {};

// Names of the GLES 2 functions in the log, without their arguments.
std::set<std::string> callNames()
{
    std::set<std::string> names;
    for (const std::string& call : recorded.calls)
        names.insert(call.substr(0, call.find(' ')));
    return names;
}

bool called(const std::string& call)
{
    for (const std::string& c : recorded.calls) {
        if (c == call)
            return true;
    }
    return false;
}

// Two copies of a list clipped by two planes through the eye (the lines they are cut at
// shared in the picture; the second copy's first line runs along the window's x axis), and a
// primitive of its own; the planes turned by `turn` radians.
void drawPlanesThroughTheEye(double turn)
{
    glViewport(0, 0, 64, 48);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 64.0 / 48.0, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const double a[4] = {std::cos(turn), std::sin(turn), 0.0, 0.0};
    const double b[4] = {-std::sin(turn + 0.5), std::cos(turn + 0.5), 0.0, 0.0};
    glNewList(1, GL_COMPILE);
    glClipPlane(GL_CLIP_PLANE0, a);
    glClipPlane(GL_CLIP_PLANE1, b);
    glColor3f(1.0f, 0.5f, 0.25f);
    glTexCoord2f(0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(-2.0f, -2.0f);
    glVertex2f(2.0f, -2.0f);
    glVertex2f(2.0f, 2.0f);
    glVertex2f(-2.0f, 2.0f);
    glEnd();
    glEndList();
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
    for (float angle : {0.0f, 90.0f}) {
        glPushMatrix();
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        glCallList(1);
        glPopMatrix();
    }
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
}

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
    ASSERT_EQ(recorded.lastUpload.size(), 6u * floatsPerVertex);  // two triangles: 0 1 2, 0 2 3
    EXPECT_EQ(vertexAt(0)[4], 0.0f);                              // vertex 0: black
    EXPECT_EQ(vertexAt(2)[4], 1.0f);                              // vertex 2: the second colour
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
    ASSERT_EQ(recorded.lastUpload.size(), floatsPerVertex);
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
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);  // no image: GL 1.1 draws untextured
    drawUnitQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixels[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    drawUnitQuad();  // the default minifying filter wants mipmaps, which there are none of
    EXPECT_EQ(recorded.environmentAtLastDraw, 0);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
    drawUnitQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 1);  // modulate
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
    drawUnitQuad();
    EXPECT_EQ(recorded.environmentAtLastDraw, 2);
    glDisable(GL_TEXTURE_2D);
    drawUnitQuad();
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
    ASSERT_EQ(recorded.lastUpload.size(), 3u * floatsPerVertex);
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

// glDrawBuffer drives the colour mask: nothing is drawn for GL_NONE, the one drawing buffer
// for any of its names; a name of no buffer here is an error and leaves the mask as it was.
TEST_F(Gl11State, DrawBufferSetsTheColourMask)
{
    enum Mask { None, All, AsBefore };
    struct Case {
        GLenum buffer;
        GLenum error;
        Mask mask;
    };
    const Case cases[] = {
        {GL_NONE, GL_NO_ERROR, None},
        {GL_BACK, GL_NO_ERROR, All},
        {GL_FRONT, GL_NO_ERROR, All},
        {GL_FRONT_AND_BACK, GL_NO_ERROR, All},
        {GL_LEFT, GL_NO_ERROR, All},
        {GL_FRONT_LEFT, GL_NO_ERROR, All},
        {GL_BACK_LEFT, GL_NO_ERROR, All},
        {0x1234, GL_INVALID_ENUM, AsBefore},
        {GL_TEXTURE_2D, GL_INVALID_ENUM, AsBefore},
        {GL_BACK_RIGHT, GL_INVALID_OPERATION, AsBefore},  // no stereo buffers
        {GL_AUX0, GL_INVALID_OPERATION, AsBefore},        // nor auxiliary ones
    };
    const GLenum befores[] = {GL_NONE, GL_BACK};
    for (const GLenum before : befores) {
        for (const Case& c : cases) {
            SCOPED_TRACE("from " + std::to_string(before) + " to " + std::to_string(c.buffer));
            glDrawBuffer(before);
            glDrawBuffer(c.buffer);
            EXPECT_EQ(glGetError(), c.error);
            const bool draws = c.mask == AsBefore ? before != GL_NONE : c.mask == All;
            for (const GLboolean channel : recorded.colourMask)
                EXPECT_EQ(channel, draws ? GL_TRUE : GL_FALSE);
        }
    }
}

// glPopAttrib gives GLES 2 back the state of the groups it restores, and only theirs.
TEST_F(Gl11State, PopAttribResendsTheGles2StateOfItsGroupsOnly)
{
    const auto setState = [](bool changed) {
        glViewport(changed ? 5 : 1, 2, 30, 40);
        glScissor(changed ? 7 : 3, 4, 5, 6);
        glBlendFunc(changed ? GL_ONE : GL_SRC_ALPHA, GL_ONE);
        glDepthFunc(changed ? GL_ALWAYS : GL_LEQUAL);
        glCullFace(changed ? GL_BACK : GL_FRONT);
        glFrontFace(changed ? GL_CCW : GL_CW);
        glBindTexture(GL_TEXTURE_2D, changed ? 0 : 7);
        changed ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    };
    struct Case {
        const char* name;
        GLbitfield groups;
        std::set<std::string> calls;  // the GLES 2 functions the pop calls
        std::string restored;         // one of its calls, giving the saved value back
    };
    const Case cases[] = {
        {"viewport", GL_VIEWPORT_BIT, {"Viewport"}, "Viewport 1 2 30 40"},
        {"scissor", GL_SCISSOR_BIT, {"Scissor", "Disable"}, "Scissor 3 4 5 6"},
        {"colour buffer",
         GL_COLOR_BUFFER_BIT,
         {"Enable", "BlendFuncSeparate", "ClearColor", "ColorMask"},
         "BlendFuncSeparate 1 1 770 1"},  // the source's colour term from the shader
        {"depth buffer",
         GL_DEPTH_BUFFER_BIT,
         {"Disable", "DepthFunc", "ClearDepthf"},
         "DepthFunc 515"},
        {"polygon", GL_POLYGON_BIT, {"Disable", "CullFace", "FrontFace"}, "CullFace 1028"},
        {"texture", GL_TEXTURE_BIT, {"BindTexture"}, ""},
        {"enable", GL_ENABLE_BIT, {"Enable", "Disable"}, "Enable 3042"},
        {"lighting", GL_LIGHTING_BIT, {}, ""},  // nothing of it in GLES 2
        {"current", GL_CURRENT_BIT, {}, ""},
        {"transform", GL_TRANSFORM_BIT, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setState(false);
        glPushAttrib(c.groups);
        setState(true);
        recorded.calls.clear();
        glPopAttrib();
        EXPECT_EQ(callNames(), c.calls);
        if (!c.restored.empty()) {
            EXPECT_TRUE(called(c.restored));
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lines of the planes through the eye are shared within a picture: a plane a hair from one
// drawn before takes that one's line, until glClear begins a new picture.
TEST_F(Gl11State, CutLinesAreSharedWithinAPicture)
{
    const auto cutUniforms = [] {
        std::vector<std::string> cuts;
        for (const std::string& call : recorded.calls) {
            if (call.rfind("Uniform4fv", 0) == 0)
                cuts.push_back(call);
        }
        return cuts;
    };
    const double hair = 1.0e-5;  // radians: far below a pixel at this size
    drawPlanesThroughTheEye(0.0);
    const std::vector<std::string> straight = cutUniforms();
    ASSERT_FALSE(straight.empty());
    recorded.calls.clear();
    drawPlanesThroughTheEye(hair);
    EXPECT_EQ(firstDifference(cutUniforms(), straight), "");
    glClear(GL_COLOR_BUFFER_BIT);
    recorded.calls.clear();
    drawPlanesThroughTheEye(hair);
    const std::vector<std::string> turned = cutUniforms();
    EXPECT_NE(firstDifference(turned, straight), "");
    // The turned planes' own lines, as a fresh layer takes them.
    restart();
    drawPlanesThroughTheEye(hair);
    EXPECT_EQ(firstDifference(cutUniforms(), turned), "");
}

// What a session may leave behind: its picture's cut lines (of planes a hair from the next
// session's), a list the next session does not make, a list being made and a primitive open,
// pushed matrices and attributes, switches, a texture, an error.
void leaveEverything()
{
    drawPlanesThroughTheEye(1.0e-5);
    glNewList(7, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    glEndList();
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 3);
    glDrawBuffer(GL_NONE);
    glEnable(0x1234);  // an error, never asked for
    glNewList(8, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_TRIANGLES);
}

// A session's frame, and how the layer answers after it.
std::vector<std::string> sessionFrame()
{
    glCallList(7);  // no such list in a fresh layer
    drawPlanesThroughTheEye(0.0);
    GLuint textures[3] = {};
    glGenTextures(3, textures);  // 1, 2 and 3 in a fresh layer
    std::vector<std::string> answers = recorded.calls;
    for (const GLuint name : textures)
        answers.push_back("texture " + std::to_string(name));
    // Every stack is empty in a fresh layer: each pop is an error.
    void (*const pops[])() = {
        [] { glPopMatrix(); },
        [] {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
        },
        [] {
            glMatrixMode(GL_TEXTURE);
            glPopMatrix();
        },
        [] { glPopAttrib(); },
    };
    for (const auto pop : pops) {
        pop();
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
            answers.push_back("error " + std::to_string(error));
    }
    const GLenum capabilities[] = {GL_BLEND, GL_TEXTURE_2D, GL_CLIP_PLANE0, GL_DITHER};
    for (const GLenum capability : capabilities)
        answers.push_back("enabled " + std::to_string(glIsEnabled(capability)));
    return answers;
}

// gl11::stop and gl11::start leave nothing of the last session: the frame after a session
// that left everything it could is the frame of a fresh layer.
TEST_F(Gl11State, StartAfterStopBeginsAfresh)
{
    // The fresh layer's frame, begun with glClear: so that it shares no cut line with
    // anything drawn before, wherever such lines might be kept.
    glClear(GL_DEPTH_BUFFER_BIT);
    recorded.calls.clear();
    const std::vector<std::string> fresh = sessionFrame();
    restart();
    leaveEverything();
    restart();
    EXPECT_EQ(firstDifference(sessionFrame(), fresh), "");
}

}  // namespace
