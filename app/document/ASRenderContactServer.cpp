/*
 * Two walks over an album's parallel page lists, one totalling the printed pages and one finding
 * the entry behind a number; both must skip and weigh entries alike, or totals and lookups drift
 * apart.
 */
#include "ASRenderContactServer.h"

#include "PathUtilities.h"

#include <QList>

bool PrintedPageNumbering::isDummyEntry(const QString &path, const char *marker)
{
    return lastPathComponent(path) == QLatin1String(marker);
}

int PrintedPageNumbering::numberOfPages(const QList<QString> &pagePaths, const QList<bool> &spreads)
{
    if (pagePaths.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype i = 0; i < pagePaths.size(); ++i) {
        if (isDummyEntry(pagePaths.at(i), "in"))
            continue;
        // An entry past the end of `spreads` counts as a single page.
        count += (i < spreads.size() && spreads.at(i)) ? 2 : 1;
    }
    return count;
}

int PrintedPageNumbering::arrayIndexForPrintingPageNumber(const QList<QString> &pagePaths, const QList<bool> &spreads,
                                                          int printedPage, bool *isRightSideOfSpread)
{
    if (isRightSideOfSpread)
        *isRightSideOfSpread = false;
    int p = 0;
    for (qsizetype i = 0; i < pagePaths.size(); ++i) {
        if (isDummyEntry(pagePaths.at(i), "in"))
            continue;
        const bool spread = i < spreads.size() && spreads.at(i);
        // For "in", "a" and a spread "b", page 1 gives index 2, page 2 the same index with the
        // right-side flag, page 3 gives -1.
        if (p == printedPage)
            return int(i);
        if (spread && p + 1 == printedPage) {
            if (isRightSideOfSpread)
                *isRightSideOfSpread = true;
            return int(i);
        }
        p += spread ? 2 : 1;
    }
    return -1;
}
