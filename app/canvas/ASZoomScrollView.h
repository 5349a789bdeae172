#pragma once
// The edit area's scroll view: the page backdrop seen through it, with three small pop-ups at the
// left end of its horizontal scroller (zoom, image resolution, layer, in that order) and the rulers.
//
// The pop-ups sit in a bar beside the scroller, which therefore starts after them; tile() lays the bar
// out again when a pop-up is added. The zoom pop-up exists from creation; the edit area adds the
// layer and resolution pop-ups once. The last zoom item always shows the current zoom.
#include "ScrollView.h"

#include <functional>

class PopUpImageButton;
class QWidget;

class ASZoomScrollView : public ScrollView
{
    Q_OBJECT
public:
    // Called with the pop-up that was chosen from; it stands in for a target and an action.
    using PopupAction = std::function<void(QObject *sender)>;
    static constexpr int CurrentZoomItem = 15;

    explicit ASZoomScrollView(QWidget *parent = nullptr);
    ~ASZoomScrollView() override;

    // The 16 zoom items: "25%" … "2100%", an empty title, then " 100%", the current zoom.
    static QStringList zoomItemTitles();

    void addLayerPopup();
    void addDpiPopup();
    void tile() override;

    void setZoomPercent(int percent);
    void setZoomPopupAction(PopupAction action);
    void setLayerPopupAction(PopupAction action);
    void setDpiPopupAction(PopupAction action);

    void insertLayerName(const QString &name, int index);
    void removeLayerNameAtIndex(int index);
    void selectLayerNameAtIndex(int index);
    void removeAllLayerNames();

    PopUpImageButton *zoomPopupButton() const { return m_zoomPopupButton; }
    PopUpImageButton *layerPopupButton() const { return m_layerPopupButton; }
    PopUpImageButton *dpiPopupButton() const { return m_dpiPopupButton; }
    // The bar beside the scroller that holds the pop-ups.
    QWidget *popupBar() const { return m_popupBar; }

private:
    PopUpImageButton *m_zoomPopupButton = nullptr;
    PopUpImageButton *m_layerPopupButton = nullptr;
    PopUpImageButton *m_dpiPopupButton = nullptr;
    QWidget *m_popupBar = nullptr;
    PopupAction m_zoomAction;
    PopupAction m_layerAction;
    PopupAction m_dpiAction;
    PopUpImageButton *makePopup(const QRect &frame, const QString &imageName, const QMarginsF &titleOffsets,
                                PopupAction *action);
};
