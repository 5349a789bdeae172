/*
 * Loads a preference pane's view once, and keeps the registry from which panes are made by
 * identifier. The registry holds factories, not panes, so each creation hands the caller a new
 * pane, which builds its view on the first call of loadMainView.
 */
#include "PreferencePane.h"

PreferencePane::PreferencePane(QObject *parent) : QObject(parent) {}

PreferencePane::~PreferencePane() = default;

QWidget *PreferencePane::loadMainView()
{
    if (m_loaded)
        return m_mainView.data();
    // Set before loading, so a failed load is not tried again: later calls answer null, as they
    // also do once the view has been destroyed.
    m_loaded = true;
    const QString name = mainNibName();
    QWidget *view = loadInterface(name);
    if (!view)
        return nullptr;
    if (view->objectName().isEmpty())
        view->setObjectName(name);
    // Stored before the hook runs, so mainViewDidLoad can already use mainView().
    m_mainView = view;
    mainViewDidLoad();
    return view;
}

void PreferencePaneRegistry::registerPane(Entry entry)
{
    for (Entry &existing : m_entries) {
        if (existing.identifier == entry.identifier) {
            existing = std::move(entry);
            return;
        }
    }
    m_entries.append(std::move(entry));
}

void PreferencePaneRegistry::registerPane(const QString &identifier, const QString &label, Factory factory)
{
    registerPane(Entry{identifier, label, std::move(factory), QString(), label});
}

const PreferencePaneRegistry::Entry *PreferencePaneRegistry::entry(const QString &identifier) const
{
    for (const Entry &candidate : m_entries)
        if (candidate.identifier == identifier)
            return &candidate;
    return nullptr;
}

QStringList PreferencePaneRegistry::identifiers() const
{
    QStringList list;
    for (const Entry &entry : m_entries)
        list.append(entry.identifier);
    return list;
}

QString PreferencePaneRegistry::labelForIdentifier(const QString &identifier) const
{
    const Entry *found = entry(identifier);
    return found ? found->label : QString();
}

std::unique_ptr<PreferencePane> PreferencePaneRegistry::createPane(const QString &identifier) const
{
    // An unknown identifier and an empty factory both give null.
    const Entry *found = entry(identifier);
    return found && found->factory ? found->factory() : nullptr;
}
