// make_icon: writes the desktop icon of one program as a PNG file, drawn from the program's own
// tables at build time.
//
//   molvek   64 x 64, a green board tile with the letter M of the word game's letter font
//   zembrix  64 x 64, the pipes game's player sprite
//   korvamin 96 x 96, the toolkit demo's logo
//
// The PNG is 8-bit RGBA, written by libpng. With SIZE, the picture is scaled up to SIZE x SIZE
// by an integer factor, each pixel a square block, as the site's app icons (192 and 512 pixels)
// are drawn; SIZE must be a multiple of the icon's own edge.
//
// usage: make_icon molvek|zembrix|korvamin OUT.png [SIZE]
#include "korvamin/logo.h"
#include "molvek/letter_font.h"
#include "zembrix/player_texture.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The picture scaled up by factor, each pixel becoming a factor x factor block.
Picture scaledPicture(const Picture& picture, int factor) {
    Picture scaled = blankPicture(picture.width * factor, picture.height * factor);
    for (int y = 0; y < scaled.height; y++) {
        for (int x = 0; x < scaled.width; x++) {
            const std::size_t from =
                (static_cast<std::size_t>(y / factor) * picture.width + x / factor) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * scaled.width + x) * 4;
            std::memcpy(&scaled.rgba[to], &picture.rgba[from], 4);
        }
    }
    return scaled;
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

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_icon molvek|zembrix|korvamin OUT.png [SIZE]\n");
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
    if (argc == 4) {
        const int size = std::atoi(argv[3]);
        if (size < picture.width || size % picture.width != 0) {
            std::fprintf(stderr, "make_icon: %s is not a multiple of %d\n", argv[3], picture.width);
            return 2;
        }
        picture = scaledPicture(picture, size / picture.width);
    }
    if (!writePng(argv[2], picture)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
