/*
 * An editable combo box shows and changes one integer in the user defaults. Choosing an item and
 * confirming typed text end in the same action, which stores an acceptable number and then
 * rewrites the text from the stored value. The view has to be loaded before mainViewDidLoad can
 * fill in the box.
 */
#include "ASPrintingPrefsPane.h"

#include "ASSettings.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kPrintQuality = ASSettings::PrintQuality.name();
}

ASPrintingPrefsPane::ASPrintingPrefsPane(QObject *parent) : PreferencePane(parent) {}

QString ASPrintingPrefsPane::formatQuality(int dpi)
{
    return QString::asprintf("%d dpi", dpi);
}

QWidget *ASPrintingPrefsPane::loadInterface(const QString &nibName)
{
    // Any other interface name gives null and leaves printQualityBox unset, a case mainViewDidLoad
    // checks for.
    if (nibName != QLatin1String("PrefsPrintingB"))
        return nullptr;
    auto *view = new QWidget;
    auto *layout = new QFormLayout(view);
    printQualityBox = new QComboBox(view);
    printQualityBox->setObjectName(QStringLiteral("printQualityBox"));
    printQualityBox->setEditable(true);
    // Typed values are not added to the list, which stays at the four presets.
    printQualityBox->setInsertPolicy(QComboBox::NoInsert);
    for (int dpi : {150, 300, 600, 1200})
        printQualityBox->addItem(formatQuality(dpi));
    layout->addRow(new QLabel(LocalizedString(QStringLiteral("Print Quality:"), QStringLiteral("Miscellaneous")), view), printQualityBox);
    // Both a chosen item and a typed text that is confirmed reach the action.
    connect(printQualityBox, &QComboBox::activated, this, [this] { printQualityAction(printQualityBox); });
    // editingFinished comes on Return and again when the focus leaves. The modified flag lets only
    // real typing through, and clearing it before the action keeps one entry from being handled,
    // or beeped at, twice.
    connect(printQualityBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (printQualityBox->lineEdit()->isModified()) {
            printQualityBox->lineEdit()->setModified(false);
            printQualityAction(printQualityBox);
        }
    });
    return view;
}

void ASPrintingPrefsPane::mainViewDidLoad()
{
    if (printQualityBox)
        printQualityBox->setCurrentText(formatQuality(UserDefaults::standardUserDefaults().integerForKey(kPrintQuality)));
}

void ASPrintingPrefsPane::printQualityAction(QObject *sender)
{
    auto *box = qobject_cast<QComboBox *>(sender);
    if (!box)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const int value = intValue(box->currentText());
    // Both limits are included: 10 and 2400 are stored, while 9 and 2401 beep.
    if (value >= MinPrintQuality && value <= MaxPrintQuality)
        defaults.setInteger(value, kPrintQuality);
    else
        Beep();
    // Rewriting the text must not send the box's change signals. The stored value is shown in
    // either case: typing 450 ends as "450 dpi", and a refused 5 gives way to the previous
    // setting.
    const QSignalBlocker quiet(box);
    box->setCurrentText(formatQuality(defaults.integerForKey(kPrintQuality)));
    if (box->lineEdit())
        box->lineEdit()->setModified(false);
}
