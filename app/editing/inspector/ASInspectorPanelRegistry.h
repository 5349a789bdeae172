#pragma once
// The panel classes the inspector offers, by tool tag, in registration order: adding a panel is one
// new file in this folder and one row in registerPanels. The model is the preference panes' registry.
#include "ASInspectorPanel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ASInspectorPanelRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ASInspectorPanel>()>;
    struct Entry {
        int toolTag = 0;
        QString titleKey;  // the "HUD Tools" key of the panel's menu title
        Factory factory;
    };

    // The panels of this program, under their tool tags.
    static void registerPanels(ASInspectorPanelRegistry &registry);

    // A second registration under a tool tag replaces the first in its place.
    void registerPanel(int toolTag, const QString &titleKey, Factory factory);
    // The tool has no panel from now on; an inspector then offers it no more.
    void unregisterPanel(int toolTag);
    QList<int> toolTags() const;
    bool hasPanel(int toolTag) const;
    QString titleKeyForTag(int toolTag) const;
    // A new panel of the class registered under the tag, or null; the panel answers that tag.
    std::unique_ptr<ASInspectorPanel> createPanel(int toolTag) const;

private:
    const Entry *entry(int toolTag) const;
    QList<Entry> m_entries;
};
