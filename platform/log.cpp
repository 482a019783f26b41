// The log seam: one sink for the whole program, chosen by the program.
#include "platform/log.h"

#include <cstdio>

namespace platform {
namespace {

#ifdef _WIN32
LogSink sink = nullptr;  // the saver logs nothing
#else
LogSink sink = logToStandardError;
#endif

}  // namespace

void logToStandardError(const char* line) { std::fprintf(stderr, "prismora: %s\n", line); }

void logLine(const char* text)
{
    if (sink && text)
        sink(text);
}

void setLogSink(LogSink newSink) { sink = newSink; }

}  // namespace platform
