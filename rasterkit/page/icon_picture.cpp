// rasterkit icon pictures: resampling, maskable icons and PNG files (see icon_picture.h).
#include "icon_picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool readPng(const char* path, Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        std::fprintf(stderr, "%s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture = blankPicture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    return true;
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
        std::fprintf(stderr, "%s: %s\n", path, image.message);
    }
    png_image_free(&image);
    return written != 0;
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
