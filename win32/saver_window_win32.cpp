// The saver window on Windows: its class, the full-screen or preview window, the covers of
// the other monitors, the pixel format and WGL context, the renderer and the frame loop (the
// sequence is in saver_run).
#include "platform/gl.h"
#include "platform/log.h"
#include "platform/system_gl_win32.h"
#include "render/kaleidoscope.h"
#include "win32/saver_run.h"
#include "win32/shell_win32.h"

namespace {

// Carries out on Windows the steps that runSaverSequence asks for in order. Each acquiring step
// leaves its handle in a member that later steps use: the window gives the device context, which
// takes the pixel format and then the GL context. Messages dispatched by the frame loop reach
// saverWindowProc, and a display change comes back from there through displayChangeHandler to the
// same host. runSaver binds the GL functions first and keeps the host reachable only while the
// sequence runs.
constexpr const char* windowClassName = "OpenGL";
constexpr const char* windowTitle = "SaverWindow";

PIXELFORMATDESCRIPTOR pixelFormatRequest()
{
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

// A burst of display changes is answered once: the first starts this timer, and the look at
// the display comes when it fires. Its message comes only when no other waits, so the rest
// of the burst and any input go first.
constexpr UINT_PTR displayCheckTimer = 1;
constexpr UINT displayCheckDelayMilliseconds = 100;
void CALLBACK displayCheckDue(HWND window, UINT, UINT_PTR timer, DWORD);

class Win32SaverRunHost final : public SaverRunHost {
  public:
    Win32SaverRunHost(HWND parent, int show) : parentWindow(parent), nCmdShow(show) {}

    bool registerWindowClass() override
    {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = saverWindowProc;
        windowClass.hInstance = moduleInstance;
        windowClass.lpszClassName = windowClassName;
        windowClass.cbWndExtra = ownPlacementBytes;
        return RegisterClassA(&windowClass) != 0;
    }

    bool windowSize(RunMode mode, int& width, int& height) override
    {
        if (mode == RunMode::Preview) {
            RECT rect{};
            if (!parentWindow || !GetWindowRect(parentWindow, &rect))
                return false;
            width = rect.right - rect.left;
            height = rect.bottom - rect.top;
            // A host window larger than the screen would make a GL drawable larger than any
            // driver draws (a 32767-pixel square makes llvmpipe crash): the preview is cut
            // down to the virtual screen, and to the GL's largest viewport once the context
            // tells it (createRenderer).
            fitPreviewSize(width, height, GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_CYVIRTUALSCREEN));
        } else {
            width = GetSystemMetrics(SM_CXSCREEN);
            height = GetSystemMetrics(SM_CYSCREEN);
        }
        return true;
    }

    bool parentClientSize(int& width, int& height) override
    {
        RECT rect{};
        if (!parentWindow || !GetClientRect(parentWindow, &rect))
            return false;
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        fitPreviewSize(width, height, GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_CYVIRTUALSCREEN));
        fitPreviewSize(width, height, largestViewport[0], largestViewport[1]);
        return true;
    }

    bool createWindow(RunMode mode, int width, int height) override
    {
        bool preview = mode == RunMode::Preview;
        DWORD style = preview ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        // Creation sends messages to saverWindowProc before it returns, while the member window is
        // still null. This guard marks position changes among them as the saver's own, so they are
        // not handed to onForeignWindowPosChange.
        OwnWindowChange own;
        window =
            CreateWindowExA(0, windowClassName, windowTitle, style, 0, 0, width, height,
                            preview ? parentWindow : nullptr, nullptr, moduleInstance, nullptr);
        return window != nullptr;
    }

    void destroyWindow() override
    {
        OwnWindowChange own;
        DestroyWindow(window);
        // The window's WM_DESTROY posted a quit message; it must not end the message box
        // that follows.
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    void setScreenSaverRunning(bool running) override
    {
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SCREENSAVERRUNNING, running ? TRUE : FALSE, &previous, 0);
    }

