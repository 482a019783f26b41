// Display lists through the command table: a list replays exactly what its commands do when
// called, made with GL_COMPILE or GL_COMPILE_AND_EXECUTE, nested; the errors come when the
// list runs; only vertices and their values (and lists of them) stand between glBegin and
// glEnd.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gl.h"
#include "recording_gles2.h"

namespace {

class Gl11Lists : public Gl11Test {
  protected:
    // List 2: an outline that only draws (drawn as geometry), for the lists that call it.
    static void makeOutline()
    {
        glNewList(2, GL_COMPILE);
        glColor3f(1.0f, 0.0f, 0.0f);
        glTexCoord2f(0.5f, 0.5f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(3.0f, 0.0f);
        glVertex2f(0.0f, 2.0f);
        glEnd();
        glEndList();
    }
};

// Every recorded command, each with arguments of its own, so that an argument packed out of
// place or replayed as another command shows in what GLES 2 is told.
void everyCommand()
{
    glViewport(1, 2, 30, 40);
    glScissor(3, 4, 5, 6);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDrawBuffer(GL_NONE);
    glDrawBuffer(GL_BACK);
    glBindTexture(GL_TEXTURE_2D, 5);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 4, 8, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_CLAMP));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
    glEnable(GL_TEXTURE_2D);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glBlendFunc(GL_ONE, GL_ONE);
    glCullFace(GL_BACK);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4.0, 4.0, -3.0, 3.0, -1.0, 2.0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.25f, 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0.5f, -0.25f, 0.0f);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glScalef(1.5f, 0.75f, 1.0f);
    const double plane[4] = {1.0, 0.5, 0.0, 0.75};
    glClipPlane(GL_CLIP_PLANE3, plane);
    glEnable(GL_CLIP_PLANE3);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.9f, 0.8f, 0.7f, 0.6f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glColor3f(0.1f, 0.2f, 0.3f);
    glVertex3f(2.0f, -1.0f, 0.5f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 2.0f);
    glVertex2f(-1.5f, 1.0f);
    glEnd();
    glDisable(GL_CLIP_PLANE3);
    glCallList(2);
    glPopMatrix();
    glCallList(2);
}

// What GLES 2 was told, and the errors since; both then start anew.
std::vector<std::string> callsAndErrors()
{
    std::vector<std::string> calls = recorded.calls;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        calls.push_back("error " + std::to_string(error));
    recorded.calls.clear();
    return calls;
}

TEST_F(Gl11Lists, AListReplaysWhatItsCommandsDo)
{
    makeOutline();
    recorded.calls.clear();
    everyCommand();
    const std::vector<std::string> direct = callsAndErrors();
    ASSERT_GT(recorded.draws, 2);

    restart();
    makeOutline();
    glNewList(1, GL_COMPILE);
    everyCommand();
    glEndList();
    EXPECT_EQ(firstDifference(callsAndErrors(), {}), "");  // recorded, not run
    glCallList(1);
    EXPECT_EQ(firstDifference(callsAndErrors(), direct), "");

    restart();
    makeOutline();
    recorded.calls.clear();
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    everyCommand();
    glEndList();
    EXPECT_EQ(firstDifference(callsAndErrors(), direct), "");
}

