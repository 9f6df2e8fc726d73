"""What the programs print: molvek's terminal dump, zembrix's course listing and array lines.

    from rktest import dumps
    dumps.molvek_dumps(output)           # the complete dumps, each without its screen reset
    dumps.molvek_dump(1, [], "apple", "", 42, 0)   # one dump as molvek prints it
    dumps.MOLVEK_DUMP.fullmatch(text)    # groups: row, board, word, input, line, index
    dumps.zembrix_listing(lines)         # (pipe x positions, pipe sizes) of the 64 lines

molvek starts each dump with RESET (cursor home, clear screen); DUMP_START is its first half,
which also marks each frame.
"""
import re

DUMP_START = b"\x1b[1;1H"
RESET = DUMP_START + b"\x1b[2J"
OPENED = b"wordlist opened.\n"
MOLVEK_DUMP = re.compile(rb"Row (\d+)\n((?:-?\d+ \n){30})Word: ([a-z]{5})\nInput: ([a-z ]{0,5})\n"
                         rb"Word Line: (\d+)\nIndex: (\d+)\n")

ARRAY_LINE = b"ARRAY (5) = [1 1 1 1 1]"
LISTING_LINES = 64


def molvek_dumps(output):
    """The complete dumps in output, each without its screen reset."""
    return [d for d in output.split(RESET)[1:] if re.search(rb"Index: \d+\n$", d)]


def molvek_dump(row, board, word, typed, line, index):
    """One dump as the game prints it, without the screen reset."""
    cells = list(board) + [0] * (30 - len(board))
    text = f"Row {row}\n" + "".join(f"{c} \n" for c in cells)
    text += f"Word: {word}\nInput: {typed}\nWord Line: {line}\nIndex: {index}\n"
    return text.encode()


def word_line(output):
    """The Word Line of the first dump in output."""
    return int(re.search(rb"Word Line: (\d+)\n", output).group(1))


def lines_of(buffer):
    """The complete lines of the output so far."""
    return buffer.split(b"\n")[:-1]


def zembrix_listing(lines):
    """pipeX and pipeSize from the first 64 listing lines; fails on any other line, when
    fewer than 64 lines came, or when the line after them is a listing line too."""
    assert len(lines) >= LISTING_LINES, f"{len(lines)} listing lines, not {LISTING_LINES}"
    xs, sizes = [], []
    for i in range(32):
        m = re.fullmatch(rb"pipe\[(\d+)\] = (\d+)", lines[i])
        assert m and int(m.group(1)) == i, f"line {i}: {lines[i]!r}"
        xs.append(int(m.group(2)))
    for i in range(32):
        m = re.fullmatch(rb"pipeSize\[(\d+)\] = (\d+)", lines[32 + i])
        assert m and int(m.group(1)) == i, f"line {32 + i}: {lines[32 + i]!r}"
        sizes.append(int(m.group(2)))
    # The line after the listing, where there is one, is no 65th listing line.
    after = lines[LISTING_LINES:LISTING_LINES + 1]
    assert not any(re.match(rb"pipe(Size)?\[", line) for line in after), \
        f"line {LISTING_LINES} continues the listing: {after[0]!r}"
    return xs, sizes
