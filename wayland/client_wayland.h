// The program's Wayland state: the connection and its globals, the outputs, the seats and
// the screens (one surface each: the show, a black cover or a wallpaper), shared by the
// files that handle the registry, the surfaces, the input and the event loop.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wayland/input_policy.h"
#include "wayland/picture_fit.h"
#include "wayland/wayland_options.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

struct Client;
struct wl_cursor_theme;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

struct Output {
    Client* client = nullptr;
    std::uint32_t id = 0;  // the registry's name of the global
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;  // its name where wl_output is older than version 4
    std::string name;
    int scale = 1;
    bool done = false;     // its first description is complete
    bool refused = false;  // the compositor closed our layer surface on it: left alone
};

struct Screen {
    Client* client = nullptr;
    Output* output = nullptr;  // a layer surface's output; null for the toplevel
    bool show = false;         // the show drawn with GL; else black (saver covers)
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool configured = false;
    int width = 0;  // in surface coordinates, as configured
    int height = 0;
    int pendingWidth = 0;  // the toplevel's size until its xdg_surface configure
    int pendingHeight = 0;
    std::vector<Output*> entered;  // the outputs the toplevel is on, for its scale
    int scale = 1;                 // the buffer scale
    wl_buffer* blackBuffer = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    PixelSize eglSize;
    bool swapIntervalSet = false;
    wl_callback* frameCallback = nullptr;
    bool wantsFrame = false;  // the compositor asked for one (or a new size needs one)

    PixelSize drawable() const { return {width * scale, height * scale}; }
};

struct Seat {
    Client* client = nullptr;
    std::uint32_t id = 0;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_touch* touch = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    std::uintptr_t pointerSurface = 0;
    wl_surface* cursorSurface = nullptr;  // the window's arrow
};

class ShowGl;

struct Client {
    WaylandOptions options;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    xkb_context* keyContext = nullptr;
    wl_cursor_theme* cursorTheme = nullptr;  // the window's cursor, loaded on first need
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<std::unique_ptr<Seat>> seats;
    std::vector<std::unique_ptr<Screen>> screens;
    bool onLayers = false;        // the screens are layer surfaces (else one toplevel)
    bool outputsChanged = false;  // the screens are to be placed again
    bool showOnOutput = false;    // the saver's show has an output (showOutputId)
    std::uint32_t showOutputId = 0;
    PointerReference pointerReference;
    ShowGl* gl = nullptr;
    bool ending = false;
    int status = 0;
    std::string failure;  // the message of an end with status 1
};

// Ends the run after this turn of the loop; a message makes it a failure (status 1).
void endRun(Client& client, int status, const std::string& message = {});

// registry_wayland.cpp: the connection's globals, the outputs and the seats.
bool connectClient(Client& client);
void disconnectClient(Client& client);

// input_wayland.cpp: a seat's pointer, keyboard and touch, as its capabilities say.
void listenToSeat(Seat& seat);
void releaseSeat(Seat& seat);

// screens_wayland.cpp: the screens each mode needs, placed again when outputs change.
void placeScreens(Client& client);
void destroyScreen(Screen& screen);
