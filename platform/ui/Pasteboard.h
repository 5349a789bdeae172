#pragma once
// The general pasteboard: the system clipboard seen as a set of typed data items with a change count.
//
// Types. The program names its pasteboard types as the design does ("ZEMRA Print Line", "TIFF", the
// file-names type); the clipboard carries MIME formats. One table maps each named type to the MIME
// format it travels as, and every reader and writer (copy and paste, drags and drops) goes through it,
// so the two always agree. A name the table does not know travels as itself.
//
// Announcing. The clipboard cannot announce a type whose data would be supplied later: a writer sets
// every type together with its data, and a type without data is not written at all, so a program
// that pastes never finds a type it cannot read.
//
// Change count. Ours, not the system's: it starts at 0 and goes up by one every time the clipboard's
// contents change, whoever changed them (this program or another one). A writer learns the count its
// own write left, so it can tell later whether the contents are still the ones it wrote.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QClipboard;
class QMimeData;

class Pasteboard : public QObject
{
    Q_OBJECT
public:
    // The named types the program writes and reads.
    static const QString GraphicsType;         // "ZEMRA Print Line": graphics copied or dragged from a page
    static const QString LibraryGraphicsType;  // "ZEMRA Print Line 1": graphics from the drawers and libraries
    static const QString TIFFType;             // "image/tiff": a picture
    static const QString FilenamesType;        // "text/uri-list": a list of files

    // The MIME format a named type travels as (the name itself for one the table does not know), and
    // back.
    static QString mimeTypeForType(const QString &type);
    static QString typeForMimeType(const QString &mimeType);

    // The one pasteboard over the application's clipboard.
    static Pasteboard &generalPasteboard();

    qint64 changeCount() const { return m_changeCount; }

    // Replaces the contents with these items (named type, data), in order of preference; an item with
    // empty data is left out. Answers the change count the write leaves.
    using Item = QPair<QString, QByteArray>;
    qint64 setItems(const QList<Item> &items);

    // The named types the contents carry, and the first of the given ones that they carry (empty for
    // none).
    bool hasType(const QString &type) const;
    QString availableTypeFromArray(const QStringList &types) const;
    // The data of a named type; empty when the contents do not carry it or carry more than maxBytes.
    QByteArray dataForType(const QString &type, qsizetype maxBytes) const;
    // The local files the contents name (the file-names type), in order; non-local addresses are left
    // out.
    QStringList fileNames() const;
    // A picture the contents carry (an image format the platform reads, at most maxBytes of it), or
    // null.
    QImage image(qsizetype maxBytes) const;
    // The contents as they are, for a reader that takes the same data from drops (null when empty).
    const QMimeData *contents() const;

private:
    explicit Pasteboard(QClipboard *clipboard);

    QClipboard *m_clipboard = nullptr;
    qint64 m_changeCount = 0;
};
