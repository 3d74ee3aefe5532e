// The logo at the top of the page: loaded from "mylogo.bmp" at start-up, replaced from the
// clipboard, released. A bad file gives no logo and no message, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Host.h"

namespace tw {

// The largest side, in logo pixels (page units), of the part of a logo that is kept: beyond
// 22 inches from its corner no page shows it, neither paper up to 17 x 22 inches either way
// round nor a window up to 2100 pixels at 96 dots per inch. The sizes of a bigger logo are
// those of its kept part, which the page draws where the whole would lie.
inline constexpr std::int32_t LargestKeptSide = 2200;

// LogoBitmap, once set, holds the logo in the form every surface draws as it stands (32-bit,
// see ToDisplayForm), so no paint converts it.
struct Logo {
    std::optional<Bitmap> LogoBitmap;
    std::int32_t LogoWidth = 0;
    std::int32_t LogoHeight = 0;
};

// Decodes the bytes of a bitmap file by the acceptance rules (an information header of 40,
// 108 or 124 bytes, at most 8 bits per pixel, uncompressed, bottom-up, every size inside the
// file) into an indexed picture of at most LargestKeptSide a side. Width and height are
// given back from the header even when no picture results.
std::optional<Bitmap> DecodeLogoFile(std::span<const std::uint8_t> bytes, std::int32_t& width,
                                     std::int32_t& height);

// A picture as a logo is held: 32-bit and top-left cut to LargestKeptSide a side; an
// indexed one takes its palette's colours and is opaque.
Bitmap ToDisplayForm(const Bitmap& picture);

// Reads `fileName` into `logo` (no logo when it cannot be opened, is not a regular file after
// following links, or is not acceptable), reading no more of the file than the part that is
// kept. It never waits on a pipe nor reads a device.
void LoadLogo(std::string_view fileName, Logo& logo);

void ReleaseLogo(Logo& logo);

// The handler of "&Paste": the clipboard's image becomes the logo, or no logo.
void PasteLogo(Host& host, Logo& logo);

}  // namespace tw
