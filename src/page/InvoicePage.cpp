#include "page/InvoicePage.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "datafiles/SettingsFiles.h"
#include "model/StoredAmounts.h"
#include "page/InvoiceTerms.h"
#include "page/PageFonts.h"
#include "page/PageRoom.h"

namespace tw {

namespace {

constexpr PageRect GreyAreas[] = {
    {10, -180, 630, -190},   // band across the page below the logo
    {10, -330, 630, -345},   // band above the item heading box
    {300, -200, 330, -325},  // bar between the bill-to block and the invoice facts
    {515, -380, 530, -690},  // bar down the item area, between price and total
    {10, -705, 630, -715},   // band below the item area
};

struct Rule {
    PagePoint From;
    PagePoint To;
};

constexpr Rule FrameLines[] = {
    // The item heading box; its compartments are 10-70, 70-143, 143-420, 420-500, 500-540
    // (no heading) and 540-630.
    {{10, -355}, {10, -376}},
    {{10, -355}, {630, -355}},
    {{10, -376}, {630, -376}},
    {{630, -355}, {630, -376}},
    {{70, -355}, {70, -376}},
    {{143, -355}, {143, -376}},
    {{420, -355}, {420, -376}},
    {{500, -355}, {500, -376}},
    {{540, -355}, {540, -376}},
    // The double rule under the items.
    {{10, -700}, {630, -700}},
    {{10, -701}, {630, -701}},
    // The heavy rule above the grand total, and the upright pair beside the totals.
    {{449, -759}, {630, -759}},
    {{449, -760}, {630, -760}},
    {{449, -761}, {630, -761}},
    {{449, -762}, {630, -762}},
    {{450, -720}, {450, -759}},
    {{449, -720}, {449, -759}},
};

// Where each text may reach (page/PageRoom.h): a text wider than its room is condensed into it,
// and cut with "…" or, a number or an identifier, drawn smaller. The frame leaves 10 on either
// side of the page's 640, and no room reaches past it: the last text of a line ends Gap inside
// its right rule, at 625. Item rows and the header lines stand 15 apart in a 16-high font: a cell
// reaching one unit into the next row's does not put the two on one line. Right-aligned texts have
// their room to the left of x.
//
//   text                          x     room up to    why
//   "BILL TO:", bill-to lines     30/40 295           the grey bar at 300 between the blocks
//   header labels (right-aligned) 510   from 335      the same bar's right edge, 330
//   header values                 515   625           the frame's right rule
//   account number                *     625           * a blank past its label's end, at least 510
//   terms, due date               515   625           the frame's right rule (labels as above)
//   column headings               20..  next heading  QUAN 85, CODE 225, DESCRIPTION 435,
//                                                     PRICE 560, TOTAL 625
//   item quantity, code           25,85 80, 145       the next column
//   item description              150   430           the price column
//   item price                    435   510           the grey bar at 515 down the item area
//   item total                    560   625           the frame's right rule
//   "Sub Total", "Tax"            460.. *             * a blank past the label's end, where
//   subtotal, tax (right-aligned) 620   from *          the value's room begins
//   greeting                      75    444           the upright pair at 449 beside the totals
//   "TOTAL" caption               450   535           the grand total at 540
//   grand total                   540   625           the frame's right rule
// The company name, the account number, the purchase order and the code are identifiers, the
// invoice number, quantity, price and amounts numbers: up to the lengths the program takes
// they are never cut (PageRoom.h).
constexpr int BillToRight = 300 - Gap;
constexpr int ValuesRight = FrameRight - Gap;
constexpr int LabelsLeft = 330 + Gap;

struct PlacedText {
    int X;
    int Y;
    const char* Text;
    int RoomRight;  // right-aligned: the room's left edge
};

// clang-format off
// Right-aligned at their colons, so the values that follow line up at x = 515.
constexpr PlacedText HeaderLabels[] = {
    {510, -220, "  Invoice Date:", LabelsLeft},
    {510, -235, "    Order Date:", LabelsLeft},
    {510, -250, "Invoice Number:", LabelsLeft},
    {510, -265, "     PO Number:", LabelsLeft},
    {510, -285, "Account Number:", LabelsLeft},
};

// Below the account number, while the shop keeps receivables: the due date's cell ends at
// -330, where the band above the item heading box begins.
constexpr PlacedText TermsLabels[] = {
    {510, -300, "Terms:", LabelsLeft},
    {510, -314, "Due Date:", LabelsLeft},
};

constexpr PlacedText ColumnHeadings[] = {
    {20, -358, "QUAN", 90 - Gap},
    {90, -358, "CODE", 230 - Gap},
    {230, -358, "DESCRIPTION", 440 - Gap},
    {440, -358, "PRICE", 565 - Gap},
    {565, -358, "TOTAL", ValuesRight},
};
// clang-format on

constexpr PlacedText SubTotalLabel{460, -725, "Sub Total", 0};
constexpr PlacedText TaxLabel{503, -740, "Tax", 0};

struct Column {
    int X;
    int RoomRight;
};
constexpr Column QuantityColumn{25, 85 - Gap};
constexpr Column CodeColumn{85, 150 - Gap};
constexpr Column DescriptionColumn{150, 435 - Gap};
constexpr Column PriceColumn{435, 515 - Gap};
constexpr Column TotalColumn{560, ValuesRight};

constexpr int ValuesX = 515;
constexpr int TotalsRight = 620;
constexpr int GreetingRight = 449 - Gap;
constexpr int GrandTotalX = 540;
constexpr int TotalCaptionY = -772;
constexpr int TotalCaptionHeight = 25;
static_assert(InvoicePageDepth == TotalCaptionHeight - TotalCaptionY);

// The row above the first item; each item moves down one row before it draws.
constexpr int FirstItemRowY = -365;
constexpr int RowStep = 15;

// "Sub Total" and "Tax" reach to where their values may begin.
int AfterLabel(Surface& surface, const PlacedText& label) {
    return AfterLabel(surface, 0, label.X + surface.TextWidth(label.Text));
}

void DrawLogo(Surface& surface, const Logo& logo) {
    // One logo pixel per page unit, top-left corner 0.2 inch in and 0.25 inch down.
    const PageRect dest{20, -25, 20 + logo.LogoWidth, -25 - logo.LogoHeight};
    surface.StretchBitmap(*logo.LogoBitmap, dest);
}

void DrawFrame(Surface& surface) {
    for (const PageRect& area : GreyAreas) surface.FillLightGrey(area);
    for (const Rule& rule : FrameLines) surface.DrawLine(rule.From, rule.To);
}

void DrawRightAligned(Surface& surface, std::span<const PlacedText> labels) {
    surface.SetTextAlign(TextAlign::Right);
    for (const PlacedText& label : labels)
        surface.DrawTextInRoom(label.X, label.Y, label.Text, label.X - label.RoomRight);
    surface.SetTextAlign(TextAlign::Left);
}

void DrawLabels(Surface& surface) {
    DrawRightAligned(surface, HeaderLabels);
    for (const PlacedText& heading : ColumnHeadings) {
        DrawTextTo(surface, heading.X, heading.Y, heading.Text, heading.RoomRight);
    }
    for (const PlacedText& label : {SubTotalLabel, TaxLabel})
        DrawTextTo(surface, label.X, label.Y, label.Text, AfterLabel(surface, label));
}

void DrawHeader(Surface& surface, const CurrentInvoice& invoice, std::string_view invoiceNumber) {
    const CustomerRecord& customer = invoice.Customer;
    DrawBillTo(surface, customer, -230);

    // The labels end at 510: the values keep at least a blank clear of them.
    const int valuesX = AfterLabel(surface, ValuesX, 510);
    DrawTextTo(surface, valuesX, -220, invoice.InvoiceDateText, ValuesRight);
    DrawTextTo(surface, valuesX, -235, invoice.OrderDateText, ValuesRight);
    // Its label ends right at 510, where the number was meant to begin.
    DrawIdentifierTo(surface, AfterLabel(surface, 510, 510), -285, customer.AccountNumber,
                     ValuesRight, LongestAccountNumber);
    DrawNumberTo(surface, valuesX, -250, invoiceNumber, ValuesRight);
    DrawIdentifierTo(surface, valuesX, -265, invoice.PurchaseOrderText, ValuesRight,
                     LongestPurchaseOrder);
    if (!invoice.TermsText.empty()) {
        DrawRightAligned(surface, TermsLabels);
        DrawTextTo(surface, valuesX, TermsLabels[0].Y, invoice.TermsText, ValuesRight);
        DrawNumberTo(surface, valuesX, TermsLabels[1].Y, invoice.DueDateText, ValuesRight);
    }
}

// Right-aligned at 620, each keeping a blank clear of its label.
void DrawTotals(Surface& surface, const PageTotals& totals) {
    const int subTotalLeft = AfterLabel(surface, SubTotalLabel);
    const int taxLeft = AfterLabel(surface, TaxLabel);
    surface.SetTextAlign(TextAlign::Right);
    surface.DrawNumberInRoom(TotalsRight, -725, totals.Subtotal, TotalsRight - subTotalLeft);
    surface.DrawNumberInRoom(TotalsRight, -740, totals.Tax, TotalsRight - taxLeft);
    surface.SetTextAlign(TextAlign::Left);
}

}  // namespace

CustomerRecord BillToAsInvoiced(const CustomerRecord* customer, std::string_view account) {
    if (!customer)
        return CustomerRecord{std::string(account), std::string(account), "", "", ""};
    CustomerRecord billTo = *customer;
    if (!billTo.POBox.empty())
        billTo.POBox = "PO Box " + billTo.POBox;
    return billTo;
}

void DrawBillTo(Surface& surface, const CustomerRecord& customer, int y) {
    auto billToLine = [&](const std::string& text) {
        DrawTextTo(surface, 40, y, text, BillToRight);
        y -= 15;
    };
    DrawIdentifierTo(surface, 40, y, customer.CompanyName, BillToRight, LongestCompanyName);
    y -= 15;
    if (!customer.POBox.empty())
        billToLine(customer.POBox);
    billToLine(customer.Address);
    billToLine(customer.CityStateZip);
}

int ItemRowY(std::size_t row) {
    return FirstItemRowY - RowStep * static_cast<int>(row);
}

void DrawLineItem(Surface& surface, const LineItem& item, int& rowY) {
    rowY -= RowStep;
    DrawNumberTo(surface, QuantityColumn.X, rowY, item.Quantity, QuantityColumn.RoomRight);
    DrawIdentifierTo(surface, CodeColumn.X, rowY, item.Code, CodeColumn.RoomRight, LongestCode);
    DrawTextTo(surface, DescriptionColumn.X, rowY, item.Description, DescriptionColumn.RoomRight);
    // With at least two decimals, from the typed text's own digits; the item keeps it as typed.
    DrawNumberTo(surface, PriceColumn.X, rowY, PriceForPage(item.Price), PriceColumn.RoomRight);
    DrawNumberTo(surface, TotalColumn.X, rowY, item.Total, TotalColumn.RoomRight);
}

void DrawItems(Surface& surface, const LineItemList& items, int& rowY) {
    for (const LineItem& item : items) DrawLineItem(surface, item, rowY);
}

PageTotals TotalsOf(const CurrentInvoice& invoice) {
    return {SubtotalText(invoice.Amounts), TaxTotalText(invoice.Amounts),
            GrandTotalText(invoice.Amounts)};
}

void DrawInvoicePage(Surface& surface, const CurrentInvoice& invoice, const Logo& logo,
                     std::string_view invoiceNumber, PageMark mark) {
    DrawInvoicePage(surface, invoice, TotalsOf(invoice), logo, invoiceNumber, mark);
}

void DrawInvoicePage(Surface& surface, const CurrentInvoice& invoice, const PageTotals& totals,
                     const Logo& logo, std::string_view invoiceNumber, PageMark mark) {
    surface.SaveState();
    surface.SetPageMapping();

    if (logo.LogoBitmap && invoice.LogoVisible)
        DrawLogo(surface, logo);
    DrawFrame(surface);

    {
        const Font heading = MakeHeadingFont();
        const SelectedFont selected(surface, heading);
        surface.SetTextAlign(TextAlign::Left);
        DrawTextTo(surface, 30, -200, "BILL TO:", BillToRight);
        if (mark == PageMark::Copy) {
            // Right-aligned above the band at -180, clear of the logo's usual place.
            surface.SetTextAlign(TextAlign::Right);
            surface.DrawTextInRoom(620, -150, "COPY", 620 - LabelsLeft);
            surface.SetTextAlign(TextAlign::Left);
        }
    }

    {
        const Font label = MakePlainFont(16, 600);
        const SelectedFont selected(surface, label);
        DrawLabels(surface);
        if (invoice.HeaderPresent)
            DrawHeader(surface, invoice, invoiceNumber);
        if (invoice.ItemsPresent) {
            DrawTotals(surface, totals);
            int rowY = ItemRowY(0);
            DrawItems(surface, invoice.Items, rowY);
        }
    }

    if (invoice.ItemsPresent) {
        const Font grandTotal = MakePlainFont(22, 800);
        const SelectedFont selected(surface, grandTotal);
        DrawNumberTo(surface, GrandTotalX, -774, totals.GrandTotal, ValuesRight);
    }
    {
        const Font totalCaption = MakePlainFont(TotalCaptionHeight, 800);
        const SelectedFont selected(surface, totalCaption);
        DrawTextTo(surface, 450, TotalCaptionY, "TOTAL", GrandTotalX - Gap);
    }
    {
        const Font greeting = MakeGreetingFont();
        const SelectedFont selected(surface, greeting);
        DrawTextTo(surface, 75, -740, "Thank You, Please Call Again", GreetingRight);
    }

    surface.RestoreState();
}

void DrawCurrentInvoicePage(Surface& surface, CurrentInvoice& invoice, const Logo& logo,
                            Host& host) {
    // A posted invoice keeps the number it was posted under.
    if (invoice.HeaderPresent && !invoice.Posted) {
        invoice.InvoiceNumberText = ReadInvoiceNumberText(host);
        SetInvoiceTerms(host, invoice);
    }
    DrawInvoicePage(surface, invoice, logo, invoice.InvoiceNumberText);
}

}  // namespace tw
