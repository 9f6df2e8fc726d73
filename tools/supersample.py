"""The anti-aliasing of the drawn pictures (tools/gen_logo.py, tools/gen_sprite.py): a pixel's
colour is the mean of its picture's colour at sub x sub points spread evenly over it.

    from supersample import pixel_values
    pixel_values(ink, px, py, 4)   # [red, green, blue], each from 0.0 to 255.0, not rounded
"""


def pixel_values(ink, px, py, sub):
    """The mean of ink(x, y), an (r, g, b) of floats from 0 to 1, at the centres of the sub x sub
    equal squares of pixel (px, py), on the 0 to 255 scale."""
    acc = [0.0, 0.0, 0.0]
    for sy in range(sub):
        for sx in range(sub):
            c = ink(px + (sx + 0.5) / sub, py + (sy + 0.5) / sub)
            for k in range(3):
                acc[k] += c[k]
    n = sub * sub
    return [255 * a / n for a in acc]
