/*
 * Reads and writes mask records as rows of an SQLite table, converting their pictures to and from
 * PNG bytes. Reading decodes the thumbnails at once but leaves the mask pictures encoded until
 * maskImage is asked for one. Both directions open the database through a short-lived Connection,
 * so queries and handles must be gone before it ends. Writing fills a neighbouring file in one
 * transaction, closes it and only then puts it at the requested path. Failures come back as text,
 * and an empty text means success.
 */
#include "ASMasksLibrary.h"

#include "ASApplicationContext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace {

// Held by the current application context, so the chosen path belongs to that context; empty
// selects the installed location.
struct MasksLibraryPart {
    QString path;
};

// Each use gets a connection of its own, closed and removed when it ends.
class Connection
{
public:
    explicit Connection(const QString &path, bool readOnly)
    {
        // Qt keeps connections in a table by name, and adding a name again replaces the earlier
        // connection. The atomic counter keeps names distinct even when threads open stores at the
        // same time.
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("albumora-masks-%1").arg(counter++);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    ~Connection()
    {
        {
            // This handle lives in its own block because removeDatabase expects no QSqlDatabase
            // for the name to be alive. Callers follow the same rule by declaring their handle and
            // query after the Connection, so those are destroyed first.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QImage decodedPicture(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Takes the dimensions from the header, before memory for the pixels is needed: 4096 × 4096
    // passes, 4097 × 10 gives a null image.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ASMasksLibrary::MaxMaskSide || size.height() > ASMasksLibrary::MaxMaskSide)
        return {};
    return reader.read();
}

QByteArray pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return data;
}

}  // namespace

QString ASMasksLibrary::storePath()
{
    const QString &chosen = ASApplicationContext::current().part<MasksLibraryPart>().path;
    if (!chosen.isEmpty())
        return chosen;
    // With the program in /opt/app/bin, cleanPath resolves the ".." and the folder becomes
    // /opt/app/share/albumora.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/albumora/") + storeName());
}

void ASMasksLibrary::setStorePath(const QString &path)
{
    ASApplicationContext::current().part<MasksLibraryPart>().path = path;
}

ASMasksLibrary::ReadResult ASMasksLibrary::read(const QString &path)
{
    ReadResult result;
    // SQLite would make an empty file where there is none; read-only it fails, but say why plainly.
    if (path.isEmpty() || !QFile::exists(path)) {
        result.error = QCoreApplication::translate("ASMasksLibrary", "There is no masks library at %1.").arg(path);
        return result;
    }
    Connection connection(path, true);
    QSqlDatabase db = connection.database();
    if (!db.open()) {
        result.error = db.lastError().text();
        return result;
    }
    QSqlQuery query(db);
    // SQLite may open a file that is no database without complaint, so a wrong format or a lacking
    // table or column shows up here.
    if (!query.exec(QStringLiteral("SELECT \"index\", name, thumbnail, defaultSoftness, imageData FROM MaskObject "
                                   "ORDER BY \"index\" ASC"))) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        bool indexRead = false, softnessRead = false;
        ASMaskRecord record;
        record.index = query.value(0).toLongLong(&indexRead);
        record.name = query.value(1).toString();
        record.thumbnail = decodedPicture(query.value(2).toByteArray());
        record.defaultSoftness = query.value(3).toLongLong(&softnessRead);
        record.imageData = query.value(4).toByteArray();
        // A thumbnail that fails to decode does not drop the row; the record keeps a null picture.
        if (!indexRead || !softnessRead || record.imageData.isEmpty())
            continue;
        result.masks.append(record);
    }
    return result;
}

QImage ASMasksLibrary::maskImage(const ASMaskRecord &record)
{
    const QImage picture = decodedPicture(record.imageData);
    return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_Grayscale8);
}

QString ASMasksLibrary::write(const QString &path, const QList<ASMaskRecord> &masks, const QList<QImage> &maskPictures)
{
    const QString partial = path + QStringLiteral(".new");
    // A leftover from an interrupted run would already hold the table and make CREATE TABLE fail.
    QFile::remove(partial);
    QString error;
    {
        Connection connection(partial, false);
        QSqlDatabase db = connection.database();
        if (!db.open())
            return db.lastError().text();
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE MaskObject (\"index\" INTEGER NOT NULL, name TEXT NOT NULL, "
                                       "thumbnail BLOB, defaultSoftness INTEGER NOT NULL, imageData BLOB NOT NULL)")))
            return query.lastError().text();
        db.transaction();
        for (qsizetype i = 0; i < masks.size(); ++i) {
            const ASMaskRecord &mask = masks.at(i);
            // Pictures pair with masks by position, and masks beyond the list keep their encoded
            // bytes: with three masks and two pictures, the third uses its own imageData.
            const QByteArray image = i < maskPictures.size() ? pngData(maskPictures.at(i)) : mask.imageData;
            query.prepare(QStringLiteral("INSERT INTO MaskObject (\"index\", name, thumbnail, defaultSoftness, imageData) "
                                         "VALUES (?, ?, ?, ?, ?)"));
            query.addBindValue(mask.index);
            // A null QString is bound as SQL NULL, which the NOT NULL column refuses; an empty
            // string is accepted.
            query.addBindValue(mask.name.isNull() ? QStringLiteral("") : mask.name);
            query.addBindValue(pngData(mask.thumbnail));
            query.addBindValue(mask.defaultSoftness);
            query.addBindValue(image);
            if (!query.exec()) {
                error = query.lastError().text();
                break;
            }
        }
        // After a failed insert the commit is skipped, and closing the connection discards the
        // open transaction.
        if (error.isEmpty() && !db.commit())
            error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    // QFile::rename does not overwrite, so the old store has to go first. By now the block above
    // has closed the new file.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QCoreApplication::translate("ASMasksLibrary", "Cannot write %1.").arg(path);
    }
    return {};
}
