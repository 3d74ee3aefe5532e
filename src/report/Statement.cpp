/*
 * Prints one account's statement in three steps: RunStatement asks for the account and date,
 * GatherStatement collects what is to be shown into a StatementFacts, and DrawStatement passes
 * LayOut to DrawCountingPages, which supplies the page count. LayOut draws the head, the sections
 * and the balance due from those facts, reading nothing more from the books. The facts hold
 * pointers to the ledger's records, so the ShopLedger has to outlive them. Y falls toward the foot
 * of the page, which is why distances down are subtracted from it.
 */
#include "report/Statement.h"

#include <iterator>
#include <string>

#include "entry/ReceivablesSteps.h"
#include "page/InvoicePage.h"
#include "page/PageFonts.h"
#include "page/PageRoom.h"
#include "printing/PrintJob.h"
#include "receivables/JournalRecord.h"
#include "receivables/MoneyText.h"
#include "report/StandingLines.h"

namespace tw {

namespace {

constexpr std::string_view Title = "STATEMENT";
constexpr std::string_view Caption = "STATEMENT";

// The head of the first page, as the invoice's: "BILL TO:" and its lines at the left, the
// statement's facts right-aligned at their colons at the right, clear of each other.
constexpr int BillToCaptionX = 30;
constexpr int BillToBelowCaption = 30;
constexpr int BillToRight = 300 - Gap;
constexpr int FactLabelsRight = 510;
constexpr int FactLabelsLeft = 330 + Gap;
constexpr int FactValuesX = 515;
constexpr int BillToBelowTitle = 10;  // clear of the title's descenders
constexpr int HeadDepth = 120;        // from the page's first line to the first section
constexpr int BillToFontHeight = 16;
constexpr int BillToFontWeight = 600;

constexpr int SectionBelowTitle = 20;
constexpr int SectionGap = 25;
// The room StartSection asks for before its head is drawn: the step below the title, then the
// headings and their rule. A change to what the head draws has to be made here too.
constexpr int SectionHeadDepth = SectionBelowTitle + RuleBelowHeadings + LinesBelowRule;

// The balance due under a heavy rule, as the grand total of an invoice: the caption in its
// 25-high bold, the figure in the grand total's 22-high bold at the right, a blank apart.
constexpr int HeavyRuleLeft = 300;
constexpr int HeavyRuleLines = 4;
constexpr int BalanceBelowRule = 6;
constexpr int BalanceCaptionHeight = 25;
constexpr int BalanceFigureHeight = 22;
constexpr int BalanceCaptionX = 300;
constexpr int BalanceFigureX = 470;
// As an invoice's grand total stands beside its "TOTAL", so their letters share a baseline.
constexpr int BalanceFigureBelowCaption = 2;
// 4 + 6 + 25 = 35, the sum of the steps DrawBalanceDue moves down; the two have to change
// together.
constexpr int BalanceDepth = HeavyRuleLines + BalanceBelowRule + BalanceCaptionHeight;

// clang-format off
constexpr Column CreditColumns[] = {
    {"RECORD", 40, 110, false},
    {"DATE", 115, 195, false},
    {"FROM", 200, 520, false},
    {"LEFT", 525, ListRight, true},
};
// The cells in LayOut name a column by its index here, 0 for RECORD to 4 for AMOUNT, so moving a
// column means renumbering them.
constexpr Column RecordColumns[] = {
    {"RECORD", 40, 110, false},
    {"DATE", 115, 195, false},
    {"KIND", 200, 270, false},
    {"DETAILS", 275, 520, false},
    {"AMOUNT", 525, ListRight, true},
};
// clang-format on

std::string InvoiceList(const std::vector<Allocation>& allocations) {
    std::string list;
    for (const Allocation& allocation : allocations)
        list += (list.empty() ? "" : ", ") + allocation.Invoice;
    return list;
}

// The blank goes in only when both parts hold text, so a missing one leaves no stray blank:
// "Check" and "1042" give "Check 1042", "Check" and "" give "Check".
std::string Joined(std::string_view a, std::string_view b) {
    std::string text(a);
    if (!a.empty() && !b.empty())
        text += ' ';
    return text.append(b);
}

// What a record was, in a few words: the invoice it posted or wrote off, how it was paid and
// to which invoices, the record it voided.
std::string Details(const JournalRecord& record) {
    switch (record.Kind) {
        case JournalKind::Posting:
            return "invoice " + record.Invoice;
        case JournalKind::Payment: {
            // Method "Check", reference "1042" and allocations to invoices 17 and 18 give "Check
            // 1042 to 17, 18"; without allocations the text ends after the reference.
            std::string text = Joined(record.Method, record.Reference);
            if (!record.Allocations.empty())
                text = Joined(text, "to " + InvoiceList(record.Allocations));
            return text;
        }
        case JournalKind::Credit:
            return "applied to " + InvoiceList(record.Allocations);
        case JournalKind::Refund:
            return Joined(record.Method, record.Reference);
        case JournalKind::WriteOff:
            return Joined("invoice " + record.Invoice, record.Reference);
        case JournalKind::Void:
            return "voids record " + std::to_string(record.Voids);
        default:
            return {};
    }
}

// Where a credit came from, as the customer knows it: the return's invoice, or the payment
// (how it was paid) that was more than was owed or came before anything was.
std::string CreditOrigin(const CreditSource& credit, const std::vector<JournalRecord>& records) {
    // Finds the credit's record by number and rewords it only if it is a payment; otherwise the
    // credit keeps the What it came with. A payment without allocations reads "payment in advance,
    // Check 1042", one with allocations "overpayment, Check 1042".
    for (const JournalRecord& record : records) {
        if (record.Number == credit.Record && record.Kind == JournalKind::Payment) {
            return Joined(record.Allocations.empty() ? "payment in advance," : "overpayment,",
                          Joined(record.Method, record.Reference));
        }
    }
    return credit.What;
}

void StartSection(PagedLayout& layout, std::string_view title, std::span<const Column> columns,
                  bool hasLines) {
    // Copied, because the head can be drawn again with "(continued)" after this function has
    // returned. The span is copied too, but not its columns, which have to last as long as the
    // layout.
    const std::string name(title);
    // Room for the first line is asked for along with the head, so that a heading does not stand
    // alone at the foot of a page.
    layout.StartBlock(SectionHeadDepth + (hasLines ? ListFontHeight : 0),
                      [&layout, name, columns](bool continued) {
                          DrawInRoom(layout.Page(), ListLeft, layout.Y(),
                                     continued ? name + " (continued)" : name, ListRight);
                          layout.MoveDown(SectionBelowTitle);
                          layout.DrawHeadingsAndRule(columns);
                      });
}

void DrawLine(PagedLayout& layout, std::span<const Column> columns, std::span<const Cell> cells) {
    // Y and Page are read only after PlaceLine, which may go on to a new page. While counting, the
    // drawing is skipped but the move down is not, so that both passes break pages at the same
    // lines.
    layout.PlaceLine(ListFontHeight);
    if (!layout.Counting())
        DrawCells(layout.Page(), layout.Y(), columns, cells);
    layout.MoveDown(ListFontHeight);
}

void DrawHead(PagedLayout& layout, const StatementFacts& facts) {
    Surface& surface = layout.Page();
    const int top = layout.Y() - BillToBelowTitle;
    {
        const Font heading = MakeHeadingFont();
        const SelectedFont selected(surface, heading);
        DrawTextTo(surface, BillToCaptionX, top, "BILL TO:", BillToRight);
    }
    const Font billTo = MakePlainFont(BillToFontHeight, BillToFontWeight);
    const SelectedFont selected(surface, billTo);
    DrawBillTo(surface, facts.BillTo, top - BillToBelowCaption);
    // Named because the pairs below hold only views; a temporary's text would be gone before the
    // loop reads it.
    const std::string date = InvoiceDateText(facts.AsOf);
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"Account Number:", facts.Account}, {"Statement Date:", date}, {"Terms:", facts.Terms}};
    // The facts start level with the first bill-to line and step down by 15: 40, 55 and 70 below
    // the layout's Y, which stays put until HeadDepth is taken at the end.
    int y = top - BillToBelowCaption;
    for (const auto& [label, value] : lines) {
        surface.SetTextAlign(TextAlign::Right);
        surface.DrawTextInRoom(FactLabelsRight, y, label, FactLabelsRight - FactLabelsLeft);
        surface.SetTextAlign(TextAlign::Left);
        DrawIdentifierTo(surface, AfterLabel(surface, FactValuesX, FactLabelsRight), y, value,
                         ListRight, LongestAccountNumber);
        y -= BillToFontHeight - 1;
    }
    layout.MoveDown(HeadDepth);
}

