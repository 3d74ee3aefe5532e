// The program's widget style gives the menu bar's overflow button a picture of its own, drawn
// without reading a picture file, leaves every other picture to the style it wraps, and shows
// a tall scroll bar drawn in bands exactly as that style draws it whole.
#include <gtest/gtest.h>

#include <QIcon>
#include <QScrollBar>
#include <QStyleFactory>
#include <memory>

#include "platform/qt/QtProgramStyle.h"
#include "support/QtTestApp.h"

namespace tw::test {
namespace {

TEST(ProgramStyle, TheOverflowButtonHasAPictureOfItsOwn) {
    TestHost();
    const qt::QtProgramStyle program("Fusion");
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QIcon overflow =
        program.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
    ASSERT_FALSE(overflow.pixmap(16, 16).isNull());
    EXPECT_NE(
        overflow.pixmap(16, 16).toImage(),
        fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage());
    EXPECT_EQ(
        program.standardIcon(QStyle::SP_DialogOkButton, nullptr, nullptr).pixmap(16, 16).toImage(),
        fusion->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage());
}

// Tall enough for several bands; the thumb at the top, across a band's edge and at the foot.
TEST(ProgramStyle, TallScrollBarsShowAsTheWrappedStyleDrawsThem) {
    TestHost();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> program(new qt::QtProgramStyle("Fusion"));
    for (int value : {0, 7, 20}) {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 20);
        bar.setPageStep(10);
        bar.setValue(value);
        bar.resize(17, 455);
        bar.setStyle(fusion.get());
        const QImage expected = bar.grab().toImage();
        bar.setStyle(program.get());
        const QImage banded = bar.grab().toImage();
        bar.setStyle(nullptr);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(banded, expected) << "scrolled to " << value;
    }
}

}  // namespace
}  // namespace tw::test
