// The commands a display list records, each described once, in PRISMORA_GL11_COMMANDS: its
// op code, the function that runs it (in gl11::exec, defined beside the state it changes), its
// parameters, and whether it may stand between glBegin and glEnd. From that one line come the
// op code, the recording of the command's arguments, the replay of a recorded command and the
// refusal between glBegin and glEnd. A GL name issues its command (issue<OpCode>) and the
// table's gate does the rest: while a list is being made the command is recorded, and run as
// well only under GL_COMPILE_AND_EXECUTE. The functions in gl11::exec never ask whether a list
// is being made; a replay calls them through the same gate, past the recording.
#pragma once

#include <cstring>
#include <tuple>
#include <type_traits>

#include "gl11/matrix.h"
#include "platform/gl.h"

namespace gl11 {

// A clip plane's equation as glClipPlane gives it, kept by value in a recorded command.
struct Equation {
    double coefficients[4];
};

enum class Where {
    Anywhere,          // between glBegin and glEnd as well
    OutsidePrimitive,  // between glBegin and glEnd: GL_INVALID_OPERATION, and nothing done
};

// (op code, function in gl11::exec, its parameters, where it may be called)
#define PRISMORA_GL11_COMMANDS(X)                                                                  \
    X(Begin, begin, (GLenum mode), Anywhere)                                                       \
    X(End, end, (), Anywhere)                                                                      \
    X(Vertex, vertex, (float x, float y, float z, float w), Anywhere)                              \
    X(Colour, colour, (float red, float green, float blue, float alpha), Anywhere)                 \
    X(TexCoord, texCoord, (float s, float t, float r, float q), Anywhere)                          \
    X(CallList, callList, (GLuint name), Anywhere)                                                 \
    X(MatrixMode, matrixMode, (GLenum mode), OutsidePrimitive)                                     \
    X(PushMatrix, pushMatrix, (), OutsidePrimitive)                                                \
    X(PopMatrix, popMatrix, (), OutsidePrimitive)                                                  \
    X(LoadIdentity, loadIdentity, (), OutsidePrimitive)                                            \
    X(MultMatrix, multMatrix, (const Matrix& m), OutsidePrimitive)                                 \
    X(Ortho, ortho,                                                                                \
      (double left, double right, double bottom, double top, double zNear, double zFar),           \
      OutsidePrimitive)                                                                            \
    X(ClipPlane, clipPlane, (GLenum plane, const Equation& equation), OutsidePrimitive)            \
    X(Enable, enable, (GLenum capability), OutsidePrimitive)                                       \
    X(Disable, disable, (GLenum capability), OutsidePrimitive)                                     \
    X(PushAttrib, pushAttrib, (GLbitfield mask), OutsidePrimitive)                                 \
    X(PopAttrib, popAttrib, (), OutsidePrimitive)                                                  \
    X(BindTexture, bindTexture, (GLenum target, GLuint name), OutsidePrimitive)                    \
    X(TexEnv, texEnv, (GLenum target, GLenum name, GLfloat value), OutsidePrimitive)               \
    X(TexParameter, texParameter, (GLenum target, GLenum name, GLint value), OutsidePrimitive)     \
    X(CopyTexImage, copyTexImage,                                                                  \
      (GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,         \
       GLsizei height, GLint border),                                                              \
      OutsidePrimitive)                                                                            \
    X(BlendFunc, blendFunc, (GLenum source, GLenum destination), OutsidePrimitive)                 \
    X(CullFace, cullFace, (GLenum mode), OutsidePrimitive)                                         \
    X(FrontFace, frontFace, (GLenum mode), OutsidePrimitive)                                       \
    X(DepthFunc, depthFunc, (GLenum function), OutsidePrimitive)                                   \
    X(ClearColour, clearColour, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),     \
      OutsidePrimitive)                                                                            \
    X(ClearDepth, clearDepth, (GLclampd depth), OutsidePrimitive)                                  \
    X(Clear, clear, (GLbitfield mask), OutsidePrimitive)                                           \
    X(Viewport, viewport, (GLint x, GLint y, GLsizei width, GLsizei height), OutsidePrimitive)     \
    X(Scissor, scissor, (GLint x, GLint y, GLsizei width, GLsizei height), OutsidePrimitive)       \
    X(Hint, hint, (GLenum target, GLenum mode), OutsidePrimitive)                                  \
    X(DrawBuffer, drawBuffer, (GLenum buffer), OutsidePrimitive)