void DrawBalanceDue(PagedLayout& layout, Amount balance) {
    // The block keeps the rule, caption and figure on one page and has no head to repeat. Page is
    // asked for afterwards, since starting the block may begin a new one.
    layout.StartBlock(BalanceDepth, [](bool) {});
    Surface& surface = layout.Page();
    for (int i = 0; i < HeavyRuleLines; ++i) {
        surface.DrawLine({HeavyRuleLeft, layout.Y()}, {ListRight, layout.Y()});
        layout.MoveDown(1);
    }
    layout.MoveDown(BalanceBelowRule);
    const int y = layout.Y();
    {
        const Font caption = MakePlainFont(BalanceCaptionHeight, 800);
        const SelectedFont selected(surface, caption);
        DrawTextTo(surface, BalanceCaptionX, y, "BALANCE DUE", BalanceFigureX - Gap);
    }
    {
        const Font figure = MakePlainFont(BalanceFigureHeight, 800);
        const SelectedFont selected(surface, figure);
        // Right-aligned at the rules' end, as an invoice's grand total and the Balance column.
        surface.SetTextAlign(TextAlign::Right);
        surface.DrawNumberInRoom(ListRight, y - BalanceFigureBelowCaption, GroupedAmount(balance),
                                 ListRight - BalanceFigureX);
        surface.SetTextAlign(TextAlign::Left);
    }
    layout.MoveDown(BalanceCaptionHeight);
}

