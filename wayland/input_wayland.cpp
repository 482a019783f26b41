// A seat's pointer, keyboard and touch: each event is handed to the close decision
// (input_policy.h), whose answer is carried out here. In the saver the pointer has no cursor.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <initializer_list>

#include "wayland/client_wayland.h"

namespace {

// Turns a seat's input events into calls of the close decision, and a yes into endRun with status
// 0. listenToSeat attaches the seat listener; its capabilities event then creates or releases the
// pointer, keyboard and touch, which report to listeners of their own with the Seat as their data.
// The pointer reference sits on the Client, so the seats share it, while the keymap and the cursor
// surface belong to one seat. releaseSeat undoes all of it and has to run before the Seat is
// freed, because the listeners hold its address.
RunMode modeOf(const Seat& seat) { return seat.client->options.mode; }

void endOnInput(Seat& seat) { endRun(*seat.client, 0); }

// Wayland sends positions as 24.8 fixed point, so a raw 12800 becomes 50.0 here. The seat's
// pointerSurface must already be the surface that x and y are measured on.
void pointerAt(Seat& seat, wl_fixed_t x, wl_fixed_t y)
{
    if (pointerEndsRun(modeOf(seat), seat.client->pointerReference, seat.pointerSurface,
                       wl_fixed_to_double(x), wl_fixed_to_double(y)))
        endOnInput(seat);
}

// The theme's arrow over the window (the user's theme and size, as XCURSOR_THEME and
// XCURSOR_SIZE name them); none when the theme has none.
void showArrow(Seat& seat, wl_pointer* pointer, uint32_t serial)
{
    Client& client = *seat.client;
    // The theme is loaded once and kept on the client for every seat; after a failed load it is
    // still null, so the next enter tries again.
    if (!client.cursorTheme) {
        const char* size = std::getenv("XCURSOR_SIZE");
        // atoi gives 0 for text that is no number, so an unset size, "abc" and "-5" all fall back
        // to 24, while "32" is used as it is.
        const int pixels = size ? std::atoi(size) : 0;
        client.cursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"),
                                                  pixels > 0 ? pixels : 24, client.shm);
    }
    wl_cursor* arrow = nullptr;
    // The first name found wins: once arrow is set, the second lookup is skipped.
    for (const char* name : {"default", "left_ptr"}) {
        if (client.cursorTheme && !arrow)
            arrow = wl_cursor_theme_get_cursor(client.cursorTheme, name);
    }
    if (!arrow || arrow->image_count == 0)
        return;
    wl_cursor_image* image = arrow->images[0];
    // One surface per seat is made on the first enter and reused on later ones; releasePointer
    // destroys it.
    if (!seat.cursorSurface)
        seat.cursorSurface = wl_compositor_create_surface(client.compositor);
    // The buffer belongs to the cursor theme and must not be destroyed here. Attach and damage are
    // only pending state until the commit applies them.
    wl_surface_attach(seat.cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(seat.cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(seat.cursorSurface);
    // The hotspot is the point of the image that sits on the pointer position. The serial has to
    // be that of the enter event, or the compositor ignores the request.
    wl_pointer_set_cursor(pointer, serial, seat.cursorSurface,
                          static_cast<int32_t>(image->hotspot_x),
                          static_cast<int32_t>(image->hotspot_y));
}

// A client has to set the cursor on each enter, since its image is undefined until then. In
// background mode neither branch runs and no cursor is set.
void pointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                  wl_fixed_t x, wl_fixed_t y)
{
    auto& seat = *static_cast<Seat*>(data);
    if (modeOf(seat) == RunMode::Saver)
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // no cursor over the saver
    else if (modeOf(seat) == RunMode::Window)
        showArrow(seat, pointer, serial);
    // Stored before pointerAt, which compares it with the reference's surface. The pointer value
    // serves only as an identity and is not dereferenced.
    seat.pointerSurface = reinterpret_cast<std::uintptr_t>(surface);
    pointerAt(seat, x, y);
}

void pointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*)
{
    // Only the current surface is forgotten. The reference stays, so a pointer that comes back to
    // the same surface is still measured from its first position there.
    static_cast<Seat*>(data)->pointerSurface = 0;
}

void pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    pointerAt(*static_cast<Seat*>(data), x, y);
}

void pointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state)
{
    auto& seat = *static_cast<Seat*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && pressEndsRun(modeOf(seat)))
        endOnInput(seat);
}

// These events have no bearing on the close decision, but libwayland aborts on an event whose
// listener entry is null, so each gets an empty handler.
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void pointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

// The entries are matched by position to the protocol's event order, so a handler can't be moved
// or left out.
const wl_pointer_listener pointerListener = {
    pointerEnter, pointerLeave,      pointerMotion,   pointerButton,       pointerAxis,
    pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisValue120};

// Clears both pointers after dropping the references, so it can be called again, or on a seat that
// never had a keymap.
void dropKeymap(Seat& seat)
{
    if (seat.keyState)
        xkb_state_unref(seat.keyState);
    if (seat.keymap)
        xkb_keymap_unref(seat.keymap);
    seat.keyState = nullptr;
    seat.keymap = nullptr;
}

