// The Windows front end's process-wide state, one of each, defined in one place, and the
// reset that puts every piece back as it was at program load.
#include "render/kaleidoscope.h"
#include "win32/shell_win32.h"

HINSTANCE moduleInstance = nullptr;
RunMode runMode = RunMode::NoMode;
SaverSettings* currentSettings = nullptr;
std::unique_ptr<Kaleidoscope> currentKaleidoscope;
void (*displayChangeHandler)() = nullptr;

namespace {
int ownWindowChanges = 0;
}  // namespace

OwnWindowChange::OwnWindowChange() { ++ownWindowChanges; }
OwnWindowChange::~OwnWindowChange() { --ownWindowChanges; }
bool OwnWindowChange::underway() { return ownWindowChanges > 0; }

void resetShellState()
{
    moduleInstance = nullptr;
    runMode = RunMode::NoMode;
    currentSettings = nullptr;
    currentKaleidoscope.reset();
    displayChangeHandler = nullptr;
    ownWindowChanges = 0;
}
