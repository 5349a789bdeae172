#include "VLABVBestPathExtensionForFile.h"

#include <QByteArray>
#include <QFile>

namespace {

constexpr qint64 HeadBytes = 64;

bool at(const QByteArray &head, int offset, const char *text)
{
    const QByteArray wanted(text);
    return head.size() >= offset + wanted.size() && head.mid(offset, wanted.size()) == wanted;
}

uchar byteAt(const QByteArray &head, int offset)
{
    return offset < head.size() ? uchar(head[offset]) : 0;
}

// An MPEG audio frame header at offset: the 11-bit sync, a version and layer that exist, a bit rate
// index other than free (0) and bad (15), a sample rate index other than reserved (3). Layer bits 00
// with a 12-bit sync is ADTS instead.
enum class Frame { None, Layer3, Adts, OtherLayer };
Frame frameAt(const QByteArray &head, int offset)
{
    if (head.size() < offset + 4)
        return Frame::None;
    const uchar b0 = byteAt(head, offset), b1 = byteAt(head, offset + 1), b2 = byteAt(head, offset + 2);
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0)
        return Frame::None;
    const int version = (b1 >> 3) & 3;
    const int layer = (b1 >> 1) & 3;
    if (layer == 0)
        return (b1 & 0xF6) == 0xF0 && ((b2 >> 2) & 0xF) < 13 ? Frame::Adts : Frame::None;
    if (version == 1)
        return Frame::None;
    const int bitRate = (b2 >> 4) & 0xF;
    const int sampleRate = (b2 >> 2) & 3;
    if (bitRate == 0 || bitRate == 15 || sampleRate == 3)
        return Frame::None;
    return layer == 1 ? Frame::Layer3 : Frame::OtherLayer;
}

// What an audio file reader of ours opens: the format's extension, "" for one it opens without a
// name for it, nothing for content it does not open.
std::optional<QString> soundExtension(const QByteArray &head)
{
    if (at(head, 0, "ID3") && head.size() >= 10)
        return QStringLiteral("mp3");
    if (at(head, 0, "FORM") && (at(head, 8, "AIFF") || at(head, 8, "AIFC")))
        return QStringLiteral("aif");
    if (at(head, 0, "caff"))
        return QStringLiteral("caf");
    if (at(head, 0, "RIFF") && at(head, 8, "WAVE"))
        return QStringLiteral("wav");
    if (at(head, 4, "ftyp") && head.size() >= 12) {
        const QByteArray brand = head.mid(8, 4);
        if (brand == "M4A " || brand == "M4B " || brand == "M4P ")
            return QStringLiteral("m4a");
        // QuickTime movies are not opened as sound files; the other MPEG-4 brands are.
        if (brand.startsWith("qt"))
            return std::nullopt;
        if (brand == "isom" || brand == "iso2" || brand == "mp41" || brand == "mp42" || brand.startsWith("3gp"))
            return QString(QLatin1String(""));
        return std::nullopt;
    }
    switch (frameAt(head, 0)) {
    case Frame::Layer3:
        return QStringLiteral("mp3");
    case Frame::Adts:
    case Frame::OtherLayer:
        return QString(QLatin1String(""));
    case Frame::None:
        break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> VLABVBestPathExtensionForFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(HeadBytes);
    if (const std::optional<QString> sound = soundExtension(head))
        return sound;
    if (head.size() > 10 && at(head, 4, "ftypqt"))
        return QStringLiteral("mov");
    return std::nullopt;
}
