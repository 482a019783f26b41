// The close policy: the threshold test, the password delay, the refused system commands,
// and the message handlers run against a scripted window and password prompt.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "win32/close_policy.h"
#include "win32/command_line.h"

namespace {

// --- the threshold test ------------------------------------------------------------------

struct ThresholdCase {
    const char* name;
    CursorPoint anchor;
    CursorPoint now;
    std::int32_t threshold;
    bool closes;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }

const ThresholdCase kThresholdCases[] = {
    {"FiftyAlongXStays", {100, 100}, {150, 100}, 50, false},
    {"FiftyOneAlongXCloses", {100, 100}, {151, 100}, 50, true},
    {"FiftyOneLeftCloses", {100, 100}, {49, 100}, 50, true},
    {"FiftyOneAlongYCloses", {100, 100}, {100, 151}, 50, true},
    {"FiftyOneUpCloses", {100, 100}, {100, 49}, 50, true},
    {"DiagonalFiftyStays", {100, 100}, {150, 150}, 50, false},
    {"DiagonalFiftyBackStays", {100, 100}, {50, 50}, 50, false},
    {"NoMoveStays", {100, 100}, {100, 100}, 50, false},
    {"ZeroThresholdNoMoveStays", {7, 7}, {7, 7}, 0, false},
    {"ZeroThresholdOnePixelCloses", {7, 7}, {8, 7}, 0, true},
    {"NegativeThresholdNoMoveCloses", {7, 7}, {7, 7}, -1, true},
    {"NegativeCoordinates", {-300, -20}, {-250, -70}, 50, false},
    // Differences beyond 32 bits are taken whole, not wrapped.
    {"ExtremeCoordinatesClose", {INT32_MIN, 0}, {INT32_MAX, 0}, INT32_MAX, true},
    {"ExtremeCoordinatesSameStay", {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}, 0, false},
};

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdTest, EachAxisAloneStrictlyBeyond)
{
    const ThresholdCase& c = GetParam();
    EXPECT_EQ(movedBeyondThreshold(c.anchor, c.now, c.threshold), c.closes);
}