TEST_F(Gl11Lists, NestedListsRunWithinEachOtherUpToGlsNestingDepth)
{
    makeOutline();
    glNewList(3, GL_COMPILE);
    glCallList(2);
    glTranslatef(1.0f, 0.0f, 0.0f);
    glCallList(2);
    glEndList();
    glCallList(3);
    EXPECT_EQ(recorded.draws, 2);
    EXPECT_FLOAT_EQ(vertexAt(1)[0], 4.0f);  // the second outline, moved by the list itself
    // A list that calls itself stops at GL_MAX_LIST_NESTING (64) lists deep.
    glNewList(4, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    glCallList(4);
    glEndList();
    recorded.draws = 0;
    glCallList(4);
    EXPECT_EQ(recorded.draws, 64);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A command's error comes when it runs: not while a list is made with GL_COMPILE, when the
// list is called, and at once with GL_COMPILE_AND_EXECUTE.
TEST_F(Gl11Lists, ErrorsComeWhenTheListRuns)
{
    const std::pair<GLenum, void (*)()> cases[] = {
        {GL_INVALID_OPERATION,
         [] {
             glBegin(GL_POINTS);
             glEnable(GL_BLEND);
             glEnd();
         }},
        {GL_INVALID_VALUE, [] { glOrtho(0.0, 0.0, 0.0, 1.0, -1.0, 1.0); }},
        {GL_STACK_UNDERFLOW, [] { glPopMatrix(); }},
        {GL_INVALID_ENUM, [] { glEnable(0x1234); }},
    };
    for (const auto& [error, body] : cases) {
        SCOPED_TRACE(error);
        glNewList(1, GL_COMPILE);
        body();
        glEndList();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glCallList(1);
        EXPECT_EQ(glGetError(), error);
        glNewList(1, GL_COMPILE_AND_EXECUTE);
        body();
        glEndList();
        EXPECT_EQ(glGetError(), error);
    }
    EXPECT_EQ(recorded.enabled.count(GL_BLEND), 0u);
}

// Between glBegin and glEnd a command other than a vertex, a colour, a texture coordinate or
// a list is refused with GL_INVALID_OPERATION, and GLES 2 is told nothing.
TEST_F(Gl11Lists, OnlyVerticesAndTheirValuesStandBetweenBeginAndEnd)
{
    static const double plane[4] = {1.0, 0.0, 0.0, 0.0};
    const std::pair<const char*, void (*)()> refused[] = {
        {"glBegin", [] { glBegin(GL_POINTS); }},
        {"glMatrixMode", [] { glMatrixMode(GL_PROJECTION); }},
        {"glPushMatrix", [] { glPushMatrix(); }},
        {"glPopMatrix", [] { glPopMatrix(); }},
        {"glLoadIdentity", [] { glLoadIdentity(); }},
        {"glTranslatef", [] { glTranslatef(1.0f, 0.0f, 0.0f); }},
        {"glOrtho", [] { glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0); }},
        {"glClipPlane", [] { glClipPlane(GL_CLIP_PLANE0, plane); }},
        {"glEnable", [] { glEnable(GL_BLEND); }},
        {"glDisable", [] { glDisable(GL_BLEND); }},
        {"glPushAttrib", [] { glPushAttrib(GL_ENABLE_BIT); }},
        {"glPopAttrib", [] { glPopAttrib(); }},
        {"glBindTexture", [] { glBindTexture(GL_TEXTURE_2D, 0); }},
        {"glTexEnvf",
         [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE)); }},
        {"glTexParameteri",
         [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); }},
        {"glCopyTexImage2D", [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 1, 1, 0); }},
        {"glBlendFunc", [] { glBlendFunc(GL_ONE, GL_ONE); }},
        {"glCullFace", [] { glCullFace(GL_FRONT); }},
        {"glFrontFace", [] { glFrontFace(GL_CW); }},
        {"glDepthFunc", [] { glDepthFunc(GL_ALWAYS); }},
        {"glClearColor", [] { glClearColor(1.0f, 1.0f, 1.0f, 1.0f); }},
        {"glClearDepth", [] { glClearDepth(0.5); }},
        {"glClear", [] { glClear(GL_COLOR_BUFFER_BIT); }},
        {"glViewport", [] { glViewport(0, 0, 1, 1); }},
        {"glScissor", [] { glScissor(0, 0, 1, 1); }},
        {"glHint", [] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }},
        {"glDrawBuffer", [] { glDrawBuffer(GL_FRONT); }},
        {"glNewList", [] { glNewList(5, GL_COMPILE); }},
        {"glEndList", [] { glEndList(); }},
        {"glGenTextures",
         [] {
             GLuint name = 0;
             glGenTextures(1, &name);
         }},
    };
    for (const auto& [name, command] : refused) {
        SCOPED_TRACE(name);
        glBegin(GL_POINTS);
        recorded.calls.clear();
        command();
        EXPECT_EQ(firstDifference(recorded.calls, {}), "");
        glEnd();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    }
    // A list of a colour and a vertex, called between them, gives the primitive its vertex.
    glNewList(6, GL_COMPILE);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex2f(0.5f, 0.5f);
    glEndList();
    glBegin(GL_POINTS);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.25f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glCallList(6);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(recorded.lastUpload.size(), 3u * floatsPerVertex);
    EXPECT_EQ(vertexAt(0)[4], 1.0f);  // red
    EXPECT_EQ(vertexAt(1)[5], 1.0f);  // green, the list's
    EXPECT_EQ(vertexAt(2)[5], 1.0f);  // and still green
    EXPECT_EQ(vertexAt(2)[8], 0.25f);
}

}  // namespace
