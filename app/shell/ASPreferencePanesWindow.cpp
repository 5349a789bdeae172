#include "ASPreferencePanesWindow.h"

#include "ASAuthorPrefsPane.h"
#include "ASPrintingPrefsPane.h"
#include "LocalizedString.h"

#include <QTabWidget>
#include <QVBoxLayout>

void ASPreferencePanesWindow::registerPanes(PreferencePaneRegistry &registry)
{
    const QString table = QStringLiteral("Miscellaneous");
    registry.registerPane(QStringLiteral("AuthorPrefs"), LocalizedString(QStringLiteral("Designer"), table),
                          [] { return std::make_unique<ASAuthorPrefsPane>(); });
    registry.registerPane(QStringLiteral("PrintingPrefs"), LocalizedString(QStringLiteral("Printing"), table),
                          [] { return std::make_unique<ASPrintingPrefsPane>(); });
}

ASPreferencePanesWindow::ASPreferencePanesWindow(const PreferencePaneRegistry &registry, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PreferencePanesWindow"));
    setWindowTitle(LocalizedString(QStringLiteral("Preferences"), QStringLiteral("Miscellaneous")));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    for (const QString &identifier : registry.identifiers()) {
        std::unique_ptr<PreferencePane> pane = registry.createPane(identifier);
        if (!pane)
            continue;
        if (QWidget *view = pane->loadMainView())
            m_tabs->addTab(view, registry.labelForIdentifier(identifier));
        m_panes.emplace_back(identifier, std::move(pane));
    }
}

// The tabs' views go with the window's children; the panes, which only watch them, go after.
ASPreferencePanesWindow::~ASPreferencePanesWindow() = default;

PreferencePane *ASPreferencePanesWindow::paneWithIdentifier(const QString &identifier) const
{
    for (const auto &[name, pane] : m_panes)
        if (name == identifier)
            return pane.get();
    return nullptr;
}
