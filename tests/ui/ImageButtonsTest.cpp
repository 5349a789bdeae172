// The image buttons of the interface framework: a one-picture button's pressed look, the title's
// colours, half opacity when disabled, the tag's offsets, missing pictures; the pop-up image button's
// title (offsets, the ellipsis, a pull-down's first item).
#include "ImageButton.h"
#include "NamedImage.h"
#include "PopUpImageButton.h"
#include "PullDownBehaviour.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage filled(int w, int h, const QColor &colour)
{
    // A new QImage has undefined pixels until it is filled.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Pictures of one colour written into a folder of their own, found by name.
class PictureFolder
{
public:
    PictureFolder()
    {
        NamedImage::registerImageFolder(m_dir.path());
    }
    // The destructor's body runs before m_dir is destroyed, so the folder is unregistered while it
    // still exists on disk.
    ~PictureFolder() { NamedImage::unregisterImageFolder(m_dir.path()); }
    void add(const QString &name, const QImage &image)
    {
        // The file name without its suffix is the name the buttons ask for. The cache is cleared
        // after the save, so that the next look-up goes to the new file.
        image.save(m_dir.filePath(name + QStringLiteral(".png")));
        NamedImage::clearCache();
    }

private:
    QTemporaryDir m_dir;
};

// Renders the widget without its window background, as DrawWindowBackground is left out of the
// flags. Pixels the widget does not paint stay transparent, which the alpha checks in these tests
// rely on.
QImage drawn(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(ImageButtonLooks, OnePictureIsDarkenedWhereItIsOpaqueWhenPressed)
{
    // The left half opaque white, the right half clear.
    QImage picture = filled(10, 10, Qt::transparent);
    {
        // The inner block ends the painter before the picture is saved and used.
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, 5, 10), Qt::white);
    }
    PictureFolder folder;
    folder.add(QStringLiteral("HalfWhiteButton"), picture);
    ImageButton button;
    button.resize(10, 10);
    ASSERT_TRUE(button.setComponentImageString(QStringLiteral("HalfWhiteButton")));
    const QImage pressed = button.pressedImage().convertToFormat(QImage::Format_ARGB32);
    // Half of white's 255 is 127.5, so 127 or a neighbour is right. Column 2 lies in the white
    // half, column 7 in the clear one, which must stay clear rather than turn into a dark box.
    EXPECT_NEAR(qRed(pressed.pixel(2, 5)), 127, 1);
    EXPECT_EQ(qAlpha(pressed.pixel(2, 5)), 255);
    EXPECT_EQ(qAlpha(pressed.pixel(7, 5)), 0);
    // This sets the pressed state without mouse events; the drawing must then match what
    // pressedImage() returned.
    button.setDown(true);
    const QImage shown = drawn(button).convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qRed(shown.pixel(2, 5)), 127, 1);
    EXPECT_EQ(qAlpha(shown.pixel(7, 5)), 0);
}

TEST(ImageButtonLooks, TheAlternateTitleColourShowsOnlyWhilePressedEveryTime)
{
    ImageButton button;
    button.setText(QStringLiteral("Tab"));
    button.setTitleColor(Qt::white);
    button.setAlternateTitleColor(Qt::yellow);
    button.resize(60, 20);
    // Several rounds are needed to catch a swap of the two colours that works once and then
    // sticks.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(button.currentTitleColor(), QColor(Qt::white));
        QTest::mousePress(&button, Qt::LeftButton);
        EXPECT_EQ(button.currentTitleColor(), QColor(Qt::yellow));
        QTest::mouseRelease(&button, Qt::LeftButton);
        EXPECT_EQ(button.currentTitleColor(), QColor(Qt::white));
        // The set title colour must survive the press; just the current one changes.
        EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    }
}

TEST(ImageButtonLooks, ADisabledButtonDrawsItsPictureAtHalfOpacityAndItsTitleUnchanged)
{
    ImageButton button;
    button.setNormalImage(filled(40, 20, QColor(0, 0, 255)), QImage());
    button.resize(40, 20);
    button.setTitleColor(Qt::red);
    button.setText(QStringLiteral("MMMM"));
    const QImage enabled = drawn(button).convertToFormat(QImage::Format_ARGB32);
    button.setEnabled(false);
    const QImage disabled = drawn(button).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(enabled.pixel(1, 1)), 255);
    // Half of 255 is 127.5, which may round either way.
    EXPECT_NEAR(qAlpha(disabled.pixel(1, 1)), 128, 1);
    // The reddest point of the title keeps its colour.
    auto reddest = [](const QImage &image) {
        // Red minus blue tells the title from the picture: pure red gives 255, the blue picture
        // -255.
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, qRed(image.pixel(x, y)) - qBlue(image.pixel(x, y)));
        return best;
    };
    EXPECT_GT(reddest(enabled), 200);
    // A title dimmed along with the picture would fail here: half-opaque red over half-opaque blue
    // comes out near red 170 and blue 85, a difference of only 85.
    EXPECT_GT(reddest(disabled), 200);
}

// The rows a colour occupies in a drawing.
std::pair<int, int> rowsOf(const QImage &image, QRgb colour)
{
    // Both stay at -1 when the colour is nowhere in the image. The match is exact, so it suits
    // flat pictures drawn without scaling or blending.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                if (top < 0)
                    top = y;
                // Rows are scanned downwards, so the last match is the lowest row.
                bottom = y;
            }
    return {top, bottom};
}

