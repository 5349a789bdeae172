// albumora-textlibrary PATH: writes the text drawer's pre-filled library (a few styled text boxes)
// as the store the program ships and copies into a user's support folder on first use. Run by the
// build; the store is written beside and renamed into place, so a failed run leaves no half file.
#include "ASTextDrawerStore.h"
#include "ObjectStore.h"
#include "StoreError.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);  // the boxes' fonts need the font database
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString partial = path + QStringLiteral(".new");
    ObjectStore::removeFiles(partial);
    const StoreError error = ASTextDrawerStore::writePrefilledStore(partial);
    if (!error.ok()) {
        ObjectStore::removeFiles(partial);
        std::fprintf(stderr, "albumora-textlibrary: %s\n", qPrintable(error.message));
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        ObjectStore::removeFiles(partial);
        std::fprintf(stderr, "albumora-textlibrary: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
