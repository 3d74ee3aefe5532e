// The sixteen colours every picture of the program is drawn in, as the colour lines of an XPM
// array, one character per colour. Pictures add their own lines (such as transparency) after it.
#pragma once

// clang-format off
#define TW_SIXTEEN_COLOURS \
    "# c #000000",  /* black */ \
    "r c #800000",  /* dark red */ \
    "g c #008000",  /* dark green */ \
    "o c #808000",  /* olive */ \
    "n c #000080",  /* navy */ \
    "p c #800080",  /* purple */ \
    "t c #008080",  /* teal */ \
    "+ c #C0C0C0",  /* light grey */ \
    "= c #808080",  /* dark grey */ \
    "R c #FF0000",  /* red */ \
    "G c #00FF00",  /* green */ \
    "Y c #FFFF00",  /* yellow */ \
    "B c #0000FF",  /* blue */ \
    "M c #FF00FF",  /* magenta */ \
    ". c #00FFFF",  /* cyan */ \
    "W c #FFFFFF"   /* white */
// clang-format on
