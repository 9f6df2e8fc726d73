#!/usr/bin/env python3
"""Builds molvek's word list from the Debian American English dictionaries.

molvek picks line rand() % 14856 of wordlist.txt, so the list needs 14856 lines that are each a
word of exactly five lower-case letters a to z. The words of wamerican-huge come first; the
list is topped up with words that only wamerican-insane has, taken at even steps through them in
alphabetical order so that the extra words spread over the whole alphabet. The result is sorted
alphabetically and written one word a line, each line ended by a newline. The same dictionaries
always give the same list.

Needs the Debian packages wamerican-huge and wamerican-insane (only to regenerate the list; the
list itself is kept in the repository).

usage: gen_wordlist.py [OUT] [--huge PATH] [--insane PATH] [--count N]
"""
import argparse
import re
import sys

FIVE_LETTERS = re.compile(r"[a-z]{5}")


def five_letter_words(path):
    """The distinct words of exactly five letters a to z in a dictionary file."""
    words = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            word = line.rstrip("\n")
            if FIVE_LETTERS.fullmatch(word):
                words.add(word)
    return words


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out", nargs="?", default="programs/molvek/wordlist.txt")
    ap.add_argument("--huge", default="/usr/share/dict/american-english-huge")
    ap.add_argument("--insane", default="/usr/share/dict/american-english-insane")
    ap.add_argument("--count", type=int, default=14856, help="lines the list must hold")
    args = ap.parse_args()

    chosen = five_letter_words(args.huge)
    extra = sorted(five_letter_words(args.insane) - chosen)
    needed = args.count - len(chosen)
    if needed > len(extra):
        sys.exit(f"only {len(chosen) + len(extra)} five-letter words, {args.count} needed")
    if needed > 0:
        chosen |= {extra[i * len(extra) // needed] for i in range(needed)}
    words = sorted(chosen)[: args.count] if needed <= 0 else sorted(chosen)
    assert len(words) == args.count

    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(w + "\n" for w in words))
    print(f"{args.out}: {len(words)} words, {len(words) - max(needed, 0)} from {args.huge}")


if __name__ == "__main__":
    main()
