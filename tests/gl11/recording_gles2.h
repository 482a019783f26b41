// A GLES 2 table for the GL 1.1 layer's tests that draws nothing and records what it is
// told: every call as a line of text (its name and arguments, and what the uploads and the
// uniforms point to), and beside that the values the tests ask about most.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl11/gles2_api.h"

struct Recorded {
    std::vector<std::string> calls;  // "Name argument...", in order
    std::set<GLenum> enabled;
    std::map<GLenum, GLint> textureParameters;
    std::map<std::string, GLint> uniformLocations;
    std::map<GLint, GLint> uniforms;
    std::vector<float> lastUpload;  // floats of the last vertex upload
    int draws = 0;
    GLint environmentAtLastDraw = -1;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLuint nextName = 100;  // of the buffers and textures made
};
extern Recorded recorded;

gl11::Gles2Api recordingApi();

// The uploaded vertices: 13 floats each, position (clip coordinates), colour, texture
// coordinate, and whether the vertex's triangle is cut per pixel.
constexpr std::size_t floatsPerVertex = 13;
const float* vertexAt(int i);

// The unit square as one GL 1.1 quad at z 0, its texture coordinate (0, 0) given before it.
void drawUnitQuad();

// Where two call logs part: empty when they are the same.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The layer started on the recording table for each test, and stopped after it.
class Gl11Test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Stops the layer and starts it again on a fresh recording; the log then starts empty.
    void restart();

    gl11::Gles2Api api = recordingApi();
};
