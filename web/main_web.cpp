// The browser front end's entry: the page passes its address's query part as the one
// argument, and the show starts on the page's canvas.
#include <cstdio>

#include "web/page_options.h"
#include "web/show_web.h"

int main(int argc, char** argv)
{
    const ParsedPageOptions parsed = parsePageOptions(argc > 1 ? argv[1] : nullptr);
    if (!parsed.ignored.empty())
        std::fprintf(stderr, "prismora: ignoring %s\n", parsed.ignored.c_str());
    startShow(parsed.options);
    return 0;
}
