#include "output/InvoicePage.h"

#include "datafiles/SettingsFiles.h"
#include "output/PageFonts.h"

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

struct PlacedText {
    int X;
    int Y;
    const char* Text;
};

// clang-format off
// Right-aligned at their colons, so the values that follow line up at x = 515.
constexpr PlacedText HeaderLabels[] = {
    {510, -220, "  Invoice Date:"},
    {510, -235, "    Order Date:"},
    {510, -250, "Invoice Number:"},
    {510, -265, "     PO Number:"},
    {510, -285, "Account Number:"},
};

constexpr PlacedText ColumnHeadings[] = {
    {20, -358, "QUAN"},
    {90, -358, "CODE"},
    {230, -358, "DESCRIPTION"},
    {440, -358, "PRICE"},
    {565, -358, "TOTAL"},
    {460, -725, "Sub Total"},
    {503, -740, "Tax"},
};
// clang-format on

// The row above the first item; each item moves down one row before it draws.
constexpr int FirstItemRowY = -365;
constexpr int RowStep = 15;

void DrawLogo(Surface& surface, const Logo& logo) {
    // One logo pixel per page unit, top-left corner 0.2 inch in and 0.25 inch down.
    const PageRect dest{20, -25, 20 + logo.LogoWidth, -25 - logo.LogoHeight};
    surface.StretchBitmap(*logo.LogoBitmap, dest);
}

void DrawFrame(Surface& surface) {
    for (const PageRect& area : GreyAreas) surface.FillLightGrey(area);
    for (const Rule& rule : FrameLines) surface.DrawLine(rule.From, rule.To);
}

void DrawLabels(Surface& surface) {
    surface.SetTextAlign(TextAlign::Right);
    for (const PlacedText& label : HeaderLabels) surface.DrawText(label.X, label.Y, label.Text);
    surface.SetTextAlign(TextAlign::Left);
    for (const PlacedText& heading : ColumnHeadings) {
        surface.DrawText(heading.X, heading.Y, heading.Text);
    }
}

void DrawHeader(Surface& surface, CurrentInvoice& invoice, Host& host) {
    const CustomerRecord& customer = invoice.Customer;
    int y = -230;
    auto billToLine = [&](const std::string& text) {
        surface.DrawText(40, y, text);
        y -= 15;
    };
    billToLine(customer.CompanyName);
    if (!customer.POBox.empty())
        billToLine(customer.POBox);
    billToLine(customer.Address);
    billToLine(customer.CityStateZip);

    surface.DrawText(515, -220, invoice.InvoiceDateText);
    surface.DrawText(515, -235, invoice.OrderDateText);
    surface.DrawText(510, -285, customer.AccountNumber);
    // Read afresh on every drawing, so the page always shows what the file holds now and
    // a print posts the very number it has just printed.
    invoice.InvoiceNumberText = ReadInvoiceNumberText(host);
    surface.DrawText(515, -250, invoice.InvoiceNumberText);
    surface.DrawText(515, -265, invoice.PurchaseOrderText);
}

void DrawTotals(Surface& surface, const CurrentInvoice& invoice) {
    surface.SetTextAlign(TextAlign::Right);
    surface.DrawText(620, -725, invoice.SubtotalText);
    surface.DrawText(620, -740, invoice.TaxTotalText);
    surface.SetTextAlign(TextAlign::Left);
}

}  // namespace

void DrawLineItem(Surface& surface, const LineItem& item, int& rowY) {
    rowY -= RowStep;
    surface.DrawText(25, rowY, item.Quantity);
    surface.DrawText(85, rowY, item.Code);
    surface.DrawText(150, rowY, item.Description);
    surface.DrawText(435, rowY, item.Price);
    surface.DrawText(560, rowY, item.Total);
}

void DrawItems(Surface& surface, const LineItemList& items, int& rowY) {
    for (const LineItem& item : items) DrawLineItem(surface, item, rowY);
}

void DrawInvoicePage(Surface& surface, CurrentInvoice& invoice, const Logo& logo, Host& host) {
    surface.SaveState();
    surface.SetPageMapping();

    if (logo.LogoBitmap && invoice.LogoVisible)
        DrawLogo(surface, logo);
    DrawFrame(surface);

    {
        const Font heading = MakeHeadingFont();
        const SelectedFont selected(surface, heading);
        surface.SetTextAlign(TextAlign::Left);
        surface.DrawText(30, -200, "BILL TO:");
    }

    {
        const Font label = MakePlainFont(16, 600);
        const SelectedFont selected(surface, label);
        DrawLabels(surface);
        if (invoice.HeaderPresent)
            DrawHeader(surface, invoice, host);
        if (invoice.ItemsPresent) {
            DrawTotals(surface, invoice);
            invoice.ItemRowY = FirstItemRowY;
            if (invoice.Items)
                DrawItems(surface, *invoice.Items, invoice.ItemRowY);
        }
    }

    if (invoice.ItemsPresent) {
        const Font grandTotal = MakePlainFont(22, 800);
        const SelectedFont selected(surface, grandTotal);
        surface.DrawText(540, -774, invoice.GrandTotalText);
    }
    {
        const Font totalCaption = MakePlainFont(25, 800);
        const SelectedFont selected(surface, totalCaption);
        surface.DrawText(450, -772, "TOTAL");
    }
    {
        const Font greeting = MakeGreetingFont();
        const SelectedFont selected(surface, greeting);
        surface.DrawText(75, -740, "Thank You, Please Call Again");
    }

    surface.RestoreState();
}

}  // namespace tw
