#pragma once
// The masks library: the read-only store of mask shapes shipped with the program, an SQLite file
// named "Masks Library" installed beside the program's other data (SQLite cannot open a file inside
// the program's resources). One table, "MaskObject", one row per mask: "index" (the order of the
// menu), "name" (its title), "thumbnail" (PNG of the menu picture), "defaultSoftness" and
// "imageData" (PNG of the grey mask: white where the picture shows).
//
// Reading opens the file read-only through QtSql and takes every row in index order. Everything in
// the file is untrusted: pictures larger than MaxMaskSide on a side are refused before they are
// decoded, a row that does not read is left out, and a file that is missing or not such a store is an
// error with a message, never a crash. Writing (the build's generator) goes to a new file that is
// renamed into place.
//
// This is the one place that knows the store's layout, kept small for the object store to take over.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct ASMaskRecord {
    qint64 index = 0;
    QString name;
    QImage thumbnail;
    qint64 defaultSoftness = 0;
    QByteArray imageData;  // PNG, decoded on use (maskImage)
};

class ASMasksLibrary
{
public:
    static constexpr int MaxMaskSide = 4096;
    static QString storeName() { return QStringLiteral("Masks Library"); }
    // Where the program reads the library: the path a test or the shell set, else the data folder
    // beside the program (bin/../share/albumora).
    static QString storePath();
    static void setStorePath(const QString &path);

    struct ReadResult {
        QList<ASMaskRecord> masks;
        QString error;  // empty when the store was read
        bool ok() const { return error.isEmpty(); }
    };
    static ReadResult read(const QString &path);
    // The mask picture of a record, grey; null when its data does not decode or is too large.
    static QImage maskImage(const ASMaskRecord &record);
    // Writes the masks as a new store at path (replacing what is there); an error message or empty.
    static QString write(const QString &path, const QList<ASMaskRecord> &masks, const QList<QImage> &maskPictures);
};
