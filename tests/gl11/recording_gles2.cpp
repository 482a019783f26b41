// The recording GLES 2 table: every entry logs its call and then answers as the fake does.
#include "recording_gles2.h"

#include <cstdio>
#include <type_traits>

#include "gl11/gl11.h"
#include "platform/gl.h"

// Stands in for a GLES 2 driver so that tests can inspect what the OpenGL 1.1 layer sends. The
// table given to the layer writes a line to recorded.calls for each call and passes it to the same
// entry of answering, where a fake stores state or returns a fixed result. The fakes and the tests
// meet in this one global, which SetUp replaces before gl11::start. Tests therefore have to copy
// out what they want to compare before they call restart.
Recorded recorded;

namespace {

gl11::Gles2Api answering;  // what the logged entries call once they have logged

// Gives a name the same number whichever program asks. The first name gets 0 + 1 = 1, the next 2,
// so 0 is never handed out.
GLint location(const GLchar* name)
{
    auto found = recorded.uniformLocations.find(name);
    if (found != recorded.uniformLocations.end())
        return found->second;
    const GLint next = static_cast<GLint>(recorded.uniformLocations.size()) + 1;
    recorded.uniformLocations[name] = next;
    return next;
}

void appendFloat(std::string& line, double value)
{
    char text[40];
    // Hexadecimal floating point loses nothing, so comparing two log lines as text compares the
    // exact values.
    std::snprintf(text, sizeof text, " %a", value);  // every bit of it
    line += text;
}

// Pointers become a bare star because addresses may differ between runs, which would make equal
// sequences of calls look different. Integers are written in decimal, as in "Viewport 1 2 30 40".
template <class T> void describe(std::string& line, T value)
{
    if constexpr (std::is_pointer_v<T>)
        line += " *";  // what it points to, where it matters, the answering entry adds
    else if constexpr (std::is_floating_point_v<T>)
        appendFloat(line, static_cast<double>(value));
    else
        line += " " + std::to_string(value);
}

// Extends the newest line of the log, so it may only run inside an entry that has just been
// logged.
void appendFloats(const float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        appendFloat(recorded.calls.back(), static_cast<double>(values[i]));
}

template <auto field, class Function> struct Logged;
// The table holds plain function pointers, which cannot carry data. With the member as a template
// parameter, each entry gets its own call and its own name, even where two entries share a
// signature.
template <auto field, class Result, class... Arguments>
struct Logged<field, Result (*)(Arguments...)> {
    static inline const char* name = "";
    static Result call(Arguments... arguments)
    {
        std::string line = name;
        (describe(line, arguments), ...);
        // Must come before the answering call, which may append the pointed-to floats to this
        // line.
        recorded.calls.push_back(line);
        return (answering.*field)(arguments...);
    }
};

// A function of any of the table's types that does nothing and answers zero.
template <class Function> struct Ignore;
template <class Result, class... Arguments> struct Ignore<Result (*)(Arguments...)> {
    static Result call(Arguments...) { return Result(); }
};

void enable(GLenum cap) { recorded.enabled.insert(cap); }
void disable(GLenum cap) { recorded.enabled.erase(cap); }
void texParameteri(GLenum, GLenum name, GLint value) { recorded.textureParameters[name] = value; }
void uniform1i(GLint where, GLint value) { recorded.uniforms[where] = value; }
void uniform4fv(GLint, GLsizei count, const GLfloat* values)
{
    appendFloats(values, static_cast<std::size_t>(count) * 4);
}
void uniformMatrix4fv(GLint, GLsizei count, GLboolean, const GLfloat* values)
{
    appendFloats(values, static_cast<std::size_t>(count) * 16);
}
// The size is in bytes, hence the division. Only the latest upload is kept for vertexAt, while the
// log keeps the floats of each one.
void bufferData(GLenum, GLsizeiptr size, const void* data, GLenum)
{
    const auto* floats = static_cast<const float*>(data);
    recorded.lastUpload.assign(floats, floats + static_cast<std::size_t>(size) / sizeof(float));
    appendFloats(floats, recorded.lastUpload.size());
}
void drawArrays(GLenum, GLint, GLsizei)
{
    ++recorded.draws;
    // Copies the value in force at this draw, so a later change of the uniform does not alter what
    // a test reads.
    recorded.environmentAtLastDraw = recorded.uniforms[location("environment")];
}
void colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    const GLboolean mask[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i)
        recorded.colourMask[i] = mask[i];
}
// Writes four values whatever is asked for, so the caller's array must have room for four.
void getIntegerv(GLenum, GLint* values)
{
    for (int i = 0; i < 4; ++i)
        values[i] = 0;
}
// Serves shader and program queries alike: 1 is GL_TRUE, so compiling and linking appear to
// succeed.
void getStatus(GLuint, GLenum, GLint* value) { *value = 1; }
void precisionFormat(GLenum, GLenum, GLint* range, GLint* precision)
{
    // The figures of an IEEE single-precision float; a range and precision of zero would mean that
    // the format is not supported.
    range[0] = range[1] = 127;
    *precision = 23;
}
GLuint one() { return 1; }
GLuint oneOf(GLenum) { return 1; }
// Buffers and textures draw on one counter, so no name is given out twice until recorded is
// replaced.
void names(GLsizei count, GLuint* out)
{
    for (GLsizei i = 0; i < count; ++i)
        out[i] = recorded.nextName++;
}
GLenum noError() { return GL_NO_ERROR; }
const GLubyte* text(GLenum) { return reinterpret_cast<const GLubyte*>("fake"); }

}  // namespace

