// A small Windows program that the end-to-end tests drive over its standard input: it
// creates the window a preview draws into (or a dialog owner), sends the saver messages as
// another program would, and reports what it sees, one reply per command.
//
// clang-format off
// Commands, one per line; every reply ends with a line "ok" or "error <why>":
//   window X Y W H   create a visible popup window; prints "hwnd N"
//   foreground       make that window the foreground window; prints "foreground N"
//   child            the saver's window inside ours: "child N X Y W H TITLE" (relative to
//                    ours), or "child none"
//   close-child      post WM_CLOSE to that child
//   send-close       send WM_CLOSE to the "OpenGL" window; prints "window alive|gone"
//   destroy          destroy our window
//   dialog           describe the "Config dialog" window: owner, style, check box, client
//                    size, focus, and one "control ..." line per control
//   dialog-close     the dialog's caption close button (WM_SYSCOMMAND SC_CLOSE)
//   message          the text of the "Error" message box: "message TEXT", and the title
//                    of its owner: "owner-title TITLE" (empty: no owner)
//   running          the system's screen-saver-running flag: "running 0|1"
//   resources PATH   the resources and version information of that executable
//   cursor           prints "cursor X Y"
//   volatile-key PATH
//                    replace that key of HKEY_CURRENT_USER, subkeys and all, by a new empty
//                    volatile key (it lasts until the Wine server ends, and can hold only
//                    volatile subkeys, so creating a lasting one below it fails)
//   minimize SW_...  ShowWindow on the "OpenGL" window with that minimising command
//   syscommand N     send WM_SYSCOMMAND N (0x... or decimal) to the "OpenGL" window; prints
//                    "syscommand returned|timeout" (a modal loop keeps it from returning)
//   setpos saver|cover X Y W H FLAGS
//                    SetWindowPos on the "OpenGL" window (or the first cover) with these
//                    flags (0x... or decimal; SWP_NOZORDER and SWP_NOACTIVATE added), as
//                    another program would; then as "rect"
//   rect saver|cover the window's rectangle: "rect L T R B visible=0|1"
//   cover-id         the handle of the first cover (class "PrismoraCover"): "cover-id N"
//   ncbutton MSG HIT send the non-client message MSG (0x...) with the hit-test code HIT to the
//                    "OpenGL" window; prints "ncbutton returned|timeout" (a menu or move
//                    loop keeps it from returning)
//   hide, show       hide or show our window (without activating it)
//   resize W H       give our window this size at its place (SetWindowPos)
//   display W H      change the display's size (ChangeDisplaySettingsExA); prints
//                    "display N", its result
//   display-changed send|post N
//                    tell the "OpenGL" window N times that the display changed, with the
//                    display as it is (WM_DISPLAYCHANGE with its depth and size): sent, each
//                    bounded to 5 s, printing "display-changed longest MS timeouts K" (the
//                    slowest answer and how many gave none), or posted, printing
//                    "display-changed posted N"
//   exit-now         reply, then end the host at once, its window left for the system
//   modules saver|dialog  the modules loaded in the process that owns the saver's window
//                    (our child, else the "OpenGL" window) or the "Config dialog": one
//                    "module PATH" line each
//   load PATH        load that library into this process; prints "loaded 0|1"
//   monitors         the monitors the system lists: "monitor L T R B primary|secondary" each
//   covers           the saver's cover windows (class "PrismoraCover"), top-level windows in
//                    z-order: "cover L T R B visible=0|1 below-saver=0|1 exstyle=0x..." each,
//                    below-saver telling whether it comes after the "OpenGL" window in that
//                    order; then "saver-active 0|1", whether the "OpenGL" window is the
//                    foreground window
//   quit             end the host
// clang-format on
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND ownWindow = nullptr;
HWND dialogWindow = nullptr;

HANDLE lineReady = nullptr;
HANDLE lineTaken = nullptr;
char line[4096];
bool inputEnded = false;

void reply(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

DWORD WINAPI readLines(void*)
{
    for (;;) {
        if (!std::fgets(line, sizeof(line), stdin))
            inputEnded = true;
        SetEvent(lineReady);
        if (inputEnded)
            return 0;
        WaitForSingleObject(lineTaken, INFINITE);
    }
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // A known colour under the preview: dark grey.
        RECT rect;
        GetClientRect(window, &rect);
        HBRUSH brush = CreateSolidBrush(RGB(40, 40, 40));
        FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void createWindow(int x, int y, int width, int height)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PrismoraTestHost";
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&windowClass);
    ownWindow = CreateWindowExA(0, "PrismoraTestHost", "Preview host", WS_POPUP | WS_VISIBLE, x, y,
                                width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!ownWindow)
        return reply("error CreateWindowExA %lu", GetLastError());
    UpdateWindow(ownWindow);
    reply("hwnd %lld", static_cast<long long>(reinterpret_cast<INT_PTR>(ownWindow)));
    reply("ok");
}

