#pragma once
// The General preference pane: the display units, the auto-recover interval, how often to look for
// updates, Update Now, and the button that brings back every dialog the user silenced. Each control
// writes its preference as soon as it changes; there is no OK step.
//
// The two interval pop-ups keep a separator at item 1, so their item indexes are not the stored
// values; the mappings below are the only road between the two:
//   auto-recover items 0..9 store 0, 0, 1, 2, 3, 4, 5, 10, 15, 30 minutes;
//   update items 0..4 store 0, 1, 1, 7, 30 days (0 never).
// Reading back picks the item of a stored value, and for a value no item stores the nearest item the
// pop-up offers (a stored 7 minutes shows 15 minutes and stays 7 until the user chooses).
#include "PreferencePane.h"

#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

class ASGeneralPrefsPane : public PreferencePane
{
    Q_OBJECT
public:
    explicit ASGeneralPrefsPane(QObject *parent = nullptr);

    static int autoRecoverMinutesForItem(int item);
    static int autoRecoverItemForMinutes(int minutes);
    static int updateDaysForItem(int item);
    static int updateItemForDays(int days);
    // The preferences resetDialogsAction writes, in the order it writes them, with their values.
    static const QList<QPair<QString, bool>> &resetDialogValues();

    QString mainNibName() const override { return QStringLiteral("PrefsGeneral"); }
    void mainViewDidLoad() override;

    void unitsTypeAction(QObject *sender);
    void autoRecoverAction(QObject *sender);
    void updateFrequencyAction(QObject *sender);
    // The maker's check for a new version, with its current settings; disabled while no update check
    // is set up, since it could find nothing.
    void updateNowAction(QObject *sender);
    void resetDialogsAction(QObject *sender);

    QComboBox *unitsTypePopup = nullptr;
    QComboBox *autoRecoverPopup = nullptr;
    QComboBox *updateFrequencyPopup = nullptr;
    QWidget *autoUpdateSection = nullptr;
    QPushButton *updateNowButton = nullptr;
    QPushButton *resetDialogsButton = nullptr;

protected:
    QWidget *loadInterface(const QString &nibName) override;
};
