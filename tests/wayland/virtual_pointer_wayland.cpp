// A pointer of the tests' own in a wlroots compositor (sway): the compositor's virtual
// pointer, driven by lines on standard input, so that a case can move it and click it over
// a headless output, which has no pointer of its own. Each line is one command:
//
//   to X Y W H    the pointer to pixel X, Y of the W x H layout
//   by DX DY      the pointer moves by DX, DY pixels
//   click         the left button goes down and up again
//
// "ready" is printed once the pointer exists, "ok" once the compositor has handled a
// command (a round trip after it), an error on standard error with exit status 1. The
// pointer goes with the program, at the end of its input.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "virtual_pointer-client-protocol.h"

namespace {

constexpr unsigned leftButton = 0x110;  // BTN_LEFT of linux/input-event-codes.h

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// One command line sent to the pointer; false for a line that is no command.
bool send(zwlr_virtual_pointer_v1* pointer, const char* line)
{
    unsigned x = 0, y = 0, width = 0, height = 0;
    double dx = 0, dy = 0;
    char end = 0;
    if (std::sscanf(line, "to %u %u %u %u %c", &x, &y, &width, &height, &end) == 4) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, milliseconds(), x, y, width, height);
    } else if (std::sscanf(line, "by %lf %lf %c", &dx, &dy, &end) == 2) {
        zwlr_virtual_pointer_v1_motion(pointer, milliseconds(), wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
    } else if (std::strcmp(line, "click\n") == 0 || std::strcmp(line, "click") == 0) {
        zwlr_virtual_pointer_v1_button(pointer, milliseconds(), leftButton, 1);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, milliseconds(), leftButton, 0);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

int fail(const char* message)
{
    std::fprintf(stderr, "virtual_pointer: %s\n", message);
    return 1;
}

int drive(wl_display* display, zwlr_virtual_pointer_v1* pointer)
{
    std::puts("ready");
    std::fflush(stdout);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        if (!send(pointer, line))
            return fail("a line that is no command");
        if (wl_display_roundtrip(display) < 0)
            return fail("the compositor went away");
        std::puts("ok");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return fail("no Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    if (wl_display_roundtrip(display) < 0)
        return fail("the compositor went away");
    if (!globals.manager)
        return fail("the compositor offers no virtual pointer");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    if (wl_display_roundtrip(display) < 0)
        return fail("the compositor went away");
    int status = drive(display, pointer);
    wl_display_disconnect(display);
    return status;
}
