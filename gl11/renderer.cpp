// The shader pair and the vertex buffers of the GL 1.1 layer.
#include "gl11/renderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "gl11/state.h"

namespace gl11 {
namespace {

// The fixed-function result for one texture unit: the primary colour clamped to [0, 1] as
// GL 1.1 clamps it, and the texel combined with it by the environment mode.
const char* const vertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec4 texCoord;
uniform mat4 modelViewProjection;
uniform mat4 textureMatrix;
varying vec4 vColour;
varying vec4 vTexCoord;
void main()
{
    vColour = clamp(colour, 0.0, 1.0);
    vTexCoord = textureMatrix * texCoord;
    gl_Position = modelViewProjection * position;
    gl_PointSize = 1.0;
}
)";

const char* const fragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D textureUnit;
uniform int environment;  // 0: no texturing; 1 modulate, 2 replace, 3 decal, 4 blend
uniform int cutCount;
uniform vec4 cuts[6];
varying vec4 vColour;
varying vec4 vTexCoord;
void main()
{
#ifdef GL_FRAGMENT_PRECISION_HIGH
    for (int i = 0; i < 6; ++i) {
        if (i >= cutCount)
            break;
        float f = cuts[i].x * gl_FragCoord.x + cuts[i].y * gl_FragCoord.y + cuts[i].z;
        if (cuts[i].w > 0.0 ? f < 0.0 : f >= 0.0)
            discard;
    }
#endif
    vec4 c = vColour;
    if (environment != 0) {
        vec4 t = texture2D(textureUnit, vTexCoord.st / vTexCoord.q);
        if (environment == 1)
            c = c * t;
        else if (environment == 2)
            c = t;
        else if (environment == 3)
            c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
        else
            c = vec4(c.rgb * (1.0 - t.rgb), c.a * t.a);
    }
    gl_FragColor = c;
}
)";

enum Attribute : GLuint { PositionAttribute = 0, ColourAttribute = 1, TexCoordAttribute = 2 };

// A vertex as the GPU takes it: the position already in clip coordinates.
struct GpuVertex {
    float position[4];
    float colour[4];
    float texCoord[4];
};

struct Renderer {
    GLuint program = 0;
    GLuint streamBuffer = 0;
    GLint modelViewProjection = -1;
    GLint textureMatrix = -1;
    GLint environment = -1;
    GLint cutCount = -1;
    GLint cuts = -1;
    bool highPrecision = false;
    std::vector<GpuVertex> upload;
};
Renderer renderer;

GLuint compile(GLenum type, const char* source, std::string& error)
{
    const Gles2Api& gl = api();
    const GLuint shader = gl.createShader(type);
    gl.shaderSource(shader, 1, &source, nullptr);
    gl.compileShader(shader);
    GLint compiled = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = {};
        gl.getShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl.deleteShader(shader);
        return 0;
    }
    return shader;
}

bool link(GLuint vertex, GLuint fragment, std::string& error)
{
    const Gles2Api& gl = api();
    renderer.program = gl.createProgram();
    gl.attachShader(renderer.program, vertex);
    gl.attachShader(renderer.program, fragment);
    gl.bindAttribLocation(renderer.program, PositionAttribute, "position");
    gl.bindAttribLocation(renderer.program, ColourAttribute, "colour");
    gl.bindAttribLocation(renderer.program, TexCoordAttribute, "texCoord");
    gl.linkProgram(renderer.program);
    GLint linked = 0;
    gl.getProgramiv(renderer.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {};
        gl.getProgramInfoLog(renderer.program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        return false;
    }
    return true;
}

// The texture environment's code for the shader; 0 when nothing is sampled.
GLint environmentCode()
{
    if (!switchOn(Switch::Texture2D) || !sampledTexture())
        return 0;
    switch (state().attributes.textureEnvironment) {
    case GL_REPLACE:
        return 2;
    case GL_DECAL:
        return 3;
    case GL_BLEND:
        return 4;
    default:
        return 1;
    }
}

void toClipCoordinates(const Vertex* vertices, int count, const Matrix& modelViewProjection)
{
    renderer.upload.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        GpuVertex& out = renderer.upload[static_cast<std::size_t>(i)];
        transformPoint(modelViewProjection, v.position, out.position);
        for (int k = 0; k < 4; ++k) {
            out.colour[k] = v.colour[k];
            out.texCoord[k] = v.texCoord[k];
        }
    }
}