HWND saverChild()
{
    return ownWindow ? FindWindowExA(ownWindow, nullptr, "OpenGL", nullptr) : nullptr;
}

void describeChild()
{
    HWND child = saverChild();
    if (!child) {
        reply("child none");
        return reply("ok");
    }
    RECT rect;
    GetWindowRect(child, &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(ownWindow, &origin);
    char title[64] = "";
    GetWindowTextA(child, title, sizeof(title));
    reply("child %lld %ld %ld %ld %ld %s", static_cast<long long>(reinterpret_cast<INT_PTR>(child)),
          origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top, title);
    reply("ok");
}

void sendClose()
{
    HWND saver = FindWindowA("OpenGL", nullptr);
    if (!saver)
        return reply("error no OpenGL window");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(saver, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
        return reply("error SendMessageTimeoutA %lu", GetLastError());
    reply("window %s", IsWindow(saver) ? "alive" : "gone");
    reply("ok");
}

// The dialog's font as the dialog manager makes it from the template: "MS Sans Serif", 8
// points. (A font handle of another process cannot be used here, so it is made anew.)
HFONT dialogFont()
{
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

void describeControl(HWND control, HFONT font)
{
    char className[64] = "";
    char text[256] = "";
    GetClassNameA(control, className, sizeof(className));
    GetWindowTextA(control, text, sizeof(text));
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialogWindow, reinterpret_cast<POINT*>(&rect), 2);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    reply("control id=%d class=%s style=0x%08lx x=%ld y=%ld w=%ld h=%ld textw=%ld text=%s",
          GetDlgCtrlID(control), className,
          static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE)), rect.left, rect.top,
          rect.right - rect.left, rect.bottom - rect.top, extent.cx, text);
}

void describeDialog()
{
    dialogWindow = FindWindowA("#32770", "Config dialog");
    if (!dialogWindow)
        return reply("error no dialog");
    HWND owner = GetWindow(dialogWindow, GW_OWNER);
    reply("owner %lld", static_cast<long long>(reinterpret_cast<INT_PTR>(owner)));
    reply("style 0x%08lx", static_cast<unsigned long>(GetWindowLongA(dialogWindow, GWL_STYLE)));
    reply("checked %u", IsDlgButtonChecked(dialogWindow, 1001));
    RECT client;
    GetClientRect(dialogWindow, &client);
    reply("client %ld %ld", client.right, client.bottom);
    // The focus belongs to the dialog's own thread.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(dialogWindow, nullptr), &thread);
    reply("focus %d", thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0);
    // Children in z-order, which for a dialog is the template order.
    HFONT font = dialogFont();
    for (HWND control = GetWindow(dialogWindow, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT))
        describeControl(control, font);
    DeleteObject(font);
    reply("ok");
}

void describeMessageBox()
{
    HWND box = FindWindowA("#32770", "Error");
    if (!box)
        return reply("error no message box");
    // The message text is the box's static control with id 0xFFFF.
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    reply("message %s", text);
    char ownerTitle[256] = "";
    if (HWND owner = GetWindow(box, GW_OWNER))
        GetWindowTextA(owner, ownerTitle, sizeof(ownerTitle));
    reply("owner-title %s", ownerTitle);
    reply("ok");
}

void createVolatileKey(const char* path)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, path);  // the key and everything below it
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (result != ERROR_SUCCESS)
        return reply("error RegCreateKeyExA %ld", result);
    RegCloseKey(key);
    if (disposition != REG_CREATED_NEW_KEY)
        return reply("error %s was not removed", path);
    reply("ok");
}

