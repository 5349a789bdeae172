#pragma once
// The Crop panel (tool 19): drives the canvas's crop mode while a picture is being cropped. It holds
// the picture's zoom (a slider of widths from the one at which the whole picture just fits the frame
// to four times that), its rotation (a circular slider and a combo box, an angle above 180 shown as
// the angle − 360), the proportions check box, the constraint pop-up (fixed print ratios, a custom
// ratio, the portrait/landscape switch and tiling), the custom ratio's two fields, two flip buttons
// and OK and Cancel. Every edit is the canvas's (ASGraphicView's crop operations), inside the crop's
// one undo step.
//
// Forcing. The canvas opens the panel itself when a crop begins (willBeForcedOpen, then the inspector
// shows it, then wasForcedOpen applies the remembered constraint) and the inspector leaves it when the
// crop ends. Showing the panel for one selected image crop crops it again (recrop).
//
// Constraints (pop-up index: ratio width / height, and swapped while the orientation is switched):
// 0 none, 1 and 4 3 : 2, 2 5 : 3, 3 4 : 3, 5 7 : 5, 6 5 : 4, 7 16 : 9, 8 square, 9 custom (the two
// fields), 11 the orientation switch, 13 tile; 10 and 12 are separators. The last ratio chosen for a
// crop without a shape or text frame is kept in "Crop Constraint Type"; a shape or text crop always
// starts unconstrained and leaves the preference alone. The custom ratio is kept in "Crop Constraint
// Custom Ratio" as a size string; a stored width of 0 (or anything else that is no usable ratio)
// reads as 6 × 4. A custom side of 0 or below, or one that is not a number, is refused: the field
// shows the value it had and the ratio stays.
//
// Layouts (the window's height, keeping its origin): 1 without the constraint row, 2 with it, 3 with
// the custom row as well; see windowHeightForCropType.
#include "ASInspectorPanel.h"

#include <QSizeF>

#include <array>

class HUDCheckbox;
class HUDComboBox;
class HUDPopUpButton;
class HUDSlider;
class HUDTextField;
class QAbstractButton;
class SSCircularSlider;

class ASCropPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASCropPanel(QObject *parent = nullptr);
    ~ASCropPanel() override;

    static constexpr int PanelWidth = 210;
    enum ConstraintItem { NoConstraint = 0, CustomItem = 9, OrientationItem = 11, TileItem = 13, ItemCount = 14 };
    static constexpr std::array<double, 9> Ratios{0.0, 1.5, 1.6666666666666667, 1.3333333333333333, 1.5, 1.4, 1.25,
                                                  1.7777777777777777, 1.0};
    static constexpr std::array<double, 9> SwappedRatios{0.0, 0.6666666666666666, 0.6, 0.75, 0.6666666666666666,
                                                         0.7142857142857143, 0.8, 0.5625, 1.0};
    static const QString ConstraintTypeKey;  // "Crop Constraint Type"
    static const QString CustomRatioKey;     // "Crop Constraint Custom Ratio"

    // The window height of a layout type from the height h it has: 1 gives 164 above 174; 2 gives
    // 196 below 186 or above 206; 3 gives 218 below 208; otherwise (and for other types) h stays.
    static double windowHeightForCropType(int type, double h);
    // The zoom slider's lowest width: the picture's width at which it just fits inside the frame,
    // the frame's sides exchanged for a picture turned a quarter either way.
    static double fitWidth(const QSizeF &image, const QSizeF &frame, double imageRotation);
    // The rotation as shown: r, or r − 360 above 180.
    static double shownRotation(double degrees);
    // The stored custom ratio, 6 × 4 when it is no usable ratio.
    static QSizeF storedCustomRatio();
    // The stored constraint item, 0 for anything but 0–9.
    static int storedConstraintType();

    HUDSlider *zoomSlider() const { return m_zoomSlider; }
    SSCircularSlider *rotateSlider() const { return m_rotateSlider; }
    HUDComboBox *rotateComboBox() const { return m_rotateComboBox; }
    HUDCheckbox *constrainCheckbox() const { return m_constrainCheckbox; }
    HUDPopUpButton *cropPopup() const { return m_cropPopup; }
    QWidget *constrainView() const { return m_constrainView; }
    QWidget *customView() const { return m_customView; }
    HUDTextField *customWidthField() const { return m_customWidth; }
    HUDTextField *customHeightField() const { return m_customHeight; }
    QAbstractButton *okButton() const { return m_okButton; }
    QAbstractButton *cancelButton() const { return m_cancelButton; }
    QAbstractButton *flipButton(bool horizontal) const { return horizontal ? m_flipHorizontal : m_flipVertical; }
    bool swapsRatio() const { return m_swapCropRatio; }
    int selectedCropType() const { return m_selectedCropType; }
    double origCropImageWidth() const { return m_origCropImageWidth; }
    int layoutType() const { return m_layoutType; }

    // The controls' actions.
    void zoomSliderAction();
    void rotateSliderAction();
    void rotateComboBoxAction();
    void constrainCheckboxAction();
    void chooseConstraint(int index);
    void okAction();
    void cancelAction();
    void customRatioAction();
    void flipAction(int tag);

    // The zoom, rotation and proportions controls from the crop under way.
    void updateCropSliders();
    void setWindowHeightForCropType(int type);

    void willBeForcedOpen(bool showConstrainTools) override;
    void wasForcedOpen() override;

protected:
    QWidget *makeView() override;
    // Return in one of the panel's fields is the field's: it goes no further, to the canvas, where it
    // would finish the crop.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showSelection(const GraphicList &selection) override;

private:
    void showCustomRatio(const QSizeF &ratio);
    void setSlidersEnabled(bool enabled);
    double ratioForItem(int index) const;

    HUDSlider *m_zoomSlider = nullptr;
    SSCircularSlider *m_rotateSlider = nullptr;
    HUDComboBox *m_rotateComboBox = nullptr;
    HUDCheckbox *m_constrainCheckbox = nullptr;
    HUDPopUpButton *m_cropPopup = nullptr;
    QWidget *m_constrainView = nullptr;
    QWidget *m_customView = nullptr;
    HUDTextField *m_customWidth = nullptr;
    HUDTextField *m_customHeight = nullptr;
    QAbstractButton *m_okButton = nullptr;
    QAbstractButton *m_cancelButton = nullptr;
    QAbstractButton *m_flipHorizontal = nullptr;
    QAbstractButton *m_flipVertical = nullptr;
    bool m_showCropConstrainTools = true;
    bool m_swapCropRatio = false;
    double m_origCropImageWidth = 0.0;
    int m_selectedCropType = 0;
    int m_layoutType = 0;
    // Guards the nested update a recrop sets off from running the recrop again.
    bool m_loading = false;
};
