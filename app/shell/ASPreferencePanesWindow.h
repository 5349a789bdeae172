#pragma once
// The program's preferences window as the application controller builds it: the table of its panes,
// one row per pane in the order they are added to the window, the order the toolbar shows them in,
// and the window's width. Each pane is a class of its own file; adding a pane is adding a row.
#include "PreferencePane.h"

#include <QList>
#include <QStringList>

class PreferencesWindowController;

class ASPreferencePanesWindow
{
public:
    struct Pane {
        const char *identifier;
        const char *label;      // a key of the strings table "Preference Strings", also the tool tip
        const char *imageName;  // the toolbar button's picture
        PreferencePaneRegistry::Factory factory;
    };
    static constexpr double Width = 420.0;

    // In registration order.
    static const QList<Pane> &panes();
    // The toolbar's order, which differs from the registration order.
    static QStringList displayOrder();
    static QString localizedLabel(const Pane &pane);
    // Adds every pane of the table to the window, in the table's order.
    static void addPanes(PreferencesWindowController &window);
};
