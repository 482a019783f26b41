// The shader pair and the vertex buffer of the GL 1.1 layer.
#include "gl11/renderer.h"

#include <cstddef>
#include <utility>

#include "gl11/state.h"

namespace gl11 {
namespace {

// The fixed-function result for one texture unit: the primary colour clamped to [0, 1] as
// GL 1.1 clamps it, and the texel combined with it by the environment mode. The positions come
// in clip coordinates.
const char* const vertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec4 texCoord;
uniform mat4 textureMatrix;
varying vec4 vColour;
varying vec4 vTexCoord;
void main()
{
    vColour = clamp(colour, 0.0, 1.0);
    vTexCoord = textureMatrix * texCoord;
    gl_Position = position;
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
// 0: no texturing; 1 modulate, 2 replace, 3 decal, 4 blend (the core uses modulate only; the
// others are GL 1.1's, kept for GL fidelity)
uniform int environment;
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

Renderer& renderer() { return state().renderer; }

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
    renderer().program = gl.createProgram();
    gl.attachShader(renderer().program, vertex);
    gl.attachShader(renderer().program, fragment);
    gl.bindAttribLocation(renderer().program, PositionAttribute, "position");
    gl.bindAttribLocation(renderer().program, ColourAttribute, "colour");
    gl.bindAttribLocation(renderer().program, TexCoordAttribute, "texCoord");
    gl.linkProgram(renderer().program);
    GLint linked = 0;
    gl.getProgramiv(renderer().program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {};
        gl.getProgramInfoLog(renderer().program, sizeof log, nullptr, log);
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

void toClipCoordinates(const std::vector<Vertex>& vertices, const Matrix& modelViewProjection)
{
    std::vector<GpuVertex>& upload = renderer().upload;
    upload.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        GpuVertex& out = upload[i];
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
    gl.useProgram(renderer().program);
    gl.uniformMatrix4fv(renderer().textureMatrix, 1, GL_FALSE, state().textureMatrix.current().m);
    const GLint code = environmentCode();
    gl.uniform1i(renderer().environment, code);
    gl.uniform1i(renderer().cutCount, cuts.count);
    if (cuts.count > 0)
        gl.uniform4fv(renderer().cuts, cuts.count, &cuts.lines[0][0]);
    if (code != 0) {
        gl.activeTexture(GL_TEXTURE0);
        gl.bindTexture(GL_TEXTURE_2D, sampledTexture()->backend);
    }
    gl.bindBuffer(GL_ARRAY_BUFFER, renderer().streamBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    gl.vertexAttribPointer(PositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    gl.vertexAttribPointer(ColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    gl.vertexAttribPointer(TexCoordAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, texCoord)));
}

// One draw call, through the buffer prepareDraw bound.
void drawVertices(GLenum mode, const std::vector<Vertex>& vertices,
                  const Matrix& modelViewProjection)
{
    toClipCoordinates(vertices, modelViewProjection);
    const GLsizei count = static_cast<GLsizei>(vertices.size());
    api().bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GpuVertex)) * count,
                     renderer().upload.data(), GL_STREAM_DRAW);
    api().drawArrays(mode, 0, count);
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
    if (!linked)
        return false;  // gl11::start stops the layer, the program with it
    renderer().textureMatrix = gl.getUniformLocation(renderer().program, "textureMatrix");
    renderer().environment = gl.getUniformLocation(renderer().program, "environment");
    renderer().cutCount = gl.getUniformLocation(renderer().program, "cutCount");
    renderer().cuts = gl.getUniformLocation(renderer().program, "cuts");
    GLint range[2] = {0, 0};
    GLint precision = 0;
    gl.getShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    renderer().highPrecision = precision >= 23;
    gl.useProgram(renderer().program);
    gl.uniform1i(gl.getUniformLocation(renderer().program, "textureUnit"), 0);
    for (GLuint attribute : {PositionAttribute, ColourAttribute, TexCoordAttribute})
        gl.enableVertexAttribArray(attribute);
    gl.genBuffers(1, &renderer().streamBuffer);
    return true;
}

void stopRenderer()
{
    const Gles2Api& gl = api();
    if (renderer().streamBuffer)
        gl.deleteBuffers(1, &renderer().streamBuffer);
    if (renderer().program)
        gl.deleteProgram(renderer().program);
}

void drawAssembled(const Assembled& pieces, const Matrix& modelViewProjection,
                   const FragmentCuts& cuts)
{
    bool prepared = false;
    for (const auto& [mode, vertices] :
         {std::pair{GL_TRIANGLES, &pieces.triangles}, std::pair{GL_LINES, &pieces.lines},
          std::pair{GL_POINTS, &pieces.points}}) {
        if (vertices->empty())
            continue;
        if (!prepared)
            prepareDraw(cuts);
        prepared = true;
        drawVertices(static_cast<GLenum>(mode), *vertices, modelViewProjection);
    }
}

bool cutsPerPixel() { return renderer().highPrecision; }

}  // namespace gl11
