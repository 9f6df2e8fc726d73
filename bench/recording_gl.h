// The recording switch of recording_gl, the GL that writes a frame's calls to a file.
#pragma once

#include <cstdio>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern std::FILE* streamOut; // calls are written here while it is set, dropped otherwise
extern long streamCalls;     // calls written so far
