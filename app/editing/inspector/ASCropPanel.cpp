/*
 * Runs a picture crop from a panel of controls: the rotation, proportions and ratio actions call
 * the canvas and then updateCropSliders, which reads the picture back so that the controls show
 * its real state. chooseConstraint is the centre of it: it applies ratios, starts and ends tiling,
 * remembers the choice and picks the layout, and wasForcedOpen goes through it as well. The last
 * ratio and the custom ratio live in the user defaults, while the orientation switch is a member
 * reset at each opening. Whether the zoom slider is enabled doubles as the record of tiling, so
 * enabling or disabling it elsewhere changes what chooseConstraint does next.
 */
#include "ASCropPanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASRotationPanel.h"
#include "HUDCheckbox.h"
#include "HUDComboBox.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "SSCircularSlider.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QWidget>

#include <cmath>

const QString ASCropPanel::ConstraintTypeKey = QStringLiteral("Crop Constraint Type");
const QString ASCropPanel::CustomRatioKey = QStringLiteral("Crop Constraint Custom Ratio");

namespace {

const QString kCropStrings = QStringLiteral("HUD Crop Strings");
const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
const QSizeF kDefaultCustomRatio(6, 4);

// The rows below the picture's own controls; the buttons keep to the bottom of whatever height the
// layout gives the panel.
constexpr int ConstrainRowY = 96;
constexpr int CustomRowY = 124;
// The buttons are 20 high, so this leaves 8 below them.
constexpr int ButtonRowFromBottom = 28;

// A custom side as typed: a positive finite number and nothing else.
bool customSide(const QString &text, double *value)
{
    bool ok = false;
    // Read in the C locale, so 2.5 is accepted whatever the user's language, and 2,5 is refused.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v <= 0)
        return false;
    *value = v;
    return true;
}

QString sideText(double value)
{
    return HUDWindowController::stripTrailingZerosFromString(format6f(value));
}

}  // namespace

ASCropPanel::ASCropPanel(QObject *parent) : ASInspectorPanel(19, parent) {}

ASCropPanel::~ASCropPanel() = default;

// ---- Pure rules

double ASCropPanel::windowHeightForCropType(int type, double h)
{
    // Heights already near a layout's own are kept, so running the same layout again moves
    // nothing. Going from the custom layout at 218 to type 2 gives 196, since 218 is above 206;
    // going back gives 218, since 196 is below 208; type 1 brings either down to 164.
    switch (type) {
    case 1:
        return h > 174 ? 164 : h;
    case 2:
        return h < 186 || h > 206 ? 196 : h;
    case 3:
        return h < 208 ? 218 : h;
    default:
        return h;
    }
}

double ASCropPanel::fitWidth(const QSizeF &image, const QSizeF &frame, double imageRotation)
{
    // Keeps the divisions below from meeting a zero height; the picture's own width then stands as
    // the answer.
    if (image.height() <= 0 || frame.height() <= 0 || frame.width() <= 0)
        return image.width();
    double ws = frame.width();
    double hs = frame.height();
    if (imageRotation == 90 || imageRotation == -90)
        std::swap(ws, hs);
    const double aspect = image.width() / image.height();
    // The narrower limit wins. A 400 x 200 picture in a 100 x 100 frame has aspect 2 against 1, so
    // the frame's width, 100, limits it; a 200 x 400 picture has aspect 0.5, so the height limits
    // it and the width is 100 * 0.5 = 50.
    return aspect > ws / hs ? ws : hs * aspect;
}

// 270 becomes -90 and 180 stays 180, the same range as the combo box presets.
double ASCropPanel::shownRotation(double degrees)
{
    return degrees > 180 ? degrees - 360 : degrees;
}

// Both sides of the result are positive and finite, so ratioForItem can divide them without a
// check. The negated comparisons are deliberate in effect: they also reject NaN, which a plain <=
// 0 would let through.
QSizeF ASCropPanel::storedCustomRatio()
{
    const QSizeF stored = sizeFromString(UserDefaults::standardUserDefaults().stringForKey(CustomRatioKey));
    // A width of 0 is what an unreadable or missing value reads as; no usable ratio reads as 6 x 4.
    if (!(stored.width() > 0) || !(stored.height() > 0) || !std::isfinite(stored.width()) || !std::isfinite(stored.height()))
        return kDefaultCustomRatio;
    return stored;
}

// The result is a valid pop-up index and a valid argument for ratioForItem. A stored 11 or 13
// reads as 0, so neither the orientation switch nor tiling can be replayed when the panel opens.
int ASCropPanel::storedConstraintType()
{
    const int type = UserDefaults::standardUserDefaults().integerForKey(ConstraintTypeKey);
    return type >= 0 && type <= CustomItem ? type : NoConstraint;
}

