// A scripted platform for the saver run (SaverRunHost): fails at a chosen step, answers the
// message loop from a script, records every call, and holds the run to rules as the real
// platform would: what a step needs is there when it comes, and what set-up acquired is
// released once, in the reverse order of acquisition. Each breach is a fault, in words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "win32/saver_run.h"

// Each call of the platform.
enum class Step {
    // set-up, in its order
    Register,
    WindowSize,
    Monitors,
    Covers,
    Window,
    FlagOn,
    GetDc,
    ChooseFormat,
    SetFormat,
    CreateContext,
    MakeCurrent,
    Renderer,
    Show,
    // the frame loop and a display change
    Pump,
    ParentAsked,
    ShownAsked,
    ParentSize,
    Wait,
    Frame,
    Swap,
    Sleep,
    Resize,
    Viewport,
    UpdateCovers,
    // the releases and the message
    DestroyWindow,
    NoCurrent,
    ReleaseDc,
    DeleteContext,
    DestroyRenderer,
    DestroyCovers,
    FlagOff,
    Error
};

// What the run holds, each from the step that acquires it to the step that releases it.
enum class Held { Covers, Window, DeviceContext, RenderingContext, CurrentContext, Renderer };

inline const char* nameOf(Held held)
{
    switch (held) {
    case Held::Covers:
        return "the covers";
    case Held::Window:
        return "the window";
    case Held::DeviceContext:
        return "the device context";
    case Held::RenderingContext:
        return "the rendering context";
    case Held::CurrentContext:
        return "the current context";
    case Held::Renderer:
        return "the renderer";
    }
    return "?";
}

struct Call {
    Step step;
    std::string detail;  // a size, the covers, the message, a frame's mirrors, a pump's result
    bool answer = true;  // a step's success, a frame's "present it", the parent there, shown
};

using Texts = std::vector<std::string>;

inline std::string sizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// Each rectangle as "left,top widthxheight".
inline std::string coversText(const std::vector<ScreenRect>& covers)
{
    std::string text;
    for (const ScreenRect& c : covers)
        text += (text.empty() ? "" : " ") + std::to_string(c.left) + "," + std::to_string(c.top) +
                " " + sizeText(c.right - c.left, c.bottom - c.top);
    return text;
}

