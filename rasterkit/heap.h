// rasterkit heap: tells glibc's allocator to keep the large blocks that the GL driver frees.
//
// Mesa's software rasterizer allocates and frees blocks of hundreds of kilobytes in every
// frame. With glibc's default thresholds each frame hands that memory back to the kernel and
// faults it in again as fresh zero pages. keepFreedBlocks raises both thresholds once, so the
// blocks stay in the heap from one frame to the next. It makes no GL call and allocates nothing.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int mmapThreshold = 8 << 20;  // blocks below 8 MiB come from the heap, not from mmap
constexpr int trimThreshold = 64 << 20; // the heap shrinks only when 64 MiB at its top are free

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets glibc's mmap and trim thresholds to mmapThreshold and trimThreshold.
void keepFreedBlocks();

} // namespace rasterkit
