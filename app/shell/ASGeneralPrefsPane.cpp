/*
 * Builds the general preferences form and ties its controls to stored settings. loadInterface
 * creates the widgets and must run before mainViewDidLoad, which copies the stored values into
 * them. From then on a user's choice goes through an action method that writes the setting at
 * once; the units and auto-recover actions also post a notification so that open parts of the
 * program can follow. Pop-up positions and stored numbers are different things for the two
 * interval pop-ups, so pairs of static functions translate between them, and both directions
 * depend on the order of the titles given in loadInterface.
 */
#include "ASGeneralPrefsPane.h"

#include "ASAppController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASSettings.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "MajorUpdateCheck.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Read when the pop-up is filled and written when the user chooses, so both sides must use this
// one key. The value is a number of days, with 0 for "Never".
const QString kUpdateFrequency = QStringLiteral("Update Frequency");

// Stored minutes per auto-recover item; item 1 is the separator under "Never".
constexpr std::array<int, 10> kAutoRecoverMinutes{0, 0, 1, 2, 3, 4, 5, 10, 15, 30};
// Stored days per update item; item 1 is the separator under "Never".
constexpr std::array<int, 5> kUpdateDays{0, 1, 1, 7, 30};

QString misc(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Miscellaneous"));
}

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

// An empty title becomes a separator, which takes up an index of its own. That is why the interval
// tables above hold a filler entry at position 1: without it "Every minute", item 2, would read
// the value of the next item.
void addItems(QComboBox *popup, const QStringList &titles)
{
    for (const QString &title : titles) {
        if (title.isEmpty())
            popup->insertSeparator(popup->count());
        else
            popup->addItem(title);
    }
}

}  // namespace

ASGeneralPrefsPane::ASGeneralPrefsPane(QObject *parent) : PreferencePane(parent) {}

int ASGeneralPrefsPane::autoRecoverMinutesForItem(int item)
{
    // The sign is tested before the cast, since a negative item turned into size_t would become a
    // huge index. Anything out of range, such as -1 for no selection, counts as 0, which is off.
    return item >= 0 && item < int(kAutoRecoverMinutes.size()) ? kAutoRecoverMinutes[size_t(item)] : 0;
}

int ASGeneralPrefsPane::autoRecoverItemForMinutes(int minutes)
{
    if (minutes <= 0)
        return 0;  // off; a negative interval saves no copies either
    // 1 to 8 minutes show the item after theirs, so 6 to 8 show the next longer interval. 9 would
    // point past the last item: it shows the longest one instead of none.
    if (minutes <= 9)
        return std::min(minutes + 1, int(kAutoRecoverMinutes.size()) - 1);
    // Only values of 10 and more get here. One without an item of its own, say 12, shows item 6,
    // "Every 5 minutes".
    switch (minutes) {
    case 10: return 7;
    case 15: return 8;
    case 30: return 9;
    default: return 6;  // five minutes, the registered default
    }
}

int ASGeneralPrefsPane::updateDaysForItem(int item)
{
    // Unlike the minutes above, an item outside the table comes back unchanged: 3 gives 7 days,
    // but 6 gives 6.
    return item >= 0 && item < int(kUpdateDays.size()) ? kUpdateDays[size_t(item)] : item;
}

// The inverse of updateDaysForItem for the items a user can pick. A stored number of days without
// an item, such as 14, shows as "Never", though the stored value stays until the user chooses
// again.
int ASGeneralPrefsPane::updateItemForDays(int days)
{
    switch (days) {
    case 1: return 2;
    case 7: return 3;
    case 30: return 4;
    default: return 0;
    }
}

