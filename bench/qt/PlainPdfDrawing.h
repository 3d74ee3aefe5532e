// What the print benchmarks share: the Qt printer the print dialog would give (letter paper,
// its usual margins, its resolution), the scripted host answering print setup with it, and
// the plain QPainter baseline: what the program asked of the Qt surface, recorded in device
// terms (texts, points and fonts made beforehand), then drawn again into a QPdfWriter. Not
// responsible for what is printed.
#pragma once

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fake/FakeHost.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSurface.h"
#include "report/PagedLayout.h"

namespace tw::bench {

// Letter paper with the printer's usual margins, at the resolution the print dialog gives.
inline std::unique_ptr<QPrinter> MakePrinter(const QString& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    return printer;
}

// The scripted host, whose print dialog answers with the Qt printer writing `file`.
class PdfPrintingHost : public tw::fake::FakeHost {
public:
    explicit PdfPrintingHost(QString file) : file_(std::move(file)) {}
    std::unique_ptr<tw::Printer> PrintSetup(tw::Owner, std::string_view) override {
        return std::make_unique<tw::qt::QtPrinter>(MakePrinter(file_), 1);
    }

private:
    QString file_;
};

// What plain QPainter calls are given: per page, lines and texts in ready fonts.
struct Drawing {
    enum class Kind { Page, Line, Text };
    Kind What = Kind::Text;
    QPoint From;  // a line's start; a text's baseline point
    QPoint To;
    QString String;
    std::size_t Font = 0;
};

struct Drawings {
    std::vector<QFont> Fonts;
    std::vector<Drawing> List;
};

// Records what the report asks of the Qt surface, in the device terms the surface turns it
// into (its mapping, its fonts and its fitting into rooms): each text is drawn by the surface
// itself onto a scratch device, and the font it leaves on the painter is the one recorded.
class Recorder : public tw::qt::QtSurface {
public:
    Recorder(QPainter& painter, int dpi, Drawings& drawings)
        : QtSurface(painter, dpi, dpi, QPoint(0, 0)), painter_(painter), drawings_(drawings) {}

    void DrawLine(tw::PagePoint from, tw::PagePoint to) override {
        Drawing line;
        line.What = Drawing::Kind::Line;
        line.From = ToDevice(from.x, from.y);
        line.To = ToDevice(to.x, to.y);
        drawings_.List.push_back(line);
    }
    void DrawText(int x, int y, std::string_view text) override {
        QtSurface::DrawText(x, y, text);
        Record(x, y, text);
    }
    void DrawTextInRoom(int x, int y, std::string_view text, int room) override {
        const tw::TextFit fit = FitInRoom(text, room);
        QtSurface::DrawTextInRoom(x, y, text, room);
        Record(x, y, text.substr(0, fit.Shown), fit.Ellipsis);
    }
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override {
        const tw::NumberFit fit = FitNumberInRoom(text, room);
        QtSurface::DrawNumberInRoom(x, y, text, room);
        Record(x, y, text, false, fit.Height);
    }

private:
    // The surface hangs a text below its point by the ascent of the font's upright form.
    void Record(int x, int y, std::string_view text, bool cut = false, int height = 0) {
        const QFont font = painter_.font();
        if (drawings_.Fonts.empty() || !(drawings_.Fonts[last_] == font)) {
            last_ = drawings_.Fonts.size();
            for (std::size_t i = 0; i < drawings_.Fonts.size(); ++i) {
                if (drawings_.Fonts[i] == font)
                    last_ = i;
            }
            if (last_ == drawings_.Fonts.size()) {
                drawings_.Fonts.push_back(font);
                ascents_.push_back(QFontMetrics(font, painter_.device()).ascent() +
                                   BaselineShift(height));
            }
        }
        Drawing placed;
        placed.What = Drawing::Kind::Text;
        const QPoint at = ToDevice(x, y);
        placed.From = QPoint(at.x(), at.y() + ascents_[last_]);
        placed.String = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        if (cut)
            placed.String += QChar(0x2026);
        placed.Font = last_;
        drawings_.List.push_back(placed);
    }

    QPainter& painter_;
    Drawings& drawings_;
    std::size_t last_ = 0;
    std::vector<int> ascents_;  // by font
};

class RecordedPages : public tw::ReportPages {
public:
    RecordedPages(Recorder& recorder, Drawings& drawings, int height)
        : recorder_(recorder), drawings_(drawings), height_(height) {}
    int PageHeight() const override { return height_; }
    tw::Surface& StartPage() override {
        if (pages_++ > 0)
            drawings_.List.push_back(Drawing{Drawing::Kind::Page, {}, {}, {}, 0});
        return recorder_;
    }
    void EndPage() override {}
    int Pages() const { return pages_; }

private:
    Recorder& recorder_;
    Drawings& drawings_;
    int height_;
    int pages_ = 0;
};

inline void DrawPlainDrawings(const QString& file, const QPageLayout& layout, int dpi,
                              const Drawings& drawings) {
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    QPen pen(Qt::black);
    pen.setWidth(0);
    painter.setPen(pen);
    std::size_t font = drawings.Fonts.size();
    for (const Drawing& drawing : drawings.List) {
        switch (drawing.What) {
            case Drawing::Kind::Page:
                writer.newPage();
                break;
            case Drawing::Kind::Line:
                painter.drawLine(drawing.From, drawing.To);
                break;
            case Drawing::Kind::Text:
                if (drawing.Font != font) {
                    font = drawing.Font;
                    painter.setFont(drawings.Fonts[font]);
                }
                painter.drawText(drawing.From, drawing.String);
                break;
        }
    }
    painter.end();
}

// What the plain baseline draws: the program's drawings of a document recorded against a PDF
// device of the printer's resolution, so that the fonts measure as they do on the printer.
struct PlainBaseline {
    QPageLayout Layout;
    int Dpi = 0;
    Drawings Recorded;
    int Pages = 0;
    std::uint64_t Texts = 0;
};

// `draw` lays the document out on the pages it is given, as tall as the printer's.
inline PlainBaseline RecordBaseline(const QString& plainFile, const QString& scratchFile,
                                    const std::function<void(tw::ReportPages&)>& draw) {
    PlainBaseline baseline;
    std::unique_ptr<QPrinter> reference = MakePrinter(plainFile);
    baseline.Layout = reference->pageLayout();
    baseline.Dpi = reference->resolution();
    const int height =
        std::make_unique<tw::qt::QtPrinter>(MakePrinter(plainFile), 1)->PrintableHeight();
    {
        QPdfWriter scratch(scratchFile);
        scratch.setResolution(baseline.Dpi);
        scratch.setPageLayout(baseline.Layout);
        QPainter painter(&scratch);
        Recorder recorder(painter, baseline.Dpi, baseline.Recorded);
        RecordedPages recorded(recorder, baseline.Recorded, height);
        draw(recorded);
        baseline.Pages = recorded.Pages();
        painter.end();
    }
    for (const Drawing& drawing : baseline.Recorded.List)
        baseline.Texts += drawing.What == Drawing::Kind::Text;
    return baseline;
}

// The baseline timed: its drawings made again by plain QPainter calls into a QPdfWriter.
inline void DrawPlain(const QString& file, const PlainBaseline& baseline) {
    DrawPlainDrawings(file, baseline.Layout, baseline.Dpi, baseline.Recorded);
}

}  // namespace tw::bench
