/*
 * Builds the display settings form and moves values between its widgets, the stored settings and
 * the running program. mainViewDidLoad needs the widgets from loadInterface and fills in the
 * spacings and the gap, while willSelect fills in the image quality each time it is called. The
 * action methods store an edit and, except for the gap, post notifications so that others can take
 * up the new value. m_currImageQuality links willSelect and imageQualityAction: it is the value a
 * new entry is compared with.
 */
#include "ASDisplayPrefsPane.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASSettings.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kInspectorGap = QStringLiteral("Smart Inspector Window Gap");
const QString kDisableNotice = QStringLiteral("DisableImageResolutionChangeAlert");

QString misc(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Miscellaneous"));
}

QString formatQuality(int dpi)
{
    return QString::asprintf("%d dpi", dpi);
}

// A line edit's text confirmed by Return or by leaving the field reaches the action once, and only
// when the user changed it.
template <class Action>
void onEdited(QLineEdit *field, QObject *context, Action action)
{
    QObject::connect(field, &QLineEdit::editingFinished, context, [field, action] {
        if (!field->isModified())
            return;
        // Cleared before the action runs, so that a second editingFinished, for example when the
        // action moves the focus away, finds nothing left to do.
        field->setModified(false);
        action();
    });
}

}  // namespace

ASDisplayPrefsPane::ASDisplayPrefsPane(QObject *parent) : PreferencePane(parent) {}

// Divide stored points by this to show them, multiply typed values by it to store them: 36 points
// show as 0.5 inches, and 2 centimetres are stored as 56.6929134 points.
double ASDisplayPrefsPane::pointsPerUnit(int unitsType)
{
    switch (unitsType) {
    case 0: return PointsPerInch;
    case 1: return PointsPerCentimeter;
    default: return 1.0;
    }
}

QWidget *ASDisplayPrefsPane::loadInterface(const QString &nibName)
{
    if (nibName != QLatin1String("PrefsDisplayB"))
        return nullptr;
    auto *view = new QWidget;
    auto *form = new QFormLayout(view);

    auto *spacingRow = new QHBoxLayout;
    gridSpacingText = new QLineEdit(view);
    gridSpacingText->setObjectName(QStringLiteral("gridSpacingText"));
    gridSpacingUnitsText = new QLabel(view);
    gridSpacingUnitsText->setObjectName(QStringLiteral("gridSpacingUnitsText"));
    spacingRow->addWidget(gridSpacingText, 1);
    spacingRow->addWidget(gridSpacingUnitsText);
    form->addRow(misc("Grid spacing:"), spacingRow);

    gridGuideSpacingText = new QLineEdit(view);
    gridGuideSpacingText->setObjectName(QStringLiteral("gridGuideSpacingText"));
    form->addRow(misc("Grid lines between guides:"), gridGuideSpacingText);

    hudGapPopup = new QComboBox(view);
    hudGapPopup->setObjectName(QStringLiteral("hudGapPopup"));
    // The item's data, not its translated label, is what hudGapAction stores and mainViewDidLoad
    // looks up.
    hudGapPopup->addItem(misc("None"), 0);
    for (int gap : {2, 5, 10, 15, 20})
        hudGapPopup->addItem(QString::asprintf("%d ", gap) + misc("points"), gap);
    form->addRow(misc("Inspector gap:"), hudGapPopup);

    imageQualityBox = new QComboBox(view);
    imageQualityBox->setObjectName(QStringLiteral("imageQualityBox"));
    imageQualityBox->setEditable(true);
    // A typed resolution is used but never added to the list of choices.
    imageQualityBox->setInsertPolicy(QComboBox::NoInsert);
    for (int dpi : {72, 150, 300})
        imageQualityBox->addItem(formatQuality(dpi));
    form->addRow(misc("Image display quality:"), imageQualityBox);

    onEdited(gridSpacingText, this, [this] { gridSpacingAction(gridSpacingText); });
    onEdited(gridGuideSpacingText, this, [this] { gridGuideSpacingAction(gridGuideSpacingText); });
    connect(hudGapPopup, &QComboBox::activated, this, [this] { hudGapAction(hudGapPopup); });
    // A choice from the list arrives through activated, typed text through the line edit below;
    // both end in the same action, which clears the modified flag so that one change is not
    // handled again on leaving the field.
    connect(imageQualityBox, &QComboBox::activated, this, [this] { imageQualityAction(imageQualityBox); });
    onEdited(imageQualityBox->lineEdit(), this, [this] { imageQualityAction(imageQualityBox); });
    return view;
}

