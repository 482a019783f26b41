// One place to say what went wrong, for a developer: a line of text. Where it goes is the
// program's: silent in the Windows saver (which logs nothing), standard error in the display
// mode and the tools, captured by tests. The core only calls logLine; nothing it shows
// changes with it.
#pragma once

namespace platform {

// Writes one line (no newline needed) to the sink. Call it on failures, never per frame.
void logLine(const char* text);

// Where lines go; null drops them. Until set: standard error, but nothing on Windows.
using LogSink = void (*)(const char* line);
void setLogSink(LogSink sink);

// The standard-error sink, for programs that restore it.
void logToStandardError(const char* line);

}  // namespace platform
