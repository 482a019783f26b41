// The screens each mode needs: in the saver on the layer shell an overlay surface on every
// output (the show on one, black on the others), the wallpaper's background surfaces, or one
// toplevel (the window, or the saver full screen where there is no layer shell). Placed again
// whenever an output comes, goes or changes its scale.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "wayland/client_wayland.h"
#include "wayland/output_choice.h"
#include "wayland/show_egl.h"

namespace {

constexpr int defaultWindowWidth = 1280;
constexpr int defaultWindowHeight = 720;

// A black buffer of the size: a zero-filled shared memory file, which XRGB8888 reads as
// black, so not a pixel is written; the compositor scales it by the surface's buffer scale.
wl_buffer* blackBuffer(wl_shm* shm, int width, int height)
{
    const int stride = width * 4;
    const off_t bytes = static_cast<off_t>(stride) * height;
    const int fd = memfd_create("prismora-black", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, bytes) == 0) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}

// Covers the screen in black at its configured size: the new buffer is committed before the
// old one goes.
void paintBlack(Screen& screen)
{
    wl_buffer* buffer =
        blackBuffer(screen.client->shm, std::max(1, screen.width), std::max(1, screen.height));
    if (!buffer) {
        endRun(*screen.client, 1, "cannot make a black buffer in shared memory");
        return;
    }
    wl_surface_set_buffer_scale(screen.surface, 1);
    wl_surface_attach(screen.surface, buffer, 0, 0);
    wl_surface_damage(screen.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(screen.surface);
    if (screen.blackBuffer)
        wl_buffer_destroy(screen.blackBuffer);
    screen.blackBuffer = buffer;
}

int scaleOf(const Screen& screen)
{
    if (screen.output)
        return screen.output->scale;
    int scale = 1;
    for (const Output* output : screen.entered)
        scale = std::max(scale, output->scale);
    return scale;
}

// A configure of the size (in surface coordinates): black screens are painted again, the
// show's are drawn again on the next turn.
void configured(Screen& screen, int width, int height)
{
    const bool changed = !screen.configured || width != screen.width || height != screen.height;
    screen.configured = true;
    screen.width = width;
    screen.height = height;
    screen.scale = scaleOf(screen);
    if (screen.show)
        screen.wantsFrame = true;
    else if (changed)
        paintBlack(screen);
}

void layerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height)
{
    auto& screen = *static_cast<Screen*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    configured(screen, std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
}

// The compositor took the surface away (its output is going, or it refuses the surface):
// the output gets no screen again, and the screens are placed again.
void layerClosed(void* data, zwlr_layer_surface_v1*)
{
    auto& screen = *static_cast<Screen*>(data);
    Client& client = *screen.client;
    if (screen.output)
        screen.output->refused = true;
    client.outputsChanged = true;
    auto& screens = client.screens;
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const auto& s) { return s.get() == &screen; });
    destroyScreen(screen);
    screens.erase(found);
}

const zwlr_layer_surface_v1_listener layerListener = {layerConfigure, layerClosed};

void toplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
    auto& screen = *static_cast<Screen*>(data);
    screen.pendingWidth = width;
    screen.pendingHeight = height;
}

void toplevelClose(void* data, xdg_toplevel*) { endRun(*static_cast<Screen*>(data)->client, 0); }

void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                toplevelCapabilities};

void xdgSurfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial)
{
    auto& screen = *static_cast<Screen*>(data);
    xdg_surface_ack_configure(xdgSurface, serial);
    // 0 leaves the size to the client: what it has, or the default at first.
    int width = screen.pendingWidth > 0 ? screen.pendingWidth : screen.width;
    int height = screen.pendingHeight > 0 ? screen.pendingHeight : screen.height;
    if (width <= 0 || height <= 0) {
        width = defaultWindowWidth;
        height = defaultWindowHeight;
    }
    configured(screen, width, height);
}

const xdg_surface_listener xdgSurfaceListener = {xdgSurfaceConfigure};

void surfaceEnter(void* data, wl_surface*, wl_output* wlOutput)
{
    auto& screen = *static_cast<Screen*>(data);
    for (auto& output : screen.client->outputs) {
        if (output->output == wlOutput)
            screen.entered.push_back(output.get());
    }
    screen.client->outputsChanged = true;  // its scale is looked at again
}

void surfaceLeave(void* data, wl_surface*, wl_output* wlOutput)
{
    auto& screen = *static_cast<Screen*>(data);
    auto& entered = screen.entered;
    entered.erase(std::remove_if(entered.begin(), entered.end(),
                                 [&](const Output* o) { return o->output == wlOutput; }),
                  entered.end());
    screen.client->outputsChanged = true;
}

const wl_surface_listener surfaceListener = {surfaceEnter, surfaceLeave};

Screen& newScreen(Client& client, Output* output, bool show)
{
    auto screen = std::make_unique<Screen>();
    screen->client = &client;
    screen->output = output;
    screen->show = show;
    screen->surface = wl_compositor_create_surface(client.compositor);
    wl_surface_add_listener(screen->surface, &surfaceListener, screen.get());
    client.screens.push_back(std::move(screen));
    return *client.screens.back();
}