int LayOut(const StatementFacts& facts, ReportPages& pages, int pageCount) {
    PagedLayout layout(pages, pageCount, Title, "As of " + InvoiceDateText(facts.AsOf));
    DrawHead(layout, facts);
    const std::vector<InvoiceStanding>& open = facts.Standing.OpenInvoices;
    StartSection(layout, "OPEN INVOICES", OpenInvoiceColumns(), !open.empty());
    for (const InvoiceStanding& invoice : open) {
        layout.PlaceLine(ListFontHeight);
        DrawOpenInvoice(layout, invoice);
    }
    DrawTotals(layout, "Totals", TotalsOf(facts.Standing));
    layout.MoveDown(SectionGap);

    // Without credits the whole section is left out, while the open invoices and the records keep
    // their headings even when they have no lines.
    if (!facts.Credits.empty()) {
        StartSection(layout, "CREDIT", CreditColumns, true);
        for (const CreditSource& credit : facts.Credits) {
            const std::string number = std::to_string(credit.Record);
            const std::string date = InvoiceDateText(credit.Date);
            const std::string left = GroupedAmount(credit.Left);
            const Cell cells[] = {{0, number, CellKind::Number},
                                  {1, date, CellKind::Text},
                                  {2, credit.What, CellKind::Text},
                                  {3, left, CellKind::Number}};
            DrawLine(layout, CreditColumns, cells);
        }
        layout.MoveDown(SectionGap);
    }

    DrawBalanceDue(layout, facts.Standing.Balance);
    layout.MoveDown(SectionGap);

    // The 90 is written out here, while the records are chosen by RecentDays; change both
    // together.
    StartSection(layout, "RECORDS OF THE LAST 90 DAYS", RecordColumns, !facts.Recent.empty());
    for (const JournalRecord* record : facts.Recent) {
        const std::string number = std::to_string(record->Number);
        const std::string date = InvoiceDateText(record->Date);
        std::string details = Details(*record);
        if (facts.Voided.count(record->Number) > 0)
            details = Joined(details, "(voided)");
        const std::string amount = GroupedAmount(record->Total);
        const Cell cells[] = {{0, number, CellKind::Number},
                              {1, date, CellKind::Text},
                              {2, KindWord(record->Kind), CellKind::Text},
                              {3, details, CellKind::Text},
                              {4, amount, CellKind::Number}};
        DrawLine(layout, RecordColumns, cells);
    }
    layout.Finish();
    return layout.PagesStarted();
}

}  // namespace

