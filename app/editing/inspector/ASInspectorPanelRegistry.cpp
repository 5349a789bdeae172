/*
 * Maps tool tags to factories, so that a panel can be made by number without its caller knowing
 * the class. registerPanels fills the list with rows; nothing is constructed until createPanel
 * looks up a tag and runs its factory. The lookups go through entry, a search of the list, and
 * registration keeps each tag in it at most once. The order of the list is the order toolTags
 * reports.
 */
#include "ASInspectorPanelRegistry.h"

#include "ASArrangePanel.h"
#include "ASCropPanel.h"
#include "ASImageMaskPanel.h"
#include "ASCurvedTextPanel.h"
#include "ASFontPanel.h"
#include "ASFontPreviewPanel.h"
#include "ASGroupPanel.h"
#include "ASModifiedShapePanel.h"
#include "ASPlaceholderPanel.h"
#include "ASRotationPanel.h"
#include "ASSizePanel.h"
#include "ASTypographyPanel.h"
// The colour and picture panels.
#include "ASLineColorPanel.h"
#include "ASShapeColorPanel.h"
#include "ASGradientPanel.h"
#include "ASImageAdjustPanel.h"
#include "ASImageEffectsPanel.h"
#include "ASShadowPanel.h"
#include "ASTransparencyPanel.h"

// Running this again on the same registry makes no duplicates: each row replaces the one with its
// tag. It also puts back the program's own factory where another had been registered under one of
// these tags.
void ASInspectorPanelRegistry::registerPanels(ASInspectorPanelRegistry &registry)
{
    // One row per panel, in the order of the inspector's tool-tag table, each made by its own file
    // here. Tools without a row are not offered yet.
    registry.registerPanel(2, QStringLiteral("Dimensions"), [] { return std::make_unique<ASSizePanel>(); });
    registry.registerPanel(4, QStringLiteral("Rotation"), [] { return std::make_unique<ASRotationPanel>(); });
    registry.registerPanel(5, QStringLiteral("Transparency"), [] { return std::make_unique<ASTransparencyPanel>(); });
    registry.registerPanel(6, QStringLiteral("Shadow"), [] { return std::make_unique<ASShadowPanel>(); });
    // The image-mask panel, which no tool menu offers.
    registry.registerPanel(7, QString(), [] { return std::make_unique<ASImageMaskPanel>(); });
    registry.registerPanel(8, QStringLiteral("Image"), [] { return std::make_unique<ASImageAdjustPanel>(); });
    registry.registerPanel(9, QStringLiteral("Effects"), [] { return std::make_unique<ASImageEffectsPanel>(); });
    registry.registerPanel(10, QStringLiteral("Font"), [] { return std::make_unique<ASFontPanel>(); });
    // Title keys are not unique: 11 and 12 share "Color", 8 and 21 share "Image". Only the tag
    // identifies a panel.
    registry.registerPanel(11, QStringLiteral("Color"), [] { return std::make_unique<ASShapeColorPanel>(); });
    registry.registerPanel(12, QStringLiteral("Color"), [] { return std::make_unique<ASLineColorPanel>(); });
    registry.registerPanel(13, QStringLiteral("Gradient"), [] { return std::make_unique<ASGradientPanel>(); });
    registry.registerPanel(15, QStringLiteral("Arrange"), [] { return std::make_unique<ASArrangePanel>(); });
    registry.registerPanel(16, QStringLiteral("Typography"), [] { return std::make_unique<ASTypographyPanel>(); });
    registry.registerPanel(18, QString(), [] { return std::make_unique<ASModifiedShapePanel>(); });
    // The crop panel, offered while a crop is under way or for one image crop.
    registry.registerPanel(19, QStringLiteral("Crop"), [] { return std::make_unique<ASCropPanel>(); });
    registry.registerPanel(20, QStringLiteral("Group"), [] { return std::make_unique<ASGroupPanel>(); });
    registry.registerPanel(21, QStringLiteral("Image"), [] { return std::make_unique<ASPlaceholderPanel>(); });
    registry.registerPanel(22, QStringLiteral("Curved Text"), [] { return std::make_unique<ASCurvedTextPanel>(); });
    registry.registerPanel(23, QStringLiteral("Font Preview"), [] { return std::make_unique<ASFontPreviewPanel>(); });
}

void ASInspectorPanelRegistry::registerPanel(int toolTag, const QString &titleKey, Factory factory)
{
    for (Entry &existing : m_entries) {
        if (existing.toolTag == toolTag) {
            // Overwriting the row keeps its position, so the order of toolTags stays the same:
            // with tags 2, 4, 5, registering 4 again still gives 2, 4, 5.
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

// The pointer leads into m_entries, so it holds only until the list is next changed; the callers
// here use it at once and do not keep it.
const ASInspectorPanelRegistry::Entry *ASInspectorPanelRegistry::entry(int toolTag) const
{
    for (const Entry &e : m_entries)
        if (e.toolTag == toolTag)
            return &e;
    return nullptr;
}

void ASInspectorPanelRegistry::unregisterPanel(int toolTag)
{
    // A tag that is not registered is ignored, and panels already made live on. Registering the
    // tag again later puts it at the end of the list, not in its old place.
    m_entries.removeIf([toolTag](const Entry &e) { return e.toolTag == toolTag; });
}

bool ASInspectorPanelRegistry::hasPanel(int toolTag) const
{
    return entry(toolTag) != nullptr;
}

QString ASInspectorPanelRegistry::titleKeyForTag(int toolTag) const
{
    const Entry *e = entry(toolTag);
    // An empty key has two meanings: no such row, or a row registered without a title, as 7 and 18
    // are. Ask hasPanel to tell them apart.
    return e ? e->titleKey : QString();
}

std::unique_ptr<ASInspectorPanel> ASInspectorPanelRegistry::createPanel(int toolTag) const
{
    const Entry *e = entry(toolTag);
    // Calling an empty std::function would throw, so a row registered without a factory gives null
    // just as an unknown tag does.
    if (!e || !e->factory)
        return nullptr;
    // Each call runs the factory again and the caller owns the result; the registry keeps no
    // panel. A panel refused below is destroyed on return.
    std::unique_ptr<ASInspectorPanel> panel = e->factory();
    // A factory that makes a panel of another tag is a wrong row: no panel rather than the wrong one.
    if (panel && panel->toolTag() != toolTag)
        return nullptr;
    return panel;
}
