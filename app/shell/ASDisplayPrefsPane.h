#pragma once
// The Appearance preference pane: the canvas's grid spacing, shown and typed in the display unit and
// stored in points; how many grid steps lie between two guide lines; the gap between the selection
// and the main inspector (the pop-up's items carry the gap in points as their data); and the
// resolution images are drawn at on the screen, typed as "%d dpi".
//
// The resolution is taken from 10 to 2400 dpi; anything else beeps and the box shows the stored
// value again. A new resolution is stored, drawn at and announced ("ASImageQualityChanged", then
// "ASUpdateDpiPopup", both from the pane) only when it differs from the one shown when the pane was
// last selected or changed, and then a notice explains the setting until the user silences it.
// A grid spacing that is no number reads as 0 and is stored as 0 points.
#include "PreferencePane.h"

class QComboBox;
class QLabel;
class QLineEdit;

class ASDisplayPrefsPane : public PreferencePane
{
    Q_OBJECT
public:
    explicit ASDisplayPrefsPane(QObject *parent = nullptr);

    static constexpr int MinImageQuality = 10;
    static constexpr int MaxImageQuality = 2400;
    static constexpr double PointsPerInch = 72.0;
    static constexpr double PointsPerCentimeter = 28.3464567;
    // Points per display unit of "Units Type" (0 inches, 1 centimetres, anything else points).
    static double pointsPerUnit(int unitsType);

    QString mainNibName() const override { return QStringLiteral("PrefsDisplayB"); }
    void mainViewDidLoad() override;
    void willSelect() override;

    void gridSpacingAction(QObject *sender);
    void gridGuideSpacingAction(QObject *sender);
    void hudGapAction(QObject *sender);
    void imageQualityAction(QObject *sender);
    // The notice's end: a ticked box silences it ("DisableImageResolutionChangeAlert").
    void imageResolutionChangeAlert(bool suppressed);

    int currentImageQuality() const { return m_currImageQuality; }

    QLineEdit *gridSpacingText = nullptr;
    QLabel *gridSpacingUnitsText = nullptr;
    QLineEdit *gridGuideSpacingText = nullptr;
    QComboBox *hudGapPopup = nullptr;
    QComboBox *imageQualityBox = nullptr;

protected:
    QWidget *loadInterface(const QString &nibName) override;

private:
    int m_currImageQuality = 0;
};