class ScriptedRunHost : public SaverRunHost {
  public:
    bool registerWindowClass() override
    {
        registered = step(Step::Register);
        return registered;
    }
    bool windowSize(RunMode mode, int& width, int& height) override
    {
        width = mode == RunMode::Preview ? 152 : 1280;
        height = mode == RunMode::Preview ? 112 : 720;
        return step(Step::WindowSize, sizeText(width, height));
    }
    bool createWindow(RunMode, int width, int height) override
    {
        need(registered, "the window made before its class was registered");
        return step(Step::Window, sizeText(width, height)) && acquire(Held::Window);
    }
    void destroyWindow() override
    {
        record(Step::DestroyWindow);
        if (looping)
            windowEnds();
        else
            release(Held::Window);
    }
    void setScreenSaverRunning(bool running) override
    {
        record(running ? Step::FlagOn : Step::FlagOff);
        if (running)
            need(holds(Held::Window) && !flagRaised,
                 "the running flag raised twice, or with no saver window");
        else
            need(flagRaised, "the running flag lowered but not raised");
        flagRaised = running;
    }
    void resizeWindow(int width, int height) override
    {
        record(Step::Resize, sizeText(width, height));
        need(holds(Held::Window), "a window resized that is not there");
    }
    std::vector<ScreenRect> monitorRects() override
    {
        record(Step::Monitors);
        return monitors;
    }
    void createCovers(const std::vector<ScreenRect>& covers) override
    {
        record(Step::Covers, coversText(covers));
        acquire(Held::Covers);
    }
    void destroyCovers() override
    {
        record(Step::DestroyCovers);
        release(Held::Covers);
    }
    void updateCovers(const std::vector<ScreenRect>& covers) override
    {
        record(Step::UpdateCovers, coversText(covers));
        need(holds(Held::Covers), "covers updated that were never made");
    }
    void fetchDeviceContext() override
    {
        record(Step::GetDc);
        need(holds(Held::Window), "a device context fetched with no window");
        acquire(Held::DeviceContext);
    }
    void releaseDeviceContext() override
    {
        record(Step::ReleaseDc);
        release(Held::DeviceContext);
    }
    bool choosePixelFormat() override
    {
        need(holds(Held::DeviceContext), "a pixel format chosen with no device context");
        formatChosen = step(Step::ChooseFormat);
        return formatChosen;
    }
    bool setPixelFormat() override
    {
        need(formatChosen, "a pixel format set before one was chosen");
        formatSet = step(Step::SetFormat);
        return formatSet;
    }
    bool createRenderingContext() override
    {
        need(formatSet, "a rendering context made before the pixel format was set");
        return step(Step::CreateContext) && acquire(Held::RenderingContext);
    }
    bool makeContextCurrent() override
    {
        need(holds(Held::RenderingContext) && holds(Held::DeviceContext),
             "a context made current without a rendering and a device context");
        return step(Step::MakeCurrent) && acquire(Held::CurrentContext);
    }
    void makeNoContextCurrent() override
    {
        record(Step::NoCurrent);
        release(Held::CurrentContext);
    }
    void deleteRenderingContext() override
    {
        record(Step::DeleteContext);
        release(Held::RenderingContext);
    }
    void createRenderer(int width, int height) override
    {
        record(Step::Renderer, sizeText(width, height));
        need(holds(Held::CurrentContext), "the renderer made with no context current");
        acquire(Held::Renderer);
    }
    void destroyRenderer() override
    {
        record(Step::DestroyRenderer);
        need(holds(Held::CurrentContext), "the renderer destroyed with no context current");
        release(Held::Renderer);
    }
    void setViewport(int width, int height) override
    {
        record(Step::Viewport, sizeText(width, height));
        need(holds(Held::Renderer) && holds(Held::CurrentContext),
             "a viewport set with no renderer or no context current");
    }
    void showWindow() override
    {
        record(Step::Show);
        need(holds(Held::Window) && holds(Held::Renderer),
             "the window shown with no renderer yet, or after it had gone");
        looping = true;
    }
    void showError(const char* text) override
    {
        record(Step::Error, text);
        // Our own windows would take the activation from the message, or hide it.
        need(!holds(Held::Window), "the message shown while the saver window is there");
        need(!holds(Held::Covers), "the message shown while the covers are there");
    }
    bool parentWindowExists() override
    {
        bool exists = parentChecks >= parentExists.size() || parentExists[parentChecks];
        ++parentChecks;
        record(Step::ParentAsked, exists ? "there" : "gone", exists);
        return exists;
    }
    bool parentClientSize(int& width, int& height) override
    {
        width = 152;
        height = 112;
        if (!parentSizes.empty()) {
            std::size_t at = std::min(sizeChecks, parentSizes.size() - 1);
            width = parentSizes[at].first;
            height = parentSizes[at].second;
        }
        ++sizeChecks;
        record(Step::ParentSize, sizeText(width, height));
        return true;
    }
    bool windowShown() override
    {
        bool shown = shownChecks >= shownAnswers.size() || shownAnswers[shownChecks];
        ++shownChecks;
        record(Step::ShownAsked, shown ? "shown" : "hidden", shown);
        return shown;
    }
    void waitForMessages(unsigned milliseconds) override
    {
        record(Step::Wait, std::to_string(milliseconds));
    }
    PumpResult pumpMessage() override
    {
        if (pumped >= pumps.size()) {
            record(Step::Pump, "quit");
            windowEnds();  // the window procedure destroyed it, which posts the quit message
            return PumpResult::Quit;
        }
        PumpResult result = pumps[pumped++];
        record(Step::Pump, result == PumpResult::Dispatched ? "message" : "empty");
        if (result == PumpResult::Dispatched && settings)
            settings->useMirrors = nextMirrors;  // as the option may change meanwhile
        return result;
    }
    bool renderFrame(bool mirrors) override
    {
        need(looping && holds(Held::Renderer) && holds(Held::CurrentContext),
             "a frame drawn before the window was shown with its renderer");
        bool present = presents.empty() || presents[frames++ % presents.size()];
        record(Step::Frame, mirrors ? "mirrors" : "plain", present);
        return present;
    }
    void swapBuffers() override
    {
        record(Step::Swap);
        need(holds(Held::DeviceContext), "buffers swapped with no device context");
    }
    void sleepMilliseconds(unsigned milliseconds) override
    {
        record(Step::Sleep, std::to_string(milliseconds));
    }

