// make_icon: draws the icon of one program from the program's own tables at build time, as a PNG
// file or as the table of its window icon.
//
//   molvek   64 x 64, a green board tile with the letter M of the word game's letter font
//   zembrix  64 x 64, the pipes game's player sprite
//   korvamin 96 x 96, the toolkit demo's logo
//
// At any other size the picture is resampled (resampledPicture): a multiple of the icon's own
// edge gives each pixel a square block, a smaller size averages what each pixel covers. The
// PNG is 8-bit RGBA, written by libpng. With GROUND, a colour as RRGGBB in hexadecimal, the PNG
// is a maskable icon for the web app manifest: opaque ground of that colour everywhere, the
// picture at half the size in its middle, well inside the circle of 80 % of the edge that a
// platform's mask always leaves visible.
//
// --window-icon writes the C++ table of the program's window icon (the pictures at
// windowIconSizes, in the layout of _NET_WM_ICON) that openWindow hands to the window manager:
// the same pixels as the PNG files of those sizes.
//
// usage: make_icon molvek|zembrix|korvamin OUT.png [SIZE [GROUND]]
//        make_icon molvek|zembrix|korvamin --window-icon OUT.cpp
#include "korvamin/logo.h"
#include "molvek/letter_font.h"
#include "zembrix/player_texture.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int tileIconSize = 64; // edge of the molvek icon, one board tile
constexpr int glyphCell = 8;     // edge of one letter-font cell on the board
constexpr int glyphCells = 7;    // cells across and down a glyph

// The board colours: the placed green (0.2, 1.0, 0.0) and the near-black of a lit glyph cell.
constexpr std::uint8_t placedGreen[3] = {51, 255, 0};
constexpr std::uint8_t glyphInk[3] = {1, 1, 1};

// The edges of the pictures of a window icon: what taskbars, switchers and title bars ask for.
constexpr int windowIconSizes[] = {16, 32, 48, 64};

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// An RGBA picture, row-major, top row first, four bytes per pixel.
struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// A fully transparent picture of width x height.
Picture blankPicture(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
}

// Sets pixel (x, y) to the opaque colour (r, g, b).
void setPixel(Picture& picture, int x, int y, int r, int g, int b) {
    std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
    picture.rgba[i] = static_cast<std::uint8_t>(r);
    picture.rgba[i + 1] = static_cast<std::uint8_t>(g);
    picture.rgba[i + 2] = static_cast<std::uint8_t>(b);
    picture.rgba[i + 3] = 255;
}

// An opaque picture of the integer RGB image (width x height x 3 values, 0 to 255).
Picture pictureOfImage(const int* image, int width, int height) {
    Picture picture = blankPicture(width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const int* p = image + (static_cast<std::size_t>(y) * width + x) * 3;
            setPixel(picture, x, y, p[0], p[1], p[2]);
        }
    }
    return picture;
}

// molvek's icon: a placed-green tile inset by one transparent pixel, as on the board, with the
// letter M of the letter font centred on it in 8-pixel cells.
Picture molvekIcon() {
    Picture picture = blankPicture(tileIconSize, tileIconSize);
    for (int y = 1; y < tileIconSize - 1; y++) {
        for (int x = 1; x < tileIconSize - 1; x++) {
            setPixel(picture, x, y, placedGreen[0], placedGreen[1], placedGreen[2]);
        }
    }
    int origin = (tileIconSize - glyphCells * glyphCell) / 2;
    for (int row = 0; row < glyphCells; row++) {
        for (int column = 0; column < glyphCells; column++) {
            if (letterFont::m[row * glyphCells + column] != 1) {
                continue;
            }
            for (int dy = 0; dy < glyphCell; dy++) {
                for (int dx = 0; dx < glyphCell; dx++) {
                    setPixel(picture, origin + column * glyphCell + dx,
                             origin + row * glyphCell + dy, glyphInk[0], glyphInk[1], glyphInk[2]);
                }
            }
        }
    }
    return picture;
}

