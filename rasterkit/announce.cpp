// rasterkit announce: a line of text that tells the player what just happened, in words.
#include "rasterkit/announce.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page kit's rasterkitAnnounce (page.js) shows the text in the page's status line; a page
// without it (one that is not the kit's) drops the text.
// clang-format off
EM_JS(void, rasterkitPageAnnounce, (const char* text), {
    if (typeof rasterkitAnnounce === "function") rasterkitAnnounce(UTF8ToString(text));
});
// clang-format on

// The same as a function of our own, which the announcer can point to: EM_JS gives a
// JavaScript import.
static void announceOnPage(const char* text) {
    rasterkitPageAnnounce(text);
}
#endif

namespace rasterkit {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

#if defined(__EMSCRIPTEN__)
void (*announcer)(const char* text) = announceOnPage;
#else
void (*announcer)(const char* text) = nullptr;
#endif

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void announce(const char* text) {
    if (announcer != nullptr && text != nullptr) {
        announcer(text);
    }
}

} // namespace rasterkit
