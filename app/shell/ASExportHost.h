#pragma once
// What export and print ask of the album library whose page or album they write: the open page
// (document()) and the window, the page list and its spreads, the album's page size and names, and leaving the open
// page first (the save prompt). The album library implements it; tests hand a fake.
#include "ASOpenPageHost.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class ASDocument;
class QWidget;

class ASExportHost : public virtual ASOpenPageHost
{
public:

    // The window that panels, alerts and progress sheets attach to; null without one.
    virtual QWidget *window() const = 0;
    // Ends the canvas's selection before a page is drawn.
    virtual void deselectAll() = 0;
    // Runs done once the open page is saved or discarded (at once when it needs nothing), cancelled
    // when the user cancels the save prompt.
    virtual void saveOrPromptForPage(std::function<void()> done, std::function<void()> cancelled = {}) = 0;
    // While true, a page document that opens belongs to the one opening it (a print run reads pages).
    virtual void setLoadingPage(bool on) = 0;
    virtual void hideFileExtension(const QString &path) = 0;

    // The page list of the loaded album, with its dummy entries ("in", "dum"), and its spread flags.
    virtual QStringList pagePathsArray() const = 0;
    virtual QStringList pageNamesArray() const = 0;
    virtual QList<bool> pageSpreadsArray() const = 0;
    virtual QStringList albumNamesArray() const = 0;
    virtual QSizeF albumPageSize() const = 0;
    // The entry of the selected page, -1 for none; whether it is a spread.
    virtual int selectedPageIndex() const = 0;
    virtual bool selectedPageIsSpread() const = 0;
    // The album table's selected row and the album whose pages are listed, -1 for none.
    virtual int selectedAlbumRow() const = 0;
    virtual int loadedAlbumIndex() const = 0;
    // The folder of the album at that row; empty for none.
    virtual QString albumPathAtIndex(int index) const = 0;
};
