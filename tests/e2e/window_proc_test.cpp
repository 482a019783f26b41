// The saver window's procedure on real windows: the system commands the full-screen saver
// refuses, reached the way the system reaches them (Alt+F4 becomes SC_CLOSE in the default
// processing, an unrefused SC_CLOSE becomes WM_CLOSE). Each window starts with a close
// already requested, so a WM_CLOSE that gets through ends it at once: a refusal that is
// missing shows as a window that is gone. Then the move and size commands, which the default
// processing would carry out in a modal loop of its own, and the ways a window is minimised,
// which must close the full-screen saver.
#include <gtest/gtest.h>

#include <string>

#include "shell/shell_win32.h"

// The process-wide state the procedure reads; in the saver the entry defines it.
HINSTANCE moduleInstance = nullptr;
RunMode runMode = RunMode::NoMode;
SaverSettings* currentSettings = nullptr;

namespace {

enum class Input {
    AltF4,          // the key press, as the default processing of WM_SYSKEYDOWN sees it
    SystemCommand,  // WM_SYSCOMMAND SC_CLOSE, as the caption's menu sends it
    Close,          // WM_CLOSE itself
};

struct RefusalCase {
    const char* name;
    RunMode mode;
    Input input;
    bool windowStays;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

const RefusalCase kRefusalCases[] = {
    {"SaverRefusesAltF4", RunMode::Saver, Input::AltF4, true},
    {"SaverRefusesSystemClose", RunMode::Saver, Input::SystemCommand, true},
    // The requested close itself goes ahead: what the two refusals above keep out.
    {"SaverClosesOnRequestedClose", RunMode::Saver, Input::Close, false},
    // A preview leaves system commands to the default processing, which closes it.
    {"PreviewClosesOnSystemClose", RunMode::Preview, Input::SystemCommand, false},
};

constexpr const char* kClassName = "PrismoraWindowProcTest";

// Dispatches what is queued; a WM_QUIT (posted by WM_DESTROY) is taken off as well.
void dispatchQueued()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {
  protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = saverWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
    }

    void SetUp() override
    {
        runMode = GetParam().mode;
        currentSettings = &settings;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        if (runMode == RunMode::Preview) {
            parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                     instance, nullptr);
            ASSERT_NE(parent, nullptr) << GetLastError();
        }
        // Hidden: no activation or cursor message of the desktop reaches it.
        DWORD style = parent ? WS_CHILD : WS_POPUP;
        window = CreateWindowExA(0, kClassName, "SaverWindow", style, 0, 0, 64, 48, parent, nullptr,
                                 instance, nullptr);
        ASSERT_NE(window, nullptr) << GetLastError();
        ASSERT_EQ(settings.window, window) << "WM_CREATE did not record the window";
        // Input has asked for a close, well within the password delay; its WM_CLOSE is
        // still on its way.
        settings.passwordDelaySeconds = 3600;
        settings.closeRequested = true;
    }

    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
        if (parent)
            DestroyWindow(parent);
        dispatchQueued();
        currentSettings = nullptr;
        runMode = RunMode::NoMode;
    }

    SaverSettings settings;
    HWND parent = nullptr;
    HWND window = nullptr;
};