void ASDisplayPrefsPane::mainViewDidLoad()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const int units = int(ASSettings::UnitsType.value());
    const double spacing = ASSettings::GridSpacing.value() / pointsPerUnit(units);
    // Six significant digits are shown, so 100 points read as 1.38889 inches. The rounded figure
    // is not written back unless the user edits the field.
    gridSpacingText->setText(QString::number(spacing, 'g', 6));
    gridSpacingUnitsText->setText(LocalizedString(units == 0   ? QStringLiteral("inches")
                                                  : units == 1 ? QStringLiteral("centimeters")
                                                               : QStringLiteral("points"),
                                                  QStringLiteral("Preferences")));
    // Stored as a number of either kind; shown as a whole number, the fraction cut off.
    gridGuideSpacingText->setText(QString::number(qint64(defaults.doubleForKey(ASSettings::GridGuideSpacing.name()))));
    // A stored gap that matches no item gives index -1, which leaves the pop-up without a
    // selection; hudGapAction ignores that index.
    hudGapPopup->setCurrentIndex(hudGapPopup->findData(defaults.integerForKey(kInspectorGap)));
}

void ASDisplayPrefsPane::willSelect()
{
    // Read afresh here so that a value changed elsewhere becomes the new point of comparison. It
    // is recorded even when the box has not been built.
    m_currImageQuality = UserDefaults::standardUserDefaults().integerForKey(ASSettings::ImageQuality.name());
    if (imageQualityBox)
        imageQualityBox->setCurrentText(formatQuality(m_currImageQuality));
}

void ASDisplayPrefsPane::gridSpacingAction(QObject *sender)
{
    auto *field = qobject_cast<QLineEdit *>(sender);
    if (!field)
        return;
    const double points = doubleValue(field->text()) * pointsPerUnit(int(ASSettings::UnitsType.value()));
    // Stored before the notification is posted, so an observer that redraws at once reads the new
    // spacing.
    ASSettings::GridSpacing.setValue(points);
    NotificationCenter::defaultCenter().postNotification(ASEditController::RefreshEditViewNotification, this);
}

void ASDisplayPrefsPane::gridGuideSpacingAction(QObject *sender)
{
    auto *field = qobject_cast<QLineEdit *>(sender);
    if (!field)
        return;
    ASSettings::GridGuideSpacing.setValue(intValue(field->text()));
    NotificationCenter::defaultCenter().postNotification(ASEditController::RefreshEditViewNotification, this);
}

void ASDisplayPrefsPane::hudGapAction(QObject *sender)
{
    auto *popup = qobject_cast<QComboBox *>(sender);
    if (!popup || popup->currentIndex() < 0)
        return;
    UserDefaults::standardUserDefaults().setInteger(popup->currentData().toInt(), kInspectorGap);
}

void ASDisplayPrefsPane::imageQualityAction(QObject *sender)
{
    auto *box = qobject_cast<QComboBox *>(sender);
    if (!box)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    int quality = intValue(box->currentText());
    // With 72 current, an entry of 150 is stored and announced, 5 beeps and brings back the stored
    // value, and 72 again stores nothing and only has its text rewritten.
    if (quality < MinImageQuality || quality > MaxImageQuality) {
        Beep();
        quality = defaults.integerForKey(ASSettings::ImageQuality.name());
    } else if (quality != m_currImageQuality) {
        defaults.setInteger(quality, ASSettings::ImageQuality.name());
        // The default, the drawing resolution and m_currImageQuality are all updated before the
        // notifications, so observers find them in agreement.
        ASApplicationContext::current().ASImageDisplayDPI = quality;
        m_currImageQuality = quality;
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.postNotification(ASDocument::ImageQualityChangedNotification, this);
        center.postNotification(ASEditController::UpdateDpiPopupNotification, this);
        ASEditController::showImageQualityNotice(mainView() ? mainView()->window() : nullptr);
    }
    // Keeps the rewritten text from being reported by the box as another change.
    const QSignalBlocker quiet(box);
    box->setCurrentText(formatQuality(quality));
    if (box->lineEdit())
        box->lineEdit()->setModified(false);
}

void ASDisplayPrefsPane::imageResolutionChangeAlert(bool suppressed)
{
    // An unticked box writes nothing, so an earlier choice to silence the notice stays in force.
    if (suppressed)
        UserDefaults::standardUserDefaults().setBool(true, kDisableNotice);
}