TEST(ImageButtonLooks, TheTagMovesTheTitleDownAndTheIconUp)
{
    struct Case {
        int tag;
        // The expected shift equals the tag's remainder by 1000 with its sign kept: 5003 gives 3
        // and -1004 gives -4. A positive shift raises the icon, so tag 3 puts it in rows 10 to 13,
        // and tag -2 in rows 15 to 18.
        int shift;
    } cases[] = {{0, 0}, {3, 3}, {-2, -2}, {5003, 3}, {-1004, -4}};
    const QImage icon = filled(6, 4, QColor(0, 255, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        ImageButton button;
        button.resize(30, 30);
        button.setIconImage(icon);
        button.setTag(c.tag);
        const QImage image = drawn(button).convertToFormat(QImage::Format_ARGB32);
        // Centred: its lower-left corner at (30 + 4) / 2 = 17, so rows 13 to 16, then moved up by t.
        EXPECT_EQ(rowsOf(image, qRgb(0, 255, 0)), std::make_pair(13 - c.shift, 16 - c.shift));
        EXPECT_EQ(ImageButton::layoutOffset(c.tag), c.shift);
    }
}

TEST(ImageButtonLooks, AMissingPictureDrawsAPlainFrameAndIsLoggedOnce)
{
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local. It is set to 0 again below for runs that repeat the test in one process.
    static int warnings = 0;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtWarningMsg && message.contains(QLatin1String("NoSuchButtonPicture")))
            ++warnings;
    });
    // Each round makes a new button, so the single warning expected at the end means that the
    // missing name is remembered outside the buttons.
    for (int i = 0; i < 3; ++i) {
        ImageButton button;
        button.resize(20, 20);
        EXPECT_TRUE(button.setComponentImageString(QStringLiteral("NoSuchButtonPicture")));
        const QImage image = drawn(button).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);  // a plain button, not a hole
        EXPECT_EQ(image.pixel(0, 0), qRgb(140, 140, 140));
    }
    // The handler is process-wide and has to be put back before other tests log.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
}

QFont testFont()
{
    // The size is in pixels, so the text does not grow with the screen's resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

TEST(PopUpImageButtonTitle, FitStringShortensFromTheEndWithAnEllipsis)
{
    const QFont font = testFont();
    // The widths in the cases are measured with the same font, not written as numbers, so they
    // hold for whichever font the system really supplies.
    const QFontMetricsF metrics(font);
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char *text;
        // The limit is inclusive: a text exactly as wide as the space stays whole, and half a
        // pixel less costs one more letter. When not even the ellipsis fits it is still returned,
        // while an empty text stays empty.
        double width;
        QString expected;
    } cases[] = {
        {"Layer 1", metrics.horizontalAdvance(QStringLiteral("Layer 1")), QStringLiteral("Layer 1")},
        {"Foreground", metrics.horizontalAdvance(QStringLiteral("Foregrou") + ellipsis), QStringLiteral("Foregrou") + ellipsis},
        {"Foreground", metrics.horizontalAdvance(QStringLiteral("Foregrou") + ellipsis) - 0.5, QStringLiteral("Foregro") + ellipsis},
        {"Foreground", 1.0, ellipsis},
        {"AB", 1.0, ellipsis},
        {"", 0.0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString fitted = PopUpImageButton::fitString(QString::fromLatin1(c.text), font, c.width);
        EXPECT_EQ(fitted.toStdString(), c.expected.toStdString());
    }
}

TEST(PopUpImageButtonTitle, TheTitleSitsInsideTheOffsetsAndAPullDownShowsItsFirstItem)
{
    PopUpImageButton popup(QRect(0, 0, 80, 16), false);
    popup.setFont(testFont());
    popup.setTitleRectOffsets(QMarginsF(8, 2, 12, 0));
    // The width is 80 - 8 - 12 = 60. The top offset moves the rectangle down without shortening
    // it, so the height stays 16.
    EXPECT_EQ(popup.titleRect(), QRectF(8, 2, 60, 16));
    popup.addItems({QStringLiteral("Background"), QStringLiteral("A rather long layer name")});
    popup.setCurrentIndex(1);
    EXPECT_TRUE(popup.drawnTitle().endsWith(QChar(0x2026)));
    // The 60 is the width of the title rectangle above; the ellipsis has to fit into it too.
    EXPECT_LE(QFontMetricsF(testFont()).horizontalAdvance(popup.drawnTitle()), 60.0);

    PopUpImageButton pullDown(QRect(0, 0, 80, 16), true);
    pullDown.addItems({QStringLiteral("Add"), QStringLiteral("Picture"), QStringLiteral("Text")});
    int chosen = -1;
    QObject::connect(&pullDown, &QComboBox::activated, [&chosen](int index) { chosen = index; });
    pullDown.setCurrentIndex(2);
    // QComboBox sends activated() for a user's choice and not for setCurrentIndex(), so the choice
    // is played by hand.
    Q_EMIT pullDown.activated(2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(pullDown.title(), QStringLiteral("Add"));
    // The return to item 0 is checked after pending events have run, whereas the listener got
    // index 2 and the title read "Add" before that.
    QCoreApplication::processEvents();
    EXPECT_EQ(pullDown.currentIndex(), 0);
}

// A box whose list was made before it became a pull-down loses its list only after the box part of it
// is gone; the list's last events must not ask the box anything (the sanitizer stops on such a call).
TEST(PullDownBehaviourLife, ABoxWhoseListCameFirstGoesAwayCleanly)
{
    auto *box = new QComboBox;
    // Calling view() makes the list exist before install(), which is the order this test is about.
    box->view();
    box->addItems({QStringLiteral("Title"), QStringLiteral("One"), QStringLiteral("Two")});
    PullDownBehaviour::install(box);
    box->showPopup();
    box->hidePopup();
    delete box;
    // There is no value to compare: the test passes if the deletion above finishes without a crash
    // or a sanitizer stop.
    SUCCEED();
}

}  // namespace
