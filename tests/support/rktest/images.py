"""The one picture comparison of the tests: how two pictures differ, naming the first pixels.

    from rktest import images
    found = images.differences(shot, expected)   # (count, largest, examples)
    assert found.count == 0, found.examples      # up to five (x, y, got, want), row by row
    images.assert_same(shot, expected, "first frame", either=[{(76, 76, 76), (77, 77, 77)}])

A picture is a PIL image, or rows of pixels (tuples of channels, or single grey values) such
as rktest.tables.rgb_rows makes. The work is done by PIL's ImageChops, so that whole windows
compare quickly.

GL leaves one choice to the implementation: a colour whose byte value lies exactly halfway
between two bytes (0.3 x 255 = 76.5) may be stored as either. `either` lists sets of colours
that count as one, such as {(76, 76, 76), (77, 77, 77)} for a clear colour of 0.3: a pixel
whose colours in the two pictures lie in one set is taken as equal.
"""
import collections

from PIL import Image, ImageChops

Differences = collections.namedtuple("Differences", [
    "count",     # how many pixels differ
    "largest",   # the largest difference of one channel
    "examples",  # the first differing pixels in row order, as (x, y, got, want)
])
NONE = Differences(0, 0, [])

MODES = {3: "RGB", 4: "RGBA"}


def picture(value):
    """A PIL image of a picture given as an image or as rows of pixels."""
    if isinstance(value, Image.Image):
        return value
    rows = [list(row) for row in value]
    if not rows or not rows[0]:
        raise AssertionError("an empty picture")
    widths = {len(row) for row in rows}
    if len(widths) != 1:
        raise AssertionError(f"rows of different lengths: {sorted(widths)}")
    first = rows[0][0]
    mode = "L" if isinstance(first, int) else MODES[len(first)]
    image = Image.new(mode, (len(rows[0]), len(rows)))
    image.putdata([pixel for row in rows for pixel in row])
    return image


def _mask(band, accept):
    """255 where the band's value is in accept, 0 elsewhere."""
    return band.point([255 if v in accept else 0 for v in range(256)])


def _in_set(image, colours):
    """255 where the image's pixel is one of colours (tuples of its channels), 0 elsewhere."""
    found = None
    for colour in colours:
        bands = [_mask(band, {value}) for band, value in zip(image.split(), colour)]
        match = bands[0]
        for band in bands[1:]:
            match = ImageChops.darker(match, band)
        found = match if found is None else ImageChops.lighter(found, match)
    return found


def differences(got, want, limit=5, either=()):
    """How picture `got` differs from picture `want`: Differences(count, largest, up to limit
    examples). `either`: sets of colours that count as equal (see above). Pictures of
    different sizes or kinds fail with both."""
    got, want = picture(got), picture(want)
    if (got.size, got.mode) != (want.size, want.mode):
        raise AssertionError(f"pictures of different sizes or kinds: {got.size} {got.mode} "
                             f"against {want.size} {want.mode}")
    # The largest difference of any channel, as one band. (The bounding box of the RGBA
    # difference itself would look at its alpha band only.)
    bands = ImageChops.difference(got, want).split()
    peak = bands[0]
    for band in bands[1:]:
        peak = ImageChops.lighter(peak, band)
    if peak.getbbox() is None:
        return NONE
    for colours in either:
        alike = ImageChops.darker(_in_set(got, colours), _in_set(want, colours))
        peak = ImageChops.darker(peak, ImageChops.invert(alike))
    histogram = peak.histogram()
    count = sum(histogram[1:])
    if count == 0:
        return NONE
    largest = max(v for v in range(256) if histogram[v])
    # The first differing pixels: the offsets of the first non-zero bytes of the peak band.
    flags = peak.tobytes().translate(bytes([0] + [1] * 255))
    width, examples, at = got.size[0], [], flags.find(1)
    got_pixels, want_pixels = got.load(), want.load()
    while at >= 0 and len(examples) < limit:
        y, x = divmod(at, width)
        examples.append((x, y, got_pixels[x, y], want_pixels[x, y]))
        at = flags.find(1, at + 1)
    return Differences(count, largest, examples)


def assert_same(got, want, what="picture", either=()):
    """Fails, naming the first differing pixels, unless the pictures are the same."""
    found = differences(got, want, either=either)
    if found.count:
        raise AssertionError(f"{what}: {found.count} pixels differ (largest channel "
                             f"difference {found.largest}); the first (x, y, got, want): "
                             f"{found.examples}")
