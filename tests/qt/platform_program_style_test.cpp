// The program's widget style gives the menu bar's overflow button a picture of its own, drawn
// without reading a picture file, and leaves every other picture to the style it wraps.
#include <gtest/gtest.h>

#include <QIcon>
#include <QStyleFactory>
#include <memory>

#include "platform/qt/QtProgramStyle.h"
#include "qt/QtTestApp.h"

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

}  // namespace
}  // namespace tw::test
