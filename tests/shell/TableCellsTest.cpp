// The shared table and text cells: the icon cell's margin and icon place (with and without an icon,
// editing kept off the icon), the template cell's card, frame and title (nothing at all without a
// picture), the centred text cell (never moved up), and the field cell's pieces at the visible width.
#include "ASCenteredTextCell.h"
#include "ASFieldCell.h"
#include "ASImageTextCell.h"
#include "ASTemplateCell.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Dark pixels in the columns [from, to) of an image.
int darkPixelsIn(const QImage &image, int from, int to)
{
    int dark = 0;
    for (int x = from; x < to && x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(ImageTextCellTest, TheTextStartsThreePointsAndTheIconWidthIn)
{
    const QImage icon = filled(QSize(16, 12), Qt::red);
    struct Case { const char *name; QImage icon; QSizeF size; QRectF iconFrame; QRectF textFrame; };
    const QRectF frame(10, 5, 100, 20);
    const Case cases[] = {
        {"no icon", QImage(), QSizeF(43, 14), QRectF(), QRectF(13, 5, 97, 20)},
        {"an icon", icon, QSizeF(59, 14), QRectF(12, 9, 16, 12), QRectF(29, 5, 81, 20)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ASImageTextCell::cellSize(QSizeF(40, 14), c.icon), c.size) << c.name;
        EXPECT_EQ(ASImageTextCell::imageFrameForCellFrame(frame, c.icon), c.iconFrame) << c.name;
        EXPECT_EQ(ASImageTextCell::textFrameForCellFrame(frame, c.icon), c.textFrame) << c.name;
    }
}

TEST(ImageTextCellTest, DrawingAndEditingKeepOffTheMargin)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("WWWWWWWW")));
    QListView list;
    list.setModel(&model);
    ASImageTextCell cell;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.rect = QRect(0, 0, 120, 20);
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image = filled(QSize(120, 20), Qt::white);
    {
        QPainter painter(&image);
        cell.paint(&painter, option, model.index(0, 0));
    }
    EXPECT_EQ(darkPixelsIn(image, 0, 3), 0);
    EXPECT_GT(darkPixelsIn(image, 3, 120), 10);

    // With an icon: the icon is drawn at its place and the editor opens right of it.
    cell.setImage(filled(QSize(16, 16), Qt::blue));
    QLineEdit editor;
    cell.updateEditorGeometry(&editor, option, model.index(0, 0));
    EXPECT_GE(editor.geometry().left(), 19);
    image = filled(QSize(120, 20), Qt::white);
    {
        QPainter painter(&image);
        cell.paint(&painter, option, model.index(0, 0));
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_GT(cell.sizeHint(option, model.index(0, 0)).width(), 19);
}

TEST(TemplateCellTest, TheCardTheFrameOfTheChosenOneAndTheTitle)
{
    const QRectF frame(0, 0, 154, 164);
    EXPECT_EQ(ASTemplateCell::cardRectForFrame(frame, QSizeF(100, 80)), QRectF(27, 36, 100, 80));
    EXPECT_EQ(ASTemplateCell::titleRectForFrame(frame), QRectF(0, 146, 154, 14));

    struct Case { const char *name; QImage picture; int state; bool drawsCard; bool framed; };
    const Case cases[] = {
        {"no picture, not even the title", QImage(), 1, false, false},
        {"a picture", filled(QSize(100, 80), Qt::red), 0, true, false},
        {"the chosen one", filled(QSize(100, 80), Qt::red), 1, true, true},
    };
    const QColor backdrop(170, 178, 188);
    for (const Case &c : cases) {
        ASTemplateCell cell;
        cell.setImage(c.picture);
        cell.setTitle(QStringLiteral("WWWW"));
        cell.setState(c.state);
        QImage image = filled(QSize(154, 164), backdrop);
        {
            QPainter painter(&image);
            cell.drawInteriorWithFrame(&painter, frame);
        }
        EXPECT_EQ(image.pixelColor(77, 76) == QColor(Qt::red), c.drawsCard) << c.name;
        // The title's row and the frame's line just outside the card.
        EXPECT_EQ(darkPixelsIn(image.copy(0, 146, 154, 14), 0, 154) > 0, c.drawsCard) << c.name;
        const QColor edge = image.pixelColor(26, 76);
        EXPECT_EQ(edge == QApplication::palette().color(QPalette::Highlight), c.framed) << c.name;
        if (!c.drawsCard) {
            EXPECT_EQ(image, filled(QSize(154, 164), backdrop)) << c.name;
        }
    }
}

TEST(CenteredTextCellTest, TheLineIsCentredAndNeverMovedUp)
{
    struct Case { const char *name; QRectF bounds; QRectF drawn; };
    const Case cases[] = {
        {"taller than the text", QRectF(0, 10, 80, 30), QRectF(0, 18, 80, 14)},
        {"as tall as the text", QRectF(0, 10, 80, 14), QRectF(0, 10, 80, 14)},
        {"shorter than the text", QRectF(0, 10, 80, 8), QRectF(0, 10, 80, 8)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ASCenteredTextCell::drawingRectForBounds(c.bounds, QSizeF(40, 14)), c.drawn) << c.name;

    // The editor opens in the centred rectangle, and the flag is down again afterwards.
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Title")));
    ASCenteredTextCell cell;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 60);
    QLineEdit editor;
    cell.updateEditorGeometry(&editor, option, model.index(0, 0));
    EXPECT_GT(editor.geometry().top(), 10);
    EXPECT_LT(editor.geometry().height(), 60);
    EXPECT_FALSE(cell.isEditingOrSelecting());
}

TEST(FieldCellTest, ThePiecesReachTheVisibleWidthOnly)
{
    ASFieldCell cell;
    const QRectF frame(20, 0, 300, 20);
    // Without pictures shown the frame is used as it is.
    cell.setImageLeft(filled(QSize(10, 18), Qt::gray), filled(QSize(1, 18), Qt::gray), filled(QSize(10, 18), Qt::gray));
    EXPECT_EQ(cell.layoutForFrame(frame, 400, 313).text, frame);
    cell.setShowImages(true);
    // The view is 400 wide in a scroll view of 313: 100 points of the row do not show.
    const ASFieldCell::Layout layout = cell.layoutForFrame(frame, 400, 313);
    EXPECT_EQ(layout.text, QRectF(20, 0, 200, 20));
    // Bottom edge at ceil((20 + 18) / 2) = 19, a point lower for pictures taller than 15.
    EXPECT_EQ(layout.left, QRectF(12, 2, 10, 18));
    EXPECT_EQ(layout.right, QRectF(12 + 200 - 10 + 4, 2, 10, 18));
    EXPECT_EQ(layout.middle, QRectF(22, 2, 200 - 20 + 4, 18));
}

}  // namespace
