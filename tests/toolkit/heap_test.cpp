// The allocator settings that openWindow applies: a block of a few megabytes comes from the
// heap rather than from mmap, and freeing it does not shrink the heap.
#include "gl_recorder.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

namespace {

// Keeps the block visible to the compiler, so that the allocation and the free are made.
void* volatile block = nullptr;

class HeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer replaces glibc's allocator; its heap is not read here";
#endif
        glrec::reset();
        openTestWindow("heap", 320, 200);
    }
};

TEST_F(HeapTest, AfterOpenWindowAFourMegabyteBlockComesFromTheHeapAndStaysThereWhenFreed) {
    const size_t size = 4 << 20;
    const struct mallinfo2 before = mallinfo2();
    block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    const struct mallinfo2 taken = mallinfo2();
    std::free(block);
    const struct mallinfo2 freed = mallinfo2();

    // glibc's defaults map a block this large on its own and unmap it when it is freed.
    EXPECT_EQ(taken.hblks, before.hblks);
    EXPECT_GE(taken.uordblks, before.uordblks + size);
    // The default trim threshold would hand the freed top of the heap back to the kernel.
    EXPECT_EQ(freed.arena, taken.arena);
    EXPECT_GE(freed.fordblks, size);
}

} // namespace
