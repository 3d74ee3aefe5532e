// The logo pasted from the clipboard: an image becomes the logo, held in the form that is drawn,
// and the window repaints; text only, or an image that does not hold its pixels, gives none.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "logo/Logo.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/RecordingSurface.h"

namespace tw {
namespace {

using fake::FakeHost;

Bitmap Picture(int width, int height) {
    return Bitmap{width, height,
                  32,    width * 4,
                  {},    std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0x80)};
}

TEST(PasteLogo, ClipboardImageBecomesTheLogoAndTheWindowRepaints) {
    FakeHost host;
    Logo logo;
    logo.LogoBitmap = Picture(5, 5);
    host.SetClipboard(Picture(200, 100));
    PasteLogo(host, logo);
    ASSERT_TRUE(logo.LogoBitmap);
    EXPECT_EQ(logo.LogoWidth, 200);
    EXPECT_EQ(logo.LogoHeight, 100);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"cursor wait", "invalidate", "cursor arrow"}));

    // Two inches by one on the page.
    fake::RecordingSurface surface;
    CurrentInvoice invoice;
    DrawCurrentInvoicePage(surface, invoice, logo, host);
    EXPECT_EQ(surface.Ops()[2], "bitmap 20,-25,220,-125 200x100");
}

TEST(PasteLogo, AnIndexedClipboardImageIsHeldInTheFormThatIsDrawn) {
    FakeHost host;
    Logo logo;
    host.SetClipboard(Bitmap{3, 1, 1, 4, {0xFF000000u, 0xFFFFFFFFu}, {0xA0, 0, 0, 0}});
    PasteLogo(host, logo);
    ASSERT_TRUE(logo.LogoBitmap);
    EXPECT_EQ(logo.LogoBitmap->BitsPerPixel, 32);
    EXPECT_TRUE(logo.LogoBitmap->Opaque);
    std::uint32_t pixels[3];
    ASSERT_EQ(logo.LogoBitmap->Bits.size(), sizeof pixels);
    std::memcpy(pixels, logo.LogoBitmap->Bits.data(), sizeof pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);  // bits 1, 0, 1 from the high end
    EXPECT_EQ(pixels[1], 0xFF000000u);
    EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
}

TEST(PasteLogo, ClipboardWithTextOnlyLeavesNoLogo) {
    FakeHost host;
    Logo logo;
    logo.LogoBitmap = Picture(5, 5);
    host.SetClipboard(std::nullopt);
    PasteLogo(host, logo);
    EXPECT_FALSE(logo.LogoBitmap);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"cursor wait", "invalidate", "cursor arrow"}));
}

TEST(PasteLogo, ImageThatDoesNotHoldItsPixelsIsRefused) {
    FakeHost host;
    Logo logo;
    Bitmap broken = Picture(10, 10);
    broken.Bits.resize(10);
    host.SetClipboard(broken);
    PasteLogo(host, logo);
    EXPECT_FALSE(logo.LogoBitmap);
}

}  // namespace
}  // namespace tw
