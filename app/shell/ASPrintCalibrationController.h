#pragma once
// The print calibration sheet: per printer, a horizontal and a vertical offset by which everything
// printed on it is shifted. It edits a working copy of "Printer Calibration Array" (entries
// {"printerName", "printerAdjustment"}, the stored point being the negation of the typed offsets) and
// hands the outcome to its window controller: save, cancel, or print the calibration test page.
// The fields are read in single precision; text that is no number reads 0. With no printer installed
// the sheet says so and offers only Cancel.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QDialog>

class ASExportController;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ASPrintCalibrationController : public QObject
{
    Q_OBJECT
public:
    ASPrintCalibrationController();
    ~ASPrintCalibrationController() override;

    void beginSheetForWindowController(ASExportController *controller);
    // That printer, or the first when the index is past the list; its offsets are shown.
    void selectPrinterAtIndex(int index);
    int indexOfSelectedPrinter() const;
    void printerPopupAction();
    void saveCurrentAdjustments();
    void saveAction();
    void cancelAction();
    void printAction();

    QDialog *calibrationWindow() const { return m_calibrationWindow; }
    QComboBox *printerPopup() const { return m_printerPopup; }
    QLineEdit *hAdjustmentField() const { return m_hAdjustmentField; }
    QLineEdit *vAdjustmentField() const { return m_vAdjustmentField; }
    QPushButton *printButton() const { return m_printButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *noPrinterLabel() const { return m_noPrinterLabel; }
    const QVariantList &printerCalibrationArray() const { return m_printerCalibrationArray; }

private:
    void writeWorkingCopy() const;
    void endSheet();

    QPointer<QDialog> m_calibrationWindow;
    QComboBox *m_printerPopup = nullptr;
    QLineEdit *m_hAdjustmentField = nullptr;
    QLineEdit *m_vAdjustmentField = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_noPrinterLabel = nullptr;
    QPointer<ASExportController> m_windowController;
    QVariantList m_printerCalibrationArray;
    QString m_selectedPrinterName;  // null until a printer was chosen
};
