// rasterkit heap: tells glibc's allocator to keep the large blocks that the GL driver frees.
#include "rasterkit/heap.h"

#include <malloc.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void keepFreedBlocks() {
    // Setting either threshold also turns off glibc's own adjustment of the mmap threshold,
    // so both are set.
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
}

} // namespace rasterkit
