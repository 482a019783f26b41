// The browser front end's entry: the page passes its address's query part as the first
// argument and, when the browser asks for reduced motion, "reduced-motion" as the second;
// the show starts on the page's canvas. What the address gave that was not understood is
// said on the console and, briefly, on the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "web/page_options.h"
#include "web/show_web.h"

namespace {

EM_JS(void, noteToPage, (const char* text), {
    if (Module["prismoraNote"])
        Module["prismoraNote"](UTF8ToString(text));
});

void sayIgnored(const std::string& ignored)
{
    std::fprintf(stderr, "prismora: ignoring %s\n", ignored.c_str());
    std::string note = "Not understood, so left out: " + ignored + ".";
    if (ignored.find("time=") != std::string::npos) {
        char bound[64];
        std::snprintf(bound, sizeof bound, " A still is at most %.0f s in.", longestStillSeconds);
        note += bound;
    }
    noteToPage(note.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    ParsedPageOptions parsed = parsePageOptions(argc > 1 ? argv[1] : nullptr);
    if (!parsed.ignored.empty())
        sayIgnored(parsed.ignored);
    if (argc > 2 && std::strcmp(argv[2], "reduced-motion") == 0)
        holdStillForReducedMotion(parsed.options);
    startShow(parsed.options);
    return 0;
}
