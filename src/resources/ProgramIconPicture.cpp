// Icon A1901, the program's own: a white tower on a red base under light rays, on a yellow
// ground. Sixteen colours, 32 x 32; packaging/tallywick.xpm holds the same picture for the
// desktop.
#include "resources/Resources.h"

namespace tw {

namespace {

// clang-format off
const char* const ProgramIconXpm[] = {
    "32 32 16 1",
    "# c #000000",  // black
    "r c #800000",  // dark red
    "g c #008000",  // dark green
    "o c #808000",  // olive
    "n c #000080",  // navy
    "p c #800080",  // purple
    "t c #008080",  // teal
    "+ c #C0C0C0",  // light grey
    "= c #808080",  // dark grey
    "R c #FF0000",  // red
    "G c #00FF00",  // green
    "Y c #FFFF00",  // yellow
    "B c #0000FF",  // blue
    "M c #FF00FF",  // magenta
    ". c #00FFFF",  // cyan
    "W c #FFFFFF",  // white
    "YYYYRYYYYYYYYYYYYYYYYYYYYYYRYYYY",
    "RRYYYRRYYYYYYYY##YYYYYYYYRRYYYRR",
    "YYRRRYYRRYYYYY#rr#YYYYYRRYYRRRYY",
    "YYYYYRRRYRRYY#rrrr#YYRRYRRRYYYYY",
    "YYYYYYYYRRRY#rrrrrr#YRRRYYYYYYYY",
    "YYYYYYYYYYYY########YYYYYYYYYYYY",
    "RRRRRRRRRRRY#WWooWW#YRRRRRRRRRRR",
    "YYYYYYYYYYYY#WWooWW#YYYYYYYYYYYY",
    "YYYYYYYYRRRY#WWooWW#YRRRYYYYYYYY",
    "YYYYYRRRYYY##########YYYRRRYYYYY",
    "YYRRRYYYYYY##########YYYYYYRRRYY",
    "RRYYYYYYYYYY#WWWWWW#YYYYYYYYYYRR",
    "YYYYYYYYYYYY#WWWWWW#YYYYYYYYYYYY",
    "YYYYYYYYYYYY#WWWWWW#YYYYYYYYYYYY",
    "YYYYYYYYYYYY#WWnnWW#YYYYYYYYYYYY",
    "YYYYYYYYYYY#WWWnnWWW#YYYYYYYYYYY",
    "YYYYYYYYYYY#WWWWWWWW#YYYYYYYYYYY",
    "YYYYYYYYYYY#WWWWWWWW#YYYYYYYYYYY",
    "YYYYYYYYYYY#WWWWWWWW#YYYYYYYYYYY",
    "YYYYYYYYYYY#WWWWWWWW#YYYYYYYYYYY",
    "YYYYYYYYYYY#WWWWWWWW#YYYYYYYYYYY",
    "YYYYYYYYYY#WWWW##WWWW#YYYYYYYYYY",
    "YYYYYYYYYY#WWWW##WWWW#YYYYYYYYYY",
    "YYYYYYYYYY#WWWW##WWWW#YYYYYYYYYY",
    "YYYYYYYYYY#WWWW##WWWW#YYYYYYYYYY",
    "YYYYYY####################YYYYYY",
    "YYYYYY#RRRRRRRRRRRRRRRRRR#YYYYYY",
    "YYYYYY#rrrrrrrrrrrrrrrrrr#YYYYYY",
    "YYYYYY#RRRRRRRRRRRRRRRRRR#YYYYYY",
    "YYYYYY#RRRRRRRRRRRRRRRRRR#YYYYYY",
    "YYYYYY####################YYYYYY",
    "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY",
};
// clang-format on

}  // namespace

XpmPicture ProgramIconPicture() { return ProgramIconXpm; }

}  // namespace tw