// ---- The view

QWidget *ASCropPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, 144);

    auto *zoomLabel = new HUDLabel(QStringLiteral("Zoom"), view);
    zoomLabel->setGeometry(8, 8, 40, 16);
    m_zoomSlider = new HUDSlider(view);
    m_zoomSlider->setGeometry(50, 4, 152, 24);
    connect(m_zoomSlider, &HUDSlider::activated, this, [this] { zoomSliderAction(); });

    m_rotateSlider = new SSCircularSlider(view);
    m_rotateSlider->setGeometry(8, 30, 40, 40);
    m_rotateSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_rotateSlider->setAllowsNonEdgePositions(false);
    m_rotateSlider->setHUDAppearance(true);
    connect(m_rotateSlider, &SSCircularSlider::activated, this, [this] { rotateSliderAction(); });

    m_rotateComboBox = new HUDComboBox(view);
    m_rotateComboBox->setGeometry(54, 38, 64, 22);
    // Written as shownRotation gives them, -135 rather than 225, so that an angle read back from
    // the picture has the same text as its preset.
    for (int preset : {0, 45, 90, 135, 180, -135, -90, -45})
        m_rotateComboBox->addItem(ASRotationPanel::angleText(preset));
    m_rotateComboBox->setCurrentIndex(-1);
    connect(m_rotateComboBox, &QComboBox::activated, this, [this] { rotateComboBoxAction(); });
    if (QLineEdit *field = m_rotateComboBox->lineEdit()) {
        connect(field, &QLineEdit::returnPressed, this, [this] { rotateComboBoxAction(); });
        deferTextEntry(field, [this] { rotateComboBoxAction(); });
    }

    // The tag follows the scheme of command times 1000, but nothing in this panel reads it: the
    // connections below pass the flip number directly, and Cancel and OK share 0.
    auto makeButton = [this, view](const QString &title, int tag, const QRect &frame) {
        auto *button = new ASCompImageButton(view);
        button->setComponentImageString(kButtonImages);
        button->setText(title);
        button->setTitleColor(Qt::white);
        button->setTag(tag * 1000);
        button->setGeometry(frame);
        return button;
    };
    m_flipHorizontal = makeButton(QStringLiteral("\u2194"), 1, QRect(126, 39, 36, 20));
    m_flipVertical = makeButton(QStringLiteral("\u2195"), 2, QRect(166, 39, 36, 20));
    connect(m_flipHorizontal, &QAbstractButton::clicked, this, [this] { flipAction(1); });
    connect(m_flipVertical, &QAbstractButton::clicked, this, [this] { flipAction(2); });

    m_constrainCheckbox = new HUDCheckbox(QStringLiteral("Constrain proportions"), view);
    m_constrainCheckbox->setGeometry(8, 74, 194, 18);
    connect(m_constrainCheckbox, &QAbstractButton::clicked, this, [this] { constrainCheckboxAction(); });

    m_constrainView = new QWidget(view);
    m_constrainView->setGeometry(0, ConstrainRowY, PanelWidth, 24);
    auto *constrainLabel = new HUDLabel(QStringLiteral("Ratio"), m_constrainView);
    constrainLabel->setGeometry(8, 4, 40, 16);
    m_cropPopup = new HUDPopUpButton(false, m_constrainView);
    m_cropPopup->setGeometry(50, 0, 152, 22);
    // The order is the pop-up index, which selects the entry in Ratios and SwappedRatios and is
    // also what gets stored. Moving a title means changing both tables and would alter the meaning
    // of stored choices.
    const char *titles[] = {"None", "3 : 2 (4 x 6)", "5 : 3 (3 x 5)", "4 : 3", "3 : 2 (8 x 12)", "7 : 5 (5 x 7)",
                            "5 : 4 (8 x 10)", "16 : 9", "Square", "Custom"};
    for (const char *title : titles)
        m_cropPopup->addItem(QString::fromLatin1(title));
    // A separator takes up an index of its own. The ten titles fill 0 to 9, so this one at 10 puts
    // the orientation switch at 11, and the one at 12 puts tiling at 13, as ConstraintItem
    // expects.
    m_cropPopup->insertSeparator(10);
    m_cropPopup->addItem(LocalizedString(QStringLiteral("Constrain as portrait"), kCropStrings));
    m_cropPopup->insertSeparator(12);
    m_cropPopup->addItem(QStringLiteral("Tile Image"));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // sets the index can do so without applying a constraint.
    connect(m_cropPopup, &QComboBox::activated, this, [this](int index) { chooseConstraint(index); });

    m_customView = new QWidget(view);
    m_customView->setGeometry(0, CustomRowY, PanelWidth, 24);
    m_customWidth = new HUDTextField(m_customView);
    m_customWidth->setGeometry(50, 1, 60, 20);
    auto *by = new HUDLabel(QStringLiteral(":"), m_customView);
    by->setGeometry(116, 3, 10, 16);
    m_customHeight = new HUDTextField(m_customView);
    m_customHeight->setGeometry(128, 1, 60, 20);
    for (HUDTextField *field : {m_customWidth, m_customHeight}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { customRatioAction(); });
        deferTextEntry(field, [this] { customRatioAction(); });
    }
    m_customView->hide();

    m_cancelButton = makeButton(QStringLiteral("Cancel"), 0, QRect(60, 144 - ButtonRowFromBottom, 68, 20));
    m_okButton = makeButton(QStringLiteral("OK"), 0, QRect(134, 144 - ButtonRowFromBottom, 68, 20));
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelAction(); });
    connect(m_okButton, &QAbstractButton::clicked, this, [this] { okAction(); });
    showCustomRatio(storedCustomRatio());
    // The combo box has a line edit only while it is editable, hence the null test in the loop.
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_customWidth), static_cast<QLineEdit *>(m_customHeight), m_rotateComboBox->lineEdit()})
        if (field)
            field->installEventFilter(this);
    return view;
}

