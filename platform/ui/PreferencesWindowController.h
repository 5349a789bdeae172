#pragma once
// The preferences window: a toolbar of pane buttons over the one pane it shows.
//
// - Panes are added with their class (a factory), the name of the button's picture, a label and a
//   tool tip. A pane is made, and its main view loaded, the first time it is shown; it then lives as
//   long as the window.
// - The toolbar lists the panes in the display order; panes the order leaves out follow in the order
//   they were added, and names in it that no pane has are passed over.
// - The window is as wide as asked, and as tall as the toolbar and the pane shown; it fits itself to
//   each pane it switches to. Its title is the title format with the selected pane's label in place
//   of "%@".
// - windowDidLoad builds the window and its toolbar from the panes added so far; showWindow builds it
//   when that has not happened, and shows the first pane of the display order when none is shown.
//
//     PreferencesWindowController prefs(420.0);
//     prefs.addPreferencePaneNamed("GeneralPrefs", [] { return std::make_unique<GeneralPane>(); },
//                                  "GeneralPrefsIcon.tif", "General", "General");
//     prefs.setDisplayOrder({"GeneralPrefs"});
//     prefs.setWindowTitle("%@");
//     prefs.windowDidLoad();
//     prefs.showWindow(nullptr);
#include "PreferencePane.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QActionGroup;
class QToolBar;
class QVBoxLayout;
class QWidget;

class PreferencesWindowController : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesWindowController(double width, QObject *parent = nullptr);
    ~PreferencesWindowController() override;

    // One toolbar button per pane; a second pane under an identifier replaces the first in its place
    // (before the window is built).
    void addPreferencePaneNamed(const QString &identifier, PreferencePaneRegistry::Factory factory,
                                const QString &imageName, const QString &label, const QString &toolTip);
    void setDisplayOrder(const QStringList &identifiers);
    void setWindowTitle(const QString &format);
    void windowDidLoad();
    void showWindow(QObject *sender);
    // Shows the pane added under identifier, making it first when needed, and tells it willSelect
    // (again when it is shown already). Answers false, changing nothing, for an identifier no pane
    // has and for a pane without a view.
    bool selectPaneNamed(const QString &identifier);

    double width() const { return m_width; }
    const PreferencePaneRegistry &registry() const { return m_registry; }
    // The identifiers of the toolbar's buttons, left to right.
    QStringList displayedPaneNames() const;
    QString selectedPaneName() const { return m_selected; }
    // The pane added under identifier once it was made, else null.
    PreferencePane *paneNamed(const QString &identifier) const;
    // Null before the window is built.
    QWidget *window() const { return m_window.get(); }
    QToolBar *toolBar() const;
    QAction *toolbarItemNamed(const QString &identifier) const;

private:
    void fitWindowToPane();

    double m_width;
    PreferencePaneRegistry m_registry;
    QStringList m_displayOrder;
    QString m_titleFormat = QStringLiteral("%@");
    QString m_selected;
    std::unique_ptr<QWidget> m_window;
    QPointer<QToolBar> m_toolBar;
    QPointer<QActionGroup> m_buttons;
    QPointer<QVBoxLayout> m_paneLayout;
    // The panes made so far; their views are the window's children.
    QHash<QString, std::shared_ptr<PreferencePane>> m_panes;
};
