// The general pasteboard over QClipboard: named types mapped to MIME formats in one table, and a change
// count of our own kept from the clipboard's change signal.
#include "Pasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <memory>

const QString Pasteboard::GraphicsType = QStringLiteral("ZEMRA Print Line");
const QString Pasteboard::LibraryGraphicsType = QStringLiteral("ZEMRA Print Line 1");
const QString Pasteboard::TIFFType = QStringLiteral("image/tiff");
const QString Pasteboard::FilenamesType = QStringLiteral("text/uri-list");

namespace {
struct TypeRow {
    const char *type;
    const char *mime;
};
// The named types whose names are no MIME formats.
constexpr TypeRow TypeTable[] = {
    {"ZEMRA Print Line", "application/x-albumora-graphics"},
    {"ZEMRA Print Line 1", "application/x-albumora-library-graphics"},
};
} // namespace

QString Pasteboard::mimeTypeForType(const QString &type)
{
    for (const TypeRow &row : TypeTable)
        if (type == QLatin1String(row.type))
            return QString::fromLatin1(row.mime);
    return type;
}

QString Pasteboard::typeForMimeType(const QString &mimeType)
{
    for (const TypeRow &row : TypeTable)
        if (mimeType == QLatin1String(row.mime))
            return QString::fromLatin1(row.type);
    return mimeType;
}

Pasteboard &Pasteboard::generalPasteboard()
{
    // Made with the application's clipboard and kept for the life of the process; the clipboard
    // object itself goes with the application, and the connection with it.
    static Pasteboard *general = new Pasteboard(QGuiApplication::clipboard());
    return *general;
}

Pasteboard::Pasteboard(QClipboard *clipboard) : m_clipboard(clipboard)
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

const QMimeData *Pasteboard::contents() const
{
    return m_clipboard ? m_clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

qint64 Pasteboard::setItems(const QList<Item> &items)
{
    auto data = std::make_unique<QMimeData>();
    for (const Item &item : items)
        if (!item.second.isEmpty())
            data->setData(mimeTypeForType(item.first), item.second);
    const qint64 before = m_changeCount;
    m_clipboard->setMimeData(data.release(), QClipboard::Clipboard);  // the clipboard owns it
    // A platform that does not signal its own writes still counts this one as a change.
    if (m_changeCount == before)
        ++m_changeCount;
    return m_changeCount;
}

bool Pasteboard::hasType(const QString &type) const
{
    const QMimeData *data = contents();
    return data && data->hasFormat(mimeTypeForType(type));
}

QString Pasteboard::availableTypeFromArray(const QStringList &types) const
{
    for (const QString &type : types)
        if (hasType(type))
            return type;
    return {};
}

QByteArray Pasteboard::dataForType(const QString &type, qsizetype maxBytes) const
{
    const QMimeData *data = contents();
    if (!data || !data->hasFormat(mimeTypeForType(type)))
        return {};
    QByteArray bytes = data->data(mimeTypeForType(type));
    return bytes.size() > maxBytes ? QByteArray() : bytes;
}

QStringList Pasteboard::fileNames() const
{
    const QMimeData *data = contents();
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

QImage Pasteboard::image(qsizetype maxBytes) const
{
    const QMimeData *data = contents();
    if (!data)
        return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull() && image.sizeInBytes() <= maxBytes)
            return image;
    }
    for (const QByteArray &mime : QImageReader::supportedMimeTypes()) {
        const QString format = QString::fromLatin1(mime);
        if (!data->hasFormat(format))
            continue;
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty() || bytes.size() > maxBytes)
            continue;
        // The picture's size is checked before it is decoded: a small file may claim a huge picture.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() * 4 > maxBytes)
            continue;
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return {};
}
