// The saver run: set-up of the window, its GL context and the renderer, the frame loop, and
// teardown in reverse order. The sequence is portable; SaverRunHost does each platform step
// (Win32 and WGL calls on Windows).
#pragma once

#include <vector>

#include "win32/monitor_cover.h"
#include "win32/saver_settings.h"

// The failure messages, shown with no owner, caption "Error" and an OK button.
extern const char* const registerClassFailedText;
extern const char* const choosePixelFormatFailedText;
extern const char* const setPixelFormatFailedText;
extern const char* const createContextFailedText;
extern const char* const makeCurrentFailedText;

enum class PumpResult {
    Empty,       // no message was waiting
    Dispatched,  // one message was handled
    Quit,        // WM_QUIT: the window is gone
};

class SaverRunHost {
  public:
    virtual ~SaverRunHost() = default;

    virtual bool registerWindowClass() = 0;
    // The size of the window for the mode: the preview parent's window rectangle, or the
    // primary screen. False when the preview parent has no rectangle (not a window).
    virtual bool windowSize(RunMode mode, int& width, int& height) = 0;
    // The preview parent's client area now, cut down as at creation (fitPreviewSize); false
    // when it has none (not a window).
    virtual bool parentClientSize(int& width, int& height) = 0;
    virtual bool createWindow(RunMode mode, int width, int height) = 0;
    // Destroys the window when set-up fails or the preview's parent has gone, leaving no
    // quit message behind.
    virtual void destroyWindow() = 0;
    virtual void setScreenSaverRunning(bool running) = 0;
    // Gives the window this size at its place (after a change of the display's size).
    virtual void resizeWindow(int width, int height) = 0;
    // The rectangles of every monitor of the virtual screen (Saver mode only).
    virtual std::vector<ScreenRect> monitorRects() = 0;
    // One plain black window for each rectangle, shown before the saver window is created
    // (which then comes above them) and never active; their input counts as input over the
    // saver. One that cannot be made is left out.
    virtual void createCovers(const std::vector<ScreenRect>& covers) = 0;
    virtual void destroyCovers() = 0;
    // Makes the covers these rectangles: one already on a rectangle stays, the others go,
    // and the missing ones are made as createCovers makes them.
    virtual void updateCovers(const std::vector<ScreenRect>& covers) = 0;
    virtual void fetchDeviceContext() = 0;
    virtual void releaseDeviceContext() = 0;
    virtual bool choosePixelFormat() = 0;
    virtual bool setPixelFormat() = 0;
    virtual bool createRenderingContext() = 0;
    virtual bool makeContextCurrent() = 0;
    virtual void makeNoContextCurrent() = 0;
    virtual void deleteRenderingContext() = 0;
    virtual void createRenderer(int width, int height) = 0;
    virtual void destroyRenderer() = 0;
    // The renderer's viewport and projection for a new window size.
    virtual void setViewport(int width, int height) = 0;
    virtual void showWindow() = 0;
    virtual void showError(const char* text) = 0;

    // Whether the preview's parent window still exists. When the process that owns it ends
    // without destroying it, the system removes it and no message tells the preview.
    virtual bool parentWindowExists() = 0;

    // Whether the window can be seen at all: shown, its parents too, and of some area. A
    // preview inside a hidden host, or one of no area, draws nothing.
    virtual bool windowShown() = 0;
    // Waits until a message comes or the milliseconds have passed, drawing nothing.
    virtual void waitForMessages(unsigned milliseconds) = 0;

    // One turn of the message loop: takes at most one message and handles it.
    virtual PumpResult pumpMessage() = 0;
    // True when the frame is to be presented.
    virtual bool renderFrame(bool mirrors) = 0;
    virtual void swapBuffers() = 0;
    virtual void sleepMilliseconds(unsigned milliseconds) = 0;
};

// Runs the saver in Saver or Preview mode until its window has gone or set-up has failed.
void runSaverSequence(RunMode mode, const SaverSettings& settings, SaverRunHost& host);

// The frame loop: every waiting message is handled before the next frame; each frame is
// presented only when the renderer says so, and followed by a 10 ms sleep. It ends on the
// quit message, or in Preview mode when the parent window has gone: the saver's own window,
// if anything is left of it, is destroyed then, as its parent's end would have done. A
// preview that cannot be seen draws nothing and waits for messages, looking again at least
// every hiddenPreviewWaitMilliseconds (a parent that goes sends no message). A preview
// follows its parent's client area (parentClientSize), the window and the renderer taking each new
// one (the viewport only while it has an area); width and height are the window's at the start.
void runFrameLoop(RunMode mode, const SaverSettings& settings, SaverRunHost& host, int width,
                  int height);

constexpr unsigned hiddenPreviewWaitMilliseconds = 100;

// The display's size or monitors changed (WM_DISPLAYCHANGE; a burst of them is answered
// once, after the messages waiting): in Saver mode the window takes the new primary screen
// and the renderer its size, and the covers of the other monitors follow the new layout,
// remade only where it changed. A preview keeps its size.
void onDisplayChange(RunMode mode, SaverRunHost& host);

// The largest preview the driver and the screen can hold: the host's size, cut down to the
// virtual screen and to the GL's largest viewport (either limit 0 or less: not known).
void fitPreviewSize(int& width, int& height, int limitWidth, int limitHeight);
