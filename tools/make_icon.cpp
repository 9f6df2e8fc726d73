// make_icon: writes the desktop icon of one program as a PNG file, drawn from the program's own
// tables at build time.
//
//   molvek   64 x 64, a green board tile with the letter M of the word game's letter font
//   zembrix  64 x 64, the pipes game's player sprite
//   korvamin 96 x 96, the toolkit demo's logo
//
// The PNG is 8-bit RGBA. Its image data is a zlib stream of uncompressed ("stored") deflate
// blocks, so no compression library is needed: the file carries the CRC-32 of every chunk and
// the Adler-32 of the image data, which is all a PNG reader checks.
//
// usage: make_icon molvek|zembrix|korvamin OUT.png
#include "korvamin/logo.h"
#include "molvek/letter_font.h"
#include "zembrix/player_texture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int tileIconSize = 64;      // edge of the molvek icon, one board tile
constexpr int glyphCell = 8;          // edge of one letter-font cell on the board
constexpr int glyphCells = 7;         // cells across and down a glyph
constexpr int storedBlockMax = 65535; // bytes one stored deflate block can hold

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

// CRC-32 (polynomial 0xEDB88320, as in PNG and zlib) of size bytes, continuing from crc.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++) {
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// Adler-32 of size bytes, the checksum that ends a zlib stream.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t i = 0; i < size; i++) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Appends value as four big-endian bytes.
void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Appends one PNG chunk: length, type, data and the CRC-32 of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(0, out.data() + typeStart, out.size() - typeStart));
}

// The zlib stream of raw in stored deflate blocks: header, blocks, Adler-32.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01}; // deflate, 32 KiB window, no dictionary
    std::size_t pos = 0;
    do {
        std::size_t size = raw.size() - pos;
        if (size > storedBlockMax) {
            size = storedBlockMax;
        }
        bool last = pos + size == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
    } while (pos < raw.size());
    putBig32(out, adler32(raw.data(), raw.size()));
    return out;
}

// The bytes of a PNG file holding picture.
std::vector<std::uint8_t> encodePng(const Picture& picture) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> png(signature, signature + 8);

    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(picture.width));
    putBig32(header, static_cast<std::uint32_t>(picture.height));
    header.push_back(8); // bits per channel
    header.push_back(6); // colour type: RGBA
    header.push_back(0); // compression: deflate
    header.push_back(0); // filter method 0
    header.push_back(0); // no interlace
    putChunk(png, "IHDR", header);

    // Each scanline starts with its filter type, 0 (none).
    std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.height; y++) {
        raw.push_back(0);
        const std::uint8_t* row = picture.rgba.data() + static_cast<std::size_t>(y) * stride;
        raw.insert(raw.end(), row, row + stride);
    }
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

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

// Writes bytes to path; false when the file cannot be written whole.
bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon molvek|zembrix|korvamin OUT.png\n");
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
    if (!writeFile(argv[2], encodePng(picture))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
