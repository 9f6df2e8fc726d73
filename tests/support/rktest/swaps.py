"""A program's frames counted by its buffer swaps, for programs that print nothing per frame.

    from rktest.swaps import SwapFile
    swaps = SwapFile()
    env = swaps.env(env)        # the program preloads the swap counter, which writes the file
    swaps.count()               # the swaps so far, at any moment
    swaps.close()

The counter is tests/support/swap_counter.cpp, an LD_PRELOAD library that wraps glutSwapBuffers and
keeps the count, the first and the latest swap's CLOCK_MONOTONIC time in a 24-byte file mapped
into memory (RASTERKIT_SWAP_FILE); it is RASTERKIT_SWAP_COUNTER (set by CTest), or the
benchmarks' build of it in RASTERKIT_BIN_DIR. rktest.process.Program(count_swaps=True) and
bench/frame_bench.py use it.
"""
import mmap
import os
import struct
import tempfile

from rktest.programs import BIN_DIR

LIBRARY = os.environ.get("RASTERKIT_SWAP_COUNTER",
                         os.path.join(BIN_DIR, "bench", "libswap_counter.so"))
RECORD = struct.Struct("<qqq")  # count, first swap (ns), latest swap (ns)


class SwapFile:
    """The mapped file a program's swap counter writes; close() removes it."""

    def __init__(self, library=LIBRARY):
        self.library = library
        fd, self.path = tempfile.mkstemp(prefix="rktest-swaps-")
        os.write(fd, bytes(RECORD.size))
        self.map = mmap.mmap(fd, RECORD.size)
        os.close(fd)

    def env(self, env):
        """`env` (a dict) with the swap counter preloaded ahead of what it preloads already,
        writing this file."""
        preload = " ".join(filter(None, [self.library, env.get("LD_PRELOAD")]))
        return dict(env, LD_PRELOAD=preload, RASTERKIT_SWAP_FILE=self.path)

    def record(self):
        """(swaps so far, the first swap's time, the latest swap's time), times in ns."""
        return RECORD.unpack(self.map[:RECORD.size])

    def count(self):
        """The swaps so far."""
        return self.record()[0]

    def close(self):
        self.map.close()
        os.unlink(self.path)