// The bytes of a resource in US English, or null.
const BYTE* usEnglishResource(HMODULE module, const char* type, const char* name, DWORD* size)
{
    HRSRC found = FindResourceExA(module, type, name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!found)
        return nullptr;
    *size = SizeofResource(module, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void describeResources(const char* path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return reply("error LoadLibraryExA %lu", GetLastError());
    DWORD size = 0;
    // String 1 is the second string of string block 1.
    if (const BYTE* block =
            usEnglishResource(module, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1), &size)) {
        const WCHAR* text = reinterpret_cast<const WCHAR*>(block);
        text += 1 + text[0];  // past string 0
        char narrow[256] = "";
        WideCharToMultiByte(CP_ACP, 0, text + 1, text[0], narrow, sizeof(narrow) - 1, nullptr,
                            nullptr);
        reply("string 1 %s", narrow);
    }
    if (const BYTE* group =
            usEnglishResource(module, MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(1), &size)) {
        WORD count = reinterpret_cast<const WORD*>(group)[2];
        const IconGroupEntry* entries = reinterpret_cast<const IconGroupEntry*>(group + 6);
        for (WORD i = 0; i < count; ++i) {
            DWORD imageSize = 0;
            bool present = usEnglishResource(module, MAKEINTRESOURCEA(3),
                                             MAKEINTRESOURCEA(entries[i].id), &imageSize);
            reply("icon %u %u %u %u %s", entries[i].width, entries[i].height,
                  entries[i].colourCount, entries[i].bitCount, present ? "present" : "missing");
        }
    }
    for (const char* name : {"JPEG_ZEZO_RGB", "JPEG_ZEZO_MASK"})
        if (usEnglishResource(module, MAKEINTRESOURCEA(10), name, &size))
            reply("rcdata %s %lu", name, size);
    if (usEnglishResource(module, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), &size))
        reply("manifest %lu", size);
    if (usEnglishResource(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(104), &size))
        reply("dialog 104 %lu", size);
    FreeLibrary(module);

    DWORD handle = 0;
    DWORD length = GetFileVersionInfoSizeA(path, &handle);
    std::string info(length, '\0');
    if (length && GetFileVersionInfoA(path, 0, length, &info[0])) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT fixedLength = 0;
        if (VerQueryValueA(&info[0], "\\", reinterpret_cast<void**>(&fixed), &fixedLength) &&
            fixedLength >= sizeof(VS_FIXEDFILEINFO))
            reply("fixed file %lu.%lu.%lu.%lu product %lu.%lu.%lu.%lu",
                  HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                  HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                  HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
        for (const char* key : {"FileDescription", "ProductName", "FileVersion", "ProductVersion",
                                "LegalCopyright"}) {
            std::string query = std::string("\\StringFileInfo\\040904B0\\") + key;
            char* value = nullptr;
            UINT valueLength = 0;
            if (VerQueryValueA(&info[0], query.c_str(), reinterpret_cast<void**>(&value),
                               &valueLength))
                reply("version %s %s", key, value);
        }
    }
    reply("ok");
}

// The minimising commands of ShowWindow, by name.
struct ShowCommand {
    const char* name;
    int command;
};
const ShowCommand minimisingCommands[] = {
    {"SW_MINIMIZE", SW_MINIMIZE},
    {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED},
    {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE},
    {"SW_FORCEMINIMIZE", SW_FORCEMINIMIZE},
};

void minimizeSaver(const char* name)
{
    HWND saver = FindWindowA("OpenGL", nullptr);
    if (!saver)
        return reply("error no OpenGL window");
    for (const ShowCommand& show : minimisingCommands) {
        if (!std::strcmp(name, show.name)) {
            ShowWindow(saver, show.command);
            return reply("ok");
        }
    }
    reply("error unknown show command %s", name);
}

// Sent, not posted, so that the saver has handled it when the reply comes; bounded, since a
// move or size loop that the saver let in would hold the call.
void sendSystemCommand(const char* argument)
{
    char* end = nullptr;
    unsigned long command = std::strtoul(argument, &end, 0);
    if (end == argument)
        return reply("error syscommand N");
    HWND saver = FindWindowA("OpenGL", nullptr);
    if (!saver)
        return reply("error no OpenGL window");
    DWORD_PTR result = 0;
    bool returned =
        SendMessageTimeoutA(saver, WM_SYSCOMMAND, command, 0, SMTO_NORMAL, 5000, &result) != 0;
    reply("syscommand %s", returned ? "returned" : "timeout");
    reply("ok");
}

HWND firstCover() { return FindWindowA("PrismoraCover", nullptr); }

HWND targetWindow(const char* what)
{
    return !std::strncmp(what, "cover", 5) ? firstCover() : FindWindowA("OpenGL", nullptr);
}

void describeRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    reply("rect %ld %ld %ld %ld visible=%d", r.left, r.top, r.right, r.bottom,
          IsWindowVisible(window) ? 1 : 0);
}

