// The saver window's procedure on real windows: the system commands the full-screen saver
// refuses, reached the way the system reaches them (Alt+F4 becomes SC_CLOSE in the default
// processing, an unrefused SC_CLOSE becomes WM_CLOSE). Each window starts with a close
// already requested, so a WM_CLOSE that gets through ends it at once: a refusal that is
// missing shows as a window that is gone.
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

}  // namespace
