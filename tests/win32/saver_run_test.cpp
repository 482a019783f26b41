// The saver run's order: set-up, frame loop and teardown, and what each set-up failure
// shows and releases, against the scripted platform of scripted_run_host.h, which notes
// every breach of its rules. The tests state what each path must show, not the calls word
// for word.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/win32/scripted_run_host.h"
#include "win32/saver_run.h"

namespace {

// The steps of set-up in their order, named for the failure messages.
struct NamedStep {
    Step step;
    const char* name;
};
const NamedStep kSetUpOrder[] = {
    {Step::Register, "register"},
    {Step::WindowSize, "window size"},
    {Step::Monitors, "monitors"},
    {Step::Covers, "covers"},
    {Step::Window, "window"},
    {Step::FlagOn, "running flag"},
    {Step::GetDc, "device context"},
    {Step::ChooseFormat, "choose format"},
    {Step::SetFormat, "set format"},
    {Step::CreateContext, "rendering context"},
    {Step::MakeCurrent, "make current"},
    {Step::Renderer, "renderer"},
    {Step::Show, "show"},
};

// What every turn of the frame loop keeps to, as faults. A turn begins with a look at the
// message queue: a message taken is the whole turn, so every waiting message is handled
// before the next frame. A turn that found none draws one frame, swapped exactly when the
// renderer says so, then sleeps 10 ms; except that a preview first looks for its parent
// (gone: its window goes and the loop ends) and then whether it can be seen (not: it waits
// for messages, hiddenPreviewWaitMilliseconds at most, and draws nothing). Full screen asks
// neither.
class LoopRules {
  public:
    explicit LoopRules(RunMode runMode) : mode(runMode) {}

    Texts faultsOf(const std::vector<Call>& calls)
    {
        for (at = 0; at < calls.size(); ++at)
            take(calls[at]);
        endTurn();
        return faults;
    }

  private:
    void take(const Call& c)
    {
        switch (c.step) {
        case Step::Pump:
            endTurn();
            need(!ended, "the loop went on after its window had gone");
            turn = c.detail;
            parentThere = seen = mode == RunMode::Saver;
            drawn = swapped = slept = false;
            break;
        case Step::ParentAsked:
        case Step::ShownAsked:
        case Step::ParentSize:
            need(mode == RunMode::Preview, "full screen asked for a parent or whether it is seen");
            if (c.step != Step::ParentSize)
                (c.step == Step::ParentAsked ? parentThere : seen) = c.answer;
            break;
        case Step::Wait:
            need(!seen, "a wait for messages while the window can be seen");
            need(c.detail == std::to_string(hiddenPreviewWaitMilliseconds),
                 "a wait of " + c.detail + " ms, not the hidden preview's");
            break;
        case Step::Frame:
            need(turn == "empty", "a frame on a turn that took a message");
            need(!drawn, "two frames on one turn");
            need(parentThere, "a frame with the parent not found there");
            need(seen, "a frame in a window that cannot be seen");
            drawn = true;
            toPresent = c.answer;
            break;
        case Step::Swap:
            need(drawn && toPresent, "a swap of no frame to present");
            need(!swapped && !slept, "a swap after the frame's swap or sleep");
            swapped = true;
            break;
        case Step::Sleep:
            need(drawn, "a sleep on a turn with no frame");
            need(swapped || !toPresent, "a frame to present, not swapped before its sleep");
            need(!slept, "two sleeps after one frame");
            need(c.detail == "10", "a sleep of " + c.detail + " ms, not 10");
            slept = true;
            break;
        case Step::DestroyWindow:
            need(!parentThere, "the loop destroyed a window whose parent is there");
            ended = true;
            break;
        default:
            break;
        }
    }
    void endTurn()
    {
        need(!(turn == "empty" && parentThere && seen && !drawn && !ended),
             "a turn that found no message drew no frame");
        need(!drawn || slept, "a frame with no sleep after it");
        ended = ended || turn == "quit";
    }
    void need(bool condition, const std::string& fault)
    {
        if (!condition)
            faults.push_back("call " + std::to_string(at) + ": " + fault);
    }

