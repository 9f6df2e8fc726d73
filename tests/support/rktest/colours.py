"""The colours the programs draw, as they reach a framebuffer: each a set of the bytes either
stack may store (a float whose product with 255 ends in a half may land on either neighbour:
llvmpipe stores 0.3 as 76, SwiftShader as 77).

    from rktest.colours import HALF_GREY, YELLOW
    assert shot.getpixel((x, y)) in YELLOW
    images.differences(shot, want, either=[HALF_GREY])
"""
WHITE = {(255, 255, 255)}
BLACK = {(0, 0, 0)}
YELLOW = {(255, 255, 0)}                    # molvek: a letter elsewhere in the word
GREEN = {(51, 255, 0)}                      # molvek: a letter in its place (0.2, 1, 0)
ORANGE = {(255, 127, 0), (255, 128, 0)}     # molvek: a found key (1, 0.5, 0)
LIGHT_GREY = {(204, 204, 204)}              # molvek's clear colour, 0.8
HALF_GREY = {(76, 76, 76), (77, 77, 77)}    # zembrix's clear colour, 0.3
