#include "PreferencePane.h"

PreferencePane::PreferencePane(QObject *parent) : QObject(parent) {}

PreferencePane::~PreferencePane() = default;

QWidget *PreferencePane::loadMainView()
{
    if (m_loaded)
        return m_mainView.data();
    m_loaded = true;
    const QString name = mainNibName();
    QWidget *view = loadInterface(name);
    if (!view)
        return nullptr;
    if (view->objectName().isEmpty())
        view->setObjectName(name);
    m_mainView = view;
    mainViewDidLoad();
    return view;
}

void PreferencePaneRegistry::registerPane(const QString &identifier, const QString &label, Factory factory)
{
    for (Entry &entry : m_entries) {
        if (entry.identifier == identifier) {
            entry = {identifier, label, std::move(factory)};
            return;
        }
    }
    m_entries.append({identifier, label, std::move(factory)});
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
    for (const Entry &entry : m_entries)
        if (entry.identifier == identifier)
            return entry.label;
    return QString();
}

std::unique_ptr<PreferencePane> PreferencePaneRegistry::createPane(const QString &identifier) const
{
    for (const Entry &entry : m_entries)
        if (entry.identifier == identifier && entry.factory)
            return entry.factory();
    return nullptr;
}
