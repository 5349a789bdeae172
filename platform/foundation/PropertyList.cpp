/*
 * Holds the parts around the property-list readers and writers: choosing a reader from the first
 * bytes, loading and saving files, and the error and sorting helpers the text forms share. Reading
 * goes from readFile through read and detectForm to readXml or readOldStyle, with the path put
 * before the message of a parse error. Writing turns the whole value into bytes first and hands
 * them to saveBytes only when that succeeded.
 */
#include "PropertyList.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace PropertyList {

QString Error::toString() const
{
    if (line <= 0)
        return message;
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

namespace detail {

Error errorAt(const QByteArray &input, qsizetype offset, const QString &message)
{
    Error error;
    error.message = message;
    error.offset = qBound(qsizetype(0), offset, input.size());
    int line = 1;
    qsizetype lineStart = 0;
    const char *data = input.constData();
    for (qsizetype i = 0; i < error.offset; ++i) {
        if (data[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    error.line = line;
    error.column = int(qMin<qsizetype>(error.offset - lineStart + 1, std::numeric_limits<int>::max()));
    return error;
}

// The entries are iterators into hash, not copies: they hold only while the hash lives and is not
// modified. QVariantHash has no stable order of its own, so without the sort the same value could
// be written differently from run to run.
std::vector<QVariantHash::const_iterator> sortedEntries(const QVariantHash &hash)
{
    std::vector<QVariantHash::const_iterator> entries;
    entries.reserve(size_t(hash.size()));
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        entries.push_back(it);
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.key() < b.key(); });
    return entries;
}

QString cannotHoldMessage(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("a property list cannot hold an empty value");
    return QStringLiteral("a property list cannot hold a value of type %1").arg(QString::fromLatin1(value.metaType().name()));
}

}  // namespace detail

namespace {

// Answers 0 past the end, so that detectForm can look for a byte order mark in input of no or one
// byte.
unsigned char byteAt(const QByteArray &bytes, qsizetype i)
{
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

bool startsWith(const QByteArray &bytes, qsizetype at, const char *prefix)
{
    const qsizetype length = qsizetype(qstrlen(prefix));
    return bytes.size() - at >= length && memcmp(bytes.constData() + at, prefix, size_t(length)) == 0;
}

enum class Form { OldStyle, Xml, Binary };

Form detectForm(const QByteArray &bytes)
{
    if (startsWith(bytes, 0, "bplist"))
        return Form::Binary;
    const unsigned char u8 = byteAt(bytes, 0);
    const unsigned char u8b = byteAt(bytes, 1);
    // UTF-16 text: look at the first non-blank character, skipping the zero bytes of the other half.
    if ((u8 == 0xFF && u8b == 0xFE) || (u8 == 0xFE && u8b == 0xFF)) {
        // FF FE marks little-endian text, where the low byte of each pair comes first; FE FF marks
        // the reverse. The loop takes whole pairs only, so an odd last byte is left out.
        const bool little = u8 == 0xFF;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            if (hi == 0 && (lo == ' ' || lo == '\t' || lo == '\r' || lo == '\n'))
                continue;
            return (hi == 0 && lo == '<') ? Form::Xml : Form::OldStyle;
        }
        return Form::OldStyle;
    }
    qsizetype at = startsWith(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    // A lone "<" is not enough to mean XML here, since old-style data such as <0fbd7788> starts
    // with it as well.
    if (startsWith(bytes, at, "<?xml") || startsWith(bytes, at, "<!DOCTYPE plist") || startsWith(bytes, at, "<plist"))
        return Form::Xml;
    return Form::OldStyle;
}

}  // namespace

QVariant read(const QByteArray &bytes, Error *error)
{
    switch (detectForm(bytes)) {
    case Form::Xml:
        return readXml(bytes, error);
    case Form::Binary:
        if (error)
            *error = detail::errorAt(bytes, 0, QStringLiteral("binary property lists are not supported"));
        return {};
    case Form::OldStyle:
        break;
    }
    return readOldStyle(bytes, error);
}

QVariant readFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only the message is set, so line stays 0 and toString answers the message alone, without
        // a position.
        if (error)
            *error = Error{QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
        return {};
    }
    // Checked before readAll, so that an oversized file is refused without being loaded into
    // memory.
    if (file.size() > MaxInputBytes) {
        if (error)
            *error = Error{QStringLiteral("%1 is too large for a property list (%2 bytes)").arg(path).arg(file.size())};
        return {};
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own: after a read error it answers the bytes it got,
    // and only the file's error state tells them from a complete file.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = Error{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
        return {};
    }
    // A local error lets the path be added whether or not the caller wants the details. It is
    // copied out on success too, which clears an error left in the caller's variable.
    Error local;
    QVariant value = read(bytes, &local);
    if (local.isError())
        local.message = path + QStringLiteral(": ") + local.message;
    if (error)
        *error = local;
    return value;
}

namespace {

bool saveBytes(const QString &path, const QByteArray &bytes, QString *errorMessage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(bytes);
    // The result of write needs no check of its own, because commit fails when an earlier write
    // did. Until commit succeeds the data sits in a temporary file, and the file at path is
    // untouched.
    if (!file.commit()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace

bool writeXmlFile(const QString &path, const QVariant &value, QString *errorMessage)
{
    Error error;
    const QByteArray bytes = writeXml(value, &error);
    // A value the writer refuses ends here, before any file is opened, so an existing file at path
    // keeps its contents.
    if (error.isError()) {
        if (errorMessage)
            *errorMessage = error.message;
        return false;
    }
    return saveBytes(path, bytes, errorMessage);
}

bool writeOldStyleFile(const QString &path, const QVariant &value, QString *errorMessage)
{
    Error error;
    const QByteArray bytes = writeOldStyle(value, &error);
    if (error.isError()) {
        if (errorMessage)
            *errorMessage = error.message;
        return false;
    }
    return saveBytes(path, bytes, errorMessage);
}

}  // namespace PropertyList
