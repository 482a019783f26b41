// The OpenGL ES 2.0 entry points the GL 1.1 layer draws through, as one table: in the
// browser WebGL's (through emscripten's GLES 2 binding), natively those of a GLES 2 context
// (Mesa's, for tests). The layer itself defines the GL 1.1 names, glEnable among them, so
// the GLES 2 functions of the same names are reached only through this table.
#pragma once

#include "platform/gl.h"

namespace gl11 {

// Every entry the table holds, as (field, the GL name without its "gl" prefix), for the
// code that fills it.
#define PRISMORA_GLES2_ENTRY_POINTS(X)                                                             \
    X(activeTexture, ActiveTexture)                                                                \
    X(attachShader, AttachShader)                                                                  \
    X(bindAttribLocation, BindAttribLocation)                                                      \
    X(bindBuffer, BindBuffer)                                                                      \
    X(bindTexture, BindTexture)                                                                    \
    X(blendFunc, BlendFunc)                                                                        \
    X(blendFuncSeparate, BlendFuncSeparate)                                                        \
    X(bufferData, BufferData)                                                                      \
    X(clear, Clear)                                                                                \
    X(clearColor, ClearColor)                                                                      \
    X(clearDepthf, ClearDepthf)                                                                    \
    X(colorMask, ColorMask)                                                                        \
    X(compileShader, CompileShader)                                                                \
    X(copyTexImage2D, CopyTexImage2D)                                                              \
    X(createProgram, CreateProgram)                                                                \
    X(createShader, CreateShader)                                                                  \
    X(cullFace, CullFace)                                                                          \
    X(deleteBuffers, DeleteBuffers)                                                                \
    X(deleteProgram, DeleteProgram)                                                                \
    X(deleteShader, DeleteShader)                                                                  \
    X(deleteTextures, DeleteTextures)                                                              \
    X(depthFunc, DepthFunc)                                                                        \
    X(disable, Disable)                                                                            \
    X(drawArrays, DrawArrays)                                                                      \
    X(enable, Enable)                                                                              \
    X(enableVertexAttribArray, EnableVertexAttribArray)                                            \
    X(flush, Flush)                                                                                \
    X(frontFace, FrontFace)                                                                        \
    X(genBuffers, GenBuffers)                                                                      \
    X(genTextures, GenTextures)                                                                    \
    X(getError, GetError)                                                                          \
    X(getIntegerv, GetIntegerv)                                                                    \
    X(getProgramInfoLog, GetProgramInfoLog)                                                        \
    X(getShaderPrecisionFormat, GetShaderPrecisionFormat)                                          \
    X(getProgramiv, GetProgramiv)                                                                  \
    X(getShaderInfoLog, GetShaderInfoLog)                                                          \
    X(getShaderiv, GetShaderiv)                                                                    \
    X(getString, GetString)                                                                        \
    X(getUniformLocation, GetUniformLocation)                                                      \
    X(hint, Hint)                                                                                  \
    X(linkProgram, LinkProgram)                                                                    \
    X(readPixels, ReadPixels)                                                                      \
    X(scissor, Scissor)                                                                            \
    X(shaderSource, ShaderSource)                                                                  \
    X(texImage2D, TexImage2D)                                                                      \
    X(texParameteri, TexParameteri)                                                                \
    X(uniform1i, Uniform1i)                                                                        \
    X(uniform4fv, Uniform4fv)                                                                      \
    X(uniformMatrix4fv, UniformMatrix4fv)                                                          \
    X(useProgram, UseProgram)                                                                      \
    X(vertexAttribPointer, VertexAttribPointer)                                                    \
    X(viewport, Viewport)

// Plain function pointers with no initialisers: a table declared without braces holds
// indeterminate values until it is filled, and it must be filled before the layer starts. A new
// entry needs a line in the list above and a field here, with matching names. The two orders
// differ (getShaderPrecisionFormat and getProgramiv are swapped), so fill the table by field name,
// not by position.
struct Gles2Api {
    // Takes GL_TEXTURE0 + i, whereas a sampler uniform set through uniform1i takes the bare i.
    void (*activeTexture)(GLenum texture);
    void (*attachShader)(GLuint program, GLuint shader);
    // Takes effect at the next linkProgram, so it has to come before the link.
    void (*bindAttribLocation)(GLuint program, GLuint index, const GLchar* name);
    void (*bindBuffer)(GLenum target, GLuint buffer);
    void (*bindTexture)(GLenum target, GLuint texture);
    // Sets the same factors for colour and alpha; blendFuncSeparate sets them apart, and whichever
    // is called last holds.
    void (*blendFunc)(GLenum source, GLenum destination);
    void (*blendFuncSeparate)(GLenum sourceColour, GLenum destinationColour, GLenum sourceAlpha,
                              GLenum destinationAlpha);
    // The size is in bytes, and the buffer's whole former store is replaced. The data is copied
    // before the call returns.
    void (*bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    // Limited by the scissor box when that test is on, and by the colour mask, so both matter
    // before a full clear.
    void (*clear)(GLbitfield mask);
    void (*clearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    // Takes a float where GL 1.1's glClearDepth takes a double, so the value is narrowed on its
    // way here.
    void (*clearDepthf)(GLfloat depth);
    void (*colorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    // Returns nothing: success is read with getShaderiv and GL_COMPILE_STATUS, the reason for a
    // failure with getShaderInfoLog.
    void (*compileShader)(GLuint shader);
    void (*copyTexImage2D)(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                           GLsizei width, GLsizei height, GLint border);
    // 0 means failure, here and from createShader.
    GLuint (*createProgram)();
    GLuint (*createShader)(GLenum type);
    void (*cullFace)(GLenum mode);
    void (*deleteBuffers)(GLsizei count, const GLuint* buffers);
    void (*deleteProgram)(GLuint program);
    // A shader still attached to a program is only marked, and goes when the program does, so it
    // can be deleted right after linking.
    void (*deleteShader)(GLuint shader);
    // A deleted texture that is bound to the active unit leaves texture 0 bound there. Names of 0
    // are skipped.
    void (*deleteTextures)(GLsizei count, const GLuint* textures);
    void (*depthFunc)(GLenum function);
    // GLES 2 knows fewer capabilities than GL 1.1: GL_TEXTURE_2D or GL_ALPHA_TEST gives
    // GL_INVALID_ENUM, here and in enable.
    void (*disable)(GLenum capability);
    // GLES 2 has no GL_QUADS, GL_QUAD_STRIP or GL_POLYGON. One quad has to be drawn as triangles,
    // for instance corners 0, 1, 2 and 0, 2, 3: six vertices for four.
    void (*drawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*enable)(GLenum capability);
    void (*enableVertexAttribArray)(GLuint index);
    void (*flush)();
    void (*frontFace)(GLenum mode);
    void (*genBuffers)(GLsizei count, GLuint* buffers);
    void (*genTextures)(GLsizei count, GLuint* textures);
    // Reading an error also clears it, so a second call does not report the same one again.
    GLenum (*getError)();
    // The caller's array must fit the name asked for: GL_VIEWPORT writes four values,
    // GL_MAX_TEXTURE_SIZE one.
    void (*getIntegerv)(GLenum name, GLint* values);
    // The size includes the terminating null, the returned length does not.
    void (*getProgramInfoLog)(GLuint program, GLsizei size, GLsizei* length, GLchar* log);
    void (*getProgramiv)(GLuint program, GLenum name, GLint* value);
    // Writes two values to range and one to precisionBits, all as base-2 logarithms. Zeros for
    // GL_HIGH_FLOAT in the fragment shader mean that it has no high precision.
    void (*getShaderPrecisionFormat)(GLenum shader, GLenum precision, GLint* range,
                                     GLint* precisionBits);
    void (*getShaderInfoLog)(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
    void (*getShaderiv)(GLuint shader, GLenum name, GLint* value);
    // The string belongs to GL and must not be freed.
    const GLubyte* (*getString)(GLenum name);
    // Valid only after a successful link. -1 means the name is no active uniform, and the uniform
    // calls silently ignore that location.
    GLint (*getUniformLocation)(GLuint program, const GLchar* name);
    void (*hint)(GLenum target, GLenum mode);
    // Resets the program's uniforms to zero, so they are set after it. The outcome is read with
    // getProgramiv and GL_LINK_STATUS.
    void (*linkProgram)(GLuint program);
    // Rows come bottom first and, by default, start on 4-byte boundaries: three GL_RGB pixels of
    // bytes take 12 bytes, not 9, in every row but the last.
    void (*readPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       void* pixels);
    void (*scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    // With null lengths the strings must be null-terminated. GL copies them, so they may be freed
    // afterwards.
    void (*shaderSource)(GLuint shader, GLsizei count, const GLchar* const* strings,
                         const GLint* lengths);
    // GLES 2 converts no formats: internalFormat must equal format, and border must be 0. Null
    // pixels reserve the storage without filling it.
    void (*texImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const void* pixels);
    // A new texture's minifying filter expects mipmaps, so one with a single level samples as
    // black until GL_LINEAR or GL_NEAREST is set.
    void (*texParameteri)(GLenum target, GLenum name, GLint value);
    void (*uniform1i)(GLint location, GLint value);
    // Writes to the program in use, as the other uniform calls do. The count is in vectors: 6
    // reads 24 floats.
    void (*uniform4fv)(GLint location, GLsizei count, const GLfloat* values);
    // GLES 2 accepts only GL_FALSE for transpose, so the 16 floats must already be column by
    // column.
    void (*uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose,
                             const GLfloat* value);
    void (*useProgram)(GLuint program);
    // Captures the buffer bound to GL_ARRAY_BUFFER at the call, so bind first. The pointer is then
    // a byte offset into that buffer, and a stride of 0 means tightly packed.
    void (*vertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, const void* pointer);
    // Maps normalised coordinates to pixels but does not confine clear, which takes its limits
    // from the scissor box.
    void (*viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
};

}  // namespace gl11
