// The registry: the compositor's globals the program binds, its outputs (name and scale) and
// its seats, also as they come and go while it runs.
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wayland/client_wayland.h"
#include "wayland/show_egl.h"

namespace {

// The newest version of each interface the program is written for.
constexpr std::uint32_t compositorVersion = 4;
constexpr std::uint32_t shmVersion = 1;
constexpr std::uint32_t wmBaseVersion = 2;
constexpr std::uint32_t layerShellVersion = 3;
constexpr std::uint32_t outputVersion = 4;  // 4: the output's name
constexpr std::uint32_t seatVersion = 5;
constexpr std::uint32_t xdgOutputVersion = 2;  // 2: the output's name

// Binds at the lower of the two versions, since asking for more than is offered is a protocol
// error that ends the connection. A seat offered at 9 is bound at 5, and an output offered at 3
// stays at 3. The caller has to pass the interface that belongs to Proxy.
template <class Proxy>
Proxy* bindGlobal(wl_registry* registry, std::uint32_t id, const wl_interface* interface,
                  std::uint32_t offered, std::uint32_t newest)
{
    return static_cast<Proxy*>(
        wl_registry_bind(registry, id, interface, std::min(offered, newest)));
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t)
{
}

void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}

// Closes a batch of output events, the first one and each later change, so the screens are placed
// again with the complete description.
void outputDone(void* data, wl_output*)
{
    auto& output = *static_cast<Output*>(data);
    output.done = true;
    output.client->outputsChanged = true;
}

void outputScale(void* data, wl_output*, int32_t factor)
{
    auto& output = *static_cast<Output*>(data);
    // Kept at 1 or more, because Screen::drawable multiplies by a scale and a zero would leave no
    // pixels.
    output.scale = std::max(1, factor);
    output.client->outputsChanged = true;
}

void outputName(void* data, wl_output*, const char* name)
{
    // Does not set outputsChanged itself: wl_output sends the name ahead of a done event, which
    // does.
    static_cast<Output*>(data)->name = name;
}

void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputName, outputDescription};

void xdgOutputPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void xdgOutputSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void xdgOutputDone(void*, zxdg_output_v1*) {}

// The name xdg-output gives, for an output whose wl_output names none (weston 10's, version 3).
void xdgOutputName(void* data, zxdg_output_v1*, const char* name)
{
    auto& output = *static_cast<Output*>(data);
    // The name from wl_output takes precedence where its version has one.
    if (wl_output_get_version(output.output) >= WL_OUTPUT_NAME_SINCE_VERSION)
        return;
    output.name = name;
    // Set here because outputDone may have run before this name came, and a choice by name has to
    // be made again.
    output.client->outputsChanged = true;
}

void xdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener xdgOutputListener = {xdgOutputPosition, xdgOutputSize, xdgOutputDone,
                                                   xdgOutputName, xdgOutputDescription};

// Called from both sides, when an output is added and when the manager is bound, because globals
// may be announced in either order. The checks make the second call do nothing, so an output gets
// at most one xdg output.
void describeOutput(Client& client, Output& output)
{
    if (!client.xdgOutputs || output.xdgOutput ||
        wl_output_get_version(output.output) >= WL_OUTPUT_NAME_SINCE_VERSION)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(client.xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
}

void addOutput(Client& client, std::uint32_t id, std::uint32_t version)
{
    auto output = std::make_unique<Output>();
    output->client = &client;
    output->id = id;
    output->output =
        bindGlobal<wl_output>(client.registry, id, &wl_output_interface, version, outputVersion);
    // The done event came with version 2. An output of version 1 would wait for it forever, so it
    // counts as described from the start, with scale 1.
    output->done = version < WL_OUTPUT_DONE_SINCE_VERSION;  // no done event to wait for
    // The listener keeps the Output's address. That holds when the vector grows, since the vector
    // moves the unique_ptr and not the Output.
    wl_output_add_listener(output->output, &outputListener, output.get());
    describeOutput(client, *output);
    client.outputs.push_back(std::move(output));
    client.outputsChanged = true;
}

void addSeat(Client& client, std::uint32_t id, std::uint32_t version)
{
    auto seat = std::make_unique<Seat>();
    seat->client = &client;
    seat->id = id;
    seat->seat = bindGlobal<wl_seat>(client.registry, id, &wl_seat_interface, version, seatVersion);
    // The seat's events arrive only when the loop next dispatches, by which time the Seat is in
    // the list.
    listenToSeat(*seat);
    client.seats.push_back(std::move(seat));
}

// A compositor may treat a client that leaves its pings unanswered as hung.
void wmBasePing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }

const xdg_wm_base_listener wmBaseListener = {wmBasePing};

// Runs for each global at startup and for those that appear later. Interfaces not named here are
// ignored, and what the program requires is checked in connectClient after the roundtrips.
void globalAdded(void* data, wl_registry* registry, uint32_t id, const char* interface,
                 uint32_t version)
{
    auto& client = *static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        client.compositor = bindGlobal<wl_compositor>(registry, id, &wl_compositor_interface,
                                                      version, compositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        client.shm = bindGlobal<wl_shm>(registry, id, &wl_shm_interface, version, shmVersion);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        client.wmBase =
            bindGlobal<xdg_wm_base>(registry, id, &xdg_wm_base_interface, version, wmBaseVersion);
        xdg_wm_base_add_listener(client.wmBase, &wmBaseListener, &client);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        client.layerShell = bindGlobal<zwlr_layer_shell_v1>(
            registry, id, &zwlr_layer_shell_v1_interface, version, layerShellVersion);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        client.xdgOutputs = bindGlobal<zxdg_output_manager_v1>(
            registry, id, &zxdg_output_manager_v1_interface, version, xdgOutputVersion);
        // Outputs announced before the manager were added without an xdg output, so they get
        // theirs now.
        for (auto& output : client.outputs)
            describeOutput(client, *output);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        addOutput(client, id, version);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        addSeat(client, id, version);
    }
}

// An output unplugged: its screens go with it, then the output; the screens are placed
// again (the saver's show moves to another output).
void removeOutput(Client& client, std::uint32_t id)
{
    auto& outputs = client.outputs;
    const auto found = std::find_if(outputs.begin(), outputs.end(),
                                    [id](const auto& output) { return output->id == id; });
    // Expected for most removals: globalRemoved passes each id here without knowing what kind of
    // global it was.
    if (found == outputs.end())
        return;
    Output* output = found->get();
    auto& screens = client.screens;
    for (auto screen = screens.begin(); screen != screens.end();) {
        auto& entered = (*screen)->entered;
        // A toplevel stays when one of its outputs goes, but must not keep a pointer to the Output
        // that is freed below.
        entered.erase(std::remove(entered.begin(), entered.end(), output), entered.end());
        if ((*screen)->output == output) {
            // The surfaces are destroyed while their Output still exists; erase then returns the
            // next position, so the iterator moves on only in the other branch.
            destroyScreen(**screen);
            screen = screens.erase(screen);
        } else {
            ++screen;
        }
    }
    if (output->xdgOutput)
        zxdg_output_v1_destroy(output->xdgOutput);
    // The release request came with version 3 and lets the compositor drop its side of the object;
    // before it, only the local proxy can go.
    if (output->output && wl_output_get_version(output->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output->output);
    else if (output->output)
        wl_output_destroy(output->output);
    // Frees the Output, so it comes last, after the screens and the proxies whose listeners point
    // to it.
    outputs.erase(found);
    client.outputsChanged = true;
}

void removeSeat(Client& client, std::uint32_t id)
{
    auto& seats = client.seats;
    for (auto seat = seats.begin(); seat != seats.end(); ++seat) {
        if ((*seat)->id == id) {
            releaseSeat(**seat);
            seats.erase(seat);
            // The erase has invalidated the iterator, and ids are unique, so the search ends here.
            return;
        }
    }
}

// The event gives only the id. Registry ids are shared by all kinds of global, so at most one of
// the two calls finds a match.
void globalRemoved(void* data, wl_registry*, uint32_t id)
{
    auto& client = *static_cast<Client*>(data);
    removeOutput(client, id);
    removeSeat(client, id);
}

const wl_registry_listener registryListener = {globalAdded, globalRemoved};

}  // namespace