std::optional<StatementFacts> GatherStatement(const ShopLedger& shop,
                                              const CustomersOnFile& customers,
                                              std::string_view account, CalendarDate asOf) {
    StatementFacts facts;
    facts.Account = std::string(account);
    facts.AsOf = asOf;
    facts.Terms = TermsText(shop.Terms.DaysFor(account));
    facts.Standing = shop.Books.Account(account, asOf);
    facts.Credits = shop.Books.CreditSources(account, asOf);
    for (CreditSource& credit : facts.Credits)
        credit.What = CreditOrigin(credit, shop.Books.Records());
    // Both ends count, so the first day is 89 days before asOf: as of March 31 in a common year,
    // the list starts on January 1.
    facts.Recent = shop.Books.RecordsOf(account, AddDays(asOf, 1 - RecentDays), asOf);
    const CustomerRecord* customer = customers.Find(account);
    // An account that is not on file still gets a statement if the books name it by an open
    // invoice, a credit other than zero, or a record dated up to asOf. The range from year 1 takes
    // in records too old for Recent.
    const bool named = !facts.Standing.OpenInvoices.empty() || facts.Standing.Credit != Amount() ||
                       !shop.Books.RecordsOf(account, CalendarDate{1, 1, 1}, asOf).empty();
    if (!customer && !named)
        return std::nullopt;
    facts.BillTo = BillToAsInvoiced(customer, account);
    // Voids of every account are taken in, as LayOut looks up only the numbers in Recent. A void
    // dated after asOf is passed over, so the record it voids is not marked on this statement.
    for (const JournalRecord& record : shop.Books.Records()) {
        if (record.Kind == JournalKind::Void && record.Date <= asOf)
            facts.Voided.insert(record.Voids);
    }
    return facts;
}

void DrawStatement(const StatementFacts& facts, ReportPages& pages) {
    DrawCountingPages(
        pages, [&](ReportPages& drawn, int pageCount) { return LayOut(facts, drawn, pageCount); });
}

void RunStatement(Host& host, CurrentInvoice& invoice) {
    std::optional<entry::Books> books = entry::OpenBooks(host, Caption);
    std::string account;
    CalendarDate asOf;
    // The order matters: the books are dereferenced only once they are open, and the date is asked
    // for only after the account. A failure at any step ends here, before a print job is started.
    if (!books || !entry::AskAccount(host, *books, invoice, Caption, account) ||
        !entry::AskDate(host, Caption, "Statement as of:", asOf))
        return;
    // Takes over the contents of books, which is not to be used below. Declared before facts, shop
    // outlives the record pointers they hold.
    const ShopLedger shop = TakeOpenedBooks(host, std::move(*books));
    const CustomersOnFile customers(host);
    const std::optional<StatementFacts> facts = GatherStatement(shop, customers, account, asOf);
    if (!facts)
        return;
    RunPrintJob(host, "Statement " + account, [&](Printer& printer) {
        PrinterPages pages(printer);
        DrawStatement(*facts, pages);
    });
}

}  // namespace tw