    void resizeWindow(int width, int height) override
    {
        OwnWindowChange own;
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::vector<ScreenRect> monitorRects() override { return ::monitorRects(); }
    void createCovers(const std::vector<ScreenRect>& covers) override
    {
        coverWindows = createCoverWindows(covers);
    }
    void destroyCovers() override { destroyCoverWindows(coverWindows); }
    void updateCovers(const std::vector<ScreenRect>& covers) override
    {
        updateCoverWindows(coverWindows, covers);
    }

    void scheduleDisplayCheck()
    {
        if (displayCheckPending)
            return;
        displayCheckPending = SetTimer(window, displayCheckTimer, displayCheckDelayMilliseconds,
                                       displayCheckDue) != 0;
        if (!displayCheckPending)
            onDisplayChange(runMode, *this);  // no timer to be had: at once, as it comes
    }
    void checkDisplay(HWND timerWindow, UINT_PTR timer)
    {
        KillTimer(timerWindow, timer);
        displayCheckPending = false;
        onDisplayChange(runMode, *this);
    }

    void fetchDeviceContext() override { deviceContext = GetDC(window); }
    void releaseDeviceContext() override { ReleaseDC(window, deviceContext); }

    bool choosePixelFormat() override
    {
        PIXELFORMATDESCRIPTOR request = pixelFormatRequest();
        // The result is the index, counted from 1, of the closest format the device offers, not
        // necessarily an exact match; 0 means failure.
        pixelFormat = ChoosePixelFormat(deviceContext, &request);
        return pixelFormat != 0;
    }

    bool setPixelFormat() override
    {
        PIXELFORMATDESCRIPTOR request = pixelFormatRequest();
        // Windows lets a window's pixel format be set only once, and wglCreateContext needs it set
        // beforehand.
        return SetPixelFormat(deviceContext, pixelFormat, &request) != FALSE;
    }

    bool createRenderingContext() override
    {
        renderingContext = wglCreateContext(deviceContext);
        return renderingContext != nullptr;
    }

    bool makeContextCurrent() override
    {
        return wglMakeCurrent(deviceContext, renderingContext) != FALSE;
    }

    // tearDown calls this after destroyRenderer, so the context is still current while the
    // renderer goes, and before the device context is released.
    void makeNoContextCurrent() override { wglMakeCurrent(nullptr, nullptr); }
    void deleteRenderingContext() override { wglDeleteContext(renderingContext); }

    void createRenderer(int width, int height) override
    {
        if (parentWindow) {
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
            int fittedWidth = width;
            int fittedHeight = height;
            fitPreviewSize(fittedWidth, fittedHeight, largestViewport[0], largestViewport[1]);
            if (fittedWidth != width || fittedHeight != height) {
                resizeWindow(fittedWidth, fittedHeight);
                width = fittedWidth;
                height = fittedHeight;
            }
        }
        currentKaleidoscope = std::make_unique<Kaleidoscope>(width, height);
    }

    void destroyRenderer() override { currentKaleidoscope.reset(); }
    void setViewport(int width, int height) override
    {
        // The display-change handler is installed for the whole sequence, so it can be called
        // before the renderer is made or after it is destroyed.
        if (currentKaleidoscope)
            currentKaleidoscope->setViewport(width, height);
    }
    void showWindow() override
    {
        OwnWindowChange own;
        ShowWindow(window, nCmdShow);
    }
    void showError(const char* text) override { MessageBoxA(nullptr, text, "Error", MB_OK); }

    bool parentWindowExists() override { return IsWindow(parentWindow) != FALSE; }

    bool windowShown() override
    {
        RECT client{};
        // IsWindowVisible looks at the parents' visible style too, but a window merely covered by
        // others still counts as visible. A client area of 0 by 112 does not count as shown.
        return IsWindowVisible(window) && GetClientRect(window, &client) &&
               client.right > client.left && client.bottom > client.top;
    }

    void waitForMessages(unsigned milliseconds) override
    {
        // Only messages that arrive after the queue was last checked end the wait early, so
        // runFrameLoop comes here only once pumpMessage has found it empty.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    }

    PumpResult pumpMessage() override
    {
        MSG message;
        // The null window filter takes messages for every window of this thread, the covers
        // included, and the quit message, which belongs to no window.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            return PumpResult::Empty;
        if (message.message == WM_QUIT)
            return PumpResult::Quit;
        TranslateMessage(&message);
        // Window procedures run inside this call, so a resize for a new display size happens
        // between frames. A WM_DESTROY handled here posts the quit message that a later turn
        // finds.
        DispatchMessageA(&message);
        return PumpResult::Dispatched;
    }

    bool renderFrame(bool mirrors) override { return currentKaleidoscope->renderFrame(mirrors); }
    void swapBuffers() override { SwapBuffers(deviceContext); }
    void sleepMilliseconds(unsigned milliseconds) override { Sleep(milliseconds); }

  private:
    HWND parentWindow;
    int nCmdShow;
    HWND window = nullptr;
    std::vector<HWND> coverWindows;
    bool displayCheckPending = false;
    HDC deviceContext = nullptr;
    int pixelFormat = 0;
    HGLRC renderingContext = nullptr;
    GLint largestViewport[2] = {0, 0};  // the GL's, once its context tells it
};

// displayChangeHandler takes no argument, so the host is reached through this pointer. It refers
// to a local of runSaver and is null outside the run.
Win32SaverRunHost* runningHost = nullptr;

void takeNewDisplaySize()
{
    if (runningHost)
        runningHost->scheduleDisplayCheck();
}

void CALLBACK displayCheckDue(HWND window, UINT, UINT_PTR timer, DWORD)
{
    if (runningHost)
        runningHost->checkDisplay(window, timer);
    else
        KillTimer(window, timer);
}

}  // namespace

void runSaver(HWND parentWindow, int nCmdShow)
{
    // The GL functions, from the system's libraries, before anything of the run calls them;
    // every one the program calls must be there, or the picture would be wrong or empty.
    std::string failure = platform::bindSystemGl(requiredGlFunctions, requiredGlFunctionCount);
    // Nothing has been acquired yet, so this return needs no teardown.
    if (!failure.empty()) {
        platform::logLine(failure.c_str());
        MessageBoxA(nullptr, failure.c_str(), "Error", MB_OK);
        return;
    }
    Win32SaverRunHost host(parentWindow, nCmdShow);
    runningHost = &host;
    displayChangeHandler = takeNewDisplaySize;
    // The caller must have set runMode and currentSettings by now; the settings pointer is
    // dereferenced without a check.
    runSaverSequence(runMode, *currentSettings, host);
    // Both pointers are cleared before host goes out of scope, so a later display change finds no
    // handler.
    displayChangeHandler = nullptr;
    runningHost = nullptr;
}
