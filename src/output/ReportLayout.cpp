#include "output/ReportLayout.h"

#include "output/PageFonts.h"

namespace tw {

namespace {

constexpr std::string_view ReportTitle = "INVOICE  REPORT";
constexpr int TitleX = 20;
constexpr int TitleY = -20;
constexpr int TitleFontHeight = 30;
constexpr int TitleFontWeight = 800;
constexpr int BodyFontHeight = 20;
constexpr int BodyFontWeight = 600;

constexpr int TopY = -50;  // a block's account line, or a continued page's headings
constexpr int LabelX = 40;
constexpr int ValueX = 140;
constexpr int CompanyBelowAccount = 15;
constexpr int HeadingsBelowCompany = 35;
constexpr int RuleBelowHeadings = 15;
constexpr int RowsBelowRule = 5;
constexpr int RowStep = 15;
constexpr int NextBlockGap = 60;
constexpr int RuleLeft = 40;
constexpr int RuleRight = 620;

// From a block's account line down to the foot of its headings' cells; the rule lies above.
constexpr int BlockHeadDepth = CompanyBelowAccount + HeadingsBelowCompany + BodyFontHeight;
// From the account line to the first row's place.
constexpr int FirstRowBelowAccount =
    CompanyBelowAccount + HeadingsBelowCompany + RuleBelowHeadings + RowsBelowRule;

struct Heading {
    int X;
    std::string_view Text;
};
constexpr Heading Headings[] = {
    {40, "INV"},  {90, "QUAN"},   {150, "CODE"}, {225, "DESCRIPTION"},
    {440, "TAX"}, {495, "TOTAL"}, {575, "DATE"},
};

constexpr int InvoiceX = 45;
constexpr int QuantityX = 100;
constexpr int CodeX = 150;
constexpr int DescriptionX = 230;
constexpr int TaxX = 440;
constexpr int TotalX = 495;
constexpr int DateX = 575;

}  // namespace

ReportLayout::ReportLayout(ReportPages& pages)
    : pages_(pages), bodyFont_(MakePlainFont(BodyFontHeight, BodyFontWeight)) {
    StartPage(true);
}

void ReportLayout::StartPage(bool withTitle) {
    surface_ = &pages_.StartPage();
    surface_->SaveState();
    surface_->SetPageMapping();
    surface_->SetTextAlign(TextAlign::Left);
    // Rows stand 15 apart in a font whose cell is 20 high: on an opaque ground each row would
    // cut off the foot of the row above it.
    surface_->SetTextBackground(TextBackground::Transparent);
    if (withTitle) {
        Font titleFont = MakePlainFont(TitleFontHeight, TitleFontWeight);
        fontBefore_ = surface_->SelectFont(&titleFont);
        surface_->DrawText(TitleX, TitleY, ReportTitle);
        surface_->SelectFont(&bodyFont_);
    } else {
        fontBefore_ = surface_->SelectFont(&bodyFont_);
    }
    y_ = TopY;
    pageHasBlock_ = false;
}

void ReportLayout::EndPage() {
    surface_->SelectFont(fontBefore_);
    surface_->RestoreState();
    surface_ = nullptr;
    pages_.EndPage();
}

void ReportLayout::DrawHeadingsAndRule() {
    for (const Heading& heading : Headings) surface_->DrawText(heading.X, y_, heading.Text);
    y_ -= RuleBelowHeadings;
    surface_->DrawLine({RuleLeft, y_}, {RuleRight, y_});
    y_ -= RowsBelowRule;
    rowsStartHere_ = true;
}

void ReportLayout::StartBlock(const CustomerRecord& customer, bool hasRows) {
    const int depth = hasRows ? FirstRowBelowAccount + BodyFontHeight : BlockHeadDepth;
    // A block already at the top of a page goes there whatever the page's height: moving it
    // on would find no taller page.
    if (pageHasBlock_ && !Fits(y_ - depth)) {
        EndPage();
        StartPage(false);
    }
    pageHasBlock_ = true;
    surface_->DrawText(LabelX, y_, "Account No.:");
    surface_->DrawText(ValueX, y_, customer.AccountNumber);
    y_ -= CompanyBelowAccount;
    surface_->DrawText(LabelX, y_, "    Company:");
    surface_->DrawText(ValueX, y_, customer.CompanyName);
    y_ -= HeadingsBelowCompany;
    DrawHeadingsAndRule();
}

void ReportLayout::Row(const ReportRow& row) {
    if (!rowsStartHere_ && !Fits(y_ - BodyFontHeight)) {
        EndPage();
        StartPage(false);
        pageHasBlock_ = true;
        DrawHeadingsAndRule();
    }
    rowsStartHere_ = false;
    surface_->DrawText(InvoiceX, y_, row.InvoiceNumber);
    surface_->DrawText(QuantityX, y_, row.Quantity);
    surface_->DrawText(CodeX, y_, row.Code);
    surface_->DrawText(DescriptionX, y_, row.Description);
    surface_->DrawText(TaxX, y_, row.Tax);
    surface_->DrawText(TotalX, y_, row.Total);
    surface_->DrawText(DateX, y_, row.InvoiceDate);
    y_ -= RowStep;
}

void ReportLayout::EndBlock() {
    y_ -= NextBlockGap;
}

void ReportLayout::Finish() {
    if (surface_)
        EndPage();
}

}  // namespace tw
