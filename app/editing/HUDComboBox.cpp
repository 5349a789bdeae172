/*
 * Draws an editable combo box from three pictures and leaves the text to its line edit. The proxy
 * style places the edit field left of the arrow, while HUDFieldSelection watches the presses that
 * land in the field. A press it passes on and a left press the combo box receives itself near its
 * right edge both end in showPopup. m_highlighted is set there and cleared in hidePopup, and
 * paintEvent picks the arrow picture by it.
 */
#include "HUDComboBox.h"

#include "HUDDrawing.h"
#include "HUDFieldSelection.h"
#include "ImageDrawing.h"
#include "NamedImage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

namespace {

// Falls back to ArrowReach when the picture has no width, so the field still leaves room for the
// arrow.
double arrowWidth()
{
    const double width = ImageDrawing::naturalSize(HUDComboBox::comboImages(false).right).width();
    return width > 0 ? width : HUDComboBox::ArrowReach;
}

// The combo box lays its line edit out by its style whenever it likes: the style is told where the
// field goes, (0, 1, w − arrow width, h − 3), and where the arrow is, the last 20 points.
class HUDComboBoxStyle : public QProxyStyle
{
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control == CC_ComboBox && option) {
            const QRect r = option->rect;
            if (part == SC_ComboBoxEditField)
                return QRect(r.x(), r.y() + 1, std::max(0, r.width() - int(arrowWidth())), std::max(0, r.height() - 3));
            // QRect::right() is x + width - 1, hence the + 1: in a rectangle 100 wide at x = 0 the
            // arrow starts at 99 + 1 - 20 = 80 and ends at the right edge.
            if (part == SC_ComboBoxArrow)
                return QRect(r.right() + 1 - HUDComboBox::ArrowReach, r.y(), HUDComboBox::ArrowReach, r.height());
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
};

QStyle *comboBoxStyle()
{
    // One style serves all these combo boxes. QWidget::setStyle takes no ownership, so the
    // application is made its parent; the QPointer turns null when the style is deleted with it,
    // and a later call then creates a new one instead of returning a dangling pointer.
    static QPointer<HUDComboBoxStyle> style;
    if (!style) {
        style = new HUDComboBoxStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

HUDComboBox::HUDComboBox(QWidget *parent) : QComboBox(parent)
{
    setStyle(comboBoxStyle());
    // Must come before lineEdit(), which returns null while the box is not editable.
    setEditable(true);
    // Pressing Return in the field must not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    QLineEdit *field = lineEdit();
    field->setFrame(false);
    field->setPalette(HUDDrawing::fieldPalette(field->palette()));
    m_selection = new HUDFieldSelection(field, this, ArrowReach);
    connect(m_selection, &HUDFieldSelection::pressPassedToOwner, this, [this] {
        m_highlighted = true;
        update();
        showPopup();
    });
    connect(field, &QLineEdit::textEdited, this, &HUDComboBox::textEdited);
}

HUDComboBox::~HUDComboBox() = default;

HUDComboBox::ComboImages HUDComboBox::comboImages(bool highlighted)
{
    return {NamedImage::controlImage(QStringLiteral("HUDComboBoxLeft")), NamedImage::controlImage(QStringLiteral("HUDComboBoxCenter")),
            NamedImage::controlImage(highlighted ? QStringLiteral("HUDComboBoxRight1") : QStringLiteral("HUDComboBoxRight0"))};
}

bool HUDComboBox::selectsAllOnNextPress() const
{
    return m_selection->selectsAllOnNextPress();
}

// Has to match the edit field rectangle in HUDComboBoxStyle. For a box of 100 by 19 and an arrow
// picture 18 wide it is (0, 1, 82, 16); a box smaller than the arrow gives a width of 0, not a
// negative one.
QRect HUDComboBox::textRect() const
{
    return QRect(0, 1, std::max(0, width() - int(arrowWidth())), std::max(0, height() - 3));
}

QSize HUDComboBox::sizeHint() const
{
    // The width is Qt's own, from the list's contents; only the height is fixed.
    return {QComboBox::sizeHint().width(), 19};
}

void HUDComboBox::showPopup()
{
    m_highlighted = true;
    update();
    QComboBox::showPopup();
}

void HUDComboBox::hidePopup()
{
    QComboBox::hidePopup();
    m_highlighted = false;
    update();
}

void HUDComboBox::mousePressEvent(QMouseEvent *event)
{
    // Outside the field: the arrow part.
    m_selection->pressTakenByOwner();
    // In a box 100 wide, left presses from x = 80 on open the list here; other presses keep
    // QComboBox's own handling.
    if (event->button() == Qt::LeftButton && event->position().x() >= width() - ArrowReach) {
        event->accept();
        showPopup();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void HUDComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ComboImages images = comboImages(m_highlighted);
    const double w = width(), h = height();
    // One missing picture is enough to draw the plain frame instead. The text still shows, because
    // the line edit is a child widget that paints itself on top.
    if (!HUDDrawing::allPresent({images.left, images.center, images.right})) {
        HUDDrawing::plainFrame(&painter, QRectF(rect()), m_highlighted);
        return;
    }
    // At a height of 19 the left cap's bottom is at 17, the middle's top at 2 and the arrow part's
    // bottom at 18.
    HUDDrawing::drawThreePiece(&painter, images.left, images.center, images.right, 0.0, w, h - 2, 2.0, h - 1);
}