void prepareDraw(const FragmentCuts& cuts)
{
    const Gles2Api& gl = api();
    gl.useProgram(renderer.program);
    gl.uniformMatrix4fv(renderer.modelViewProjection, 1, GL_FALSE, Matrix::identity().m);
    gl.uniformMatrix4fv(renderer.textureMatrix, 1, GL_FALSE, state().textureMatrix.current().m);
    const GLint code = environmentCode();
    gl.uniform1i(renderer.environment, code);
    gl.uniform1i(renderer.cutCount, cuts.count);
    if (cuts.count > 0)
        gl.uniform4fv(renderer.cuts, cuts.count, &cuts.lines[0][0]);
    if (code != 0) {
        gl.activeTexture(GL_TEXTURE0);
        gl.bindTexture(GL_TEXTURE_2D, sampledTexture()->backend);
    }
    gl.bindBuffer(GL_ARRAY_BUFFER, renderer.streamBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    gl.vertexAttribPointer(PositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    gl.vertexAttribPointer(ColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    gl.vertexAttribPointer(TexCoordAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, texCoord)));
}

}  // namespace

bool startRenderer(std::string& error)
{
    const Gles2Api& gl = api();
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader, error);
    if (!vertex)
        return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentShader, error);
    if (!fragment) {
        gl.deleteShader(vertex);
        return false;
    }
    const bool linked = link(vertex, fragment, error);
    gl.deleteShader(vertex);
    gl.deleteShader(fragment);
    if (!linked) {
        stopRenderer();
        return false;
    }
    renderer.modelViewProjection = gl.getUniformLocation(renderer.program, "modelViewProjection");
    renderer.textureMatrix = gl.getUniformLocation(renderer.program, "textureMatrix");
    renderer.environment = gl.getUniformLocation(renderer.program, "environment");
    renderer.cutCount = gl.getUniformLocation(renderer.program, "cutCount");
    renderer.cuts = gl.getUniformLocation(renderer.program, "cuts");
    GLint range[2] = {0, 0};
    GLint precision = 0;
    gl.getShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    renderer.highPrecision = precision >= 23;
    gl.useProgram(renderer.program);
    gl.uniform1i(gl.getUniformLocation(renderer.program, "textureUnit"), 0);
    for (GLuint attribute : {PositionAttribute, ColourAttribute, TexCoordAttribute})
        gl.enableVertexAttribArray(attribute);
    gl.genBuffers(1, &renderer.streamBuffer);
    return true;
}

void stopRenderer()
{
    const Gles2Api& gl = api();
    if (renderer.streamBuffer)
        gl.deleteBuffers(1, &renderer.streamBuffer);
    if (renderer.program)
        gl.deleteProgram(renderer.program);
    renderer = Renderer{};
}

void drawVertices(GLenum mode, const Vertex* vertices, int count, const Matrix& modelViewProjection,
                  const FragmentCuts& cuts)
{
    if (count <= 0)
        return;
    toClipCoordinates(vertices, count, modelViewProjection);
    const Gles2Api& gl = api();
    gl.bindBuffer(GL_ARRAY_BUFFER, renderer.streamBuffer);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GpuVertex)) * count,
                  renderer.upload.data(), GL_STREAM_DRAW);
    prepareDraw(cuts);
    gl.drawArrays(mode, 0, count);
}

bool cutsPerPixel() { return renderer.highPrecision; }

}  // namespace gl11
