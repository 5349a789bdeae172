/*
 * Keeps the favourites store in the support folder and fills its first category from the older
 * library's page, through the base store's calls to load, add and save.
 */
#include "FavoritesLibraryStore.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "LocalizedString.h"
#include "PathUtilities.h"

#include <QFileInfo>

QString FavoritesLibraryStore::libraryPath() const
{
    return stringByAppendingPathComponent(ASApplicationContext::current().ASApplicationSupportPath, QStringLiteral("Favorites"));
}

QString FavoritesLibraryStore::defaultCollectionName() const
{
    return LocalizedString(QStringLiteral("My Favorites"), QStringLiteral("Library drawer"));
}

QString FavoritesLibraryStore::oldLibraryPath()
{
    return stringByAppendingPathComponent(ASApplicationContext::current().ASApplicationSupportPath,
                                          QStringLiteral("Shapes/Scrapbook.albumora"));
}

bool FavoritesLibraryStore::importOldLibraries(double zoom)
{
    const QString old = oldLibraryPath();
    const QList<RecordPtr> collections = loadCollections();
    // Either level may be missing: no collections gives a null record here, and value(0) gives one
    // for a collection without categories. The import is then skipped, but the save below still
    // runs.
    const RecordPtr category = collections.isEmpty() ? RecordPtr() : categoriesOfCollection(collections.first()).value(0);
    if (category && QFileInfo::exists(old)) {
        // Read off screen: opening it as a document of the window would hand it to the main window.
        ASDocument document;
        QString error;
        if (document.readFromFile(old, QStringLiteral("Albumora Format"), &error)) {
            // A page without layers yields an empty list through value(0), not an out-of-range
            // access.
            const GraphicList graphics = document.graphicsOnPage(0).value(0);
            addGraphics(graphics, category, false, objectsOfCategory(category).size(), zoom);
        }
    }
    // The result reports the save alone, so an absent or unreadable old library does not by itself
    // return false.
    return saveChanges();
}
