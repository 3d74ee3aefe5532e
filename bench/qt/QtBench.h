// What the Qt benchmark programs share: a main that runs them on the offscreen platform unless
// the environment names another (Qt needs one for its fonts), and one full repaint of the
// invoice page as the window does it. Not responsible for what is timed against what.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "logo/Logo.h"
#include "page/InvoicePage.h"
#include "platform/fake/FakeHost.h"
#include "platform/qt/QtSurface.h"

namespace tw::bench {

// The window paints at 96 dpi.
inline constexpr int WindowDpi = 96;

// White ground, then the page on the Qt surface.
inline void RepaintOnQt(QImage& image, tw::CurrentInvoice& invoice, const tw::Logo& logo,
                        tw::fake::FakeHost& host) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    tw::qt::QtSurface surface(painter, WindowDpi, WindowDpi, QPoint(0, 0));
    tw::DrawCurrentInvoicePage(surface, invoice, logo, host);
}

inline int RunQtBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tw::bench