// The compositor may send a new keymap at any time, so the old one goes first. If the format, the
// mapping or the compilation fails, keyState stays null and keys are reported as keysym 0: those
// still end the saver but not a window.
void keyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto& seat = *static_cast<Seat*>(data);
    dropKeymap(seat);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && seat.client->keyContext) {
        // MAP_PRIVATE is required from version 7 of wl_seat and works with earlier ones.
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            seat.keymap =
                xkb_keymap_new_from_string(seat.client->keyContext, static_cast<const char*>(text),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            // The text can be unmapped at once, because the compiled keymap does not refer to it.
            munmap(text, size);
        }
        if (seat.keymap)
            seat.keyState = xkb_state_new(seat.keymap);
    }
    // The descriptor was handed over with the event and is ours to close, also on the paths that
    // did not use it.
    close(fd);
}

void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void keyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    auto& seat = *static_cast<Seat*>(data);
    // Only the press counts. The release of a key that was already held when the program started
    // must not end the saver.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED)
        return;
    // Wayland's key codes are the kernel's; xkb's are 8 more.
    const std::uint32_t keysym =
        seat.keyState ? xkb_state_key_get_one_sym(seat.keyState, key + 8) : 0;
    if (keyEndsRun(modeOf(seat), keysym))
        endOnInput(seat);
}

// Keeps the xkb state in step with the compositor, so that q with Shift reads as Q. The group is
// passed as the locked layout, which selects the layout the keysym is read from.
void keyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                       uint32_t locked, uint32_t group)
{
    auto& seat = *static_cast<Seat*>(data);
    if (seat.keyState)
        xkb_state_update_mask(seat.keyState, depressed, latched, locked, 0, 0, group);
}

void keyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboardListener = {keyboardKeymap,    keyboardEnter,
                                               keyboardLeave,     keyboardKey,
                                               keyboardModifiers, keyboardRepeatInfo};

void touchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t,
               wl_fixed_t)
{
    auto& seat = *static_cast<Seat*>(data);
    if (pressEndsRun(modeOf(seat)))
        endOnInput(seat);
}

void touchUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void touchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void touchFrame(void*, wl_touch*) {}
void touchCancel(void*, wl_touch*) {}
void touchShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
void touchOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}

const wl_touch_listener touchListener = {touchDown,   touchUp,    touchMotion,     touchFrame,
                                         touchCancel, touchShape, touchOrientation};

// The release requests came with version 3 of wl_seat; before it, the proxy only goes.
template <class Proxy> void releaseDevice(Proxy* device, void (*release)(Proxy*))
{
    if (!device)
        return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device)) >= 3)
        release(device);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(device));
}

// The proxies are set to null so that seatCapabilities can create a new pointer when the
// capability returns, and so that a second call does nothing.
void releasePointer(Seat& seat)
{
    if (seat.cursorSurface)
        wl_surface_destroy(seat.cursorSurface);
    seat.cursorSurface = nullptr;
    releaseDevice(seat.pointer, wl_pointer_release);
    seat.pointer = nullptr;
    seat.pointerSurface = 0;
}

void releaseKeyboard(Seat& seat)
{
    releaseDevice(seat.keyboard, wl_keyboard_release);
    seat.keyboard = nullptr;
    // The keymap came from this keyboard; a new keyboard sends its own.
    dropKeymap(seat);
}

void releaseTouch(Seat& seat)
{
    releaseDevice(seat.touch, wl_touch_release);
    seat.touch = nullptr;
}

// The event carries the full set of capabilities, not a change, and can be repeated. A device
// already held is therefore kept, a new one is created and a missing one is released: going from
// pointer and keyboard to keyboard alone drops just the pointer.
void seatCapabilities(void* data, wl_seat* wlSeat, uint32_t capabilities)
{
    auto& seat = *static_cast<Seat*>(data);
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool hasTouch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
    if (hasPointer && !seat.pointer) {
        seat.pointer = wl_seat_get_pointer(wlSeat);
        // The listener is attached before control returns to the event loop, so the device's first
        // events, such as the keyboard's keymap, are not lost.
        wl_pointer_add_listener(seat.pointer, &pointerListener, &seat);
    } else if (!hasPointer) {
        releasePointer(seat);
    }
    if (hasKeyboard && !seat.keyboard) {
        seat.keyboard = wl_seat_get_keyboard(wlSeat);
        wl_keyboard_add_listener(seat.keyboard, &keyboardListener, &seat);
    } else if (!hasKeyboard) {
        releaseKeyboard(seat);
    }
    if (hasTouch && !seat.touch) {
        seat.touch = wl_seat_get_touch(wlSeat);
        wl_touch_add_listener(seat.touch, &touchListener, &seat);
    } else if (!hasTouch) {
        releaseTouch(seat);
    }
}

void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {seatCapabilities, seatName};

}  // namespace

void listenToSeat(Seat& seat) { wl_seat_add_listener(seat.seat, &seatListener, &seat); }

// The devices go before the seat they came from. The release request tells the compositor that the
// seat is no longer used; older versions lack it, so there only the local proxy is destroyed.
void releaseSeat(Seat& seat)
{
    releasePointer(seat);
    releaseKeyboard(seat);
    releaseTouch(seat);
    if (seat.seat && wl_seat_get_version(seat.seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat.seat);
    else if (seat.seat)
        wl_seat_destroy(seat.seat);
    seat.seat = nullptr;
}