void setWindowPos(const char* argument)
{
    char what[16] = "";
    int x = 0, y = 0, w = 0, h = 0;
    int flags = 0;
    if (std::sscanf(argument, "%15s %d %d %d %d %i", what, &x, &y, &w, &h, &flags) != 6)
        return reply("error setpos saver|cover X Y W H FLAGS");
    HWND window = targetWindow(what);
    if (!window)
        return reply("error no %s window", what);
    SetWindowPos(window, nullptr, x, y, w, h,
                 static_cast<UINT>(flags) | SWP_NOZORDER | SWP_NOACTIVATE);
    describeRect(window);
    reply("ok");
}

void sendNonClientButton(const char* argument)
{
    int message = 0, hit = 0;
    if (std::sscanf(argument, "%i %i", &message, &hit) != 2)
        return reply("error ncbutton MSG HIT");
    HWND saver = FindWindowA("OpenGL", nullptr);
    if (!saver)
        return reply("error no OpenGL window");
    RECT r{};
    GetWindowRect(saver, &r);
    LPARAM where = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    DWORD_PTR result = 0;
    bool returned = SendMessageTimeoutA(saver, static_cast<UINT>(message), static_cast<WPARAM>(hit),
                                        where, SMTO_NORMAL, 5000, &result) != 0;
    reply("ncbutton %s", returned ? "returned" : "timeout");
    reply("ok");
}

void changeDisplaySize(const char* argument)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    if (std::sscanf(argument, "%lu %lu", &mode.dmPelsWidth, &mode.dmPelsHeight) != 2)
        return reply("error display W H");
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    reply("display %ld", ChangeDisplaySettingsExA(nullptr, &mode, nullptr, 0, nullptr));
    reply("ok");
}

void tellDisplayChanged(const char* argument)
{
    char how[8] = "";
    int count = 0;
    if (std::sscanf(argument, "%7s %d", how, &count) != 2 || count < 0 ||
        (std::strcmp(how, "send") && std::strcmp(how, "post")))
        return reply("error display-changed send|post N");
    HWND saver = FindWindowA("OpenGL", nullptr);
    if (!saver)
        return reply("error no OpenGL window");
    HDC screen = GetDC(nullptr);
    WPARAM depth = static_cast<WPARAM>(GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
    LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!std::strcmp(how, "post")) {
        for (int i = 0; i < count; ++i)
            PostMessageA(saver, WM_DISPLAYCHANGE, depth, size);
        reply("display-changed posted %d", count);
        return reply("ok");
    }
    DWORD longest = 0;
    int timeouts = 0;
    for (int i = 0; i < count; ++i) {
        DWORD started = GetTickCount();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(saver, WM_DISPLAYCHANGE, depth, size, SMTO_NORMAL, 5000, &result))
            ++timeouts;
        DWORD took = GetTickCount() - started;
        if (took > longest)
            longest = took;
    }
    reply("display-changed longest %lu timeouts %d", static_cast<unsigned long>(longest), timeouts);
    reply("ok");
}

void describeModules(const char* what)
{
    HWND window = nullptr;
    if (!std::strcmp(what, "saver")) {
        window = saverChild();
        if (!window)
            window = FindWindowA("OpenGL", nullptr);
    } else if (!std::strcmp(what, "dialog")) {
        window = FindWindowA("#32770", "Config dialog");
    }
    if (!window)
        return reply("error no %s window", what);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE)
        return reply("error CreateToolhelp32Snapshot %lu", GetLastError());
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        reply("module %s", entry.szExePath);
    CloseHandle(snapshot);
    reply("ok");
}

BOOL CALLBACK describeMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reply("monitor %ld %ld %ld %ld %s", r.left, r.top, r.right, r.bottom,
              info.dwFlags & MONITORINFOF_PRIMARY ? "primary" : "secondary");
    }
    return TRUE;
}

void describeCovers()
{
    HWND saver = FindWindowA("OpenGL", nullptr);
    bool belowSaver = false;
    // Every top-level window, topmost first.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == saver)
            belowSaver = true;
        char className[64] = "";
        GetClassNameA(window, className, sizeof(className));
        if (std::strcmp(className, "PrismoraCover"))
            continue;
        RECT r;
        GetWindowRect(window, &r);
        reply("cover %ld %ld %ld %ld visible=%d below-saver=%d exstyle=0x%08lx", r.left, r.top,
              r.right, r.bottom, IsWindowVisible(window) ? 1 : 0, belowSaver ? 1 : 0,
              static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)));
    }
    reply("saver-active %d", saver && GetForegroundWindow() == saver ? 1 : 0);
    reply("ok");
}