    RunMode mode;
    std::size_t at = 0;
    std::string turn;  // how the latest look at the queue came out: empty, message, quit
    bool parentThere = false;
    bool seen = false;
    bool drawn = false;
    bool toPresent = false;
    bool swapped = false;
    bool slept = false;
    bool ended = false;
    Texts faults;
};

Texts loopFaults(const std::vector<Call>& calls, RunMode mode)
{
    return LoopRules(mode).faultsOf(calls);
}

// Each frame of the record, with the mirrors it was drawn with.
Texts framesDrawn(const ScriptedRunHost& host) { return host.details(Step::Frame); }

// Full screen: the strip of the second monitor below the window is covered.
const char* const kCovers = "0,720 1024x48";

TEST(SaverRun, FullScreenCoversTheOtherMonitorsFirstAndReleasesEverythingInReverse)
{
    ScriptedRunHost host;
    host.pumps = {PumpResult::Empty};
    SaverSettings settings;
    runSaverSequence(RunMode::Saver, settings, host);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(host.stillHeld(), Texts{});
    EXPECT_EQ(loopFaults(host.calls, RunMode::Saver), Texts{});
    EXPECT_EQ(host.detailOf(Step::Covers), kCovers);
    EXPECT_LT(host.first(Step::Covers), host.first(Step::Window)) << "covers made after the window";
    EXPECT_EQ(host.detailOf(Step::Window), "1280x720");
    EXPECT_EQ(host.detailOf(Step::Renderer), "1280x720");
    EXPECT_EQ(framesDrawn(host), Texts{"mirrors"});
    // The running flag stays raised until the GL is released.
    EXPECT_GT(host.first(Step::FlagOff), host.first(Step::DeleteContext));
    EXPECT_GT(host.first(Step::FlagOff), host.first(Step::ReleaseDc));
}

TEST(SaverRun, PreviewFillsItsParentAndNeverTouchesTheRunningFlagOrCovers)
{
    ScriptedRunHost host;
    SaverSettings settings;
    runSaverSequence(RunMode::Preview, settings, host);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(host.stillHeld(), Texts{});
    EXPECT_EQ(host.detailOf(Step::Window), "152x112");
    EXPECT_EQ(host.detailOf(Step::Renderer), "152x112");
    EXPECT_EQ(host.count(Step::FlagOn) + host.count(Step::FlagOff), 0u);
    EXPECT_EQ(host.count(Step::Monitors) + host.count(Step::Covers), 0u);
}

TEST(FrameLoop, HandlesEveryWaitingMessageBeforeTheNextFrame)
{
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Saver);
    SaverSettings settings;
    host.settings = &settings;
    host.pumps = {PumpResult::Dispatched, PumpResult::Dispatched, PumpResult::Empty,
                  PumpResult::Dispatched, PumpResult::Empty,      PumpResult::Empty};
    host.presents = {true, false, true};
    host.nextMirrors = 0;
    runFrameLoop(RunMode::Saver, settings, host, 1280, 720);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(loopFaults(host.calls, RunMode::Saver), Texts{});
    // One frame per turn that found no message, the option read afresh for each (the first
    // message turned the mirrors off); the frame drawn over the visible picture is not swapped.
    EXPECT_EQ(framesDrawn(host), (Texts{"plain", "plain", "plain"}));
    EXPECT_EQ(host.count(Step::Swap), 2u);
}

TEST(FrameLoop, AnyNonZeroOptionMeansMirrors)
{
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Saver);
    SaverSettings settings;
    host.settings = &settings;
    host.pumps = {PumpResult::Dispatched, PumpResult::Empty};
    host.nextMirrors = 2;
    runFrameLoop(RunMode::Saver, settings, host, 1280, 720);
    EXPECT_EQ(loopFaults(host.calls, RunMode::Saver), Texts{});
    EXPECT_EQ(framesDrawn(host), Texts{"mirrors"});
}

// A preview whose parent window has gone (its process ended without destroying it, and no
// message came) ends as if the window had been destroyed: the window goes, then the usual
// teardown. The parent is looked for before each frame, in Preview mode only.
struct ParentCase {
    const char* name;
    RunMode mode;
    std::vector<PumpResult> pumps;  // the message loop's turns; then the quit message
    std::vector<bool> parentExists;
    std::size_t frames;    // drawn before the end
    bool windowDestroyed;  // by the loop, the parent having gone
};

void PrintTo(const ParentCase& c, std::ostream* out) { *out << c.name; }

const ParentCase kParentCases[] = {
    {"PreviewParentGoneBeforeTheFirstFrame",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Empty},
     {false},
     0,
     true},
    {"PreviewParentGoneBetweenFrames",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Dispatched, PumpResult::Empty, PumpResult::Empty},
     {true, false},
     1,
     true},
    {"PreviewDrawsWhileTheParentStays",
     RunMode::Preview,
     {PumpResult::Empty, PumpResult::Empty},
     {true, true},
     2,
     false},
    // Full screen has no parent: nothing is asked, and only the quit message ends the loop.
    {"SaverNeverAsksForAParent",
     RunMode::Saver,
     {PumpResult::Empty, PumpResult::Empty},
     {false, false},
     2,
     false},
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
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(host.stillHeld(), Texts{});
    EXPECT_EQ(loopFaults(host.calls, c.mode), Texts{});
    EXPECT_EQ(framesDrawn(host).size(), c.frames);
    EXPECT_EQ(host.count(Step::DestroyWindow), c.windowDestroyed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Parents, ParentWindowTest, ::testing::ValuesIn(kParentCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(FrameLoop, HiddenPreviewWaitsForMessagesAndDrawsOnceShownAgain)
{
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Preview);
    host.pumps = {PumpResult::Empty, PumpResult::Empty, PumpResult::Dispatched, PumpResult::Empty};
    host.parentExists = {true, true, true};
    host.shownAnswers = {false, false, true};
    SaverSettings settings;
    runFrameLoop(RunMode::Preview, settings, host, 152, 112);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(loopFaults(host.calls, RunMode::Preview), Texts{});
    EXPECT_EQ(host.details(Step::Wait), (Texts{"100", "100"}));
    EXPECT_EQ(framesDrawn(host), Texts{"mirrors"});
}

TEST(FrameLoop, HiddenPreviewStillEndsWhenItsParentGoes)
{
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Preview);
    host.pumps = {PumpResult::Empty, PumpResult::Empty};
    host.parentExists = {true, false};
    host.shownAnswers = {false};
    SaverSettings settings;
    runFrameLoop(RunMode::Preview, settings, host, 152, 112);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(loopFaults(host.calls, RunMode::Preview), Texts{});
    EXPECT_EQ(framesDrawn(host), Texts{});
    EXPECT_EQ(host.count(Step::DestroyWindow), 1u);
}