// The square picture resampled to size x size. Each new pixel covers a square of the picture;
// its alpha is the average alpha over that square, weighted by how much of each old pixel it
// covers, and its colour the average colour weighted by coverage and alpha alike (a see-through
// pixel lends no colour), each rounded to nearest. Sizes that are a multiple of the picture's
// edge give each old pixel a square block; its own edge gives the picture as it is.
Picture resampledPicture(const Picture& picture, int size) {
    const int edge = picture.width;
    Picture resampled = blankPicture(size, size);
    // In units of 1 / (edge * size) of the picture's edge, old pixel i spans
    // [i * size, (i + 1) * size) and new pixel x spans [x * edge, (x + 1) * edge).
    const std::uint64_t whole = static_cast<std::uint64_t>(edge) * edge;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            std::uint64_t alpha = 0;
            std::uint64_t colour[3] = {0, 0, 0};
            for (int j = y * edge / size; j * size < (y + 1) * edge; j++) {
                const int high = std::min((j + 1) * size, (y + 1) * edge);
                const int wy = high - std::max(j * size, y * edge);
                for (int i = x * edge / size; i * size < (x + 1) * edge; i++) {
                    const int wide = std::min((i + 1) * size, (x + 1) * edge);
                    const std::uint64_t w =
                        static_cast<std::uint64_t>(wide - std::max(i * size, x * edge)) * wy;
                    const std::uint8_t* p =
                        &picture.rgba[(static_cast<std::size_t>(j) * edge + i) * 4];
                    alpha += w * p[3];
                    for (int c = 0; c < 3; c++) {
                        colour[c] += w * p[3] * p[c];
                    }
                }
            }
            std::uint8_t* q = &resampled.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            q[3] = static_cast<std::uint8_t>((2 * alpha + whole) / (2 * whole));
            for (int c = 0; c < 3 && alpha > 0; c++) {
                q[c] = static_cast<std::uint8_t>((2 * colour[c] + alpha) / (2 * alpha));
            }
        }
    }
    return resampled;
}

// The maskable icon of size x size: the opaque ground colour (r, g, b) everywhere, and on it
// the picture resampled to half the size, in the middle, blended by its alpha.
Picture maskablePicture(const Picture& picture, int size, const int (&ground)[3]) {
    const Picture inner = resampledPicture(picture, size / 2);
    const int origin = (size - inner.width) / 2;
    Picture maskable = blankPicture(size, size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            setPixel(maskable, x, y, ground[0], ground[1], ground[2]);
        }
    }
    for (int y = 0; y < inner.height; y++) {
        for (int x = 0; x < inner.width; x++) {
            const std::uint8_t* p =
                &inner.rgba[(static_cast<std::size_t>(y) * inner.width + x) * 4];
            int blended[3];
            for (int c = 0; c < 3; c++) {
                blended[c] = (p[c] * p[3] + ground[c] * (255 - p[3]) + 127) / 255;
            }
            setPixel(maskable, origin + x, origin + y, blended[0], blended[1], blended[2]);
        }
    }
    return maskable;
}

// Writes picture to path as a PNG file; false when the file cannot be written whole.
bool writePng(const char* path, const Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    const int written =
        png_image_write_to_file(&image, path, 0, picture.rgba.data(), picture.width * 4, nullptr);
    if (written == 0) {
        std::fprintf(stderr, "make_icon: %s\n", image.message);
    }
    png_image_free(&image);
    return written != 0;
}

