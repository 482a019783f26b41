// The saver window's procedure on real windows: the system commands the full-screen saver
// refuses, reached the way the system reaches them (Alt+F4 becomes SC_CLOSE in the default
// processing, an unrefused SC_CLOSE becomes WM_CLOSE). Each window starts with a close
// already requested, so a WM_CLOSE that gets through ends it at once: a refusal that is
// missing shows as a window that is gone. Then the move and size commands, which the default
// processing would carry out in a modal loop of its own, and the ways a window is minimised,
// which must close the full-screen saver; and the moves, sizes and hides made without asking
// (SWP_NOSENDCHANGING), which it and its covers undo. Last, the black covers of the other
// monitors: their input ends the saver through its close policy, and they take no activation
// from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/shell_win32.h"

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

// The saver's window class, registered once for the whole program.
const char* saverWindowClass()
{
    static const ATOM registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = saverWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        windowClass.cbWndExtra = ownPlacementBytes;
        return RegisterClassA(&windowClass);
    }();
    return registered ? kClassName : nullptr;
}

// One saver window of a run mode, with the process-wide state pointing at its own settings
// record: a popup in Saver mode, a child of a host popup in Preview mode. Hidden unless
// shown, so that no activation or cursor message of the desktop reaches it; shown without
// activation, so that no activation change closes the saver meanwhile. Everything goes, and
// the process-wide state is reset, when it does.
struct SaverWindow {
    SaverSettings settings;
    HWND parent = nullptr;
    HWND window = nullptr;

    ::testing::AssertionResult open(RunMode mode, bool shown)
    {
        runMode = mode;
        currentSettings = &settings;
        const char* windowClass = saverWindowClass();
        if (!windowClass)
            return ::testing::AssertionFailure() << "RegisterClassA " << GetLastError();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        if (mode == RunMode::Preview) {
            parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 100, 100, 200, 150, nullptr,
                                     nullptr, instance, nullptr);
            if (!parent)
                return ::testing::AssertionFailure() << "host window " << GetLastError();
            if (shown)
                ShowWindow(parent, SW_SHOWNOACTIVATE);
        }
        DWORD style = parent ? WS_CHILD : WS_POPUP;
        window = CreateWindowExA(0, windowClass, "SaverWindow", style, 0, 0, 64, 48, parent,
                                 nullptr, instance, nullptr);
        if (!window)
            return ::testing::AssertionFailure() << "saver window " << GetLastError();
        if (settings.window != window)
            return ::testing::AssertionFailure() << "WM_CREATE did not record the window";
        if (shown) {
            ShowWindow(window, SW_SHOWNOACTIVATE);
            if (!IsWindowVisible(window))
                return ::testing::AssertionFailure() << "the window is not shown";
        }
        return ::testing::AssertionSuccess();
    }

    ~SaverWindow()
    {
        if (IsWindow(window))
            DestroyWindow(window);
        if (parent)
            DestroyWindow(parent);
        dispatchQueued();
        resetShellState();
    }
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(saver.open(GetParam().mode, false));
        // Input has asked for a close, well within the password delay; its WM_CLOSE is
        // still on its way.
        saver.settings.passwordDelaySeconds = 3600;
        saver.settings.closeRequested = true;
        window = saver.window;
    }

    SaverWindow saver;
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
    void SetUp() override
    {
        // The modal loop only runs for a visible window.
        ASSERT_TRUE(saver.open(GetParam().mode, true));
        window = saver.window;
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
        watchedWindow = nullptr;
    }

    SaverWindow saver;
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
    EXPECT_FALSE(saver.settings.closeRequested);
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
    void SetUp() override
    {
        ASSERT_TRUE(saver.open(GetParam().mode, false));
        // No close requested yet, and well within the password delay: only the minimising
        // asks for one.
        saver.settings.passwordDelaySeconds = 3600;
        window = saver.window;
    }

    SaverWindow saver;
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
    EXPECT_EQ(saver.settings.closeRequested, c.closes);
    dispatchQueued();  // the posted WM_CLOSE, within the delay: the window goes
    EXPECT_EQ(IsWindow(window) == FALSE, c.closes);
}

