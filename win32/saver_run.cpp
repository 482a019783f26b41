// The saver run in order: class, covers of the other monitors, window, running flag, device
// context, pixel format, GL context, renderer, show, frame loop, teardown.
#include "win32/saver_run.h"

#include "render/frame_pacing.h"

const char* const registerClassFailedText =
    "RegisterClass() failed:  Cannot register window class.";
const char* const choosePixelFormatFailedText =
    "ChoosePixelFormat() failed:  Cannot find a suitable pixel format.";
const char* const setPixelFormatFailedText =
    "SetPixelFormat() failed:  Cannot set format specified.";
const char* const createContextFailedText =
    "wglCreateContext() failed:  Cannot create an OpenGL rendering context.";
const char* const makeCurrentFailedText =
    "wglMakeCurrent() failed:  Cannot activate the OpenGL rendering context.";

namespace {

// What set-up has acquired so far, released in reverse when set-up fails.
struct Acquired {
    bool covers = false;
    bool runningFlag = false;
    bool deviceContext = false;
    bool renderingContext = false;
};

// A set-up step failed after the window exists. The window goes first, so that the message
// box is not ended by the saver's own close policy (its activation loss would otherwise
// close the window, and the quit message that follows ends every modal loop).
void abandonSetUp(const char* text, const Acquired& acquired, SaverRunHost& host)
{
    if (acquired.renderingContext)
        host.deleteRenderingContext();
    if (acquired.deviceContext)
        host.releaseDeviceContext();
    host.destroyWindow();
    if (acquired.covers)
        host.destroyCovers();
    host.showError(text);
    if (acquired.runningFlag)
        host.setScreenSaverRunning(false);
}

void tearDown(RunMode mode, SaverRunHost& host)
{
    host.destroyRenderer();
    host.makeNoContextCurrent();
    host.releaseDeviceContext();
    host.deleteRenderingContext();
    if (mode == RunMode::Saver) {
        host.setScreenSaverRunning(false);
        host.destroyCovers();
    }
}

// A preview takes its parent's new size: a host of no area leaves it of none, unseen.
void followParentSize(SaverRunHost& host, int& width, int& height)
{
    int newWidth = 0;
    int newHeight = 0;
    if (!host.parentClientSize(newWidth, newHeight) || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    host.resizeWindow(width, height);
    if (width > 0 && height > 0)
        host.setViewport(width, height);
}

}  // namespace

void runFrameLoop(RunMode mode, const SaverSettings& settings, SaverRunHost& host, int width,
                  int height)
{
    for (;;) {
        PumpResult pumped = host.pumpMessage();
        if (pumped == PumpResult::Quit)
            return;
        if (pumped == PumpResult::Dispatched)
            continue;
        // A parent that has gone without a word (its process was killed, or ended without
        // destroying it) would leave the preview drawing for no one, for ever. Its window
        // goes as it would have with the parent; destroyWindow leaves no quit message.
        if (mode == RunMode::Preview && !host.parentWindowExists()) {
            host.destroyWindow();
            return;
        }
        if (mode == RunMode::Preview)
            followParentSize(host, width, height);
        // A preview in a hidden host, or of no area, would draw for nobody. The scene clock
        // goes on meanwhile, as it does between any two frames.
        if (mode == RunMode::Preview && !host.windowShown()) {
            host.waitForMessages(hiddenPreviewWaitMilliseconds);
            continue;
        }
        drawPacedFrame(host, settings.useMirrors != 0);
    }
}

void onDisplayChange(RunMode mode, SaverRunHost& host)
{
    if (mode != RunMode::Saver)
        return;
    int width = 0;
    int height = 0;
    if (!host.windowSize(mode, width, height))
        return;
    host.resizeWindow(width, height);
    host.setViewport(width, height);
    host.updateCovers(coverRects(host.monitorRects(), ScreenRect{0, 0, width, height}));
}

void fitPreviewSize(int& width, int& height, int limitWidth, int limitHeight)
{
    if (limitWidth > 0 && width > limitWidth)
        width = limitWidth;
    if (limitHeight > 0 && height > limitHeight)
        height = limitHeight;
}

void runSaverSequence(RunMode mode, const SaverSettings& settings, SaverRunHost& host)
{
    if (!host.registerWindowClass()) {
        host.showError(registerClassFailedText);
        return;
    }
    int width = 0;
    int height = 0;
    if (!host.windowSize(mode, width, height))
        return;  // a preview parent that is no window: nothing to draw into

    Acquired acquired;
    if (mode == RunMode::Saver) {
        // The other monitors go black just before the saver window appears, which then
        // comes above them; no cover lies where the window will be.
        ScreenRect saverWindow{0, 0, width, height};
        host.createCovers(coverRects(host.monitorRects(), saverWindow));
        acquired.covers = true;
    }
    if (!host.createWindow(mode, width, height)) {
        if (acquired.covers)
            host.destroyCovers();
        return;
    }
    if (mode == RunMode::Saver) {
        host.setScreenSaverRunning(true);
        acquired.runningFlag = true;
    }
    host.fetchDeviceContext();
    acquired.deviceContext = true;
    if (!host.choosePixelFormat())
        return abandonSetUp(choosePixelFormatFailedText, acquired, host);
    if (!host.setPixelFormat())
        return abandonSetUp(setPixelFormatFailedText, acquired, host);
    if (!host.createRenderingContext())
        return abandonSetUp(createContextFailedText, acquired, host);
    acquired.renderingContext = true;
    if (!host.makeContextCurrent())
        return abandonSetUp(makeCurrentFailedText, acquired, host);

    host.createRenderer(width, height);
    host.showWindow();
    runFrameLoop(mode, settings, host, width, height);
    tearDown(mode, host);
}
