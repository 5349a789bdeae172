#pragma once
// The printing preference pane: "Print Quality", the dots per inch at which pages are rendered for
// printing, shown and typed as "%d dpi". Values from 10 to 2400 are kept; anything else beeps and
// the stored value stays.
#include "PreferencePane.h"

class QComboBox;

class ASPrintingPrefsPane : public PreferencePane
{
    Q_OBJECT
public:
    explicit ASPrintingPrefsPane(QObject *parent = nullptr);

    static constexpr int MinPrintQuality = 10;
    static constexpr int MaxPrintQuality = 2400;
    static QString formatQuality(int dpi);

    QString mainNibName() const override { return QStringLiteral("PrefsPrintingB"); }
    void mainViewDidLoad() override;
    // The combo box's action: the integer at the start of its text.
    void printQualityAction(QObject *sender);

    QComboBox *printQualityBox = nullptr;

protected:
    QWidget *loadInterface(const QString &nibName) override;
};
