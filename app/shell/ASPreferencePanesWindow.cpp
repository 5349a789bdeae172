/*
 * A table fixed in code drives the preferences window: each row pairs a pane's identifier, label
 * and picture with a factory, and addPanes passes the rows to the window one after another. The
 * toolbar order is a separate list that refers to the rows by identifier.
 */
#include "ASPreferencePanesWindow.h"

#include "ASAuthorPrefsPane.h"
#include "ASDisplayPrefsPane.h"
#include "ASGeneralPrefsPane.h"
#include "ASPrintingPrefsPane.h"
#include "LocalizedString.h"
#include "PreferencesWindowController.h"

const QList<ASPreferencePanesWindow::Pane> &ASPreferencePanesWindow::panes()
{
    // Built once, on the first call. The rows hold factories, so building the table creates no
    // pane.
    static const QList<Pane> table{
        {"GeneralPrefs", "General", "GeneralPrefsIcon.tif", [] { return std::make_unique<ASGeneralPrefsPane>(); }},
        {"DisplayPrefs", "Appearance", "DisplayPrefsIcon.tif", [] { return std::make_unique<ASDisplayPrefsPane>(); }},
        {"AuthorPrefs", "Designer", "AuthorPrefsIcon.png", [] { return std::make_unique<ASAuthorPrefsPane>(); }},
        {"PrintingPrefs", "Printing", "PrintingPrefsIcon.tif", [] { return std::make_unique<ASPrintingPrefsPane>(); }},
    };
    return table;
}

QStringList ASPreferencePanesWindow::displayOrder()
{
    // These strings must match the table's identifiers letter for letter. AuthorPrefs is third
    // there but last here.
    return {QStringLiteral("GeneralPrefs"), QStringLiteral("DisplayPrefs"), QStringLiteral("PrintingPrefs"),
            QStringLiteral("AuthorPrefs")};
}

QString ASPreferencePanesWindow::localizedLabel(const Pane &pane)
{
    return LocalizedString(QString::fromLatin1(pane.label), QStringLiteral("Preference Strings"));
}

void ASPreferencePanesWindow::addPanes(PreferencesWindowController &window)
{
    for (const Pane &pane : panes()) {
        const QString label = localizedLabel(pane);
        window.addPreferencePaneNamed(QString::fromLatin1(pane.identifier), pane.factory, QString::fromLatin1(pane.imageName),
                                      label, label);
    }
}