void addLayerScreen(Client& client, Output& output, bool show)
{
    const bool wallpaper = client.options.mode == RunMode::Background;
    Screen& screen = newScreen(client, &output, show);
    screen.layer = zwlr_layer_shell_v1_get_layer_surface(
        client.layerShell, screen.surface, output.output,
        wallpaper ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        wallpaper ? "prismora-wallpaper" : "prismora-saver");
    zwlr_layer_surface_v1_add_listener(screen.layer, &layerListener, &screen);
    zwlr_layer_surface_v1_set_size(screen.layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        screen.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // -1: the whole output, over (or under) the panels' exclusive zones too.
    zwlr_layer_surface_v1_set_exclusive_zone(screen.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        screen.layer, wallpaper ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    if (wallpaper) {
        wl_region* none = wl_compositor_create_region(client.compositor);
        wl_surface_set_input_region(screen.surface, none);  // empty: input goes through
        wl_region_destroy(none);
    }
    wl_surface_commit(screen.surface);
}

Output* outputNamed(Client& client, const std::string& name)
{
    for (auto& output : client.outputs) {
        if (output->name == name)
            return output.get();
    }
    return nullptr;
}

void addToplevelScreen(Client& client)
{
    const bool saver = client.options.mode == RunMode::Saver;
    Screen& screen = newScreen(client, nullptr, true);
    screen.xdgSurface = xdg_wm_base_get_xdg_surface(client.wmBase, screen.surface);
    xdg_surface_add_listener(screen.xdgSurface, &xdgSurfaceListener, &screen);
    screen.toplevel = xdg_surface_get_toplevel(screen.xdgSurface);
    xdg_toplevel_add_listener(screen.toplevel, &toplevelListener, &screen);
    xdg_toplevel_set_title(screen.toplevel, "Prismora");
    xdg_toplevel_set_app_id(screen.toplevel, "prismora");
    if (saver) {
        Output* output =
            client.options.output.empty() ? nullptr : outputNamed(client, client.options.output);
        xdg_toplevel_set_fullscreen(screen.toplevel, output ? output->output : nullptr);
    }
    wl_surface_commit(screen.surface);
}

Screen* screenOn(Client& client, const Output& output)
{
    for (auto& screen : client.screens) {
        if (screen->output == &output)
            return screen.get();
    }
    return nullptr;
}

// The saver's show onto this screen, or off it (black in its place).
void setShow(Screen& screen, bool show)
{
    if (screen.show == show)
        return;
    screen.show = show;
    if (show) {
        screen.wantsFrame = screen.configured;
        return;
    }
    screen.client->gl->detach(screen);
    if (screen.configured)
        paintBlack(screen);
}

std::vector<Output*> usableOutputs(Client& client)
{
    std::vector<Output*> usable;
    for (auto& output : client.outputs) {
        if (output->done && !output->refused)
            usable.push_back(output.get());
    }
    return usable;
}

void placeSaverScreens(Client& client)
{
    const std::vector<Output*> usable = usableOutputs(client);
    std::vector<OutputEntry> entries;
    for (const Output* output : usable)
        entries.push_back({output->id, output->name});
    const int chosen =
        chooseShowOutput(entries, client.options.output, client.showOnOutput, client.showOutputId);
    client.showOnOutput = chosen != noOutput;
    if (client.showOnOutput)
        client.showOutputId = entries[static_cast<std::size_t>(chosen)].id;
    for (Output* output : usable) {
        const bool show = client.showOnOutput && output->id == client.showOutputId;
        Screen* screen = screenOn(client, *output);
        if (!screen)
            addLayerScreen(client, *output, show);
        else
            setShow(*screen, show);
    }
}

void placeWallpaperScreens(Client& client)
{
    for (Output* output : usableOutputs(client)) {
        if (wallpaperOnOutput(output->name, client.options.output) && !screenOn(client, *output))
            addLayerScreen(client, *output, true);
    }
}

}  // namespace

void placeScreens(Client& client)
{
    client.outputsChanged = false;
    if (!client.onLayers) {
        if (client.screens.empty())
            addToplevelScreen(client);
    } else if (client.options.mode == RunMode::Background) {
        placeWallpaperScreens(client);
    } else {
        placeSaverScreens(client);
    }
    // A scale changed, or the outputs a toplevel is on: the show is drawn again at it.
    for (auto& screen : client.screens) {
        const int scale = scaleOf(*screen);
        if (screen->configured && screen->show && scale != screen->scale) {
            screen->scale = scale;
            screen->wantsFrame = true;
        }
    }
}

void destroyScreen(Screen& screen)
{
    if (screen.client->gl)
        screen.client->gl->detach(screen);
    if (screen.frameCallback)
        wl_callback_destroy(screen.frameCallback);
    if (screen.layer)
        zwlr_layer_surface_v1_destroy(screen.layer);
    if (screen.toplevel)
        xdg_toplevel_destroy(screen.toplevel);
    if (screen.xdgSurface)
        xdg_surface_destroy(screen.xdgSurface);
    if (screen.surface)
        wl_surface_destroy(screen.surface);
    if (screen.blackBuffer)
        wl_buffer_destroy(screen.blackBuffer);
    Client* client = screen.client;
    screen = Screen{};
    screen.client = client;
}
