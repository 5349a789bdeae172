#pragma once
// What the page renderer asks of the window controller that runs a print or export: which album pages
// make up the run, the page document of each, the files of pages rendered beforehand, and the page
// background and layer visibility. The export controller implements it; the renderer never knows
// albums itself. The open page and the page background are declared once (ASOpenPageHost,
// ASPageBackground): the background is of the printing document while there is one, else of the open
// page.
//
// Printed page numbers count from 0 over the album's page list: the leading "in" cell is skipped, a
// spread gives two printed pages (its left, then its right half), every other entry one (a "dum" filler
// too, which holds no page and prints blank).
#include "ASOpenPageHost.h"
#include "ASPageBackground.h"

#include <QList>
#include <QString>

class ASDocument;

class ASRenderContactServer : public virtual ASOpenPageHost, public virtual ASPageBackground
{
public:
    // A page or an album is being printed or exported through the print system.
    virtual bool printing() const = 0;
    // 1 unless an album is printed; for an album the number of printed pages (0 for an empty list).
    virtual int numberOfPagesToPrint() const = 0;
    // Opens the page document of that printed page as the printing document (null for a filler).
    virtual void loadPrintingPageAtIndex(int printedPage) = 0;
    virtual ASDocument *printingDocument() const = 0;
    // The file the page was rendered to beforehand, or empty.
    virtual QString filePathForPrintedPage(int printedPage) const = 0;
    // Ends the print run the renderer belonged to.
    virtual void printingComplete() = 0;

    // The layers' visibility, of the printing document while there is one, else of the open page.
    virtual bool layerAtIndexIsVisible(int index) = 0;
    // Ends the selection on the canvas before a page is printed.
    virtual void deselectAll() = 0;
};

// The page-list side of printed page numbers, shared by every contact server: the entry index of
// printed page n and whether it is the right half of a spread; -1 when no entry gives that page.
// `pagePaths` and `spreads` are the parallel lists of the page list.
struct PrintedPageNumbering {
    static bool isDummyEntry(const QString &path, const char *marker);
    static int numberOfPages(const QList<QString> &pagePaths, const QList<bool> &spreads);
    static int arrayIndexForPrintingPageNumber(const QList<QString> &pagePaths, const QList<bool> &spreads,
                                               int printedPage, bool *isRightSideOfSpread);
};