TEST_P(RefusalTest, WindowStaysOnlyWhenRefused)
{
    switch (GetParam().input) {
    case Input::AltF4:
        // Alt held (context bit 29), the F4 key's scan code, one repeat.
        SendMessageA(window, WM_SYSKEYDOWN, VK_F4, (1 << 29) | (0x3E << 16) | 1);
        break;
    case Input::SystemCommand:
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case Input::Close:
        SendMessageA(window, WM_CLOSE, 0, 0);
        break;
    }
    dispatchQueued();
    EXPECT_EQ(IsWindow(window) != FALSE, GetParam().windowStays);
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- move, size and maximise -------------------------------------------------------------

// The default processing runs a move or size command in a modal loop of its own: it sends
// WM_ENTERSIZEMOVE, and runs each message it takes through the thread's message filter
// (MSGF_SIZE; older systems say MSGF_MOVE for a move). A hook on each tells that the loop
// ran, and the first message the loop takes ends it with Escape, as a user would, so that
// a command that was let through cannot hold the test.
constexpr int kMoveFilter = 3;  // MSGF_MOVE
constexpr int kSizeFilter = 4;  // MSGF_SIZE

HWND watchedWindow = nullptr;
int sizeMoveEntered = 0;
int modalLoopMessages = 0;

LRESULT CALLBACK watchSentMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == watchedWindow && sent->message == WM_ENTERSIZEMOVE)
        ++sizeMoveEntered;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK endModalLoop(int code, WPARAM wParam, LPARAM lParam)
{
    if ((code == kMoveFilter || code == kSizeFilter) && modalLoopMessages++ == 0)
        PostMessageA(watchedWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct MoveSizeCase {
    const char* name;
    RunMode mode;
    WPARAM command;
    bool carriedOut;  // the modal loop ran, or the window was resized
};

void PrintTo(const MoveSizeCase& c, std::ostream* out) { *out << c.name; }

const MoveSizeCase kMoveSizeCases[] = {
    {"SaverRefusesKeyboardMove", RunMode::Saver, SC_MOVE, false},
    {"SaverRefusesCaptionDrag", RunMode::Saver, SC_MOVE | HTCAPTION, false},
    {"SaverRefusesKeyboardSize", RunMode::Saver, SC_SIZE, false},
    {"SaverRefusesCornerSize", RunMode::Saver, SC_SIZE | WMSZ_BOTTOMRIGHT, false},
    {"SaverRefusesMaximize", RunMode::Saver, SC_MAXIMIZE, false},
    // A preview leaves them to the default processing: what the observation sees when a
    // command is let through.
    {"PreviewMovesInTheModalLoop", RunMode::Preview, SC_MOVE, true},
    {"PreviewSizesInTheModalLoop", RunMode::Preview, SC_SIZE | WMSZ_BOTTOMRIGHT, true},
};

class MoveSizeTest : public ::testing::TestWithParam<MoveSizeCase> {
  protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = saverWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kMoveSizeClassName;
        ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
    }

    void SetUp() override
    {
        runMode = GetParam().mode;
        currentSettings = &settings;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        if (runMode == RunMode::Preview) {
            parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 100, 100, 200, 150, nullptr,
                                     nullptr, instance, nullptr);
            ASSERT_NE(parent, nullptr) << GetLastError();
            ShowWindow(parent, SW_SHOWNOACTIVATE);
        }
        DWORD style = parent ? WS_CHILD : WS_POPUP;
        window = CreateWindowExA(0, kMoveSizeClassName, "SaverWindow", style, 0, 0, 64, 48, parent,
                                 nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr) << GetLastError();
        // The modal loop only runs for a visible window. Shown without activation, so that no
        // activation change closes the saver meanwhile.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(IsWindowVisible(window));
        watchedWindow = window;
        sizeMoveEntered = 0;
        modalLoopMessages = 0;
        DWORD thread = GetCurrentThreadId();
        sentHook = SetWindowsHookExA(WH_CALLWNDPROC, watchSentMessages, nullptr, thread);
        filterHook = SetWindowsHookExA(WH_MSGFILTER, endModalLoop, nullptr, thread);
        ASSERT_NE(sentHook, nullptr) << GetLastError();
        ASSERT_NE(filterHook, nullptr) << GetLastError();
    }

    void TearDown() override
    {
        if (sentHook)
            UnhookWindowsHookEx(sentHook);
        if (filterHook)
            UnhookWindowsHookEx(filterHook);
        if (IsWindow(window))
            DestroyWindow(window);
        if (parent)
            DestroyWindow(parent);
        dispatchQueued();
        watchedWindow = nullptr;
        currentSettings = nullptr;
        runMode = RunMode::NoMode;
    }

    static constexpr const char* kMoveSizeClassName = "PrismoraMoveSizeTest";
    SaverSettings settings;
    HWND parent = nullptr;
    HWND window = nullptr;
    HHOOK sentHook = nullptr;
    HHOOK filterHook = nullptr;
};

