// The logo decoder over arbitrary file bytes: a picture comes out only when every size it
// promises is inside the file, and never bigger than the file can justify.
#pragma once

#include <algorithm>
#include <cstdint>

#include "FuzzSupport.h"
#include "logo/Logo.h"

namespace tw::fuzz {

inline std::string RunLogoDecoder(Bytes bytes) {
    Findings findings;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // `width` and `height` receive the header's sizes, which may be larger than those of the
    // bitmap.
    std::optional<Bitmap> bitmap = DecodeLogoFile(bytes, width, height);
    // Refusing the file breaks no promise, so there is nothing to report.
    if (!bitmap)
        return findings.Text();
    const Bitmap& b = *bitmap;
    findings.Expect(b.Width == std::min(width, LargestKeptSide) &&
                        b.Height == std::min(height, LargestKeptSide),
                    "sizes differ from the header's kept part");
    findings.Expect(b.Width > 0 && b.Width <= 32767 && b.Height > 0 && b.Height <= 32767,
                    "a side outside 1..32767");
    findings.Expect(b.BitsPerPixel == 1 || b.BitsPerPixel == 4 || b.BitsPerPixel == 8,
                    "not 1, 4 or 8 bits per pixel");
    // The checks below compute with these sizes, and a shift by a wild bit count would be
    // undefined, so they run only on sizes that passed.
    if (!findings.Text().empty())
        return findings.Text();
    // Rows are rounded up to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2, times 4
    // gives 8 bytes.
    const std::int64_t rowBytes = (std::int64_t{b.Width} * b.BitsPerPixel + 31) / 32 * 4;
    findings.Expect(b.Stride == rowBytes, "stride is not the padded row length");
    findings.Expect(static_cast<std::int64_t>(b.Bits.size()) == rowBytes * b.Height,
                    "pixel bytes do not match the sizes");
    findings.Expect(b.Bits.size() <= bytes.size(), "more pixel bytes than the file holds");
    // 1, 4 and 8 bits need 2, 16 and 256 colours.
    findings.Expect(b.Palette.size() == (std::size_t{1} << b.BitsPerPixel),
                    "palette does not cover every index");
    for (std::uint32_t colour : b.Palette) {
        if ((colour & 0xFF000000u) != 0xFF000000u) {
            findings.Expect(false, "a palette colour is not opaque");
            // One line is enough, however many colours fail.
            break;
        }
    }
    return findings.Text();
}

}  // namespace tw::fuzz