// On failure it records the message through endRun and returns false, leaving what was already
// created in the client for disconnectClient.
bool connectClient(Client& client)
{
    // With a null name, libwayland takes WAYLAND_DISPLAY, or wayland-0 when that is unset.
    client.display = wl_display_connect(nullptr);
    if (!client.display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        endRun(client, 1,
               std::string("cannot connect to a Wayland compositor (WAYLAND_DISPLAY ") +
                   (name ? std::string("is ") + name : std::string("is not set")) + ")");
        return false;
    }
    client.keyContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    client.registry = wl_display_get_registry(client.display);
    // Attached before the first roundtrip, which is what delivers the globals to it.
    wl_registry_add_listener(client.registry, &registryListener, &client);
    // The globals, then what the bound outputs and seats say of themselves, then the names
    // xdg-output gives.
    if (wl_display_roundtrip(client.display) < 0 || wl_display_roundtrip(client.display) < 0 ||
        wl_display_roundtrip(client.display) < 0) {
        endRun(client, 1, "the compositor closed the connection while starting");
        return false;
    }
    // Only these two are required here. The shell globals may still be null afterwards, so code
    // that uses them has to check.
    if (!client.compositor || !client.shm) {
        endRun(client, 1, "the compositor offers no wl_compositor or wl_shm");
        return false;
    }
    return true;
}

// Takes things down in the reverse of their dependence: surfaces, GL, input, outputs, globals,
// then the connection. The null checks let it follow a connectClient that failed partway, and the
// pointers cleared at the end let it run twice.
void disconnectClient(Client& client)
{
    for (auto& screen : client.screens)
        destroyScreen(*screen);
    client.screens.clear();
    if (client.gl)
        client.gl->close();  // before the connection its EGL display is on
    // Before the cursor theme, whose buffers the seats' cursor surfaces show, and before the xkb
    // context their keymaps were made with.
    for (auto& seat : client.seats)
        releaseSeat(*seat);
    client.seats.clear();
    for (auto& output : client.outputs) {
        if (output->xdgOutput)
            zxdg_output_v1_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    client.outputs.clear();
    if (client.xdgOutputs)
        zxdg_output_manager_v1_destroy(client.xdgOutputs);
    client.xdgOutputs = nullptr;
    if (client.cursorTheme)
        wl_cursor_theme_destroy(client.cursorTheme);
    client.cursorTheme = nullptr;
    // The destroy request came with version 3 of the layer shell; sending it on an older one would
    // be a protocol error.
    if (client.layerShell && zwlr_layer_shell_v1_get_version(client.layerShell) >=
                                 ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
        zwlr_layer_shell_v1_destroy(client.layerShell);
    else if (client.layerShell)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(client.layerShell));
    if (client.wmBase)
        xdg_wm_base_destroy(client.wmBase);
    if (client.shm)
        wl_shm_destroy(client.shm);
    if (client.compositor)
        wl_compositor_destroy(client.compositor);
    if (client.registry)
        wl_registry_destroy(client.registry);
    if (client.keyContext)
        xkb_context_unref(client.keyContext);
    if (client.display) {
        // Disconnecting does not send what is still queued, so the destroy requests above are
        // flushed first.
        wl_display_flush(client.display);
        wl_display_disconnect(client.display);
    }
    client.layerShell = nullptr;
    client.wmBase = nullptr;
    client.shm = nullptr;
    client.compositor = nullptr;
    client.registry = nullptr;
    client.keyContext = nullptr;
    client.display = nullptr;
}
