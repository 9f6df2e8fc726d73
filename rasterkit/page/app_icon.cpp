// app_icon: writes one icon of a page's web app from a square PNG, for its manifest.
//
// The picture is read by libpng and resampled to SIZE x SIZE as the programs' icons are
// (icon_picture.h): a multiple of its edge gives each pixel a square block, a smaller size
// averages what each pixel covers. With GROUND, a colour as RRGGBB in hexadecimal, the icon is
// maskable: opaque ground of that colour everywhere and the picture at half the size in its
// middle. Built for the build machine and run at build time by rasterkit_add_web_app
// (rasterkit/cmake/rasterkit_web.cmake).
//
// usage: app_icon IN.png OUT.png SIZE [GROUND]
#include "icon_picture.h"

#include <cstdio>
#include <cstdlib>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr long largestSize = 4096; // the largest icon edge written, in pixels

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fputs("usage: app_icon IN.png OUT.png SIZE [GROUND]\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || size < 1 || size > largestSize) {
        std::fprintf(stderr, "app_icon: %s is not a size from 1 to %ld\n", argv[3], largestSize);
        return 2;
    }
    int ground[3];
    if (argc == 5 && !parseGround(argv[4], ground)) {
        std::fprintf(stderr, "app_icon: %s is not a colour RRGGBB\n", argv[4]);
        return 2;
    }
    Picture picture;
    if (!readPng(argv[1], picture)) {
        return 1;
    }
    if (picture.width != picture.height) {
        std::fprintf(stderr, "app_icon: %s is %d x %d, not square\n", argv[1], picture.width,
                     picture.height);
        return 1;
    }
    picture = argc == 5 ? maskablePicture(picture, static_cast<int>(size), ground)
                        : resampledPicture(picture, static_cast<int>(size));
    return writePng(argv[2], picture) ? 0 : 1;
}
