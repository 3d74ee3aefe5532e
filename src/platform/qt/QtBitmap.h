// Conversions between the program's toolkit-free bitmaps and QImage. A bitmap whose sizes do
// not add up gives a null image rather than a read outside its pixels; validating where a
// bitmap came from (a file, the clipboard) is the caller's business.
#pragma once

#include <QImage>

#include "platform/Bitmap.h"

namespace tw::qt {

// Indexed pictures (1, 4 or 8 bits) become Indexed8 images with their palette; 32-bit ones
// become ARGB32. A malformed bitmap gives a null image.
QImage ToQImage(const Bitmap& bitmap);

// A 32-bit ARGB, top-down bitmap of `image` (empty for a null image).
Bitmap FromQImage(const QImage& image);

}  // namespace tw::qt
