// The toolkit's announce channel recorded: a test installs the recorder as the announcer and
// reads every text announced since, in order.
#pragma once

#include "rasterkit/announce.h"

#include <string>
#include <vector>

namespace announcetest {

// The texts announced since the recorder was installed, first first.
inline std::vector<std::string> heard;

// The announcer of the tests: keeps a copy of each text.
inline void record(const char* text) {
    heard.emplace_back(text);
}

// Forgets what was heard and makes the recorder the announcer.
inline void startRecording() {
    heard.clear();
    rasterkit::announcer = record;
}

// Puts back the announcer of a native build: none.
inline void stopRecording() {
    rasterkit::announcer = nullptr;
}

} // namespace announcetest
