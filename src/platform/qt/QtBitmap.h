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

// An image to draw `bitmap` with, made for one drawing: a 32-bit bitmap's own pixels lent
// without a copy (so the bitmap must outlive the image), any other converted by ToQImage.
QImage DrawableImage(const Bitmap& bitmap);

// A 32-bit ARGB, top-down bitmap of `image` (empty for a null image), opaque when the image
// has no alpha channel.
Bitmap FromQImage(const QImage& image);

}  // namespace tw::qt