void handle(char* command)
{
    command[std::strcspn(command, "\r\n")] = '\0';
    char* argument = std::strchr(command, ' ');
    if (argument)
        *argument++ = '\0';
    else
        argument = command + std::strlen(command);

    if (!std::strcmp(command, "window")) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(argument, "%d %d %d %d", &x, &y, &w, &h) != 4)
            return reply("error window X Y W H");
        createWindow(x, y, w, h);
    } else if (!std::strcmp(command, "foreground")) {
        SetForegroundWindow(ownWindow);
        reply("foreground %lld",
              static_cast<long long>(reinterpret_cast<INT_PTR>(GetForegroundWindow())));
        reply("ok");
    } else if (!std::strcmp(command, "child")) {
        describeChild();
    } else if (!std::strcmp(command, "close-child")) {
        HWND child = saverChild();
        if (!child)
            return reply("error no child");
        PostMessageA(child, WM_CLOSE, 0, 0);
        reply("ok");
    } else if (!std::strcmp(command, "send-close")) {
        sendClose();
    } else if (!std::strcmp(command, "destroy")) {
        DestroyWindow(ownWindow);
        ownWindow = nullptr;
        reply("ok");
    } else if (!std::strcmp(command, "dialog")) {
        describeDialog();
    } else if (!std::strcmp(command, "dialog-close")) {
        HWND dialog = FindWindowA("#32770", "Config dialog");
        if (!dialog)
            return reply("error no dialog");
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        reply("ok");
    } else if (!std::strcmp(command, "message")) {
        describeMessageBox();
    } else if (!std::strcmp(command, "running")) {
        BOOL running = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
        reply("running %d", running ? 1 : 0);
        reply("ok");
    } else if (!std::strcmp(command, "resources")) {
        describeResources(argument);
    } else if (!std::strcmp(command, "volatile-key")) {
        createVolatileKey(argument);
    } else if (!std::strcmp(command, "modules")) {
        describeModules(argument);
    } else if (!std::strcmp(command, "load")) {
        reply("loaded %d", LoadLibraryA(argument) ? 1 : 0);
        reply("ok");
    } else if (!std::strcmp(command, "monitors")) {
        EnumDisplayMonitors(nullptr, nullptr, describeMonitor, 0);
        reply("ok");
    } else if (!std::strcmp(command, "covers")) {
        describeCovers();
    } else if (!std::strcmp(command, "cursor")) {
        POINT point{};
        GetCursorPos(&point);
        reply("cursor %ld %ld", point.x, point.y);
        reply("ok");
    } else if (!std::strcmp(command, "minimize")) {
        minimizeSaver(argument);
    } else if (!std::strcmp(command, "syscommand")) {
        sendSystemCommand(argument);
    } else if (!std::strcmp(command, "setpos")) {
        setWindowPos(argument);
    } else if (!std::strcmp(command, "rect")) {
        HWND window = targetWindow(argument);
        if (!window)
            return reply("error no %s window", argument);
        describeRect(window);
        reply("ok");
    } else if (!std::strcmp(command, "cover-id")) {
        HWND cover = firstCover();
        if (!cover)
            return reply("error no cover window");
        reply("cover-id %lld", static_cast<long long>(reinterpret_cast<INT_PTR>(cover)));
        reply("ok");
    } else if (!std::strcmp(command, "ncbutton")) {
        sendNonClientButton(argument);
    } else if (!std::strcmp(command, "hide") || !std::strcmp(command, "show")) {
        ShowWindow(ownWindow, !std::strcmp(command, "hide") ? SW_HIDE : SW_SHOWNOACTIVATE);
        reply("ok");
    } else if (!std::strcmp(command, "resize")) {
        int w = 0, h = 0;
        if (std::sscanf(argument, "%d %d", &w, &h) != 2)
            return reply("error resize W H");
        SetWindowPos(ownWindow, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        reply("ok");
    } else if (!std::strcmp(command, "display")) {
        changeDisplaySize(argument);
    } else if (!std::strcmp(command, "display-changed")) {
        tellDisplayChanged(argument);
    } else if (!std::strcmp(command, "exit-now")) {
        // As a program that ends without destroying its windows: the system removes them,
        // and no window procedure hears of it.
        reply("ok");
        ExitProcess(0);
    } else {
        reply("error unknown command %s", command);
    }
}

}  // namespace

int main()
{
    lineReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    lineTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE reader = CreateThread(nullptr, 0, readLines, nullptr, 0, nullptr);
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjects(1, &lineReady, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            if (inputEnded || !std::strncmp(line, "quit", 4))
                break;
            handle(line);
            SetEvent(lineTaken);
            continue;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    if (ownWindow)
        DestroyWindow(ownWindow);
    CloseHandle(reader);
    return 0;
}