INSTANTIATE_TEST_SUITE_P(Moves, ThresholdTest, ::testing::ValuesIn(kThresholdCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- the password delay -------------------------------------------------------------------

struct DelayCase {
    const char* name;
    std::uint32_t startTick;
    std::uint32_t nowTick;
    std::uint32_t delaySeconds;
    CloseDecision decision;
};

void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }

const DelayCase kDelayCases[] = {
    {"WellWithin", 1000, 2000, 15, CloseDecision::CloseNow},
    {"ExactlyReached", 1000, 16000, 15, CloseDecision::CloseNow},
    {"OneMillisecondPast", 1000, 16001, 15, CloseDecision::AskPassword},
    {"ZeroDelaySameTick", 500, 500, 0, CloseDecision::CloseNow},
    {"ZeroDelayOneTickLater", 500, 501, 0, CloseDecision::AskPassword},
    {"TickCountWrapsWithin", 0xFFFFF000u, 0x00000100u, 5, CloseDecision::CloseNow},
    {"TickCountWrapsPast", 0xFFFFF000u, 0x00002000u, 5, CloseDecision::AskPassword},
    // 4294968 s is 4294968000 ms: in 32 bits that would wrap to 704 ms.
    {"HugeDelayDoesNotWrap", 0, 1000, 4294968, CloseDecision::CloseNow},
    {"LargestDelay", 0, 0xFFFFFFFFu, 0xFFFFFFFFu, CloseDecision::CloseNow},
};

class DelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayTest, ClosesWithoutPasswordWithinTheDelay)
{
    const DelayCase& c = GetParam();
    SaverSettings settings;
    settings.closeRequested = true;
    settings.startTick = c.startTick;
    settings.passwordDelaySeconds = c.delaySeconds;
    EXPECT_EQ(decideClose(settings, c.nowTick), c.decision);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayTest, ::testing::ValuesIn(kDelayCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CloseDecision, IgnoredUnlessRequestedAndNotDuringThePrompt)
{
    SaverSettings settings;
    EXPECT_EQ(decideClose(settings, 0), CloseDecision::Ignore);
    settings.closeRequested = true;
    settings.checkingPassword = true;
    EXPECT_EQ(decideClose(settings, 0), CloseDecision::Ignore);
}

struct CommandCase {
    const char* name;
    RunMode mode;
    std::uintptr_t command;  // the wParam of WM_SYSCOMMAND
    bool refused;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

const CommandCase kSystemCommands[] = {
    {"ScreenSave", RunMode::Saver, 0xF140, true},
    {"Close", RunMode::Saver, 0xF060, true},
    // These two are compared exactly.
    {"ScreenSaveWithLowBits", RunMode::Saver, 0xF141, false},
    {"CloseWithLowBits", RunMode::Saver, 0xF062, false},
    // Moving, sizing and maximising would take the window off the screen it covers, the
    // first two through a modal loop that stops the frames and takes the input. The low
    // four bits say how the command was given (0xF012: dragging the caption; 0xF001 to
    // 0xF008: a border), so these are compared without them.
    {"MoveFromTheKeyboard", RunMode::Saver, 0xF010, true},
    {"MoveByTheCaption", RunMode::Saver, 0xF012, true},
    {"MoveHighestLowBits", RunMode::Saver, 0xF01F, true},
    {"SizeFromTheKeyboard", RunMode::Saver, 0xF000, true},
    {"SizeByTheLeftBorder", RunMode::Saver, 0xF001, true},
    {"SizeByTheBottomRightCorner", RunMode::Saver, 0xF008, true},
    {"Maximize", RunMode::Saver, 0xF030, true},
    {"MaximizeByTheCaption", RunMode::Saver, 0xF032, true},
    // Minimising goes ahead: a minimised saver closes (its WM_SIZE).
    {"Minimize", RunMode::Saver, 0xF020, false},
    {"Restore", RunMode::Saver, 0xF120, false},
    {"KeyMenu", RunMode::Saver, 0xF100, false},
    {"PreviewScreenSave", RunMode::Preview, 0xF140, false},
    {"PreviewClose", RunMode::Preview, 0xF060, false},
    {"PreviewMove", RunMode::Preview, 0xF012, false},
    {"PreviewSize", RunMode::Preview, 0xF000, false},
    {"PreviewMaximize", RunMode::Preview, 0xF030, false},
};

class SystemCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SystemCommandTest, RefusedOnlyInSaverMode)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(refusesSystemCommand(c.mode, c.command), c.refused);
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemCommandTest, ::testing::ValuesIn(kSystemCommands),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- the handlers against a scripted window ----------------------------------------------

WindowHandle const saverWindow = windowFromNumber(0x1234);

// Records what the policy asks of the window, and plays the password prompt's part.
class ScriptedHost : public SaverHost {
  public:
    explicit ScriptedHost(SaverSettings& s) : settings(s) {}

    void postClose(WindowHandle window) override
    {
        EXPECT_EQ(window, saverWindow);
        ++posted;
    }
    void refreshCursor(WindowHandle window) override
    {
        EXPECT_EQ(window, saverWindow);
        // What the window procedure's WM_SETCURSOR would do now.
        cursorShown.push_back(!isActiveSaver(RunMode::Saver, settings));
    }
    CursorPoint cursorPosition() override { return cursor; }
    std::uint32_t tickCount() override { return tick; }
    bool verifyPassword(WindowHandle window) override
    {
        EXPECT_EQ(window, saverWindow);
        ++prompts;
        if (duringPrompt)
            duringPrompt();
        return answers.at(static_cast<std::size_t>(prompts - 1));
    }
    void destroyWindow(WindowHandle window) override
    {
        EXPECT_EQ(window, saverWindow);
        ++destroyed;
    }

    SaverSettings& settings;
    CursorPoint cursor{640, 360};
    std::uint32_t tick = 1000;
    std::vector<bool> answers;
    std::function<void()> duringPrompt;
    int posted = 0;
    int prompts = 0;
    int destroyed = 0;
    std::vector<bool> cursorShown;
};

class ClosePolicyTest : public ::testing::Test {
  protected:
    void SetUp() override { onSaverCreated(settings, host, saverWindow); }

