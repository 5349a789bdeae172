// The three-piece image button: six picture names or none, the offsets its tag carries for the title
// and the icon, and where it draws them.
#include "ASCompImageButton.h"
#include "HUDTestSupport.h"
#include "NamedImage.h"

#include <QTest>

namespace {

using namespace hudtest;

// Draws a button from six named pictures and checks the pixels, the offsets read from its tag and
// the refusal of malformed picture lists. The string here joins the names with bars: the first
// three serve the normal look and the last three the pressed one, so the middle is piece 1 when up
// and piece 4 when down. The drawing tests render the button off screen and measure the rows or
// pixels they find.
const char *const kSixPieces = "HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH";

TEST_F(HUDControlTest, TheTagsRemainderCarriesTheTitleAndIconOffsets)
{
    struct Case {
        int tag;
        bool titleAndIcon;
        int title, icon;
    } cases[] = {
        {3012, true, 2, 1},  {105, true, 5, -1}, {0, true, 0, 0},     {7, true, 7, 0},       {99, true, 9, 9},
        {999, true, 9, -9},  {-3012, true, -2, 1}, {-105, true, -5, -1}, {3012, false, 12, 12}, {-4, false, -4, -4},
        {15003, false, 3, 3},
    };
    for (const Case &c : cases) {
        // With both a title and an icon, the units digit offsets the title and takes the tag's
        // sign, while the icon gets the tens digit, or minus the hundreds digit when that is not
        // zero. So 3012 gives 2 and 1, and 105 gives 5 and -1. With only one of them, both offsets
        // are the signed remainder: 3012 gives 12.
        const auto offsets = ASCompImageButton::layoutOffsets(c.tag, c.titleAndIcon);
        EXPECT_EQ(offsets.title, c.title) << c.tag;
        EXPECT_EQ(offsets.icon, c.icon) << c.tag;
    }
}

TEST_F(HUDControlTest, AComponentStringOfAnyOtherCountThanSixLeavesTheButtonAsItWas)
{
    ASCompImageButton button;
    ASSERT_TRUE(button.setComponentImageString(QString::fromLatin1(kSixPieces)));
    const qint64 left = button.pieceImage(0).cacheKey();
    ASSERT_FALSE(button.pieceImage(5).isNull());
    // The lists have five, seven, no and one name. The last is a real picture, so it is the count
    // that refuses it.
    for (const char *bad : {"A|B|C|D|E", "A|B|C|D|E|F|G", "", "HUDSmCapLeft0"}) {
        EXPECT_FALSE(button.setComponentImageString(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(button.componentImageString(), QString::fromLatin1(kSixPieces));
        EXPECT_EQ(button.pieceImage(0).cacheKey(), left);
    }
}

TEST_F(HUDControlTest, TheTagMovesTheTitleAndTheIconFromTheirNeutralPlaces)
{
    const QImage icon = [] {
        QImage i(8, 6, QImage::Format_ARGB32_Premultiplied);
        i.fill(QColor(0, 255, 0));
        return i;
    }();
    auto place = [&](int tag) {
        ASCompImageButton button;
        button.setComponentImageString(QString::fromLatin1(kSixPieces));
        button.setText(QStringLiteral("Crop"));
        button.setTitleColor(Qt::white);
        button.setIconImage(icon);
        button.setTag(tag);
        button.resize(60, 40);
        const QImage image = drawn(button);
        return std::make_pair(extentOf(image, bright).top, extentOf(image, [](QRgb p) { return p == qRgb(0, 255, 0); }).top);
    };
    const auto neutral = place(0);
    // Icon at h × 0.75 − 3 = 27 (its lower-left corner), so its top row is 21.
    EXPECT_EQ(neutral.second, 21);
    const auto lower = place(3012);
    EXPECT_EQ(lower.first, neutral.first + 2);
    EXPECT_EQ(lower.second, neutral.second + 1);
    const auto mixed = place(105);
    EXPECT_EQ(mixed.first, neutral.first + 5);
    EXPECT_EQ(mixed.second, neutral.second - 1);
}

TEST_F(HUDControlTest, AThreePieceButtonStretchesItsMiddleAndDimsWhenDisabled)
{
    ASCompImageButton button;
    ASSERT_TRUE(button.setComponentImageString(QString::fromLatin1(kSixPieces)));
    button.resize(80, 18);
    const QImage normal = drawn(button);
    const QImage middle = NamedImage::image(QStringLiteral("HUDSmMiddle0")).convertToFormat(QImage::Format_ARGB32);
    // The three columns lie close to both ends and at the centre, so the middle piece must fill
    // the width between the caps.
    for (int x : {6, 40, 73})
        EXPECT_EQ(normal.pixel(x, 9), middle.pixel(0, 9)) << x;
    button.setDown(true);
    EXPECT_EQ(drawn(button).pixel(40, 9), NamedImage::image(QStringLiteral("HUDSmMiddleH")).convertToFormat(QImage::Format_ARGB32).pixel(0, 9));
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_NEAR(qAlpha(drawn(button).pixel(40, 9)), qAlpha(middle.pixel(0, 9)) / 2, 2);
    button.setText(QStringLiteral("Preview"));
    EXPECT_GT(button.titleWidth(), 20);
}

}  // namespace
