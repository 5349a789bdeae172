/*
 * Edits per-printer print offsets in a dialog, on a copy of the stored array taken when the
 * controller is constructed. Choosing a printer first files the typed offsets under the previously
 * chosen one, then loads those of the new one. Save and Print file the current fields too, write
 * the whole array to the user defaults, hide the sheet and then notify the window controller.
 * Cancel hides and notifies without writing anything.
 */
#include "ASPrintCalibrationController.h"

#include "ASPrintSystem.h"
#include "ASExportController.h"
#include "LocalizedString.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString CalibrationKey = QStringLiteral("Printer Calibration Array");

QString sheetString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

}  // namespace

ASPrintCalibrationController::ASPrintCalibrationController()
{
    m_calibrationWindow = new QDialog;
    m_calibrationWindow->setObjectName(QStringLiteral("PrinterCalibrationS"));
    m_printerPopup = new QComboBox(m_calibrationWindow);
    m_hAdjustmentField = new QLineEdit(m_calibrationWindow);
    m_vAdjustmentField = new QLineEdit(m_calibrationWindow);
    auto *layout = new QFormLayout(m_calibrationWindow);
    layout->addRow(sheetString("Printer:"), m_printerPopup);
    layout->addRow(sheetString("Horizontal offset (points):"), m_hAdjustmentField);
    layout->addRow(sheetString("Vertical offset (points):"), m_vAdjustmentField);
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(sheetString("Print Test Page"), m_calibrationWindow);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_calibrationWindow);
    auto *save = new QPushButton(sheetString("Save"), m_calibrationWindow);
    print->setObjectName(QStringLiteral("print"));
    cancel->setObjectName(QStringLiteral("cancel"));
    save->setObjectName(QStringLiteral("save"));
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addRow(buttons);

    m_printButton = print;
    m_saveButton = save;

    // The working copy is read here once; printer switches change only this list until
    // writeWorkingCopy stores it.
    m_printerCalibrationArray = UserDefaults::standardUserDefaults().arrayForKey(CalibrationKey);
    for (const ASPrintSystem::Printer &printer : ASPrintSystem::current().printers())
        m_printerPopup->addItem(printer.name);
    // Without printers the popup, the fields and two of the buttons are disabled or hidden, and
    // Cancel becomes the default so that Return still closes the sheet.
    if (m_printerPopup->count() == 0) {
        // Nothing to calibrate, nothing to print a test page on: the sheet only says so.
        m_noPrinterLabel = new QLabel(sheetString("No printer is installed."), m_calibrationWindow);
        layout->insertRow(0, m_noPrinterLabel);
        m_printerPopup->setEnabled(false);
        m_hAdjustmentField->setEnabled(false);
        m_vAdjustmentField->setEnabled(false);
        print->hide();
        save->hide();
        cancel->setDefault(true);
    }

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why selectPrinterAtIndex calls the action itself.
    connect(m_printerPopup, &QComboBox::activated, this, [this] { printerPopupAction(); });
    connect(print, &QPushButton::clicked, this, [this] { printAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(save, &QPushButton::clicked, this, [this] { saveAction(); });
}

ASPrintCalibrationController::~ASPrintCalibrationController()
{
    // The dialog may have become a child of the controller's window and been deleted with it. The
    // QPointer is null then, and deleting null does nothing.
    delete m_calibrationWindow.data();
}

void ASPrintCalibrationController::beginSheetForWindowController(ASExportController *controller)
{
    m_windowController = controller;
    // Without a controller or a window the dialog opens unparented. Reparenting hides a widget, so
    // open() has to come after it; open() returns at once and the outcome arrives through the
    // button actions.
    if (QWidget *window = controller ? controller->window() : nullptr) {
        m_calibrationWindow->setParent(window, Qt::Sheet | Qt::Dialog);
        m_calibrationWindow->setWindowModality(Qt::WindowModal);
    }
    m_calibrationWindow->open();
}

void ASPrintCalibrationController::selectPrinterAtIndex(int index)
{
    if (m_printerPopup->count() == 0)
        return;
    // A negative index also falls back to the first printer: with three printers, -1 and 3 both
    // select 0.
    m_printerPopup->setCurrentIndex(index >= 0 && index < m_printerPopup->count() ? index : 0);
    printerPopupAction();
}

int ASPrintCalibrationController::indexOfSelectedPrinter() const
{
    return m_printerPopup->currentIndex();
}

void ASPrintCalibrationController::printerPopupAction()
{
    // This must run before m_selectedPrinterName changes, because the fields still show the
    // previous printer's offsets and would otherwise be filed under the new name.
    saveCurrentAdjustments();
    m_selectedPrinterName = m_printerPopup->currentText();
    // Stays (0, 0) for a printer without a record, so its fields show zero offsets.
    QPointF p;
    for (const QVariant &entry : std::as_const(m_printerCalibrationArray)) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("printerName")).toString() == m_selectedPrinterName) {
            p = pointFromString(record.value(QStringLiteral("printerAdjustment")).toString());
            break;
        }
    }
    // The sign is turned back for display: a stored x of -3 is shown as 3. Zero is handled apart
    // because negating 0.0 gives -0.0, which could show up as a minus sign in the text.
    m_hAdjustmentField->setText(stringFromDouble(p.x() == 0.0 ? 0.0 : -p.x()));
    m_vAdjustmentField->setText(stringFromDouble(p.y() == 0.0 ? 0.0 : -p.y()));
}

