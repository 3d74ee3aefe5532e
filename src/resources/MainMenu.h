// The program's resources as data: menu 1100, every dialog template, and the pictures
// (menu bitmaps 1102 and 1103, icons A1901 and PRTICON) as XPM sources.
#pragma once

#include "platform/DialogTemplate.h"
#include "platform/MenuTemplate.h"

namespace tw {

const MenuTemplate& MainMenuTemplate();  // menu 1100

const DialogTemplate& PromptTemplate();          // 32517 (the one shown)
const DialogTemplate& PromptStandardTemplate();  // 32514
const DialogTemplate& AboutTemplate();           // ABOUT
const DialogTemplate& NewAccountTemplate();      // NEWACCOUNT
const DialogTemplate& ProductCodeTemplate();     // PRODUCTCODE
const DialogTemplate& DeleteTemplate();          // DELETE
const DialogTemplate& PrintingTemplate();        // PRINT1

XpmPicture PrinterMenuPicture();  // bitmap 1102, 40 x 40
XpmPicture ExitMenuPicture();     // bitmap 1103, 140 x 34
XpmPicture ProgramIconPicture();  // icon A1901, 32 x 32
XpmPicture PrinterIconPicture();  // icon PRTICON, 32 x 32

}  // namespace tw