TEST(FrameLoop, PreviewFollowsItsParentsSizeAndTakesNoViewportOfNoArea)
{
    // 640 x 480 at the start, then 200 x 150, then nothing; the window of no area is unseen.
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Preview);
    host.pumps = {PumpResult::Empty, PumpResult::Empty, PumpResult::Empty, PumpResult::Empty};
    host.parentSizes = {{640, 480}, {200, 150}, {200, 150}, {0, 0}};
    host.shownAnswers = {true, true, true, false};
    SaverSettings settings;
    runFrameLoop(RunMode::Preview, settings, host, 640, 480);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(loopFaults(host.calls, RunMode::Preview), Texts{});
    EXPECT_EQ(host.details(Step::Resize), (Texts{"200x150", "0x0"}));
    EXPECT_EQ(host.details(Step::Viewport), Texts{"200x150"});
    EXPECT_EQ(framesDrawn(host).size(), 3u);
    EXPECT_EQ(host.details(Step::Wait), Texts{"100"});
}

TEST(DisplayChange, FullScreenTakesTheNewScreenAndUpdatesTheCovers)
{
    ScriptedRunHost host;
    host.setUpAsRunning(RunMode::Saver);
    host.monitors = {{0, 0, 1280, 720}, {1280, 0, 2304, 768}};
    onDisplayChange(RunMode::Saver, host);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(host.detailOf(Step::Resize), "1280x720");
    EXPECT_EQ(host.detailOf(Step::Viewport), "1280x720");
    // The covers there are brought to the new layout, not destroyed and made anew.
    EXPECT_EQ(host.details(Step::UpdateCovers), Texts{"1280,0 1024x768"});
    EXPECT_EQ(host.count(Step::DestroyCovers) + host.count(Step::Covers), 0u);

    ScriptedRunHost preview;
    preview.setUpAsRunning(RunMode::Preview);
    onDisplayChange(RunMode::Preview, preview);
    EXPECT_TRUE(preview.calls.empty());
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

struct FailureCase {
    const char* name;
    RunMode mode;
    Step failAt;
    const char* message;  // the one shown; null: none
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailures[] = {
    {"RegisterClass", RunMode::Saver, Step::Register, registerClassFailedText},
    {"PreviewParentIsNoWindow", RunMode::Preview, Step::WindowSize, nullptr},
    {"CreateWindow", RunMode::Saver, Step::Window, nullptr},
    {"PreviewCreateWindow", RunMode::Preview, Step::Window, nullptr},
    {"ChoosePixelFormat", RunMode::Saver, Step::ChooseFormat, choosePixelFormatFailedText},
    {"SetPixelFormat", RunMode::Saver, Step::SetFormat, setPixelFormatFailedText},
    {"CreateContext", RunMode::Saver, Step::CreateContext, createContextFailedText},
    {"MakeCurrent", RunMode::Saver, Step::MakeCurrent, makeCurrentFailedText},
    {"PreviewPixelFormat", RunMode::Preview, Step::ChooseFormat, choosePixelFormatFailedText},
};

class SaverRunFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Set-up stops at the failing step; what it acquired is released, in reverse (the platform
// notes any other order), and the window and covers are gone before the message; the
// running flag stays raised until after the message. No renderer is made, no frame drawn.
TEST_P(SaverRunFailureTest, ShowsTheMessageAndReleasesWhatWasAcquired)
{
    const FailureCase& c = GetParam();
    ScriptedRunHost host;
    host.failAt = c.failAt;
    SaverSettings settings;
    runSaverSequence(c.mode, settings, host);
    EXPECT_EQ(host.faults, Texts{});
    EXPECT_EQ(host.stillHeld(), Texts{});
    EXPECT_EQ(host.details(Step::Error), c.message ? Texts{c.message} : Texts{});
    Texts after;  // set-up steps taken after the failing one
    bool past = false;
    for (const NamedStep& s : kSetUpOrder) {
        if (past && host.count(s.step))
            after.push_back(s.name);
        past = past || s.step == c.failAt;
    }
    EXPECT_EQ(after, Texts{});
    EXPECT_EQ(host.count(Step::Frame), 0u);
    if (host.count(Step::FlagOn) && c.message) {
        EXPECT_GT(host.first(Step::FlagOff), host.first(Step::Error));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SaverRunFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
