// Turns a page font description into a QFont for one paint device. Choosing a real face when
// the named one is missing is left to fontconfig, guided by the pitch-and-family value.
#pragma once

#include <QFont>

#include "platform/Font.h"

namespace tw::qt {

// `pixels` is the wanted height in device pixels: of the whole cell (ascent plus descent) when
// `isCellHeight`, as a positive font height asks, otherwise of the em (a negative height).
QFont MakeQFont(const FontSpec& description, int pixels, bool isCellHeight);

// The face used when the description names none that exists, by pitch and family.
QFont::StyleHint FamilyStyleHint(int pitchAndFamily);

}  // namespace tw::qt