void ASPrintCalibrationController::saveCurrentAdjustments()
{
    // Before the first choice the fields belong to no printer, so there is nothing to file.
    if (m_selectedPrinterName.isNull())
        return;
    const double hx = floatValue(m_hAdjustmentField->text());
    const double vy = floatValue(m_vAdjustmentField->text());
    // Typed offsets of 3 and -2 are stored as the point (-3, 2), the reverse of what
    // printerPopupAction does; the two negations must stay in step. Zero again avoids -0.0.
    const QPointF stored(hx == 0.0 ? 0.0 : -hx, vy == 0.0 ? 0.0 : -vy);
    const QVariantMap record{{QStringLiteral("printerName"), m_selectedPrinterName},
                             {QStringLiteral("printerAdjustment"), stringFromPoint(stored)}};
    // An existing record is replaced even by zero offsets, so a printer can be set back to no
    // shift. Replacing in place also keeps a single record per printer name here.
    for (QVariant &entry : m_printerCalibrationArray) {
        if (entry.toMap().value(QStringLiteral("printerName")).toString() == m_selectedPrinterName) {
            entry = record;
            return;
        }
    }
    // A printer that has no record and no shift gets none, so merely looking through the popup
    // does not grow the array.
    if (stored.x() != 0.0 || stored.y() != 0.0)
        m_printerCalibrationArray.append(record);
}

void ASPrintCalibrationController::writeWorkingCopy() const
{
    UserDefaults::standardUserDefaults().setObject(m_printerCalibrationArray, CalibrationKey);
}

void ASPrintCalibrationController::endSheet()
{
    if (m_calibrationWindow)
        m_calibrationWindow->hide();
}

void ASPrintCalibrationController::saveAction()
{
    // The fields are filed first, since the latest typing is not yet in the array, and the array
    // is stored before the window controller is told of the save.
    saveCurrentAdjustments();
    writeWorkingCopy();
    endSheet();
    if (m_windowController)
        m_windowController->savePrinterCalibration(indexOfSelectedPrinter());
}

void ASPrintCalibrationController::cancelAction()
{
    // The defaults keep their earlier array, as writeWorkingCopy is not called on this path.
    endSheet();
    if (m_windowController)
        m_windowController->cancelPrinterCalibration(indexOfSelectedPrinter());
}

void ASPrintCalibrationController::printAction()
{
    // Printing a test page stores the offsets as Save does, so they are in the defaults before the
    // window controller is asked for the sheet.
    saveCurrentAdjustments();
    writeWorkingCopy();
    endSheet();
    if (m_windowController)
        m_windowController->printCalibrationSheet(indexOfSelectedPrinter());
}
