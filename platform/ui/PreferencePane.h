#pragma once
// The base of the panes that the preferences window shows. The window makes a pane from its class
// (a factory registered under the pane's identifier), asks it for `mainNibName`, loads that
// interface with the pane as its owner, so the pane's fields are connected, calls `mainViewDidLoad`
// once and shows the loaded main view; `willSelect` comes each time the pane is about to be shown.
// Interfaces are made in code: a pane answers the interface of a name it knows through
// loadInterface and nothing for any other name.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class PreferencePane : public QObject
{
    Q_OBJECT
public:
    explicit PreferencePane(QObject *parent = nullptr);
    ~PreferencePane() override;

    virtual QString mainNibName() const = 0;
    // Loads the interface named by mainNibName, then mainViewDidLoad; once. Null when the pane knows
    // no interface of that name. The view belongs to whoever shows it; the pane only watches it.
    QWidget *loadMainView();
    QWidget *mainView() const { return m_mainView.data(); }
    virtual void mainViewDidLoad() {}
    // Each time the window is about to show the pane, after its view was loaded.
    virtual void willSelect() {}

protected:
    // The interface of that name, its controls connected to this pane's fields and actions.
    virtual QWidget *loadInterface(const QString &nibName) = 0;

private:
    QPointer<QWidget> m_mainView;
    bool m_loaded = false;
};

// The pane classes a preferences window offers, in registration order.
class PreferencePaneRegistry
{
public:
    using Factory = std::function<std::unique_ptr<PreferencePane>()>;
    struct Entry {
        QString identifier;
        QString label;
        Factory factory;
        QString imageName;  // the toolbar button's picture; empty: none
        QString toolTip;
    };
    // A second registration under an identifier replaces the first in its place.
    void registerPane(Entry entry);
    void registerPane(const QString &identifier, const QString &label, Factory factory);
    QStringList identifiers() const;
    // The entry registered under identifier, or null.
    const Entry *entry(const QString &identifier) const;
    QString labelForIdentifier(const QString &identifier) const;
    // A new pane of the class registered under identifier, or null.
    std::unique_ptr<PreferencePane> createPane(const QString &identifier) const;

private:
    QList<Entry> m_entries;
};
