// Short constructors for the rows of a dialog template, so that each template reads like its
// table of controls: kind, id, text, place and size in dialog units, flags.
// Only for resources/; a backend reads ControlTemplate itself.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

namespace tw::rows {

inline constexpr int NoId = -1;

inline ControlTemplate Static(int id, std::string text, int x, int y, int width, int height,
                              std::uint32_t flags = 0) {
    return {ControlKind::Static, id, std::move(text), x, y, width, height, flags};
}

inline ControlTemplate Edit(int id, int x, int y, int width, int height, std::uint32_t flags) {
    return {ControlKind::Edit, id, "", x, y, width, height, flags};
}

inline ControlTemplate PushButton(int id, std::string text, int x, int y, int width, int height,
                                  std::uint32_t flags) {
    return {ControlKind::PushButton, id, std::move(text), x, y, width, height, flags};
}

// The OK and Cancel buttons with a picture on their face; the text is what
// the face says, kept for a plain look and for the accessible name.
inline ControlTemplate FaceButton(int id, int x, int y, int width, int height,
                                  std::uint32_t flags) {
    return {ControlKind::FaceButton, id, id == IdOk ? "OK" : "Cancel", x, y, width, height, flags};
}

inline ControlTemplate RadioButton(int id, std::string text, int x, int y, int width, int height,
                                   std::uint32_t flags) {
    return {ControlKind::RadioButton, id, std::move(text), x, y, width, height, flags};
}

inline ControlTemplate ListBox(int id, int x, int y, int width, int height, std::uint32_t flags) {
    return {ControlKind::ListBox, id, "", x, y, width, height, flags};
}

inline ControlTemplate Shade(int id, int style, int x, int y, int width, int height,
                             std::uint32_t flags = 0) {
    return {ControlKind::Shade, id, "", x, y, width, height, flags, style};
}

// The pictures are 32 x 32 pixels, 16 x 16 units of the system font.
inline ControlTemplate Icon(int id, XpmPicture picture, int x, int y, int width, int height) {
    return {ControlKind::Icon, id, "", x, y, width, height, 0, 0, picture};
}

}  // namespace tw::rows
