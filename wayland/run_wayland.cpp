// The event loop: the compositor's events are dispatched, the screens placed again when
// outputs change, and frames drawn for the screens that asked for one; then it waits (poll)
// on the connection and the stop signals' pipe, no longer than until the next frame is due,
// and never at all inside a call that could block for ever (wl_display_dispatch): the
// connection is read with prepare_read, poll and read_events.
#include "wayland/run_wayland.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/stop_signals.h"
#include "wayland/client_wayland.h"
#include "wayland/output_choice.h"
#include "wayland/show_egl.h"

namespace {

// What the connection's error says, for the message of the compositor gone.
std::string connectionLost(wl_display* display)
{
    const int error = wl_display_get_error(display);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        return "the compositor ended the connection with protocol error " + std::to_string(code) +
               " on " + (interface ? interface->name : "an unknown object");
    }
    return std::string("the connection to the compositor was lost (") +
           std::strerror(error ? error : EPIPE) + ")";
}

bool needsLayerShell(const Client& client)
{
    return client.options.mode == RunMode::Background ||
           (client.options.mode == RunMode::Saver && client.layerShell);
}

// What the compositor must offer for the mode; false with the run ended when it does not.
bool chooseSurfaces(Client& client)
{
    if (client.options.mode == RunMode::Background && !client.layerShell) {
        endRun(client, 1,
               "the wallpaper needs the layer shell (zwlr_layer_shell_v1), which this "
               "compositor does not offer");
        return false;
    }
    client.onLayers = needsLayerShell(client);
    if (!client.onLayers && !client.wmBase) {
        endRun(client, 1, "the compositor offers neither xdg_wm_base nor the layer shell");
        return false;
    }
    std::vector<OutputEntry> entries;
    for (const auto& output : client.outputs)
        entries.push_back({output->id, output->name});
    if (!client.options.output.empty() && !hasOutputNamed(entries, client.options.output)) {
        endRun(client, 1,
               "no output is named \"" + client.options.output +
                   "\" (outputs: " + outputNames(entries) + ")");
        return false;
    }
    return true;
}

// Draws what the show's screens asked for; the milliseconds until a frame is due, or -1.
int drawFrames(Client& client)
{
    std::vector<Screen*> screens;
    for (auto& screen : client.screens) {
        if (screen->show && screen->configured)
            screens.push_back(screen.get());
    }
    int nextDueMs = -1;
    std::string error;
    if (!screens.empty() && !client.gl->drawFor(screens, client.options, nextDueMs, error))
        endRun(client, 1, error);
    return nextDueMs;
}

// One wait on the connection and the stop signals, at most timeoutMs (-1: no limit), and the
// events read. False when the connection is gone.
bool waitAndRead(Client& client, int timeoutMs)
{
    wl_display* display = client.display;
    if (wl_display_prepare_read(display) != 0)
        return true;  // events already queued: dispatched at the top of the loop
    short displayEvents = POLLIN;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        displayEvents |= POLLOUT;  // the rest is sent once the socket takes it
    }
    pollfd fds[2] = {{wl_display_get_fd(display), displayEvents, 0}, {stopWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, stopWakeFd() >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno != EINTR) {
        wl_display_cancel_read(display);
        return false;
    }
    if (ready > 0 && (fds[0].revents & POLLIN))
        return wl_display_read_events(display) >= 0;
    wl_display_cancel_read(display);
    return ready <= 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

void loop(Client& client)
{
    while (!client.ending && !stopRequested()) {
        if (wl_display_dispatch_pending(client.display) < 0) {
            endRun(client, 1, connectionLost(client.display));
            return;
        }
        if (client.ending || stopRequested())
            return;
        if (client.outputsChanged)
            placeScreens(client);
        const int timeoutMs = drawFrames(client);
        if (client.ending)
            return;
        if (!waitAndRead(client, timeoutMs)) {
            endRun(client, 1, connectionLost(client.display));
            return;
        }
    }
}

}  // namespace

void endRun(Client& client, int status, const std::string& message)
{
    if (client.ending)
        return;
    client.ending = true;
    client.status = status;
    client.failure = message;
}

int runWayland(const WaylandOptions& options)
{
    Client client;
    client.options = options;
    ShowGl gl;
    client.gl = &gl;
    if (connectClient(client) && chooseSurfaces(client)) {
        std::string error;
        if (gl.open(client.display, error))
            loop(client);
        else
            endRun(client, 1, "no GL to draw with: " + error);
    }
    const int status = stopRequested() ? 0 : client.status;
    const std::string failure = client.failure;
    disconnectClient(client);
    if (status != 0 && !failure.empty())
        std::fprintf(stderr, "prismora-wayland: %s\n", failure.c_str());
    return status;
}
