#include "HUDComboBox.h"

#include "HUDDrawing.h"
#include "HUDFieldSelection.h"
#include "ImageDrawing.h"
#include "NamedImage.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

HUDComboBox::HUDComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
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
    layOutField();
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

QRect HUDComboBox::textRect() const
{
    const double arrow = ImageDrawing::naturalSize(comboImages(false).right).width();
    const int arrowWidth = arrow > 0 ? int(arrow) : ArrowReach;
    return QRect(0, 1, std::max(0, width() - arrowWidth), std::max(0, height() - 3));
}

void HUDComboBox::layOutField()
{
    if (QLineEdit *field = lineEdit())
        field->setGeometry(textRect());
}

bool HUDComboBox::event(QEvent *event)
{
    const bool handled = QComboBox::event(event);
    // The combo box lays its line edit out by the style on these; the field keeps its own place.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::Polish:
        layOutField();
        break;
    default:
        break;
    }
    return handled;
}

void HUDComboBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    layOutField();
}

QSize HUDComboBox::sizeHint() const
{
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
    if (!HUDDrawing::allPresent({images.left, images.center, images.right})) {
        HUDDrawing::plainFrame(&painter, QRectF(rect()), m_highlighted);
        return;
    }
    HUDDrawing::drawThreePiece(&painter, images.left, images.center, images.right, 0.0, w, h - 2, 2.0, h - 1);
}