INSTANTIATE_TEST_SUITE_P(Paths, MinimiseTest, ::testing::ValuesIn(kMinimiseCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- changes another program makes without asking ---------------------------------------

// SetWindowPos with SWP_NOSENDCHANGING, which leaves out WM_WINDOWPOSCHANGING and so its
// refusal: a window of the saver's is put back, shown, after the fact; a hide of the saver
// window asks for a close.
struct UnaskedCase {
    const char* name;
    int x, y, width, height;
    UINT flags;
    bool closes;  // the saver window's case
};

void PrintTo(const UnaskedCase& c, std::ostream* out) { *out << c.name; }

const UnaskedCase kUnaskedCases[] = {
    {"Move", 350, 250, 0, 0, SWP_NOSIZE, false},
    {"Shrink", 0, 0, 20, 10, SWP_NOMOVE, false},
    {"MoveAndShrink", 40, 30, 16, 12, 0, false},
    {"Hide", 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW, true},
};

// The change, made as another program would; true when the window is back where it was,
// shown.
::testing::AssertionResult putBackAfter(HWND window, const UnaskedCase& c)
{
    RECT before{};
    GetWindowRect(window, &before);
    SetWindowPos(window, nullptr, c.x, c.y, c.width, c.height,
                 c.flags | SWP_NOSENDCHANGING | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetWindowRect(window, &after);
    if (!EqualRect(&before, &after))
        return ::testing::AssertionFailure()
               << "at " << after.left << "," << after.top << " " << after.right - after.left << "x"
               << after.bottom - after.top;
    if (!IsWindowVisible(window))
        return ::testing::AssertionFailure() << "left hidden";
    return ::testing::AssertionSuccess();
}

class UnaskedTest : public ::testing::TestWithParam<UnaskedCase> {};

TEST_P(UnaskedTest, SaverWindowIsPutBackAndClosesWhenHidden)
{
    SaverWindow saver;
    ASSERT_TRUE(saver.open(RunMode::Saver, true));
    saver.settings.passwordDelaySeconds = 3600;
    EXPECT_TRUE(putBackAfter(saver.window, GetParam()));
    EXPECT_EQ(saver.settings.closeRequested, GetParam().closes);
}

TEST_P(UnaskedTest, SaverWindowIsPutBackDuringThePrompt)
{
    SaverWindow saver;
    ASSERT_TRUE(saver.open(RunMode::Saver, true));
    saver.settings.checkingPassword = true;
    EXPECT_TRUE(putBackAfter(saver.window, GetParam()));
    EXPECT_FALSE(saver.settings.closeRequested);
}

TEST_P(UnaskedTest, CoverIsPutBack)
{
    moduleInstance = GetModuleHandleA(nullptr);
    SaverWindow saver;
    ASSERT_TRUE(saver.open(RunMode::Saver, false));
    std::vector<HWND> covers = createCoverWindows({{300, 200, 500, 300}});
    ASSERT_EQ(covers.size(), 1u) << GetLastError();
    EXPECT_TRUE(putBackAfter(covers[0], GetParam()));
    EXPECT_FALSE(saver.settings.closeRequested);
    destroyCoverWindows(covers);
    moduleInstance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Changes, UnaskedTest, ::testing::ValuesIn(kUnaskedCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A hide told by WM_SHOWWINDOW asks for a close as well; a preview leaves it alone.
TEST(UnaskedHide, ShowWindowMessageOfAHideAsksForAClose)
{
    for (RunMode mode : {RunMode::Saver, RunMode::Preview}) {
        SaverWindow saver;
        ASSERT_TRUE(saver.open(mode, true));
        SendMessageA(saver.window, WM_SHOWWINDOW, FALSE, 0);
        EXPECT_EQ(saver.settings.closeRequested, mode == RunMode::Saver);
    }
}

// --- covers of the other monitors ---------------------------------------------------------

enum class CoverState {
    Running,           // the saver runs, no close requested yet
    CheckingPassword,  // the password prompt is up
};

struct CoverInputCase {
    const char* name;
    RunMode mode;
    CoverState state;
    UINT message;
    bool closes;
};

void PrintTo(const CoverInputCase& c, std::ostream* out) { *out << c.name; }

const CoverInputCase kCoverInputCases[] = {
    {"LeftButton", RunMode::Saver, CoverState::Running, WM_LBUTTONDOWN, true},
    {"RightButton", RunMode::Saver, CoverState::Running, WM_RBUTTONDOWN, true},
    {"MiddleButton", RunMode::Saver, CoverState::Running, WM_MBUTTONDOWN, true},
    {"Key", RunMode::Saver, CoverState::Running, WM_KEYDOWN, true},
    {"ButtonRelease", RunMode::Saver, CoverState::Running, WM_LBUTTONUP, false},
    {"ButtonDuringThePrompt", RunMode::Saver, CoverState::CheckingPassword, WM_LBUTTONDOWN, false},
    {"PreviewIgnoresButtons", RunMode::Preview, CoverState::Running, WM_LBUTTONDOWN, false},
};

// A hidden saver window of the mode, with one real cover beside it (shown without
// activation, as the saver run makes them), well within the password delay.
class CoverTest : public ::testing::Test {
  protected:
    void open(RunMode mode)
    {
        moduleInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(saver.open(mode, false));
        saver.settings.passwordDelaySeconds = 3600;
        covers = createCoverWindows({{300, 200, 500, 300}});
        ASSERT_EQ(covers.size(), 1u) << GetLastError();
        cover = covers[0];
    }

    void TearDown() override
    {
        destroyCoverWindows(covers);
        moduleInstance = nullptr;
    }

    SaverWindow saver;
    std::vector<HWND> covers;
    HWND cover = nullptr;
};

class CoverInputTest : public CoverTest, public ::testing::WithParamInterface<CoverInputCase> {};

// What the cover hears goes through the saver's close policy: the close is requested, and
// the WM_CLOSE it posts to the saver window ends that window within the delay.
TEST_P(CoverInputTest, InputOverACoverEndsTheSaverThroughItsPolicy)
{
    const CoverInputCase& c = GetParam();
    open(c.mode);
    if (c.state == CoverState::CheckingPassword)
        saver.settings.checkingPassword = true;
    SendMessageA(cover, c.message, 0, 0);
    EXPECT_EQ(saver.settings.closeRequested, c.closes);
    dispatchQueued();
    EXPECT_EQ(IsWindow(saver.window) == FALSE, c.closes);
    EXPECT_TRUE(IsWindow(cover)) << "the cover went on its own";
}

INSTANTIATE_TEST_SUITE_P(Messages, CoverInputTest, ::testing::ValuesIn(kCoverInputCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Movement over a cover counts from the saver's anchor, per axis and strictly beyond the
// threshold, with the cursor's position taken from the system.
TEST_F(CoverTest, MovementOverACoverCountsAgainstTheSaversThreshold)
{
    open(RunMode::Saver);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    saver.settings.mouseThreshold = 50;
    saver.settings.anchorCursor = {cursor.x - 50, cursor.y + 50};
    SendMessageA(cover, WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(saver.settings.closeRequested) << "a move of 50 on each axis closed";
    saver.settings.anchorCursor = {cursor.x, cursor.y - 51};
    SendMessageA(cover, WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(saver.settings.closeRequested) << "a move of 51 did not close";
}

// No cursor over a cover while the saver is active; the arrow while the prompt is up.
TEST_F(CoverTest, CursorIsHiddenOverACover)
{
    open(RunMode::Saver);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(cover, WM_SETCURSOR, reinterpret_cast<WPARAM>(cover), HTCLIENT);
    EXPECT_EQ(GetCursor(), nullptr);
    saver.settings.checkingPassword = true;
    SendMessageA(cover, WM_SETCURSOR, reinterpret_cast<WPARAM>(cover), HTCLIENT);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

// Another program's WM_CLOSE leaves the cover, which goes only with the saver run.
TEST_F(CoverTest, CoverRefusesWmClose)
{
    open(RunMode::Saver);
    SendMessageA(cover, WM_CLOSE, 0, 0);
    dispatchQueued();
    EXPECT_TRUE(IsWindow(cover));
    EXPECT_TRUE(IsWindow(saver.window));
}

// Covers made while the saver window is the active window leave it active: a loss of
// activation would end the saver.
TEST_F(CoverTest, MakingCoversTakesNoActivation)
{
    moduleInstance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(saver.open(RunMode::Saver, false));
    saver.settings.passwordDelaySeconds = 3600;
    ShowWindow(saver.window, SW_SHOW);
    SetForegroundWindow(saver.window);
    dispatchQueued();
    ASSERT_EQ(GetActiveWindow(), saver.window) << "the saver window did not become active";
    covers = createCoverWindows({{300, 200, 500, 300}, {600, 200, 700, 300}});
    ASSERT_EQ(covers.size(), 2u);
    dispatchQueued();
    EXPECT_EQ(GetActiveWindow(), saver.window);
    EXPECT_FALSE(saver.settings.closeRequested);
    EXPECT_TRUE(IsWindowVisible(covers[0]) && IsWindowVisible(covers[1]));
}

}  // namespace
