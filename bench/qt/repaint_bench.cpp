// One full repaint of a 21-line invoice: DrawInvoicePage on the Qt surface over a QImage, as the
// window paints it at 96 dpi, beside drawing the very same texts, grey bands, rules and logo
// straight onto a QImage with QPainter (positions, fonts, strings and the logo image made
// beforehand, as a program that draws only this page would keep them). Both end in the same
// pixels, which the benchmark checks before it times them.
// Needs a Qt platform for its fonts; with none set it uses the offscreen one.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../PairedRuns.h"
#include "../TwentyOneLineInvoice.h"
#include "QtBench.h"
#include "logo/Logo.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtSurface.h"

namespace {

using namespace tw::bench;

// The page's drawing reduced to what QPainter is given: device rectangles, lines, texts in
// ready fonts, and the logo image.
struct Drawing {
    enum class Kind { Fill, Line, Text, Picture };
    Kind What = Kind::Fill;
    QRect Area;   // fill, picture
    QPoint From;  // line; a text's point
    QPoint To;
    bool RightAligned = false;
    QString String;
    std::size_t Index = 0;  // a text's font, a picture's image
};

struct StraightPage {
    std::vector<QFont> Fonts;
    std::vector<QImage> Images;
    std::vector<Drawing> Drawings;
};

// Records what the page asks of a surface, turned into device terms the way the Qt surface
// turns them (its own mapping of points, the same font making), without drawing anything.
class Recorder : public tw::qt::QtSurface {
public:
    Recorder(QPainter& painter, StraightPage& page)
        : QtSurface(painter, WindowDpi, WindowDpi, QPoint(0, 0)), page_(page) {}

    void SaveState() override {
        QtSurface::SaveState();
        saved_.push_back({mapped_, right_, description_});
    }
    void RestoreState() override {
        QtSurface::RestoreState();
        if (saved_.empty())
            return;
        std::tie(mapped_, right_, description_) = saved_.back();
        saved_.pop_back();
    }
    void SetPageMapping() override {
        QtSurface::SetPageMapping();
        mapped_ = true;
    }
    void SetTextAlign(tw::TextAlign align) override {
        QtSurface::SetTextAlign(align);
        right_ = align == tw::TextAlign::Right;
    }
    const tw::Font* SelectFont(const tw::Font* font) override {
        description_ =
            font != nullptr ? std::optional<tw::FontSpec>(font->Description()) : std::nullopt;
        return QtSurface::SelectFont(font);
    }
    void FillLightGrey(const tw::PageRect& rect) override {
        Drawing fill;
        fill.Area = Device(rect);
        page_.Drawings.push_back(fill);
    }
    void DrawLine(tw::PagePoint from, tw::PagePoint to) override {
        Drawing line;
        line.What = Drawing::Kind::Line;
        line.From = ToDevice(from.x, from.y);
        line.To = ToDevice(to.x, to.y);
        page_.Drawings.push_back(line);
    }
    void DrawText(int x, int y, std::string_view text) override {
        Drawing placed;
        placed.What = Drawing::Kind::Text;
        placed.From = ToDevice(x, y);
        placed.RightAligned = right_;
        placed.String = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        placed.Index = FontIndex();
        page_.Drawings.push_back(placed);
    }
    // A text fitted into its room as the Qt surface fits it: its shown part, condensed.
    void DrawTextInRoom(int x, int y, std::string_view text, int room) override {
        const tw::TextFit fit = FitInRoom(text, room);
        DrawText(x, y, text.substr(0, fit.Shown));
        page_.Drawings.back().Index = FontIndex(fit.Percent);
    }
    // A number as the Qt surface fits it: whole, condensed, in a smaller font if need be.
    void DrawNumberInRoom(int x, int y, std::string_view text, int room) override {
        const tw::NumberFit fit = FitNumberInRoom(text, room);
        DrawText(x, y, text);
        page_.Drawings.back().From.ry() += BaselineShift(fit.Height);
        page_.Drawings.back().Index = FontIndex(fit.Percent, fit.Height);
    }
    void StretchBitmap(const tw::Bitmap& bitmap, const tw::PageRect& dest) override {
        Drawing picture;
        picture.What = Drawing::Kind::Picture;
        picture.Area = Device(dest);
        picture.Index = page_.Images.size();
        page_.Images.push_back(tw::qt::ToQImage(bitmap));
        page_.Drawings.push_back(picture);
    }

private:
    QRect Device(const tw::PageRect& rect) const {
        const QPoint a = ToDevice(rect.left, rect.top);
        const QPoint b = ToDevice(rect.right, rect.bottom);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }

    // The font as the Qt surface makes it for the selection and mapping in force.
    std::size_t FontIndex(int percent = 100, int height = 0) {
        tw::FontSpec description;
        int pixels = 16 * WindowDpi / 96;
        bool cell = true;
        if (description_ && description_->Height != 0) {
            description = *description_;
            if (height > 0)
                description.Height = description.Height < 0 ? -height : height;
            height = std::abs(description.Height);
            pixels = mapped_ ? static_cast<int>(std::lround(height * WindowDpi / 100.0)) : height;
            cell = description.Height > 0;
        } else if (description_) {
            description = *description_;
        } else {
            description.Weight = 700;
            description.PitchAndFamily = tw::VariablePitchSwiss;
        }
        QFont font = tw::qt::MakeQFont(description, pixels, cell);
        if (percent != 100)
            font.setStretch(percent);
        for (std::size_t i = 0; i < page_.Fonts.size(); ++i) {
            if (page_.Fonts[i] == font)
                return i;
        }
        page_.Fonts.push_back(font);
        return page_.Fonts.size() - 1;
    }

    StraightPage& page_;
    bool mapped_ = false;
    bool right_ = false;
    std::optional<tw::FontSpec> description_;
    std::vector<std::tuple<bool, bool, std::optional<tw::FontSpec>>> saved_;
};

void DrawStraight(QImage& image, const StraightPage& page) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(0);
    painter.setPen(pen);
    std::size_t font = page.Fonts.size();
    for (const Drawing& drawing : page.Drawings) {
        switch (drawing.What) {
            case Drawing::Kind::Fill:
                painter.fillRect(drawing.Area, QColor(192, 192, 192));
                break;
            case Drawing::Kind::Line:
                painter.drawLine(drawing.From, drawing.To);
                break;
            case Drawing::Kind::Text: {
                if (drawing.Index != font) {
                    font = drawing.Index;
                    painter.setFont(page.Fonts[font]);
                }
                // Black on an opaque white cell, hanging below its point.
                const QFontMetrics metrics = painter.fontMetrics();
                const int width = metrics.horizontalAdvance(drawing.String);
                const int left = drawing.RightAligned ? drawing.From.x() - width : drawing.From.x();
                painter.fillRect(QRect(left, drawing.From.y(), width, metrics.height()), Qt::white);
                painter.drawText(QPoint(left, drawing.From.y() + metrics.ascent()), drawing.String);
                break;
            }
            case Drawing::Kind::Picture:
                painter.drawImage(drawing.Area, page.Images[drawing.Index]);
                break;
        }
    }
}

void RepaintTwentyOneLines(benchmark::State& state) {
    ScratchShop shop;
    if (!shop.Ready() || !ScratchShop::Write("win_f2.pas", "1041\r\n")) {
        state.SkipWithError("could not write the invoice-number file");
        return;
    }
    tw::Logo logo;
    tw::LoadLogo((DemoShop() / "mylogo.bmp").string(), logo);
    if (!logo.LogoBitmap) {
        state.SkipWithError("the demo shop's logo did not load");
        return;
    }
    tw::CurrentInvoice invoice = TwentyOneLineInvoice();
    tw::fake::FakeHost host;
    QImage programImage(640, 800, QImage::Format_RGB32);
    QImage straightImage(640, 800, QImage::Format_RGB32);

    auto drawProgram = [&] { RepaintOnQt(programImage, invoice, logo, host); };
    StraightPage page;
    {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        Recorder recorder(painter, page);
        tw::DrawCurrentInvoicePage(recorder, invoice, logo, host);
    }
    drawProgram();
    DrawStraight(straightImage, page);
    if (programImage != straightImage) {
        state.SkipWithError("the straight drawing does not give the program's pixels");
        return;
    }
    RunPair(state,
            {"repaint of a 21-line invoice", "DrawInvoicePage on the Qt surface",
             "straight QPainter drawing", drawProgram, [&] { DrawStraight(straightImage, page); }});
}

BENCHMARK(RepaintTwentyOneLines)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunQtBenchmarks(argc, argv);
}