// What each command does, run now.
namespace exec {
#define PRISMORA_GL11_DECLARE(code, function, parameters, where) void function parameters;
PRISMORA_GL11_COMMANDS(PRISMORA_GL11_DECLARE)
#undef PRISMORA_GL11_DECLARE
}  // namespace exec

enum class OpCode {
#define PRISMORA_GL11_CODE(code, function, parameters, where) code,
    PRISMORA_GL11_COMMANDS(PRISMORA_GL11_CODE)
#undef PRISMORA_GL11_CODE
};

// A recorded command: its code and its arguments, packed one after the other.
struct Op {
    OpCode code;
    unsigned char operands[sizeof(Matrix)];  // the largest command's: glMultMatrix's
};

template <OpCode> struct Command;
#define PRISMORA_GL11_TRAIT(code, function, parameters, where)                                     \
    template <> struct Command<OpCode::code> {                                                     \
        static constexpr auto run = &exec::function;                                               \
        static constexpr Where at = Where::where;                                                  \
    };
PRISMORA_GL11_COMMANDS(PRISMORA_GL11_TRAIT)
#undef PRISMORA_GL11_TRAIT

// Packing a command's arguments into an Op and back, by the parameter types of its function.
template <class Function> struct Operands;
template <class... Parameters> struct Operands<void (*)(Parameters...)> {
    using Values = std::tuple<std::decay_t<Parameters>...>;
    static_assert((sizeof(std::decay_t<Parameters>) + ... + 0) <= sizeof(Op::operands),
                  "a command's arguments fit an Op");

    static Op pack(OpCode code, const std::decay_t<Parameters>&... values)
    {
        Op op{code, {}};
        [[maybe_unused]] std::size_t at = 0;
        ((std::memcpy(op.operands + at, &values, sizeof values), at += sizeof values), ...);
        return op;
    }

    static Values unpack(const Op& op)
    {
        [[maybe_unused]] std::size_t at = 0;
        // A braced list is evaluated in order: the values come back as they were packed.
        return Values{read<std::decay_t<Parameters>>(op, at)...};
    }

  private:
    template <class T> static T read(const Op& op, std::size_t& at)
    {
        T value;
        std::memcpy(&value, op.operands + at, sizeof value);
        at += sizeof value;
        return value;
    }
};

template <OpCode code>
using OperandsOf = Operands<std::remove_const_t<decltype(Command<code>::run)>>;

// The arguments a recorded command was given.
template <OpCode code> typename OperandsOf<code>::Values operands(const Op& op)
{
    return OperandsOf<code>::unpack(op);
}

// The gate's questions, answered by the lists (lists.cpp) and immediate mode (state.cpp).
bool makingList();
// Adds the command to the list being made; true when it runs now as well.
bool record(const Op& op);
// Between glBegin and glEnd: records GL_INVALID_OPERATION and answers true.
bool refusedInsidePrimitive();

// Runs the command now, as GL does: refused between glBegin and glEnd unless it may stand there.
template <OpCode code, class... Arguments> void perform(const Arguments&... arguments)
{
    if (Command<code>::at == Where::OutsidePrimitive && refusedInsidePrimitive())
        return;
    Command<code>::run(arguments...);
}

// The command from its GL name: recorded while a list is being made, and run unless the list
// is made with GL_COMPILE.
template <OpCode code, class... Arguments> void issue(const Arguments&... arguments)
{
    if (makingList() && !record(OperandsOf<code>::pack(code, arguments...)))
        return;
    perform<code>(arguments...);
}

// Runs a recorded command (a list's replay).
void replay(const Op& op);

}  // namespace gl11
