// A picture held by the program (the logo, a pasted clipboard image) in a toolkit-free form.
// It only carries pixels; loading, validation and drawing live with their callers and backends.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

// Rows are stored top row first, each `Stride` bytes long. Indexed pictures (1, 4 or 8 bits
// per pixel) name colours through `Palette`; 32-bit pictures hold 0xAARRGGBB words in host
// byte order and have no palette: the form a backend can draw without converting it.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int Stride = 0;
    std::vector<std::uint32_t> Palette;  // 0xFFRRGGBB
    std::vector<std::uint8_t> Bits;
    // Every pixel of a 32-bit picture has alpha 0xFF, so a backend may draw it unblended.
    bool Opaque = false;
};

}  // namespace tw
