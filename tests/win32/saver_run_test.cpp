// The saver run's order: set-up, frame loop and teardown, and what each set-up failure
// shows and releases, against a scripted platform.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "win32/saver_run.h"

namespace {

// Fails at the named step, answers the message loop from a script, and records every call.
class ScriptedRunHost : public SaverRunHost {
  public:
    bool registerWindowClass() override { return step("register"); }
    // The sizes are written before the step is judged, so the caller's variables are set even when
    // "size" is the step that fails. Modes other than Preview get 1280x720, the size of the first
    // default monitor, which is why that monitor needs no cover.
    bool windowSize(RunMode mode, int& width, int& height) override
    {
        width = mode == RunMode::Preview ? 152 : 1280;
        height = mode == RunMode::Preview ? 112 : 720;
        return step("size");
    }
    // The size is part of the recorded name, so the tests see that windowSize's result reached the
    // window. A failAt of "window" still matches, because step compares only the beginning.
    bool createWindow(RunMode, int width, int height) override
    {
        return step("window " + std::to_string(width) + "x" + std::to_string(height));
    }
    void destroyWindow() override { calls.push_back("destroy window"); }
    void resizeWindow(int width, int height) override
    {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void setScreenSaverRunning(bool running) override
    {
        calls.push_back(running ? "flag on" : "flag off");
    }
    std::vector<ScreenRect> monitorRects() override
    {
        calls.push_back("monitors");
        return monitors;
    }
    // Writes each cover as left,top and then width x height, not as its edges: the rectangle {0,
    // 720, 1024, 768} becomes "0,720 1024x48". An empty list is recorded as plain "covers".
    void createCovers(const std::vector<ScreenRect>& covers) override
    {
        std::string call = "covers";
        for (const ScreenRect& c : covers)
            call += " " + std::to_string(c.left) + "," + std::to_string(c.top) + " " +
                    std::to_string(c.right - c.left) + "x" + std::to_string(c.bottom - c.top);
        calls.push_back(call);
    }
    void destroyCovers() override { calls.push_back("destroy covers"); }
    void fetchDeviceContext() override { calls.push_back("get dc"); }
    void releaseDeviceContext() override { calls.push_back("release dc"); }
    bool choosePixelFormat() override { return step("choose format"); }
    bool setPixelFormat() override { return step("set format"); }
    bool createRenderingContext() override { return step("create context"); }
    bool makeContextCurrent() override { return step("make current"); }
    void makeNoContextCurrent() override { calls.push_back("no context current"); }
    void deleteRenderingContext() override { calls.push_back("delete context"); }
    void createRenderer(int width, int height) override
    {
        calls.push_back("renderer " + std::to_string(width) + "x" + std::to_string(height));
    }
    void destroyRenderer() override { calls.push_back("destroy renderer"); }
    void setViewport(int width, int height) override
    {
        calls.push_back("viewport " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Answers from the script in turn, then true once it has run out, so tests that don't care
    // about visibility need no script. Only a hidden answer is recorded; a test cannot tell from
    // the calls that a visible window was asked about.
    bool windowShown() override
    {
        bool shown = shownChecks >= shownAnswers.size() || shownAnswers[shownChecks];
        ++shownChecks;
        if (!shown)
            calls.push_back("hidden");
        return shown;
    }
    void waitForMessages(unsigned milliseconds) override
    {
        calls.push_back("wait " + std::to_string(milliseconds));
    }
    void showWindow() override { calls.push_back("show"); }
    void showError(const char* text) override { calls.push_back(std::string("error: ") + text); }

    // Unlike windowShown, this records both answers, so a test can prove that the parent was never
    // asked for. After the script has run out the parent counts as present.
    bool parentWindowExists() override
    {
        bool exists = parentChecks >= parentExists.size() || parentExists[parentChecks];
        ++parentChecks;
        calls.push_back(exists ? "parent there" : "parent gone");
        return exists;
    }

    // The end of the script is the quit message, so each test's loop gets its end without listing
    // it, and an empty script quits before any frame. Empty leaves no record; it shows indirectly,
    // through the frame or wait that follows.
    PumpResult pumpMessage() override
    {
        if (pumped >= pumps.size())
            return PumpResult::Quit;
        PumpResult result = pumps[pumped++];
        if (result == PumpResult::Dispatched) {
            calls.push_back("message");
            // Changes the same settings object that the test passed to runFrameLoop, in the middle
            // of message handling. A loop that had copied the option at its start would go on
            // drawing with the old value.
            if (settings)
                settings->useMirrors = nextMirrors;  // as the option may change meanwhile
        }
        return result;
    }
    // True means the frame is to be swapped, false that it is already in the visible picture. The
    // presents script starts again from its beginning when used up; when empty, every frame
    // answers true and the modulo by zero is never reached.
    bool renderFrame(bool mirrors) override
    {
        calls.push_back(std::string("frame ") + (mirrors ? "mirrors" : "plain"));
        return presents.empty() ? true : presents[frames++ % presents.size()];
    }
    void swapBuffers() override { calls.push_back("swap"); }
    void sleepMilliseconds(unsigned milliseconds) override
    {
        calls.push_back("sleep " + std::to_string(milliseconds));
    }

    // The call is recorded before the outcome is known, so a failing step still appears in the
    // list. rfind with position 0 tests whether the name begins with failAt: "choose" fails
    // "choose format". An empty failAt is a prefix of every name, so the second condition is
    // needed to let all steps succeed.
    bool step(const std::string& name)
    {
        calls.push_back(name);
        return name.rfind(failAt, 0) != 0 || failAt.empty();
    }

    std::string failAt;
    // Two screens at the origin, the second taller than the 1280 x 720 window.
    std::vector<ScreenRect> monitors = {{0, 0, 1280, 720}, {0, 0, 1024, 768}};
    std::vector<PumpResult> pumps;
    std::size_t pumped = 0;
    std::vector<bool> presents;
    std::size_t frames = 0;
    std::vector<bool> parentExists;  // the answers in turn; the parent stays after them
    std::size_t parentChecks = 0;
    std::vector<bool> shownAnswers;  // the same for whether the window can be seen
    std::size_t shownChecks = 0;
    // Borrowed from the test, which keeps the object alive through the run. While it is null,
    // dispatched messages change no option.
    SaverSettings* settings = nullptr;
    std::uint32_t nextMirrors = 1;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Full screen: the strip of the second monitor below the window is covered.
const char* const kCovers = "covers 0,720 1024x48";
// The covers come before the window, and the running flag is raised only once the window exists.
// The window is shown last, when the renderer is ready.
const Calls kSetUp = {"register",
                      "size",
                      "monitors",
                      kCovers,
                      "window 1280x720",
                      "flag on",
                      "get dc",
                      "choose format",
                      "set format",
                      "create context",
                      "make current",
                      "renderer 1280x720",
                      "show"};
// There is no "destroy window" here: after a normal quit the window is taken to be gone already.
// The device context is released before the rendering context is deleted, whereas a failed
// makeContextCurrent gives them up the other way round.
const Calls kTearDown = {"destroy renderer", "no context current", "release dc",
                         "delete context",   "flag off",           "destroy covers"};

Calls joined(const Calls& a, const Calls& b, const Calls& c = {})
{
    Calls all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    return all;
}

// The single Empty allows one frame; the next pump finds the script used up and quits. The default
// settings draw with mirrors.
TEST(SaverRun, FullScreenSetsUpDrawsAndTearsDownInOrder)
{
    ScriptedRunHost host;
    host.pumps = {PumpResult::Empty};
    SaverSettings settings;
    runSaverSequence(RunMode::Saver, settings, host);
    EXPECT_EQ(host.calls, joined(kSetUp, {"frame mirrors", "swap", "sleep 10"}, kTearDown));
}

// With no pumps scripted the first answer is quit, so neither a frame nor a parent check appears
// between "show" and the teardown. The list also has no monitors, covers or flag calls, which
// belong to full screen.
TEST(SaverRun, PreviewFillsItsParentAndNeverTouchesTheRunningFlag)
{
    ScriptedRunHost host;
    SaverSettings settings;
    runSaverSequence(RunMode::Preview, settings, host);
    EXPECT_EQ(host.calls,
              (Calls{"register", "size", "window 152x112", "get dc", "choose format", "set format",
                     "create context", "make current", "renderer 152x112", "show",
                     "destroy renderer", "no context current", "release dc", "delete context"}));
}

// Two messages are handled before the first frame, and the first of them already turns mirrors
// off, so even that frame is plain. The presents script then gives swap, no swap, swap for the
// three Empty turns.
TEST(FrameLoop, HandlesEveryWaitingMessageBeforeTheNextFrame)
{
    ScriptedRunHost host;
    SaverSettings settings;
    host.settings = &settings;
    host.pumps = {PumpResult::Dispatched, PumpResult::Dispatched, PumpResult::Empty,
                  PumpResult::Dispatched, PumpResult::Empty,      PumpResult::Empty};
    host.presents = {true, false, true};
    host.nextMirrors = 0;
    runFrameLoop(RunMode::Saver, settings, host);
    // The option is read afresh for each frame; a frame drawn over the visible picture
    // is not swapped, and every frame is followed by the sleep.
    EXPECT_EQ(host.calls, (Calls{"message", "message", "frame plain", "swap", "sleep 10", "message",
                                 "frame plain", "sleep 10", "frame plain", "swap", "sleep 10"}));
}

TEST(FrameLoop, AnyNonZeroOptionMeansMirrors)
{
    ScriptedRunHost host;
    SaverSettings settings;
    host.settings = &settings;
    host.pumps = {PumpResult::Dispatched, PumpResult::Empty};
    host.nextMirrors = 2;
    runFrameLoop(RunMode::Saver, settings, host);
    EXPECT_EQ(host.calls, (Calls{"message", "frame mirrors", "swap", "sleep 10"}));
}

// A preview whose parent window has gone (its process ended without destroying it, and no
// message came) ends as if the window had been destroyed: the window goes, then the usual
// teardown. The parent is looked for before each frame, in Preview mode only.
struct ParentCase {
    const char* name;
    RunMode mode;
    std::vector<PumpResult> pumps;  // the message loop's turns; then the quit message
    std::vector<bool> parentExists;
    Calls loop;  // the calls between set-up and teardown
};

void PrintTo(const ParentCase& c, std::ostream* out) { *out << c.name; }

const Calls kPreviewSetUp = {"register",         "size",       "window 152x112", "get dc",
                             "choose format",    "set format", "create context", "make current",
                             "renderer 152x112", "show"};
const Calls kPreviewTearDown = {"destroy renderer", "no context current", "release dc",
                                "delete context"};

// In the first row a second Empty is left over and the parent would count as present again, so a
// loop that went on after destroying the window would add "parent there" and a frame. The expected
// list therefore also proves that the loop ends at once.
const ParentCase kParentCases[] = {
    {"PreviewParentGoneBeforeTheFirstFrame",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Empty},
     {false},
     {"parent gone", "destroy window"}},
    {"PreviewParentGoneBetweenFrames",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Dispatched, PumpResult::Empty, PumpResult::Empty},
     {true, false},
     {"parent there", "frame mirrors", "swap", "sleep 10", "message", "parent gone",
      "destroy window"}},
    {"PreviewDrawsWhileTheParentStays",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Empty},
     {true, true},
     {"parent there", "frame mirrors", "swap", "sleep 10", "parent there", "frame mirrors", "swap",
      "sleep 10"}},
    // Full screen has no parent: nothing is asked, and only the quit message ends the loop.
    {"SaverNeverAsksForAParent",
     RunMode::Saver,
     {PumpResult::Empty, PumpResult::Empty},
     {false, false},
     {"frame mirrors", "swap", "sleep 10", "frame mirrors", "swap", "sleep 10"}},
};

class ParentWindowTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ParentWindowTest, PreviewEndsWhenItsParentHasGone)
{
    const ParentCase& c = GetParam();
    ScriptedRunHost host;
    host.pumps = c.pumps;
    host.parentExists = c.parentExists;
    SaverSettings settings;
    runSaverSequence(c.mode, settings, host);
    if (c.mode == RunMode::Preview)
        EXPECT_EQ(host.calls, joined(kPreviewSetUp, c.loop, kPreviewTearDown));
    else
        EXPECT_EQ(host.calls, joined(kSetUp, c.loop, kTearDown));
}

// Each of the first two turns finds the parent present but the window hidden, so it waits 100 ms
// and neither draws nor sleeps. After the dispatched message the third visibility answer is true
// and a normal frame follows.
TEST(FrameLoop, HiddenPreviewWaitsForMessagesAndDrawsOnceShownAgain)
{
    ScriptedRunHost host;
    host.pumps = {PumpResult::Empty, PumpResult::Empty, PumpResult::Dispatched, PumpResult::Empty};
    host.parentExists = {true, true, true};
    host.shownAnswers = {false, false, true};
    SaverSettings settings;
    runFrameLoop(RunMode::Preview, settings, host);
    EXPECT_EQ(host.calls,
              (Calls{"parent there", "hidden", "wait 100", "parent there", "hidden", "wait 100",
                     "message", "parent there", "frame mirrors", "swap", "sleep 10"}));
}

// The parent is checked before visibility on every turn. If a hidden window skipped that check, a
// preview whose parent died while it was hidden would wait forever.
TEST(FrameLoop, HiddenPreviewStillEndsWhenItsParentGoes)
{
    ScriptedRunHost host;
    host.pumps = {PumpResult::Empty, PumpResult::Empty};
    host.parentExists = {true, false};
    host.shownAnswers = {false};
    SaverSettings settings;
    runFrameLoop(RunMode::Preview, settings, host);
    EXPECT_EQ(host.calls,
              (Calls{"parent there", "hidden", "wait 100", "parent gone", "destroy window"}));
}

// The second monitor begins at x = 1280, just where the window ends, so it is covered whole: 2304
// - 1280 by 768 gives 1024x768. The old covers go before the monitors are read again.
TEST(DisplayChange, FullScreenTakesTheNewScreenAndMakesTheCoversAgain)
{
    ScriptedRunHost host;
    host.monitors = {{0, 0, 1280, 720}, {1280, 0, 2304, 768}};
    onDisplayChange(RunMode::Saver, host);
    EXPECT_EQ(host.calls, (Calls{"size", "resize 1280x720", "viewport 1280x720", "destroy covers",
                                 "monitors", "covers 1280,0 1024x768"}));
    // Empties the record so that the Preview half can be judged alone: a display change must cause
    // no call at all there.
    host.calls.clear();
    onDisplayChange(RunMode::Preview, host);
    EXPECT_TRUE(host.calls.empty());
}

struct FitCase {
    const char* name;
    int width, height, limitWidth, limitHeight;
    int fittedWidth, fittedHeight;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// Each axis is cut by itself without keeping the proportions: 2000x100 within 1280x720 becomes
// 1280x100. A limit of 0 or below means unknown and cuts nothing.
const FitCase kFitCases[] = {
    {"FitsAsItIs", 152, 112, 1280, 720, 152, 112},
    {"HugeHostCutToTheLimit", 32767, 32767, 16384, 16384, 16384, 16384},
    {"EachAxisAlone", 2000, 100, 1280, 720, 1280, 100},
    {"UnknownLimitLeavesIt", 3000, 3000, 0, -1, 3000, 3000},
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, PreviewNeverExceedsWhatCanBeDrawn)
{
    const FitCase& c = GetParam();
    // fitPreviewSize changes its first two arguments in place, and the test parameter is const, so
    // it works on copies.
    int width = c.width;
    int height = c.height;
    fitPreviewSize(width, height, c.limitWidth, c.limitHeight);
    EXPECT_EQ(width, c.fittedWidth);
    EXPECT_EQ(height, c.fittedHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

INSTANTIATE_TEST_SUITE_P(Parents, ParentWindowTest, ::testing::ValuesIn(kParentCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The calls are the complete record of the run, from registration through the failing step to the
// last release. The comparison is exact, including the double spaces in the error texts.
struct FailureCase {
    const char* name;
    RunMode mode;
    const char* failAt;
    Calls calls;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Releases depend on how far the run got. A failed window has only the covers to undo and shows no
// message, and a preview whose size cannot be read has nothing to undo. From "choose" onward the
// device context and window go too, and full screen also lowers the flag.
const FailureCase kFailures[] = {
    {"RegisterClass",
     RunMode::Saver,
     "register",
     {"register", "error: RegisterClass() failed:  Cannot register window class."}},
    {"PreviewParentIsNoWindow", RunMode::Preview, "size", {"register", "size"}},
    {"CreateWindow",
     RunMode::Saver,
     "window",
     {"register", "size", "monitors", kCovers, "window 1280x720", "destroy covers"}},
    {"PreviewCreateWindow", RunMode::Preview, "window", {"register", "size", "window 152x112"}},
    {"ChoosePixelFormat",
     RunMode::Saver,
     "choose",
     {"register", "size", "monitors", kCovers, "window 1280x720", "flag on", "get dc",
      "choose format", "release dc", "destroy window", "destroy covers",
      "error: ChoosePixelFormat() failed:  Cannot find a suitable pixel format.", "flag off"}},
    {"SetPixelFormat",
     RunMode::Saver,
     "set format",
     {"register", "size", "monitors", kCovers, "window 1280x720", "flag on", "get dc",
      "choose format", "set format", "release dc", "destroy window", "destroy covers",
      "error: SetPixelFormat() failed:  Cannot set format specified.", "flag off"}},
    {"CreateContext",
     RunMode::Saver,
     "create context",
     {"register", "size", "monitors", kCovers, "window 1280x720", "flag on", "get dc",
      "choose format", "set format", "create context", "release dc", "destroy window",
      "destroy covers",
      "error: wglCreateContext() failed:  Cannot create an OpenGL rendering context.", "flag off"}},
    {"MakeCurrent",
     RunMode::Saver,
     "make current",
     {"register", "size", "monitors", kCovers, "window 1280x720", "flag on", "get dc",
      "choose format", "set format", "create context", "make current", "delete context",
      "release dc", "destroy window", "destroy covers",
      "error: wglMakeCurrent() failed:  Cannot activate the OpenGL rendering context.",
      "flag off"}},
    {"PreviewPixelFormat",
     RunMode::Preview,
     "choose",
     {"register", "size", "window 152x112", "get dc", "choose format", "release dc",
      "destroy window",
      "error: ChoosePixelFormat() failed:  Cannot find a suitable pixel format."}},
};

class SaverRunFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The window goes before the message is shown, what was acquired is released in reverse,
// and the running flag is lowered last; no renderer is ever made and no frame drawn.
TEST_P(SaverRunFailureTest, ShowsTheMessageAndReleasesWhatWasAcquired)
{
    const FailureCase& c = GetParam();
    ScriptedRunHost host;
    // Matched as a prefix by step, so each value must begin the name of just the step meant: "set
    // format" fails setPixelFormat, and "create context" leaves the earlier steps alone.
    host.failAt = c.failAt;
    SaverSettings settings;
    runSaverSequence(c.mode, settings, host);
    EXPECT_EQ(host.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaverRunFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