// Each pair is a defaults key and the value resetDialogsAction writes to it. The value depends on
// how the key is phrased: "Confirm Delete Favorite" is set to true, "DisableInsertMenuAlert" to
// false. A new key needs the right one of the two. The list is built on the first call and lives
// as long as the program, so the returned reference stays valid.
const QList<QPair<QString, bool>> &ASGeneralPrefsPane::resetDialogValues()
{
    static const QList<QPair<QString, bool>> values{
        {QStringLiteral("Notify User When File Is Added"), true},
        {QStringLiteral("Page Save Prompt"), true},
        {QStringLiteral("Confirm Delete Text Object"), true},
        {ASSettings::ShowGroupHUDWindow.name(), true},
        {QStringLiteral("Confirm Delete Favorite Collection"), true},
        {QStringLiteral("Confirm Delete Favorite"), true},
        {QStringLiteral("DisablePaperConfirmation"), false},
        {QStringLiteral("AutoPaperConformation"), false},
        {QStringLiteral("DisableQuickPageConfirmation"), false},
        {QStringLiteral("AutoQuickPageConformation"), false},
        {QStringLiteral("DisableSmartTemplateHelp"), false},
        {QStringLiteral("DisableImportTessakitConfirmation"), false},
        {QStringLiteral("DisableInsertMenuAlert"), false},
        {QStringLiteral("SkipWelcomeWindow"), false},
        {QStringLiteral("DisableImageResolutionChangeAlert"), false},
    };
    return values;
}

QWidget *ASGeneralPrefsPane::loadInterface(const QString &nibName)
{
    // For another name nothing is built and the control members are left as they were.
    if (nibName != QLatin1String("PrefsGeneral"))
        return nullptr;
    // Created without a parent, so the caller has to take it over. The controls are its
    // descendants and are deleted with it.
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    column->addLayout(form);

    unitsTypePopup = new QComboBox(view);
    unitsTypePopup->setObjectName(QStringLiteral("unitsTypePopup"));
    // The order here is the stored format: the index itself is saved, 0 for inches, 1 for
    // centimeters, 2 for points. Reordering the titles would change what existing settings mean.
    addItems(unitsTypePopup, {misc("Inches"), misc("Centimeters"), misc("Points")});
    form->addRow(misc("Units:"), unitsTypePopup);

    autoRecoverPopup = new QComboBox(view);
    autoRecoverPopup->setObjectName(QStringLiteral("autoRecoverPopup"));
    addItems(autoRecoverPopup, {misc("Never"), QString(), misc("Every minute"), misc("Every 2 minutes"),
                                misc("Every 3 minutes"), misc("Every 4 minutes"), misc("Every 5 minutes"),
                                misc("Every 10 minutes"), misc("Every 15 minutes"), misc("Every 30 minutes")});
    form->addRow(misc("Save AutoRecover copies:"), autoRecoverPopup);

    // The pop-up and the button share one container, so the form treats them as a single row and
    // they can be handled together.
    autoUpdateSection = new QWidget(view);
    autoUpdateSection->setObjectName(QStringLiteral("autoUpdateSection"));
    auto *updates = new QHBoxLayout(autoUpdateSection);
    // Without this the layout's default margins would indent the row against the other fields.
    updates->setContentsMargins(0, 0, 0, 0);
    updateFrequencyPopup = new QComboBox(autoUpdateSection);
    updateFrequencyPopup->setObjectName(QStringLiteral("updateFrequencyPopup"));
    addItems(updateFrequencyPopup, {misc("Never"), QString(), misc("Daily"), misc("Weekly"), misc("Monthly")});
    updateNowButton = new QPushButton(misc("Update Now"), autoUpdateSection);
    updateNowButton->setObjectName(QStringLiteral("updateNowButton"));
    updates->addWidget(updateFrequencyPopup, 1);
    updates->addWidget(updateNowButton);
    form->addRow(misc("Check for updates:"), autoUpdateSection);

    resetDialogsButton = new QPushButton(misc("Reset Dialogs and Warnings"), view);
    resetDialogsButton->setObjectName(QStringLiteral("resetDialogsButton"));
    column->addWidget(resetDialogsButton, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Only a choice the user makes is an action; filling the controls is not.
    connect(unitsTypePopup, &QComboBox::activated, this, [this] { unitsTypeAction(unitsTypePopup); });
    connect(autoRecoverPopup, &QComboBox::activated, this, [this] { autoRecoverAction(autoRecoverPopup); });
    connect(updateFrequencyPopup, &QComboBox::activated, this, [this] { updateFrequencyAction(updateFrequencyPopup); });
    connect(updateNowButton, &QPushButton::clicked, this, [this] { updateNowAction(updateNowButton); });
    connect(resetDialogsButton, &QPushButton::clicked, this, [this] { resetDialogsAction(resetDialogsButton); });
    return view;
}

// Setting an index from code does not emit activated, so nothing is written back here. A stored
// interval of 7 minutes therefore shows as item 8, "Every 15 minutes", yet remains 7 until the
// user picks an item.
void ASGeneralPrefsPane::mainViewDidLoad()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    unitsTypePopup->setCurrentIndex(int(ASSettings::UnitsType.value()));
    autoRecoverPopup->setCurrentIndex(autoRecoverItemForMinutes(int(ASSettings::AutoRecoverSaveInterval.value())));
    updateFrequencyPopup->setCurrentIndex(updateItemForDays(defaults.integerForKey(kUpdateFrequency)));
    updateNowButton->setEnabled(MajorUpdateCheck::sharedInstance().isConfigured());
}

