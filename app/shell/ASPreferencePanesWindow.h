#pragma once
// A plain window of tabs, one per registered preference pane, that stands in for the preferences
// window until that window is built: it makes each pane from its class, loads the pane's main view
// and shows it on a tab of the pane's label. The panes live as long as the window.
#include "PreferencePane.h"

#include <QWidget>

#include <memory>
#include <vector>

class QTabWidget;

class ASPreferencePanesWindow : public QWidget
{
    Q_OBJECT
public:
    // The panes of this program under the identifiers the preferences window knows them by.
    static void registerPanes(PreferencePaneRegistry &registry);

    explicit ASPreferencePanesWindow(const PreferencePaneRegistry &registry, QWidget *parent = nullptr);
    ~ASPreferencePanesWindow() override;

    QTabWidget *tabs() const { return m_tabs; }
    // The pane registered under identifier, or null.
    PreferencePane *paneWithIdentifier(const QString &identifier) const;

private:
    QTabWidget *m_tabs = nullptr;
    std::vector<std::pair<QString, std::unique_ptr<PreferencePane>>> m_panes;
};