    void moveTo(std::int32_t x, std::int32_t y)
    {
        host.cursor = {x, y};
        onMouseMove(mode, settings, host);
    }

    SaverSettings settings;
    ScriptedHost host{settings};
    RunMode mode = RunMode::Saver;
};

TEST_F(ClosePolicyTest, CreationRecordsWindowCursorAndTick)
{
    EXPECT_EQ(settings.window, saverWindow);
    EXPECT_EQ(settings.anchorCursor.x, 640);
    EXPECT_EQ(settings.anchorCursor.y, 360);
    EXPECT_EQ(settings.startTick, 1000u);
    EXPECT_FALSE(settings.closeRequested);
}

TEST_F(ClosePolicyTest, InputPostsCloseEveryTimeButNeverDecidesAtOnce)
{
    onKeyOrButton(mode, settings, host);
    EXPECT_TRUE(settings.closeRequested);
    EXPECT_EQ(host.posted, 1);
    EXPECT_EQ(host.destroyed, 0);  // posted, not sent: the decision comes with the message
    onKeyOrButton(mode, settings, host);
    EXPECT_EQ(host.posted, 2);
}

TEST_F(ClosePolicyTest, OnlyLosingActivationCloses)
{
    onActivation(mode, settings, host, 1);  // WA_ACTIVE
    onActivation(mode, settings, host, 2);  // WA_CLICKACTIVE
    EXPECT_EQ(host.posted, 0);
    onActivation(mode, settings, host, 0);
    EXPECT_EQ(host.posted, 1);
}

TEST_F(ClosePolicyTest, FirstMouseMoveUnderAStillCursorDoesNotClose)
{
    moveTo(640, 360);
    EXPECT_EQ(host.posted, 0);
    moveTo(690, 410);
    EXPECT_EQ(host.posted, 0);
    moveTo(691, 360);
    EXPECT_EQ(host.posted, 1);
}

TEST_F(ClosePolicyTest, PreviewIgnoresInputAndClosesOnlyByDefault)
{
    mode = RunMode::Preview;
    onKeyOrButton(mode, settings, host);
    onActivation(mode, settings, host, 0);
    moveTo(0, 0);
    EXPECT_EQ(host.posted, 0);
    EXPECT_FALSE(settings.closeRequested);
    EXPECT_FALSE(isActiveSaver(mode, settings));  // the arrow cursor shows
}

// WM_SIZE: a minimised full-screen saver is gone from the screen and from the input, so it
// closes as on a loss of activation, whichever way it was minimised.
struct SizeCase {
    const char* name;
    RunMode mode;
    std::uintptr_t sizeType;  // the wParam of WM_SIZE
    bool checkingPassword;
    bool closes;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

const SizeCase kSizeCases[] = {
    {"Minimized", RunMode::Saver, 1, false, true},
    {"Restored", RunMode::Saver, 0, false, false},
    {"Maximized", RunMode::Saver, 2, false, false},
    {"OtherWindowRestored", RunMode::Saver, 3, false, false},   // SIZE_MAXSHOW
    {"OtherWindowMaximized", RunMode::Saver, 4, false, false},  // SIZE_MAXHIDE
    // While the prompt is up, input and activation changes are ignored; so is this.
    {"MinimizedDuringThePrompt", RunMode::Saver, 1, true, false},
    {"PreviewMinimized", RunMode::Preview, 1, false, false},
};

class SizeTest : public ClosePolicyTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeTest, OnlyAMinimizedActiveSaverCloses)
{
    const SizeCase& c = GetParam();
    settings.checkingPassword = c.checkingPassword;
    onSize(c.mode, settings, host, c.sizeType);
    EXPECT_EQ(host.posted, c.closes ? 1 : 0);
    EXPECT_EQ(settings.closeRequested, c.closes);
    EXPECT_EQ(host.destroyed, 0);  // posted: the decision comes with the WM_CLOSE
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// WM_WINDOWPOSCHANGING from another program: the full-screen saver keeps its place and size
// and stays shown; a hide asks for a close instead.
struct PlaceCase {
    const char* name;
    RunMode mode;
    std::uint32_t flags;  // as asked
    bool minimized;
    bool checkingPassword;
    std::uint32_t carriedOut;
    bool closes;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint32_t kKeep = keepSizeFlag | keepPlaceFlag;
constexpr std::uint32_t kNoActivate = 0x0010;  // SWP_NOACTIVATE, passed on as it is

const PlaceCase kPlaceCases[] = {
    {"MoveRefused", RunMode::Saver, keepSizeFlag | kNoActivate, false, false, kKeep | kNoActivate,
     false},
    {"ResizeRefused", RunMode::Saver, keepPlaceFlag, false, false, kKeep, false},
    {"MoveAndResizeRefused", RunMode::Saver, 0, false, false, kKeep, false},
    {"HideClosesAndStaysShown", RunMode::Saver, kKeep | hideWindowFlag | kNoActivate, false, false,
     kKeep | kNoActivate, true},
    {"HideDuringThePromptStaysShown", RunMode::Saver, kKeep | hideWindowFlag, false, true, kKeep,
     false},
    // Minimising goes its own way: WM_SIZE closes the saver.
    {"MinimizingLeftAlone", RunMode::Saver, kNoActivate, true, false, kNoActivate, false},
    {"PreviewLeftAlone", RunMode::Preview, hideWindowFlag, false, false, hideWindowFlag, false},
};

class PlaceTest : public ClosePolicyTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, FullScreenSaverKeepsItsRectangleAndClosesWhenHidden)
{
    const PlaceCase& c = GetParam();
    settings.checkingPassword = c.checkingPassword;
    EXPECT_EQ(onForeignWindowPosChange(c.mode, settings, host, c.flags, c.minimized), c.carriedOut);
    EXPECT_EQ(host.posted, c.closes ? 1 : 0);
    EXPECT_EQ(host.destroyed, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CoverPlace, CoverKeepsItsRectangleAndStaysShown)
{
    EXPECT_EQ(keepCoverInPlace(hideWindowFlag | kNoActivate), kKeep | kNoActivate);
    EXPECT_EQ(keepCoverInPlace(0), kKeep);
}

// WM_WINDOWPOSCHANGED from another program that asked no leave (SWP_NOSENDCHANGING): what
// happened is undone. The full-screen saver goes back to its own rectangle, shown; a hide
// asks for a close as well.
struct PutBackCase {
    const char* name;
    RunMode mode;
    WindowPlacement now;
    bool minimized;
    bool checkingPassword;
    bool putBack;
    bool closes;
};

void PrintTo(const PutBackCase& c, std::ostream* out) { *out << c.name; }

constexpr ScreenRect kOwnRect{0, 0, 1280, 720};

const PutBackCase kPutBackCases[] = {
    {"UnchangedLeftAlone", RunMode::Saver, {kOwnRect, true}, false, false, false, false},
    {"MovedPutBack", RunMode::Saver, {{300, 200, 1580, 920}, true}, false, false, true, false},
    {"ShrunkPutBack", RunMode::Saver, {{0, 0, 320, 200}, true}, false, false, true, false},
    {"HiddenClosesAndShowsAgain", RunMode::Saver, {kOwnRect, false}, false, false, true, true},
    {"MovedDuringThePromptPutBack",
     RunMode::Saver,
     {{40, 30, 680, 390}, true},
     false,
     true,
     true,
     false},
    {"HiddenDuringThePromptShowsAgain",
     RunMode::Saver,
     {kOwnRect, false},
     false,
     true,
     true,
     false},
    // Minimising goes its own way: WM_SIZE closes the saver.
    {"MinimizedLeftAlone",
     RunMode::Saver,
     {{-32000, -32000, -31840, -31970}, false},
     true,
     false,
     false,
     false},
    {"PreviewLeftAlone", RunMode::Preview, {{0, 0, 10, 10}, false}, false, false, false, false},
};

class PutBackTest : public ClosePolicyTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackTest, FullScreenSaverUndoesWhatAnotherProgramDid)
{
    const PutBackCase& c = GetParam();
    settings.checkingPassword = c.checkingPassword;
    EXPECT_EQ(onForeignWindowPosChanged(c.mode, settings, host, c.now, kOwnRect, c.minimized),
              c.putBack);
    EXPECT_EQ(host.posted, c.closes ? 1 : 0);
    EXPECT_EQ(host.destroyed, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PutBackTest, ::testing::ValuesIn(kPutBackCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CoverPlace, CoverMovedShrunkOrHiddenIsPutBack)
{
    const ScreenRect own{0, 720, 1024, 768};
    EXPECT_FALSE(coverNeedsPuttingBack({own, true}, own));
    EXPECT_TRUE(coverNeedsPuttingBack({{200, 820, 1224, 868}, true}, own));
    EXPECT_TRUE(coverNeedsPuttingBack({{0, 720, 10, 730}, true}, own));
    EXPECT_TRUE(coverNeedsPuttingBack({own, false}, own));
}

TEST_F(ClosePolicyTest, CloseThatNoInputAskedForIsIgnored)
{
    onCloseInSaverMode(settings, host);
    EXPECT_EQ(host.destroyed, 0);
    EXPECT_EQ(host.prompts, 0);
}

TEST_F(ClosePolicyTest, CloseWithinTheDelayDestroysWithoutPrompt)
{
    onKeyOrButton(mode, settings, host);
    host.tick = 1000 + 15000;
    onCloseInSaverMode(settings, host);
    EXPECT_EQ(host.destroyed, 1);
    EXPECT_EQ(host.prompts, 0);
}

TEST_F(ClosePolicyTest, PromptAcceptedDestroysWithCursorHiddenAgain)
{
    onKeyOrButton(mode, settings, host);
    host.tick = 1000 + 15001;
    host.answers = {true};
    host.duringPrompt = [this] { host.cursor = {10, 20}; };
    onCloseInSaverMode(settings, host);
    EXPECT_EQ(host.prompts, 1);
    EXPECT_EQ(host.destroyed, 1);
    EXPECT_EQ(host.cursorShown, (std::vector<bool>{true, false}));
    EXPECT_EQ(settings.anchorCursor.x, 10);
    EXPECT_EQ(settings.anchorCursor.y, 20);
}

TEST_F(ClosePolicyTest, RefusedPasswordRunsOnAndTheNextCloseAsksAgain)
{
    onKeyOrButton(mode, settings, host);
    host.tick = 100000;
    host.answers = {false, true};
    // Messages that reach the window while the prompt is up: all ignored, and the arrow
    // cursor stays.
    host.duringPrompt = [this] {
        EXPECT_TRUE(settings.checkingPassword);
        EXPECT_FALSE(isActiveSaver(mode, settings));
        int postedBefore = host.posted;
        onKeyOrButton(mode, settings, host);
        onActivation(mode, settings, host, 0);
        host.cursor = {500, 500};
        onMouseMove(mode, settings, host);
        onCloseInSaverMode(settings, host);  // a WM_CLOSE posted earlier
        EXPECT_EQ(host.posted, postedBefore);
        EXPECT_EQ(host.prompts, 1);  // no nested prompt
    };
    onCloseInSaverMode(settings, host);
    EXPECT_EQ(host.destroyed, 0);
    EXPECT_FALSE(settings.checkingPassword);
    EXPECT_TRUE(settings.closeRequested);  // never cleared
    EXPECT_EQ(host.cursorShown, (std::vector<bool>{true, false}));
    // Movement now counts from where the prompt left the cursor.
    EXPECT_EQ(settings.anchorCursor.x, 500);
    host.duringPrompt = nullptr;
    int postedBefore = host.posted;
    moveTo(550, 450);
    EXPECT_EQ(host.posted, postedBefore);
    moveTo(551, 500);
    EXPECT_EQ(host.posted, postedBefore + 1);
    // Any later WM_CLOSE, whoever sent it, asks again.
    onCloseInSaverMode(settings, host);
    EXPECT_EQ(host.prompts, 2);
    EXPECT_EQ(host.destroyed, 1);
}

}  // namespace
