#include "ASInspectorPanelRegistry.h"

void ASInspectorPanelRegistry::registerPanels(ASInspectorPanelRegistry &registry)
{
    // One row per panel, in the order of the inspector's tool-tag table, each made by its own file
    // here: registry.registerPanel(tag, "HUD Tools" key, factory). The panels are built by the issues
    // of the inspector's panels; until the first of them lands the inspector has none to make.
    (void)registry;
}

void ASInspectorPanelRegistry::registerPanel(int toolTag, const QString &titleKey, Factory factory)
{
    for (Entry &existing : m_entries) {
        if (existing.toolTag == toolTag) {
            existing = {toolTag, titleKey, std::move(factory)};
            return;
        }
    }
    m_entries.append({toolTag, titleKey, std::move(factory)});
}

QList<int> ASInspectorPanelRegistry::toolTags() const
{
    QList<int> tags;
    for (const Entry &e : m_entries)
        tags.append(e.toolTag);
    return tags;
}

const ASInspectorPanelRegistry::Entry *ASInspectorPanelRegistry::entry(int toolTag) const
{
    for (const Entry &e : m_entries)
        if (e.toolTag == toolTag)
            return &e;
    return nullptr;
}

bool ASInspectorPanelRegistry::hasPanel(int toolTag) const
{
    return entry(toolTag) != nullptr;
}

QString ASInspectorPanelRegistry::titleKeyForTag(int toolTag) const
{
    const Entry *e = entry(toolTag);
    return e ? e->titleKey : QString();
}

std::unique_ptr<ASInspectorPanel> ASInspectorPanelRegistry::createPanel(int toolTag) const
{
    const Entry *e = entry(toolTag);
    if (!e || !e->factory)
        return nullptr;
    std::unique_ptr<ASInspectorPanel> panel = e->factory();
    // A factory that makes a panel of another tag is a wrong row: no panel rather than the wrong one.
    if (panel && panel->toolTag() != toolTag)
        return nullptr;
    return panel;
}