gl11::Gles2Api recordingApi()
{
    gl11::Gles2Api& a = answering;
    // Every entry first does nothing, then the ones that answer or record are set.
#define PRISMORA_FAKE(field, name) a.field = &Ignore<decltype(a.field)>::call;
    // Has to run before the assignments below, since it fills every slot and would overwrite them.
    PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_FAKE)
#undef PRISMORA_FAKE
    a.enable = enable;
    a.disable = disable;
    a.texParameteri = texParameteri;
    a.uniform1i = uniform1i;
    a.uniform4fv = uniform4fv;
    a.uniformMatrix4fv = uniformMatrix4fv;
    a.bufferData = bufferData;
    a.drawArrays = drawArrays;
    a.colorMask = colorMask;
    a.getIntegerv = getIntegerv;
    a.getShaderiv = getStatus;
    a.getProgramiv = getStatus;
    a.getShaderPrecisionFormat = precisionFormat;
    a.createProgram = one;
    a.createShader = oneOf;
    a.genBuffers = names;
    a.genTextures = names;
    a.getError = noError;
    a.getString = text;
    a.getUniformLocation = [](GLuint, const GLchar* name) { return location(name); };
    gl11::Gles2Api logged{};
// Sets the entry's name along with its slot, so no call can be logged under the empty default.
#define PRISMORA_LOG(field, glName)                                                                \
    Logged<&gl11::Gles2Api::field, decltype(logged.field)>::name = #glName;                        \
    logged.field = &Logged<&gl11::Gles2Api::field, decltype(logged.field)>::call;
    PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_LOG)
#undef PRISMORA_LOG
    return logged;
}

// Points into lastUpload, so the next upload or a restart invalidates it. The index is not
// checked; the upload must hold at least i + 1 vertices.
const float* vertexAt(int i)
{
    return &recorded.lastUpload[static_cast<std::size_t>(i) * floatsPerVertex];
}

void drawUnitQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

// Returns an empty string when the logs are equal. If one is only the beginning of the other, no
// pair differs and the lengths are reported instead.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return "call " + std::to_string(i) + ": '" + a[i] + "' against '" + b[i] + "'";
    }
    if (a.size() != b.size())
        return std::to_string(a.size()) + " calls against " + std::to_string(b.size());
    return "";
}

void Gl11Test::SetUp()
{
    recorded = Recorded{};
    std::string error;
    ASSERT_TRUE(gl11::start(api, error)) << error;
    // Drops the calls gl11::start made, so a test's log begins with its own; the uniform locations
    // handed out during the start stay, as the layer may go on using them.
    recorded.calls.clear();
}

void Gl11Test::TearDown() { gl11::stop(); }

void Gl11Test::restart()
{
    gl11::stop();
    SetUp();
}
