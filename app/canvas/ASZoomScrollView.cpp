/*
 * Puts small pop-up buttons beside the horizontal scroller and lays them out again whenever one is
 * added or the bar changes size. makePopup() builds the buttons as children of the bar, and tile()
 * sets the bar's width and places them, passing over those not yet added. A choice travels from
 * the button's activated signal to a stored action, looked up at that moment, so actions may be
 * set or replaced after the buttons exist. The layer name methods do nothing until addLayerPopup()
 * has run.
 */
#include "ASZoomScrollView.h"

#include "LocalizedString.h"
#include "NamedImage.h"
#include "PopUpImageButton.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

namespace {
// The bar beside the scroller; the scroll area gives it the scroller's height, and the pop-ups are
// placed again whenever it changes.
class PopupBar : public QWidget
{
public:
    PopupBar(QWidget *parent, std::function<void()> resized) : QWidget(parent), m_resized(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};
}  // namespace

ASZoomScrollView::ASZoomScrollView(QWidget *parent) : ScrollView(parent)
{
    // The bar shares the scroller's space, so the scroller must stay shown even when there is
    // nothing to scroll, or the pop-ups would go with it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The callback can run before the zoom button exists; tile() checks for that.
    m_popupBar = new PopupBar(this, [this] { tile(); });
    addScrollBarWidget(m_popupBar, Qt::AlignLeft);

    m_zoomPopupButton = makePopup(QRect(0, 0, 62, 16), QStringLiteral("ZoomPopup"), QMarginsF(8.0, 2.0, 1.0, 0.0),
                                  &m_zoomAction);
    m_zoomPopupButton->addItems(zoomItemTitles());
    // Index 4 is "100%" in zoomItemTitles().
    m_zoomPopupButton->setCurrentIndex(4);
    tile();
}

ASZoomScrollView::~ASZoomScrollView() = default;

QStringList ASZoomScrollView::zoomItemTitles()
{
    // Positions matter here: index 4 is the starting choice and index 15 is CurrentZoomItem, so a
    // title added or removed means changing both numbers.
    return {QStringLiteral("25%"),  QStringLiteral("33%"),   QStringLiteral("50%"),   QStringLiteral("67%"),
            QStringLiteral("100%"), QStringLiteral("150%"),  QStringLiteral("200%"),  QStringLiteral("300%"),
            QStringLiteral("400%"), QStringLiteral("600%"),  QStringLiteral("800%"),  QStringLiteral("1200%"),
            QStringLiteral("1600%"), QStringLiteral("2100%"), QString(),               QStringLiteral(" 100%")};
}

// action points at a member of this view rather than at a copy, so the button follows later
// changes to it; an empty action is passed over.
PopUpImageButton *ASZoomScrollView::makePopup(const QRect &frame, const QString &imageName, const QMarginsF &titleOffsets,
                                              PopupAction *action)
{
    auto *button = new PopUpImageButton(frame, false, m_popupBar);
    const QImage image = NamedImage::image(imageName);
    button->setPopupImage(image);
    button->setAlternatePopupImage(image);
    button->setTitleRectOffsets(titleOffsets);
    QFont font = QApplication::font();
    font.setPointSizeF(10.0);
    button->setFont(font);
    // Choosing a zoom must leave the keyboard with the canvas.
    button->setFocusPolicy(Qt::NoFocus);
    // activated comes from a user's choice and not from setCurrentIndex(), so showing a zoom or a
    // layer from code does not run the action.
    connect(button, &QComboBox::activated, this, [button, action](int) {
        if (*action)
            (*action)(button);
    });
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    return button;
}

void ASZoomScrollView::addLayerPopup()
{
    if (m_layerPopupButton)
        return;
    m_layerPopupButton = makePopup(QRect(62, 0, 81, 16), QStringLiteral("LayerPopup"), QMarginsF(8.0, 2.0, 12.0, 0.0),
                                   &m_layerAction);
    // These two entries stay last; layer names go in before them.
    m_layerPopupButton->insertSeparator(0);
    m_layerPopupButton->addItem(LocalizedString(QStringLiteral("Edit Layers..."), QStringLiteral("Miscellaneous")));
    tile();
}

void ASZoomScrollView::addDpiPopup()
{
    if (m_dpiPopupButton)
        return;
    // This x is provisional: tile() moves the button to sit between zoom and layer.
    const int x = m_layerPopupButton ? m_layerPopupButton->x() + m_layerPopupButton->width() : 62;
    const QImage image = NamedImage::image(QStringLiteral("DpiPopup"));
    // Image pixels become layout units: 80 by 32 pixels at a ratio of 2 make a 40 by 16 button.
    const QSize size = image.isNull() ? QSize(40, 16) : image.size() / image.devicePixelRatio();
    m_dpiPopupButton = makePopup(QRect(QPoint(x, 0), size), QStringLiteral("DpiPopup"), QMarginsF(19.0, 2.0, 12.0, 0.0),
                                 &m_dpiAction);
    tile();
}

void ASZoomScrollView::tile()
{
    ScrollView::tile();
    if (!m_popupBar || !m_zoomPopupButton)
        return;
    // With zoom 62, resolution 40 and layer 81 wide, the bar is 183 wide and the layer pop-up
    // starts at 102. Setting the width can resize the bar and so re-enter tile(), but the second
    // pass asks for the same width.
    const int zw = m_zoomPopupButton->width();
    const int dw = m_dpiPopupButton ? m_dpiPopupButton->width() : 0;
    const int lw = m_layerPopupButton ? m_layerPopupButton->width() : 0;
    // Left to right: zoom, resolution, layer; each with its bottom on the bar's bottom edge, which is
    // the scroll view's. The scroller gives up the bar's width.
    m_popupBar->setFixedWidth(zw + dw + lw);
    const int height = m_popupBar->height();
    m_zoomPopupButton->move(0, height - m_zoomPopupButton->height());
    if (m_dpiPopupButton)
        m_dpiPopupButton->move(zw, height - m_dpiPopupButton->height());
    if (m_layerPopupButton)
        m_layerPopupButton->move(zw + dw, height - m_layerPopupButton->height());
}

void ASZoomScrollView::setZoomPercent(int percent)
{
    // The new title is appended, so it lands on CurrentZoomItem only while the list holds exactly
    // 16 items. Removing the item can move the selection, hence the index is set again.
    m_zoomPopupButton->removeItem(CurrentZoomItem);
    m_zoomPopupButton->addItem(QString::asprintf(" %d%%", percent));
    m_zoomPopupButton->setCurrentIndex(CurrentZoomItem);
    m_zoomPopupButton->update();
}

void ASZoomScrollView::setZoomPopupAction(PopupAction action)
{
    m_zoomAction = std::move(action);
}

void ASZoomScrollView::setLayerPopupAction(PopupAction action)
{
    m_layerAction = std::move(action);
}

void ASZoomScrollView::setDpiPopupAction(PopupAction action)
{
    m_dpiAction = std::move(action);
}

// index must not exceed the number of names already there; a larger one would put the name among
// or after the two closing entries, which removeAllLayerNames() expects at the end.
void ASZoomScrollView::insertLayerName(const QString &name, int index)
{
    if (m_layerPopupButton)
        m_layerPopupButton->insertItem(index, name);
}

void ASZoomScrollView::removeLayerNameAtIndex(int index)
{
    if (m_layerPopupButton && index >= 0 && index < m_layerPopupButton->count())
        m_layerPopupButton->removeItem(index);
}

void ASZoomScrollView::selectLayerNameAtIndex(int index)
{
    if (!m_layerPopupButton || index < 0 || index >= m_layerPopupButton->count())
        return;
    m_layerPopupButton->setCurrentIndex(index);
    m_layerPopupButton->update();
}

// Removes from the front: with three names the count is 5, so item 0 is taken out three times and
// two entries are left.
void ASZoomScrollView::removeAllLayerNames()
{
    if (!m_layerPopupButton)
        return;
    // The separator and "Edit Layers..." stay.
    for (int i = m_layerPopupButton->count() - 2; i > 0; --i)
        m_layerPopupButton->removeItem(0);
}