    // The state of a run whose set-up is done, its window shown: for the frame loop alone.
    void setUpAsRunning(RunMode mode)
    {
        if (mode == RunMode::Saver)
            acquire(Held::Covers);
        for (Held held : {Held::Window, Held::DeviceContext, Held::RenderingContext,
                          Held::CurrentContext, Held::Renderer})
            acquire(held);
        registered = formatChosen = formatSet = true;
        flagRaised = mode == RunMode::Saver;
        looping = true;
    }

    // What is still held (the running flag too), as names.
    Texts stillHeld() const
    {
        Texts names;
        for (Held held : heldNow)
            names.push_back(nameOf(held));
        if (flagRaised)
            names.push_back("the running flag");
        return names;
    }
    std::size_t count(Step wanted) const
    {
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [wanted](const Call& c) { return c.step == wanted; }));
    }
    // Where the first call of the step is in the record; calls.size() when it never came.
    std::size_t first(Step wanted) const
    {
        auto found = std::find_if(calls.begin(), calls.end(),
                                  [wanted](const Call& c) { return c.step == wanted; });
        return static_cast<std::size_t>(found - calls.begin());
    }
    std::string detailOf(Step wanted) const
    {
        std::size_t at = first(wanted);
        return at < calls.size() ? calls[at].detail : "(none)";
    }
    Texts details(Step wanted) const
    {
        Texts found;
        for (const Call& c : calls)
            if (c.step == wanted)
                found.push_back(c.detail);
        return found;
    }

    Step failAt = Step::Error;  // a step that can fail; Error: none fails
    // Two screens at the origin, the second taller than the 1280 x 720 window.
    std::vector<ScreenRect> monitors = {{0, 0, 1280, 720}, {0, 0, 1024, 768}};
    std::vector<PumpResult> pumps;   // the message loop's turns; then the quit message
    std::vector<bool> presents;      // what renderFrame answers, in turn (none: always)
    std::vector<bool> parentExists;  // the answers in turn; the parent stays after them
    std::vector<bool> shownAnswers;  // the same for whether the window can be seen
    // The parent's client areas in turn, the last one staying; 152 x 112 throughout if none.
    std::vector<std::pair<int, int>> parentSizes;
    SaverSettings* settings = nullptr;
    std::uint32_t nextMirrors = 1;
    std::vector<Call> calls;
    Texts faults;

  private:
    void record(Step s, std::string detail = "", bool answer = true)
    {
        calls.push_back({s, std::move(detail), answer});
    }
    bool step(Step s, std::string detail = "")
    {
        record(s, std::move(detail), s != failAt);
        return s != failAt;
    }
    void need(bool condition, const std::string& fault)
    {
        if (!condition)
            faults.push_back(fault);
    }
    bool holds(Held held) const
    {
        return std::find(heldNow.begin(), heldNow.end(), held) != heldNow.end();
    }
    bool acquire(Held held)
    {
        need(!holds(held), std::string(nameOf(held)) + " acquired twice");
        heldNow.push_back(held);
        return true;
    }
    // Out of the loop (set-up given up, teardown), whatever was acquired after this must be
    // gone already.
    void release(Held held)
    {
        auto found = std::find(heldNow.begin(), heldNow.end(), held);
        if (found == heldNow.end()) {
            faults.push_back(std::string(nameOf(held)) + " released but not held");
            return;
        }
        if (!looping)
            for (auto later = found + 1; later != heldNow.end(); ++later)
                need(mayOutlive(*later, held), std::string(nameOf(held)) + " released before " +
                                                   nameOf(*later) + ", acquired after it");
        heldNow.erase(found);
    }
    // The one exception: a rendering context current on no thread needs its device context
    // no more, so the teardown may release the device context first (as it does).
    bool mayOutlive(Held later, Held released) const
    {
        return released == Held::DeviceContext && later == Held::RenderingContext &&
               !holds(Held::CurrentContext);
    }
    // The loop ends when the window goes: its procedure destroyed it, or it went with the
    // preview's parent. The rest is released after that, in the teardown.
    void windowEnds()
    {
        need(looping && holds(Held::Window), "the window went while no frame loop ran");
        looping = false;
        heldNow.erase(std::remove(heldNow.begin(), heldNow.end(), Held::Window), heldNow.end());
    }

    bool registered = false;
    bool formatChosen = false;
    bool formatSet = false;
    bool flagRaised = false;
    bool looping = false;
    std::vector<Held> heldNow;  // in the order of acquisition
    std::size_t pumped = 0;
    std::size_t frames = 0;
    std::size_t parentChecks = 0;
    std::size_t shownChecks = 0;
    std::size_t sizeChecks = 0;
};
