// What the report tests share: fixture files written byte for byte (customer records and
// posted invoices with right-justified item columns), pages of a known height recorded as
// drawing operations, and the texts of a recorded page read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/RecordingSurface.h"
#include "report/Report.h"
#include "support/RightJustified.h"
#include "support/TempShop.h"

namespace tw::test {

inline std::string CustomerLines(const std::string& account, const std::string& company) {
    return account + "\r\n" + company + "\r\nBox 1\r\n1 Main Street\r\nTown, ST 00001\r\n";
}

struct FixtureItem {
    std::string Quantity = "1";
    std::string Code = "C1";
    std::string Description = "Widget";
    std::string Total = "1.00";
    std::string Tax = "0.00";
    std::string EndMark;            // "END" on the last item of an invoice closed with No
    std::string Subtotal = "9.99";  // the invoice's, as every one of its lines stores it
    std::string GrandTotal = "$ 10.81";
};

// One item line as posting writes it: nine columns, 165 characters, CR LF.
inline std::string ItemLine(const FixtureItem& item) {
    return RightJustified(item.Quantity, 15) + RightJustified(item.Code, 15) +
           RightJustified(item.Description, 55) + RightJustified("1.00", 15) +
           RightJustified(item.Total, 15) + RightJustified(item.Subtotal, 15) +
           RightJustified(item.Tax, 15) + RightJustified(item.GrandTotal, 15) +
           RightJustified(item.EndMark, 5) + "\r\n";
}

// A posted record; with `endMarked` its last item carries "END".
inline std::string InvoiceRecord(const std::string& number, const std::string& account,
                                 std::vector<FixtureItem> items, bool endMarked = true,
                                 const std::string& date = "03/05/94",
                                 const std::string& purchaseOrder = "PO 7") {
    if (endMarked && !items.empty())
        items.back().EndMark = "END";
    std::string text = "*" + number + "\r\n" + account + "\r\n" + date + "\r\n03/01/94\r\n" +
                       purchaseOrder + "\r\n";
    for (const FixtureItem& item : items) text += ItemLine(item);
    return text;
}

// A shop of many customers and posted invoices in a scattered order, with the odd ones
// among them: duplicate accounts, invoices of accounts no longer in the file, records left
// without "END", purchase orders beginning with "*", records without items.
struct GeneratedShop {
    std::string Customers;
    std::string Database;
};

inline GeneratedShop MakeGeneratedShop(int customers, int invoices, unsigned seed = 7) {
    auto next = [&seed](unsigned range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    auto account = [](unsigned n) { return "K" + std::to_string(n); };
    GeneratedShop shop;
    for (int c = 0; c < customers; ++c) {
        const unsigned n = c % 10 == 9 ? next(static_cast<unsigned>(c)) : static_cast<unsigned>(c);
        shop.Customers += CustomerLines(account(n), "Company " + std::to_string(c));
    }
    for (int i = 0; i < invoices; ++i) {
        const unsigned n = next(static_cast<unsigned>(customers) + 3);  // a few are unknown
        std::vector<FixtureItem> items;
        const unsigned count = next(5);
        for (unsigned k = 0; k < count; ++k) {
            // Half the descriptions come from a small catalogue, as posted invoices repeat them.
            std::string description =
                next(2) == 0 ? "Hex bolt, zinc plated, box of " + std::to_string(10 * next(6))
                             : "Item " + std::to_string(i) + " " + std::to_string(k);
            items.push_back({std::to_string(k + 1), "C" + std::to_string(next(99)), description,
                             std::to_string(next(500)) + ".00", k % 2 ? "0.70" : "0.00", ""});
        }
        shop.Database += InvoiceRecord(std::to_string(1001 + i), account(n), items, next(6) != 0,
                                       "03/05/94", next(4) == 0 ? "*" + std::to_string(i) : "PO");
    }
    return shop;
}

// Pages of a known height, each recorded on its own surface.
class RecordedPages : public ReportPages {
public:
    explicit RecordedPages(int height) : height_(height) {}
    int PageHeight() const override { return height_; }
    Surface& StartPage() override {
        if (open_)
            ADD_FAILURE() << "a page was started while another was open";
        open_ = true;
        surfaces_.push_back(std::make_unique<fake::RecordingSurface>());
        return *surfaces_.back();
    }
    void EndPage() override {
        if (!open_)
            ADD_FAILURE() << "a page was ended that was not started";
        open_ = false;
        const fake::RecordingSurface& surface = *surfaces_.back();
        if (surface.SavedDepth() != 0)
            ADD_FAILURE() << "a page left its drawing state saved";
        if (surface.SelectedFont() != nullptr)
            ADD_FAILURE() << "a page left its font selected";
        pages_.push_back(surface.Ops());
    }

    const std::vector<std::vector<std::string>>& Pages() const { return pages_; }
    bool Open() const { return open_; }

private:
    int height_;
    bool open_ = false;
    std::vector<std::unique_ptr<fake::RecordingSurface>> surfaces_;
    std::vector<std::vector<std::string>> pages_;
};

// A page tall enough for any report these tests draw.
inline constexpr int TallPage = 100000;

// The report of these two files on one page tall enough for everything: its operations.
inline std::vector<std::string> DrawReportOnOnePage(Host& host, const std::string& customers,
                                                    const std::string& database) {
    TempShop::WriteFile("win_f1.pas", customers);
    TempShop::WriteFile("win_f6.pas", database);
    RecordedPages pages(TallPage);
    DrawReport(host, pages);
    EXPECT_FALSE(pages.Open());
    EXPECT_EQ(pages.Pages().size(), 1u);
    return pages.Pages().empty() ? std::vector<std::string>{} : pages.Pages().front();
}

struct TextOp {
    int X = 0;
    int Y = 0;
    std::string Text;
    std::string Fit;  // what follows the text: " room R", " at P%", " shows N"
};

// A recorded "text X,Y \"...\"[ room R...]" operation; false for any other.
inline bool ParseText(const std::string& op, TextOp& text) {
    if (op.rfind("text ", 0) != 0)
        return false;
    std::size_t comma = op.find(',', 5);
    std::size_t space = op.find(' ', comma);
    std::size_t close = op.rfind('"');
    text.X = std::stoi(op.substr(5, comma - 5));
    text.Y = std::stoi(op.substr(comma + 1, space - comma - 1));
    text.Text = op.substr(space + 2, close - space - 2);
    text.Fit = op.substr(close + 1);
    return true;
}

// The texts of a page, one entry per line in drawing order: "x=text x=text ...", the texts
// drawn at the same y joined in the order of their x (a right-aligned text's is its right
// end), so a report row reads as one entry. How each text was fitted into its room is left out.
inline std::vector<std::string> TextLines(const std::vector<std::string>& ops, bool withY = false) {
    std::vector<std::string> lines;
    std::vector<TextOp> line;
    auto endLine = [&] {
        if (line.empty())
            return;
        std::stable_sort(line.begin(), line.end(),
                         [](const TextOp& a, const TextOp& b) { return a.X < b.X; });
        std::string entry = withY ? std::to_string(line.front().Y) + ":" : "";
        for (std::size_t i = 0; i < line.size(); ++i)
            entry += (i ? " " : "") + std::to_string(line[i].X) + "=" + line[i].Text;
        lines.push_back(entry);
        line.clear();
    };
    for (const std::string& op : ops) {
        TextOp text;
        if (!ParseText(op, text))
            continue;
        if (!line.empty() && text.Y != line.front().Y)
            endLine();
        line.push_back(text);
    }
    endLine();
    return lines;
}

// A block's account and company lines. The recording surface's widths leave each label short
// of 140, where the value after it starts.
inline std::string AccountLine(const std::string& account) {
    return "40=Account No.: 140=" + account;
}
inline std::string CompanyLine(const std::string& company) {
    return "40=    Company: 140=" + company;
}

// The amounts and the quantity stand right-aligned: at the right of their columns.
inline const std::string Headings =
    "40=INV 90=DATE 195=QUAN 205=CODE 285=DESCRIPTION 460=TAX 540=TOTAL 620=WITH TAX";

inline std::string RowLine(const std::string& invoice, const std::string& quantity,
                           const std::string& code, const std::string& description,
                           const std::string& tax, const std::string& total,
                           const std::string& date) {
    return "40=" + invoice + " 90=" + date + " 195=" + quantity + " 205=" + code +
           " 285=" + description + " 460=" + tax + " 540=" + total;
}

// The sums under an invoice's rows, a block's and the whole report's: tax, sub total, total.
inline std::string Sums(const std::string& tax, const std::string& subtotal,
                        const std::string& total) {
    return " 460=" + tax + " 540=" + subtotal + " 620=" + total;
}
inline std::string InvoiceTotalLine(const std::string& invoice, const std::string& tax,
                                    const std::string& subtotal = "9.99",
                                    const std::string& total = "10.81") {
    return "40=" + invoice + " 205=Invoice total" + Sums(tax, subtotal, total);
}
inline std::string BlockTotalLine(const std::string& tax, const std::string& subtotal,
                                  const std::string& total) {
    return "205=Customer total" + Sums(tax, subtotal, total);
}
inline std::string ReportTotalLine(const std::string& invoices, const std::string& tax,
                                   const std::string& subtotal, const std::string& total) {
    return "40=All " + invoices + Sums(tax, subtotal, total);
}

}  // namespace tw::test