bool ASCropPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *field = qobject_cast<QLineEdit *>(watched);
        // Returning true keeps the key from the field, so the field cannot emit returnPressed
        // itself; it is emitted here by hand to run the action connected in makeView. Other keys
        // take the normal path.
        if (field && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // What Return does in a field, and nothing more: a line edit passes the key on.
            emit field->returnPressed();
            return true;
        }
    }
    return ASInspectorPanel::eventFilter(watched, event);
}

void ASCropPanel::showCustomRatio(const QSizeF &ratio)
{
    if (!m_customWidth)
        return;
    m_customWidth->setText(sideText(ratio.width()));
    m_customHeight->setText(sideText(ratio.height()));
}

void ASCropPanel::setSlidersEnabled(bool enabled)
{
    if (!m_zoomSlider)
        return;
    m_zoomSlider->setEnabled(enabled);
    m_rotateSlider->setEnabled(enabled);
}

// ---- Loading

void ASCropPanel::willBeForcedOpen(bool showConstrainTools)
{
    // Called for its effect: the pop-up used below without a null test is made in makeView.
    view();
    m_showCropConstrainTools = showConstrainTools;
    m_swapCropRatio = false;
    ASGraphicView *canvas = selectedGraphicView();
    const GraphicPtr image = canvas ? canvas->croppingImage() : GraphicPtr();
    // The item offers the orientation the picture does not have. A square picture counts as not
    // wide and is offered landscape.
    const bool wide = image && image->bounds().width() > image->bounds().height();
    m_cropPopup->setItemText(OrientationItem, LocalizedString(wide ? QStringLiteral("Constrain as portrait")
                                                                    : QStringLiteral("Constrain as landscape"),
                                                              kCropStrings));
    // Cleared along with m_swapCropRatio, since the icon is the only sign of the switch.
    m_cropPopup->setItemIcon(OrientationItem, QIcon());
    // Kept so that choosing tiling later can bring the picture back to the width it had at
    // opening.
    m_origCropImageWidth = image ? image->bounds().width() : 0.0;
    // Also clears a tiling state left from an earlier crop, which chooseConstraint would otherwise
    // try to end.
    setSlidersEnabled(true);
}

void ASCropPanel::wasForcedOpen()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || !m_cropPopup)
        return;
    const int type = canvas->croppingWithShapeOrText() ? int(NoConstraint) : storedConstraintType();
    // chooseConstraint does not select an ordinary item in the pop-up itself, so the index is set
    // here first and the constraint applied afterwards.
    m_cropPopup->setCurrentIndex(type);
    showCustomRatio(storedCustomRatio());
    chooseConstraint(type);
}

