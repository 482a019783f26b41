// The close policy of the full-screen saver: threshold, password delay, password prompt.
#include "win32/close_policy.h"

#include <cstdint>

// The input handlers below share this gate. It is shut while checkingPassword is set, from
// beginPasswordCheck to endPasswordCheck, so input that arrives during the prompt requests no
// further close.
bool isActiveSaver(RunMode mode, const SaverSettings& settings)
{
    return mode == RunMode::Saver && !settings.checkingPassword;
}

bool movedBeyondThreshold(CursorPoint anchor, CursorPoint now, std::int32_t threshold)
{
    // 64-bit differences: no overflow, whatever the coordinates.
    std::int64_t dx = static_cast<std::int64_t>(now.x) - anchor.x;
    std::int64_t dy = static_cast<std::int64_t>(now.y) - anchor.y;
    if (dx < 0)
        dx = -dx;
    if (dy < 0)
        dy = -dy;
    // With a threshold of 5, going from (100, 100) to (105, 95) gives 5 and 5 and does not count;
    // (106, 100) does.
    return dx > threshold || dy > threshold;
}

bool withinPasswordDelay(std::uint32_t startTick, std::uint32_t nowTick, std::uint32_t delaySeconds)
{
    // Unsigned subtraction stays right across one wrap of the counter: start 0xFFFFFF00 and now
    // 0x00000100 give 0x200, 512 ms.
    std::uint32_t elapsed = nowTick - startTick;
    std::uint64_t delayMilliseconds = static_cast<std::uint64_t>(delaySeconds) * 1000u;
    // The limit itself still counts as within: with a delay of 5 seconds, 5000 ms closes at once
    // and 5001 ms asks.
    return elapsed <= delayMilliseconds;
}

CloseDecision decideClose(const SaverSettings& settings, std::uint32_t nowTick)
{
    if (!settings.closeRequested || settings.checkingPassword)
        return CloseDecision::Ignore;
    if (withinPasswordDelay(settings.startTick, nowTick, settings.passwordDelaySeconds))
        return CloseDecision::CloseNow;
    return CloseDecision::AskPassword;
}

bool refusesSystemCommand(RunMode mode, std::uintptr_t command)
{
    if (mode != RunMode::Saver)
        return false;
    if (command == screenSaveCommand || command == closeCommand)
        return true;
    // The system uses the low four bits of these (how a move or size began, which border).
    std::uintptr_t kind = command & systemCommandMask;
    return kind == moveCommand || kind == sizeCommand || kind == maximizeCommand;
}

void requestClose(SaverSettings& settings, SaverHost& host)
{
    // Without this flag decideClose ignores the WM_CLOSE that the next call queues.
    settings.closeRequested = true;
    host.postClose(settings.window);
}

void beginPasswordCheck(SaverSettings& settings, SaverHost& host)
{
    // Set before the refresh, because the cursor is chosen from this state while refreshCursor
    // runs.
    settings.checkingPassword = true;
    host.refreshCursor(settings.window);
}

void endPasswordCheck(SaverSettings& settings, SaverHost& host)
{
    settings.checkingPassword = false;
    host.refreshCursor(settings.window);
    // Measured afresh, or the mouse's travel during the prompt could exceed the threshold and
    // request another close at the next small movement.
    settings.anchorCursor = host.cursorPosition();
}

void onSaverCreated(SaverSettings& settings, SaverHost& host, WindowHandle window)
{
    settings.window = window;
    settings.anchorCursor = host.cursorPosition();
    settings.startTick = host.tickCount();
}

void onActivation(RunMode mode, SaverSettings& settings, SaverHost& host, std::uint32_t wParamLow)
{
    if (isActiveSaver(mode, settings) && wParamLow == 0)
        requestClose(settings, host);
}

void onKeyOrButton(RunMode mode, SaverSettings& settings, SaverHost& host)
{
    if (isActiveSaver(mode, settings))
        requestClose(settings, host);
}

void onSize(RunMode mode, SaverSettings& settings, SaverHost& host, std::uintptr_t sizeType)
{
    if (isActiveSaver(mode, settings) && sizeType == sizeMinimized)
        requestClose(settings, host);
}

std::uint32_t onForeignWindowPosChange(RunMode mode, SaverSettings& settings, SaverHost& host,
                                       std::uint32_t flags, bool minimized)
{
    if (mode != RunMode::Saver || minimized)
        return flags;
    if (flags & hideWindowFlag) {
        // Hidden, it would go on drawing for nobody and keep the screen-saver state: it
        // closes instead, and stays in sight until the close decision has been taken.
        if (isActiveSaver(mode, settings))
            requestClose(settings, host);
        // The hide is dropped even while the prompt is up, when no close is requested: flags of
        // 0x0080 come back as 0x0003.
        flags &= ~hideWindowFlag;
    }
    return flags | keepSizeFlag | keepPlaceFlag;
}

std::uint32_t keepCoverInPlace(std::uint32_t flags)
{
    return (flags & ~hideWindowFlag) | keepSizeFlag | keepPlaceFlag;
}

bool coverNeedsPuttingBack(const WindowPlacement& now, const ScreenRect& ownRect)
{
    return !now.shown || !(now.rect == ownRect);
}

bool onForeignWindowPosChanged(RunMode mode, SaverSettings& settings, SaverHost& host,
                               const WindowPlacement& now, const ScreenRect& ownRect,
                               bool minimized)
{
    if (mode != RunMode::Saver || minimized)
        return false;
    // Hidden, it would go on drawing for nobody and keep the screen-saver state.
    if (!now.shown && isActiveSaver(mode, settings))
        requestClose(settings, host);
    // Independent of the close request: a window that was moved but is still shown is put back
    // without closing.
    return coverNeedsPuttingBack(now, ownRect);
}

void onMouseMove(RunMode mode, SaverSettings& settings, SaverHost& host)
{
    if (!isActiveSaver(mode, settings))
        return;
    // The anchor stays put on small movements, so slow drift adds up: with a threshold of 5, steps
    // of 2 in one direction close at the third.
    if (movedBeyondThreshold(settings.anchorCursor, host.cursorPosition(), settings.mouseThreshold))
        requestClose(settings, host);
}

void onCloseInSaverMode(SaverSettings& settings, SaverHost& host)
{
    // The tick is read when WM_CLOSE is handled, so time spent in the queue counts towards the
    // password delay.
    switch (decideClose(settings, host.tickCount())) {
    case CloseDecision::Ignore:
        return;
    case CloseDecision::CloseNow:
        host.destroyWindow(settings.window);
        return;
    case CloseDecision::AskPassword: {
        // Must come before the prompt: a WM_CLOSE dispatched while verifyPassword runs is then
        // ignored instead of opening a second prompt.
        beginPasswordCheck(settings, host);
        bool mayClose = host.verifyPassword(settings.window);
        // Runs whatever the answer, and before the window is destroyed, since it still refreshes
        // the cursor through that window. After a refusal, input counts again.
        endPasswordCheck(settings, host);
        if (mayClose)
            host.destroyWindow(settings.window);
        return;
    }
    }
}
