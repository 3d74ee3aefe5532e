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

struct Logo {
    std::optional<Bitmap> LogoBitmap;
    std::int32_t LogoWidth = 0;
    std::int32_t LogoHeight = 0;
};

// Decodes the bytes of a bitmap file by the acceptance rules (40-byte information header, at
// most 8 bits per pixel, uncompressed, bottom-up, every size inside the file). Width and
// height are given back from the header even when no picture results.
std::optional<Bitmap> DecodeLogoFile(std::span<const std::uint8_t> bytes, std::int32_t& width,
                                     std::int32_t& height);

// Reads `fileName` into `logo` (no logo when it cannot be opened or is not acceptable).
void LoadLogo(std::string_view fileName, Logo& logo);

void ReleaseLogo(Logo& logo);

// The handler of "&Paste": the clipboard's image becomes the logo, or no logo.
void PasteLogo(Host& host, Logo& logo);

}  // namespace tw
