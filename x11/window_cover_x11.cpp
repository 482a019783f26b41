// The windows around the drawable, read with XQueryTree and XGetWindowAttributes.
#include "x11/window_cover_x11.h"

#include <algorithm>

#include "x11/window_cover.h"

namespace {

// Errors of the reading alone: a window read may go at any moment, which is no error of the
// run's.
int readErrors = 0;

// Xlib's default handler ends the process on such an error. Xlib passes a handler no data of the
// caller's, so the count is kept at file level.
int countReadError(Display*, XErrorEvent*)
{
    ++readErrors;
    return 0;
}

WindowShape shapeOf(const XWindowAttributes& attributes)
{
    WindowShape shape;
    shape.x = attributes.x;
    shape.y = attributes.y;
    shape.width = attributes.width;
    shape.height = attributes.height;
    shape.border = attributes.border_width;
    // A mapped window with an unmapped ancestor is IsUnviewable, and so counts as not viewable.
    shape.viewable = attributes.map_state == IsViewable;
    shape.inputOutput = attributes.c_class == InputOutput;
    shape.depth = attributes.depth;
    return shape;
}

struct Tree {
    Window root = 0;
    Window parent = 0;
    std::vector<Window> children;  // bottom first
};

bool queryTree(Display* display, Window window, Tree& tree)
{
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &tree.root, &tree.parent, &children, &count))
        return false;
    tree.children.assign(children, children + count);
    if (children)
        XFree(children);
    return true;
}

// Appends to shapes in stacking order. After a failure shapes holds only the windows read so far,
// and the callers drop it.
bool readShapes(Display* display, std::vector<Window>::const_iterator from,
                std::vector<Window>::const_iterator to, std::vector<WindowShape>& shapes)
{
    for (auto window = from; window != to; ++window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, *window, &attributes))
            return false;
        shapes.push_back(shapeOf(attributes));
    }
    return true;
}

// Follows the changes to the window's children, keeping the events the run asked for there
// already; true when it was not followed before.
bool follow(Display* display, Window window, const XWindowAttributes& attributes, CoverWatch& watch)
{
    if (std::find(watch.followed.begin(), watch.followed.end(), window) != watch.followed.end())
        return false;
    // XSelectInput replaces this client's whole mask on the window, so attributes must be this
    // window's own.
    XSelectInput(display, window, attributes.your_event_mask | SubstructureNotifyMask);
    watch.followed.push_back(window);
    return true;
}

// Every failed read answers Exposed, so Covered comes only from a full walk up to the root.
Exposure readExposure(Display* display, Window drawable, CoverWatch& watch)
{
    XWindowAttributes attributes{};
    Tree tree;
    std::vector<WindowShape> children;
    if (!XGetWindowAttributes(display, drawable, &attributes))
        return Exposure::Exposed;
    bool followedMore = follow(display, drawable, attributes, watch);
    if (!queryTree(display, drawable, tree) ||
        !readShapes(display, tree.children.begin(), tree.children.end(), children))
        return Exposure::Exposed;
    std::vector<StackStep> steps;
    // For a drawable D in a frame F on the root, the steps are D, then F. When the drawable is the
    // root itself the loop does not run, and attributes already describe the root.
    for (Window window = drawable; window != tree.root;) {
        StackStep step;
        step.window = shapeOf(attributes);
        const Window parent = tree.parent;
        if (!XGetWindowAttributes(display, parent, &attributes))
            return Exposure::Exposed;
        // follow() stands first so that it runs even when followedMore is already true.
        followedMore = follow(display, parent, attributes, watch) || followedMore;
        if (!queryTree(display, parent, tree))
            return Exposure::Exposed;
        // With children A, W, B, C and window W, the shapes read are those of B and C. A window no
        // longer in its parent's list was moved or destroyed between the two reads.
        const auto at = std::find(tree.children.begin(), tree.children.end(), window);
        if (at == tree.children.end() ||
            !readShapes(display, at + 1, tree.children.cend(), step.above))
            return Exposure::Exposed;
        steps.push_back(std::move(step));
        window = parent;
    }
    // Attributes were read before their window was followed, so a change in between could have
    // gone unreported. Once every window on the path is in watch.followed, a call can give a
    // verdict.
    if (followedMore)
        return Exposure::Again;
    // attributes are the root window's now.
    return partlyExposed(steps, children, attributes.width, attributes.height) ? Exposure::Exposed
                                                                               : Exposure::Covered;
}

}  // namespace

Exposure drawableExposure(Display* display, Window drawable, CoverWatch& watch)
{
    // The errors of the run's own requests so far go to its handler first.
    XSync(display, False);
    readErrors = 0;
    const XErrorHandler runHandler = XSetErrorHandler(countReadError);
    const Exposure exposure = readExposure(display, drawable, watch);
    // Brings in the errors of requests that wait for no reply, such as XSelectInput, while
    // countReadError is still installed.
    XSync(display, False);
    XSetErrorHandler(runHandler);
    if (readErrors > 0 && exposure != Exposure::Again)
        return Exposure::Exposed;
    return exposure;
}
