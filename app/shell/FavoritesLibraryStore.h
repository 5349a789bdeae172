#pragma once
// The Favorites library's store: "Favorites" in the application's support folder, read and written,
// its default collection "My Favorites", and the one-time import of the older version's library.
//
// The file is never deleted or made again, whatever state it is found in: it is the user's only copy
// of his favourites. One that cannot be opened is left untouched, its error shown once, and the library
// runs without it (ASLibraryStore.h).
#include "ASLibraryStore.h"

class FavoritesLibraryStore : public ASLibraryStore
{
public:
    QString libraryPath() const override;
    QString defaultCollectionName() const override;

    // The older version's library: the page package "Shapes/Scrapbook.albumora" in the support folder.
    static QString oldLibraryPath();
    // Run once, when this start made the store file: the graphics of the old library's first page and
    // layer become items of the first category of the first collection, one item each; then everything
    // is saved (with the default collection made for the new file). zoom: the thumbnails' zoom. False
    // when the save failed.
    bool importOldLibraries(double zoom) override;
};
