// Display lists: recording, calling and replay.
#include "gl11/lists.h"

#include <utility>

#include "gl11/state.h"

namespace gl11 {
namespace {

// GL_MAX_LIST_NESTING as GL 1.1 sets its least value.
constexpr int maxListNesting = 64;

Lists& lists() { return state().lists; }

// Every command of the list, as if called now.
void replayList(const DisplayList& list)
{
    ++lists().depth;
    for (const Op& op : list.ops)
        replay(op);
    --lists().depth;
}

}  // namespace

bool makingList() { return lists().making; }

bool record(const Op& op)
{
    lists().pending.push_back(op);
    return lists().pendingMode == GL_COMPILE_AND_EXECUTE;
}

namespace exec {

void callList(GLuint name)
{
    const auto found = lists().named.find(name);
    if (found == lists().named.end() || lists().depth >= maxListNesting)
        return;
    DisplayList& list = found->second;
    const Geometry& g = list.geometry;
    // As geometry when the list only draws, is not called between glBegin and glEnd, and
    // every enabled plane is one the list itself sets.
    if (g.usable && !state().immediate.inside && (enabledPlaneBits() & ~g.definedPlanes) == 0)
        drawGeometry(list.geometry);
    else
        replayList(list);
}

}  // namespace exec
}  // namespace gl11

void glNewList(GLuint name, GLenum mode)
{
    if (gl11::refusedInsidePrimitive())
        return;
    if (name == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        gl11::recordError(name == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    gl11::Lists& lists = gl11::lists();
    if (lists.making) {
        gl11::recordError(GL_INVALID_OPERATION);
        return;
    }
    lists.making = true;
    lists.pendingName = name;
    lists.pendingMode = mode;
    lists.pending.clear();
}

void glEndList()
{
    if (gl11::refusedInsidePrimitive())
        return;
    gl11::Lists& lists = gl11::lists();
    if (!lists.making) {
        gl11::recordError(GL_INVALID_OPERATION);
        return;
    }
    lists.making = false;
    // The new content takes the place of the old; the old one's storage serves the next list.
    gl11::DisplayList& list = lists.named[lists.pendingName];
    std::swap(list.ops, lists.pending);
    gl11::buildGeometry(list);
}
