// The column headings of Unpaid Invoices and the statement, measured in the list's own font on
// PDF paper: each fits its column at its natural width, never condensed, so that
// "Date unknown" reads as two words of their own beside "Over 90" and "Credit".
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "page/PageFonts.h"
#include "platform/qt/QtSurface.h"
#include "report/StandingLines.h"
#include "support/PdfWords.h"
#include "support/QtTestApp.h"

namespace tw {
namespace {

TEST(ReceivablesHeadings, EachFitsItsColumnAtItsNaturalWidth) {
    test::TestHost();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    std::unique_ptr<QPrinter> printer =
        test::LetterPdf(out.filePath(QStringLiteral("headings.pdf")).toStdString());
    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    qt::QtSurface surface(painter, printer->resolution(), printer->resolution(), QPoint());
    const Font list = MakeListFont();
    const SelectedFont selected(surface, list);
    for (const std::span<const Column> columns : {OpenInvoiceColumns(), AgingColumns()}) {
        for (const Column& column : columns) {
            const double width = surface.TextWidth(column.Heading);
            EXPECT_LE(width, column.Right - column.Left)
                << "\"" << column.Heading << "\" is " << width << " wide: it is condensed into "
                << column.Left << "-" << column.Right;
        }
    }
    painter.end();
}

}  // namespace
}  // namespace tw
