"""Writes the seed corpus of wordlist_fuzz into fuzz/corpus/.

Each seed is two bytes that choose the line (see wordlist_fuzz.cpp) and then a word list.
Run from anywhere: python3 fuzz/gen_corpus.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = [b"apple", b"crane", b"slate", b"mound", b"pixie", b"quart", b"zebra", b"ghost",
         b"flint", b"bloom"]


def small(line):
    """The two bytes that choose a line from 0 to 255."""
    return bytes([0, line])


def large(line):
    """The two bytes that choose a line from 0 to 32767."""
    return bytes([128 + (line >> 8), line & 0xFF])


def lines(words, end=b"\n"):
    return b"".join(w + end for w in words)


SEEDS = {
    "ten_words_line3": small(3) + lines(WORDS),
    "ten_words_past_end": small(200) + lines(WORDS),
    "last_line_without_newline": small(9) + lines(WORDS)[:-1],
    "crlf": small(4) + lines(WORDS, b"\r\n"),
    "long_line_then_rest": small(1) + b"x" * 300 + b"\n" + lines(WORDS[:3]),
    "short_after_long": small(1) + b"abcdefgh\nab\n",
    "nul_inside": small(0) + b"ab\0de\nfghij\n",
    "high_bytes": small(1) + bytes(range(128, 256)) + b"\n\xe9t\xe9s\n",
    "upper_case": small(2) + lines([w.upper() for w in WORDS]),
    "empty": small(5),
    "blank_lines": small(3) + b"\n\n\n\n",
    "only_cr": small(0) + b"\r\r\rabc\r",
    "index_14855": large(14855) + lines(WORDS * 3),
    "index_beyond": large(20000) + lines(WORDS[:2]),
}


def main():
    corpus = os.path.join(HERE, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