void ASCropPanel::showSelection(const GraphicList &selection)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || m_loading || !m_cropPopup)
        return;
    m_loading = true;
    // Showing the panel for one image crop crops it again.
    if (selection.size() == 1 && selection.first()->isImageCrop())
        canvas->recrop();
    m_loading = false;
    // Comes after the recrop, so the controls are filled from the crop it leaves rather than from
    // the one before.
    updateCropSliders();
    int type = 2;
    if (canvas->croppingWithShapeOrText()) {
        m_cropPopup->setCurrentIndex(NoConstraint);
    } else {
        const int stored = storedConstraintType();
        m_cropPopup->setCurrentIndex(stored);
        type = stored == CustomItem ? 3 : 2;
    }
    // Overrides the choice above: without the constraint tools even a stored custom ratio gets the
    // short layout.
    if (!m_showCropConstrainTools)
        type = 1;
    setWindowHeightForCropType(type);
    // While a timed text entry is running, the fields are left alone so that what is being typed
    // is not replaced.
    if (!textChangeInvokedByTimer())
        showCustomRatio(storedCustomRatio());
}

void ASCropPanel::updateCropSliders()
{
    ASGraphicView *canvas = selectedGraphicView();
    const GraphicPtr image = canvas ? canvas->croppingImage() : GraphicPtr();
    const GraphicPtr frame = canvas ? canvas->croppingShape() : GraphicPtr();
    // Both the picture and its frame are needed for the fit; without either the controls keep
    // their last values.
    if (!image || !frame || !m_zoomSlider)
        return;
    const QRectF b = image->bounds();
    const double fit = fitWidth(b.size(), frame->bounds().size(), image->rotation());
    // A 300 x 200 picture in a 150 x 150 frame fits at 150, so the slider runs from 150 to 600 and
    // stands at 300. The range is set before the value, as the value belongs to the new range.
    m_zoomSlider->setDoubleRange(fit, 4 * fit);
    m_zoomSlider->setDoubleValue(b.width());
    const double shown = shownRotation(image->rotation());
    m_rotateSlider->setAngle(shown, 1.0);
    if (!textChangeInvokedByTimer())
        m_rotateComboBox->setEditText(ASRotationPanel::angleText(shown));
    m_constrainCheckbox->setChecked(image->constrainProportions());
}

void ASCropPanel::setWindowHeightForCropType(int type)
{
    m_layoutType = type;
    QWidget *panel = view();
    const double titleBar = HUDWindowController::TitleBarHeight;
    // Window heights include the title bar and panel heights do not, so it is added here and taken
    // off again for the resize. Without a host, or with one that reports no height yet, the
    // panel's own height is used.
    const double current = host() && host()->windowHeight() > 0 ? host()->windowHeight() : panel->height() + titleBar;
    const double height = windowHeightForCropType(type, current);
    if (height != current) {
        panel->resize(PanelWidth, int(height - titleBar));
        if (host())
            host()->setWindowHeightKeepingOrigin(this, height);
    }
    m_constrainView->setHidden(type == 1);
    m_customView->setHidden(type != 3);
    // Read after the resize, so the buttons follow the new bottom edge: a panel 144 high puts them
    // at 116. This runs even when the height did not change.
    const int buttonsY = panel->height() - ButtonRowFromBottom;
    m_cancelButton->move(m_cancelButton->x(), buttonsY);
    m_okButton->move(m_okButton->x(), buttonsY);
}

// ---- Actions

void ASCropPanel::zoomSliderAction()
{
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->zoomCroppedImageToWidth(m_zoomSlider->doubleValue());
}

void ASCropPanel::rotateSliderAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    double angle = 0;
    double distance = 1;
    m_rotateSlider->getAngle(&angle, &distance);
    // Dragging gives whole degrees, cut towards zero: 44.9 becomes 44 and -44.9 becomes -44.
    // Typing in the combo box keeps the fraction. The refresh that follows puts the slider on the
    // angle the picture took.
    canvas->rotateCroppedImageByDegrees(std::trunc(angle));
    updateCropSliders();
}

void ASCropPanel::rotateComboBoxAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    const double degrees = doubleValue(m_rotateComboBox->currentText());
    // Nothing reaches the canvas here; the refresh brings the controls back to the picture's
    // present rotation.
    if (!std::isfinite(degrees)) {
        QApplication::beep();
        updateCropSliders();
        return;
    }
    canvas->rotateCroppedImageByDegrees(degrees);
    updateCropSliders();
}

void ASCropPanel::constrainCheckboxAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    canvas->constrainCropImageProportions(m_constrainCheckbox->isChecked());
    // The order matters: this sets the slider from the picture's present width, so the zoom on the
    // next line works from that width, under the new proportions setting, and not from an older
    // slider position.
    updateCropSliders();
    canvas->zoomCroppedImageToWidth(m_zoomSlider->doubleValue());
}

