// Icon PRTICON of the "Printing" box: a grey printer with a blue sheet in its feed, on a
// transparent ground. Sixteen colours, 32 x 32.
#include "resources/Resources.h"

namespace tw {

namespace {

// clang-format off
const char* const PrinterIconXpm[] = {
    "32 32 17 1",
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
    "- c None",  // transparent
    "--------------------------------",
    "---------nnnnnnnnnnnnnn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBWWWWWWWWBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBWWWWWWWWBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBWWWWWWWWBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "---------nBBBBBBBBBBBBn---------",
    "-----####++++++++++++++####-----",
    "----#+++++++++++++++++++++#+----",
    "----#++++++++++++++++++++++#----",
    "---+#+++++++++++++++++==+==+#---",
    "---#++++++++++++++++++==+==+#---",
    "--#+++++++++++++++++++++++++#+--",
    "-##############################-",
    "-#WWWWWWWWWWWWWWWWWWWWWWWWWWWW#-",
    "-#++++++++++++++++++++++++++++#-",
    "-#++++++++++++++++++++++++++++#-",
    "-#++++####################+GG+#-",
    "-#++++====================++++#-",
    "-#++++++++++++++++++++++++++++#-",
    "-#============================#-",
    "-##############################-",
    "---####------------------####---",
    "---####------------------####---",
    "--------------------------------",
    "--------------------------------",
};
// clang-format on

}  // namespace

XpmPicture PrinterIconPicture() { return PrinterIconXpm; }

}  // namespace tw