// Writes the table of program's window icon to path as C++ source: the pictures at
// windowIconSizes in the layout of _NET_WM_ICON, a picture's width and height, then its pixels
// as 0xAARRGGBB, row by row; false when the file cannot be written whole.
bool writeWindowIcon(const char* path, const char* program, const Picture& picture) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out,
                 "// Generated by tools/make_icon.cpp (make_icon %s --window-icon); do not edit.\n"
                 "#include \"%s/window_icon.h\"\n\n"
                 "#if defined(__EMSCRIPTEN__)\n"
                 "// In the browser the page's favicon stands for the program: no window icon.\n"
                 "const rasterkit::WindowIcon %sWindowIcon = rasterkit::noWindowIcon;\n"
                 "#else\n"
                 "namespace {\n\n"
                 "// clang-format off\n"
                 "const unsigned long iconValues[] = {\n",
                 program, program, program);
    for (const int size : windowIconSizes) {
        const Picture icon = resampledPicture(picture, size);
        std::fprintf(out, "    // %d x %d\n    %d, %d,\n", size, size, size, size);
        for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
            const std::uint8_t* p = &icon.rgba[i];
            const unsigned long argb = static_cast<unsigned long>(p[3]) << 24 |
                                       static_cast<unsigned long>(p[0]) << 16 |
                                       static_cast<unsigned long>(p[1]) << 8 | p[2];
            const bool first = i % 32 == 0;
            const bool last = i % 32 == 28 || i + 4 == icon.rgba.size();
            std::fprintf(out, "%s0x%08lx,%s", first ? "    " : "", argb, last ? "\n" : " ");
        }
    }
    std::fprintf(out,
                 "};\n"
                 "// clang-format on\n\n"
                 "constexpr std::size_t iconCount = sizeof(iconValues) / sizeof(iconValues[0]);\n\n"
                 "} // namespace\n\n"
                 "const rasterkit::WindowIcon %sWindowIcon = {iconValues, iconCount};\n"
                 "#endif\n",
                 program);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

// The colour of RRGGBB in hexadecimal into ground; false unless it is exactly that.
bool parseGround(const char* text, int (&ground)[3]) {
    if (std::strlen(text) != 6 || std::strspn(text, "0123456789abcdefABCDEF") != 6) {
        return false;
    }
    const unsigned long value = std::strtoul(text, nullptr, 16);
    ground[0] = static_cast<int>(value >> 16 & 0xff);
    ground[1] = static_cast<int>(value >> 8 & 0xff);
    ground[2] = static_cast<int>(value & 0xff);
    return true;
}

int main(int argc, char** argv) {
    const char* usage = "usage: make_icon molvek|zembrix|korvamin OUT.png [SIZE [GROUND]]\n"
                        "       make_icon molvek|zembrix|korvamin --window-icon OUT.cpp\n";
    if (argc < 3 || argc > 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    Picture picture;
    if (std::strcmp(argv[1], "molvek") == 0) {
        picture = molvekIcon();
    } else if (std::strcmp(argv[1], "zembrix") == 0) {
        picture = pictureOfImage(playerTexture, playerTextureSize, playerTextureSize);
    } else if (std::strcmp(argv[1], "korvamin") == 0) {
        picture = pictureOfImage(logo, logoSize, logoSize);
    } else {
        std::fprintf(stderr, "make_icon: no icon for %s\n", argv[1]);
        return 2;
    }
    if (std::strcmp(argv[2], "--window-icon") == 0) {
        if (argc != 4) {
            std::fputs(usage, stderr);
            return 2;
        }
        if (!writeWindowIcon(argv[3], argv[1], picture)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc >= 4) {
        char* end = nullptr;
        const long size = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || size < 1 || size > 4096) {
            std::fprintf(stderr, "make_icon: %s is not a size from 1 to 4096\n", argv[3]);
            return 2;
        }
        int ground[3];
        if (argc == 5 && !parseGround(argv[4], ground)) {
            std::fprintf(stderr, "make_icon: %s is not a colour RRGGBB\n", argv[4]);
            return 2;
        }
        picture = argc == 5 ? maskablePicture(picture, static_cast<int>(size), ground)
                            : resampledPicture(picture, static_cast<int>(size));
    }
    if (!writePng(argv[2], picture)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