void ASGeneralPrefsPane::unitsTypeAction(QObject *sender)
{
    auto *popup = qobject_cast<QComboBox *>(sender);
    // Covers a null sender, one that is no combo box, and a pop-up with nothing selected, whose -1
    // must not be stored.
    if (!popup || popup->currentIndex() < 0)
        return;
    const int units = popup->currentIndex();
    // Stored before the notification goes out, so an observer that reads the setting already finds
    // the new units.
    ASSettings::UnitsType.setValue(units);
    // The object is the new units, an int, for as long as the notification is delivered.
    NotificationCenter::defaultCenter().postNotification(ASEditController::UnitsTypeChangedNotification, &units);
}

void ASGeneralPrefsPane::autoRecoverAction(QObject *sender)
{
    auto *popup = qobject_cast<QComboBox *>(sender);
    if (!popup || popup->currentIndex() < 0)
        return;
    ASSettings::AutoRecoverSaveInterval.setValue(autoRecoverMinutesForItem(popup->currentIndex()));
    // Carries no object, unlike the units notification; the new interval has to be read from the
    // setting, which is already written.
    NotificationCenter::defaultCenter().postNotification(ASDocument::AutoRecoverIntervalChangedNotification);
}

void ASGeneralPrefsPane::updateFrequencyAction(QObject *sender)
{
    auto *popup = qobject_cast<QComboBox *>(sender);
    if (!popup || popup->currentIndex() < 0)
        return;
    UserDefaults::standardUserDefaults().setInteger(updateDaysForItem(popup->currentIndex()), kUpdateFrequency);
}

void ASGeneralPrefsPane::updateNowAction(QObject *)
{
    MajorUpdateCheck &check = MajorUpdateCheck::sharedInstance();
    // Asked again because the button's state was set only once, in mainViewDidLoad, and this
    // method can also be called without the button.
    if (!check.isConfigured())
        return;
    check.checkForUpdateUsingVersion(ASAppController::bundleVersion());
}

void ASGeneralPrefsPane::resetDialogsAction(QObject *)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Writes every listed key, whether or not the user had changed it, so repeating the reset
    // gives the same result.
    for (const auto &[key, value] : resetDialogValues())
        defaults.setBool(value, key);
    Alert alert;
    alert.messageText = dialogString("All informational dialogs and warnings have been re-enabled.");
    alert.buttons = {dialogString("OK")};
    // Without a main view the alert gets a null window. The handler is empty because OK is the
    // only button and the values are already written by then.
    alert.beginSheet(mainView() ? mainView()->window() : nullptr, [](Alert::Answer) {});
}
