// The shape of a dialog template: its frame and its controls, placed in dialog units.
// Templates are data (see resources/); only a backend turns one into real widgets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// An XPM picture as a C array of strings, the form resources/ keeps pictures in.
using XpmPicture = const char* const*;

enum class ControlKind {
    Static,       // text; AlignRight / AlignLeft
    Edit,         // single-line edit
    PushButton,   // plain push button with its text
    FaceButton,   // OK (1) / Cancel (2) with a picture on the face beside the text
    RadioButton,  // automatic radio button
    ListBox,
    Shade,  // panels, grooves and ridges; see ShadeStyle
    Icon,   // shows ControlTemplate::Picture
};

// Shade styles of the panels and rules.
inline constexpr int ShadeRecessedPanel = 1;
inline constexpr int ShadeGroove = 2;
inline constexpr int ShadeRidge = 4;
inline constexpr int ShadeVerticalRidge = 5;
inline constexpr int ShadeRecessedCaptionPanel = 0x8001;

enum ControlFlags : std::uint32_t {
    TabStop = 1u << 0,
    Group = 1u << 1,
    Border = 1u << 2,
    AlignRight = 1u << 3,
    AutoHScroll = 1u << 4,  // edit scrolls horizontally; without it typing stops at the edge
    VScroll = 1u << 5,
    NotifySelection = 1u << 6,  // list box reports selection changes
    Sorted = 1u << 7,
    DefaultButton = 1u << 8,
    // An edit whose dialog checks its characters when OK is pressed: control characters reach
    // it (a line end still ends what it takes), so that the check can name them.
    OwnCharacterCheck = 1u << 9,
};

struct ControlTemplate {
    ControlKind Kind = ControlKind::Static;
    int Id = -1;
    std::string Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::uint32_t Flags = 0;
    int ShadeStyle = 0;
    XpmPicture Picture = nullptr;  // for Icon controls
};

enum DialogFlags : std::uint32_t {
    DialogCaption = 1u << 0,  // title bar
    DialogSysMenu = 1u << 1,
    DialogModalFrame = 1u << 2,
    DialogThinBorder = 1u << 3,
};

// How a dialog's window looks behind its controls.
enum class DialogLook {
    Plain,  // the system's dialog colours
    Grey,   // a light grey face, as every dialog of the program has
};

struct DialogTemplate {
    std::string Name;        // "NEWACCOUNT", "PROMPT", ...
    std::string WindowText;  // caption text (seen only with DialogCaption)
    DialogLook Look = DialogLook::Plain;
    int X = 0;  // relative to the owner's client area
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::string FontFace;  // empty: the system font
    int FontPoints = 0;
    std::uint32_t Flags = 0;
    std::vector<ControlTemplate> Controls;  // in tab order
};

}  // namespace tw
