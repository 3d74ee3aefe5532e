// The two one-line settings files: the next invoice number "win_f2.pas" and the tax rate
// "win_f5.pas". Both are replaced whole through a scratch file, never left half-written.
#pragma once

#include <string>
#include <string_view>

#include "model/Amount.h"
#include "platform/Host.h"

namespace tw {

// The first line of "win_f2.pas", at most 255 characters; when it holds only digits and
// blanks (spaces, tabs) around them, the digits alone.
std::string ReadInvoiceNumberText(Host& host);

// The stored number plus one (64-bit, blanks around it ignored; not a number counts as 0).
// False, with nothing written, when the stored number is the largest there is: the next one
// cannot be stored, and storing the same one again would hand it out twice.
bool AdvanceInvoiceNumber(Host& host);

void WriteTaxRateText(Host& host, std::string_view text);

// The first line of "win_f5.pas" read as the tax command reads what is typed (ParseAmount):
// 0 when it is not a number or the file is blank.
Amount ReadStoredTaxRate(Host& host);

// The first line of "win_f5.pas" as it stands (at most 255 characters); empty when the shop has
// no such file, which is then not opened.
std::string ReadTaxRateText(Host& host);

}  // namespace tw
