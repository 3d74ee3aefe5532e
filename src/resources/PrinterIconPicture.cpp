// Icon PRTICON of the "Printing" box: a grey printer with a blue sheet in its feed, on a
// transparent ground. Sixteen colours, 32 x 32.
#include "resources/PrinterIconPicture.h"

#include "resources/SixteenColours.h"

namespace tw {

namespace {

// clang-format off
const char* const PrinterIconXpm[] = {
    "32 32 17 1",
    TW_SIXTEEN_COLOURS,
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

// The result points to static constants, so PrintingTemplate can keep it in its own static dialog
// without copying or freeing it. The template gives the icon 16 x 16 dialog units, so a picture of
// another size needs new numbers there too.
XpmPicture PrinterIconPicture() {
    // The header counts 17 colours, the shared sixteen plus the "-" entry that lets the dialog
    // show through, so the pixel rows start at index 18 and the array holds 1 + 17 + 32 = 50
    // strings. With 16 in the header, the "-" entry would be read as the first pixel row.
    return PrinterIconXpm;
}

}  // namespace tw