double ASCropPanel::ratioForItem(int index) const
{
    // Handled before the range check because 9 lies past the end of the nine-entry tables. The
    // orientation switch does not affect a custom ratio: 6 by 4 gives 1.5 either way.
    if (index == CustomItem) {
        const QSizeF custom = storedCustomRatio();
        return custom.width() / custom.height();
    }
    // Other items give 0.0, the same value the tables hold for no constraint.
    if (index < 0 || index >= int(Ratios.size()))
        return 0.0;
    // Item 3 gives 1.333 as it stands and 0.75 when swapped; square is 1.0 in both tables.
    return m_swapCropRatio ? SwappedRatios[size_t(index)] : Ratios[size_t(index)];
}

void ASCropPanel::chooseConstraint(int index)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || !m_cropPopup)
        return;
    // Not a ratio itself: it flips the flag, puts the pop-up back on the last ratio and applies
    // that again, so 1.5 becomes 0.667. The nested call cannot come back here, because
    // m_selectedCropType only ever holds 0 to 9. If tiling is on, the nested call is also what
    // ends it.
    if (index == OrientationItem) {
        m_swapCropRatio = !m_swapCropRatio;
        m_cropPopup->setItemIcon(OrientationItem, m_swapCropRatio ? QIcon(QPixmap::fromImage(NamedImage::controlImage(QStringLiteral("MenuBullet"))))
                                                                  : QIcon());
        m_cropPopup->setCurrentIndex(m_selectedCropType);
        chooseConstraint(m_selectedCropType);
        updateCropSliders();
        return;
    }
    // The picture is put back to its opening width and to 0 degrees before tiling starts, and the
    // disabled sliders then mark tiling as on. m_selectedCropType is not touched, so the
    // orientation switch still returns to the ratio chosen before.
    if (index == TileItem) {
        canvas->zoomCroppedImageToWidth(m_origCropImageWidth);
        m_rotateSlider->setAngle(0, 1.0);
        rotateSliderAction();
        setSlidersEnabled(false);
        canvas->tileCroppedImage(true);
        m_cropPopup->setItemIcon(OrientationItem, QIcon());
        m_swapCropRatio = false;
    } else if (!m_zoomSlider->isEnabled()) {
        // Tiling was on: any other choice ends it before its own ratio applies.
        setSlidersEnabled(true);
        zoomSliderAction();
        canvas->tileCroppedImage(false);
    }
    if (index >= NoConstraint && index <= CustomItem)
        canvas->constrainCropProportionsToRatio(ratioForItem(index));
    if (index != TileItem && index >= NoConstraint && index <= CustomItem) {
        // Set for shape and text crops too, since the orientation switch needs it; only the stored
        // preference is held back for them.
        m_selectedCropType = index;
        if (!canvas->croppingWithShapeOrText())
            UserDefaults::standardUserDefaults().setInteger(index, ConstraintTypeKey);
    }
    // Tiling keeps the constraint row in view, so the pop-up stays at hand to leave it.
    int type = index == CustomItem ? 3 : 2;
    if (!m_showCropConstrainTools)
        type = 1;
    setWindowHeightForCropType(type);
    updateCropSliders();
}

void ASCropPanel::okAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    // The crop ends first, so the inspector is refreshed from the canvas as it stands afterwards.
    // cancelAction keeps the same order.
    canvas->finishCroppingImage();
    if (host())
        host()->updateInspectorFromGraphicView(canvas);
}

void ASCropPanel::cancelAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    canvas->cancelCrop();
    if (host())
        host()->updateInspectorFromGraphicView(canvas);
}

void ASCropPanel::customRatioAction()
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    double width = 0;
    double height = 0;
    // Both sides must be usable before anything is stored or applied, so one bad field leaves the
    // whole old ratio in place and also resets the good one.
    if (!customSide(m_customWidth->text(), &width) || !customSide(m_customHeight->text(), &height)) {
        // No usable ratio: the fields show the one in force, which stays.
        QApplication::beep();
        showCustomRatio(storedCustomRatio());
        return;
    }
    // Stored as well as applied, because ratioForItem and showCustomRatio's callers read the
    // custom ratio from the defaults and not from the fields.
    UserDefaults::standardUserDefaults().setString(stringFromSize(QSizeF(width, height)), CustomRatioKey);
    canvas->constrainCropProportionsToRatio(width / height);
    updateCropSliders();
}

void ASCropPanel::flipAction(int tag)
{
    ASGraphicView *canvas = selectedGraphicView();
    const GraphicPtr image = canvas ? canvas->croppingImage() : GraphicPtr();
    if (!image)
        return;
    // 1 flips left to right and any other number top to bottom.
    if (tag == 1)
        image->flipHorizontally();
    else
        image->flipVertically();
    // The flip is made on the picture directly and not through a canvas operation, so the canvas
    // has to be told that the picture changed.
    canvas->invalidateGraphic(image.get());
}
