/*
 * Draws small white line and arrowhead pictures on transparent pixmaps and fills combo boxes with
 * them. Both fill functions empty the pop-up first, so they can be called again without doubling
 * the items. Item order carries the meaning, since the picture items have no text.
 */
#include "ASStrokeStyleImages.h"

#include "ASPanelValues.h"
#include "LocalizedString.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ASStrokeStyleImages {

namespace {

constexpr QSize kIconSize(40, 12);

QPixmap linePicture(const ASPanelValues::DashPattern &dash)
{
    QPixmap picture(kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Flat caps keep the dashes from growing into the gaps. Qt measures dash patterns in pen
    // widths, so with this 2 wide pen an entry of 3 draws 6 pixels.
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap);
    // A count of 0 leaves the pen solid.
    if (dash.count > 0) {
        QList<qreal> pattern;
        for (qint64 i = 0; i < dash.count; ++i)
            pattern.append(dash.pattern[size_t(i)]);
        pen.setDashPattern(pattern);
    }
    painter.setPen(pen);
    painter.drawLine(QPointF(2, 6), QPointF(kIconSize.width() - 2, 6));
    return picture;
}

QPixmap arrowPicture(int type, bool pointsLeft)
{
    QPixmap picture(kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Heads are drawn once, pointing left, and mirrored for the other direction: x becomes 40 - x,
    // so the tip at 2 lands at 38.
    if (!pointsLeft) {
        painter.translate(kIconSize.width(), 0);
        painter.scale(-1, 1);
    }
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(QPointF(type == 0 ? 2 : 8, 6), QPointF(kIconSize.width() - 2, 6));
    painter.setBrush(Qt::white);
    // Shapes repeat every four types, so type 5 looks like type 1. Types 0 and 4 both reach the
    // default case, where only 4 gets a square.
    switch (type % 4) {
    case 1: {
        QPainterPath head;
        head.moveTo(2, 6);
        head.lineTo(10, 2);
        head.lineTo(10, 10);
        head.closeSubpath();
        painter.drawPath(head);
        break;
    }
    case 2:
        painter.drawLine(QPointF(2, 6), QPointF(9, 2));
        painter.drawLine(QPointF(2, 6), QPointF(9, 10));
        break;
    case 3:
        painter.drawEllipse(QPointF(6, 6), 3.5, 3.5);
        break;
    default:
        if (type != 0)
            painter.drawRect(QRectF(2.5, 2.5, 7, 7));
        break;
    }
    return picture;
}

}  // namespace

void fillStrokeStylePopup(QComboBox *popup, bool hasNoneItem)
{
    if (!popup)
        return;
    popup->clear();
    popup->setIconSize(kIconSize);
    // This extra item shifts the style items by one, so code reading the index must know which
    // form was filled.
    if (hasNoneItem)
        popup->addItem(LocalizedString(QStringLiteral("No Stroke"), QStringLiteral("HUD Tools")));
    for (int style = 0; style < ASPanelValues::StrokeStyleCount; ++style)
        popup->addItem(QIcon(linePicture(ASPanelValues::valuesForStrokeStyle(style))), QString());
}

void fillArrowheadPopup(QComboBox *popup, int count, bool pointsLeft)
{
    if (!popup)
        return;
    popup->clear();
    popup->setIconSize(kIconSize);
    for (int type = 0; type < count; ++type)
        popup->addItem(QIcon(arrowPicture(type, pointsLeft)), QString());
}

}  // namespace ASStrokeStyleImages