TEST_P(MoveSizeTest, RefusedCommandsNeitherLoopNorResize)
{
    RECT before{};
    GetWindowRect(window, &before);
    // Something for a modal loop to take, so that the filter hook can end it.
    PostMessageA(window, WM_NULL, 0, 0);
    SendMessageA(window, WM_SYSCOMMAND, GetParam().command, 0);
    RECT after{};
    GetWindowRect(window, &after);
    bool resized = !EqualRect(&before, &after);
    bool looped = sizeMoveEntered > 0 || modalLoopMessages > 0;
    EXPECT_EQ(looped || resized, GetParam().carriedOut)
        << "WM_ENTERSIZEMOVE " << sizeMoveEntered << ", messages of the modal loop "
        << modalLoopMessages << ", rectangle " << before.left << "," << before.top << " "
        << before.right - before.left << "x" << before.bottom - before.top << " -> " << after.left
        << "," << after.top << " " << after.right - after.left << "x" << after.bottom - after.top;
    EXPECT_FALSE(settings.closeRequested);
}

INSTANTIATE_TEST_SUITE_P(Commands, MoveSizeTest, ::testing::ValuesIn(kMoveSizeCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- minimising ---------------------------------------------------------------------------

enum class Minimise {
    SystemCommand,  // WM_SYSCOMMAND SC_MINIMIZE, as the window menu sends it
    Show,           // ShowWindow with a minimising command
};

struct MinimiseCase {
    const char* name;
    RunMode mode;
    Minimise how;
    int showCommand;
    bool closes;
};

void PrintTo(const MinimiseCase& c, std::ostream* out) { *out << c.name; }

const MinimiseCase kMinimiseCases[] = {
    {"SystemCommand", RunMode::Saver, Minimise::SystemCommand, 0, true},
    {"ShowMinimize", RunMode::Saver, Minimise::Show, SW_MINIMIZE, true},
    {"ShowMinimized", RunMode::Saver, Minimise::Show, SW_SHOWMINIMIZED, true},
    {"ShowMinNoActive", RunMode::Saver, Minimise::Show, SW_SHOWMINNOACTIVE, true},
    {"ForceMinimize", RunMode::Saver, Minimise::Show, SW_FORCEMINIMIZE, true},
    {"PreviewStaysMinimized", RunMode::Preview, Minimise::Show, SW_MINIMIZE, false},
};

class MinimiseTest : public ::testing::TestWithParam<MinimiseCase> {
  protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = saverWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kMinimiseClassName;
        ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
    }

    void SetUp() override
    {
        runMode = GetParam().mode;
        currentSettings = &settings;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        if (runMode == RunMode::Preview) {
            parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                     instance, nullptr);
            ASSERT_NE(parent, nullptr) << GetLastError();
        }
        // No close requested yet, and well within the password delay: only the minimising
        // asks for one.
        settings.passwordDelaySeconds = 3600;
        DWORD style = parent ? WS_CHILD : WS_POPUP;
        window = CreateWindowExA(0, kMinimiseClassName, "SaverWindow", style, 0, 0, 64, 48, parent,
                                 nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr) << GetLastError();
    }

    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
        if (parent)
            DestroyWindow(parent);
        dispatchQueued();
        currentSettings = nullptr;
        runMode = RunMode::NoMode;
    }

    static constexpr const char* kMinimiseClassName = "PrismoraMinimiseTest";
    SaverSettings settings;
    HWND parent = nullptr;
    HWND window = nullptr;
};

TEST_P(MinimiseTest, MinimisedSaverCloses)
{
    const MinimiseCase& c = GetParam();
    if (c.how == Minimise::SystemCommand)
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else
        ShowWindow(window, c.showCommand);
    ASSERT_TRUE(IsIconic(window)) << "the window was not minimised";
    EXPECT_EQ(settings.closeRequested, c.closes);
    dispatchQueued();  // the posted WM_CLOSE, within the delay: the window goes
    EXPECT_EQ(IsWindow(window) == FALSE, c.closes);
}

INSTANTIATE_TEST_SUITE_P(Paths, MinimiseTest, ::testing::ValuesIn(kMinimiseCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
