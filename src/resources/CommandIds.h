// The command numbers of the main menu.
#pragma once

namespace tw {

// Listed in the order of the menu, not of the numbers: 1206 and 1207 come before 1201. A menu item
// carries only its number, so a new command needs one that no other has.
inline constexpr int CM_AUTO_INVOICE = 1200;
inline constexpr int CM_MANUAL_INVOICE = 1206;
inline constexpr int CM_INVOICE_DATE = 1207;
inline constexpr int CM_NEW_CODE = 1201;
inline constexpr int CM_NEW_CUSTOMER = 1202;
inline constexpr int CM_REPORT = 1203;
inline constexpr int CM_DELETE = 1204;
inline constexpr int CM_ENTER_TAX = 1205;
inline constexpr int CM_EXIT = 24340;
inline constexpr int CM_PRINT_BLANK = 1;  // the blank first item of "&Print": no handler
inline constexpr int CM_PRINT = 1300;
// The 1400s span two pop-ups: 1400 belongs to "&Header", 1401 to 1408 to "Pa&yments".
inline constexpr int CM_PASTE_HEADER = 1400;
inline constexpr int CM_RECORD_PAYMENT = 1401;
inline constexpr int CM_APPLY_CREDIT = 1402;
inline constexpr int CM_REFUND_CREDIT = 1403;
inline constexpr int CM_VOID_RECORD = 1404;
inline constexpr int CM_WRITE_OFF = 1405;
inline constexpr int CM_ENTER_TERMS = 1406;
inline constexpr int CM_UNPAID_INVOICES = 1407;
inline constexpr int CM_STATEMENT = 1408;
inline constexpr int CM_ABOUT = 1500;

}  // namespace tw
