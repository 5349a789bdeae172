/*
 * Turns the feed's bytes into an UpdateFeed, or into a reason for refusing it, and orders version
 * strings. parse() checks size, then JSON form, then each entry through readEntry(). Validation
 * and comparison both rest on versionParts(), so they agree on what a version is.
 */
#include "UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>

namespace {

// Answers an empty list for text that is no version. split() keeps empty pieces, so "", "3." and
// "3..1" are all refused by the piece check.
QList<qint64> versionParts(const QString &text)
{
    QList<qint64> parts;
    const QStringList pieces = text.split(QLatin1Char('.'));
    if (pieces.isEmpty() || pieces.size() > 4)
        return {};
    for (const QString &piece : pieces) {
        // Nine digits fit easily in a qint64, so the conversion below cannot overflow.
        if (piece.isEmpty() || piece.size() > 9)
            return {};
        for (const QChar c : piece)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        parts.append(piece.toLongLong());
    }
    return parts;
}

// Always answers false, so a caller can record the reason and return in one statement.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool readEntry(const QJsonObject &object, UpdateFeedEntry &entry, const QString &where, QString *error)
{
    const QJsonValue version = object.value(QLatin1String("version"));
    if (!version.isString() || !isVersionString(version.toString()))
        return fail(error, QStringLiteral("%1 has no valid \"version\"").arg(where));
    const QJsonValue page = object.value(QLatin1String("downloadPage"));
    const QUrl url(page.toString(), QUrl::StrictMode);
    if (!page.isString() || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return fail(error, QStringLiteral("%1 has no https \"downloadPage\"").arg(where));
    const QJsonValue notes = object.value(QLatin1String("releaseNotes"));
    // A missing key gives empty notes, but a JSON null is neither undefined nor a string and is
    // refused.
    if (!notes.isUndefined() && !notes.isString())
        return fail(error, QStringLiteral("%1 has \"releaseNotes\" that are not text").arg(where));
    // Filled only after every check has passed, so a refused entry is left untouched.
    entry.version = version.toString();
    entry.downloadPage = url;
    entry.releaseNotes = notes.toString();
    return true;
}

}  // namespace

bool isVersionString(const QString &text)
{
    return !versionParts(text).isEmpty();
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    // A valid version against an invalid one gives 1 - 0 = 1, the reverse gives -1, and two
    // invalid ones count as equal.
    if (left.isEmpty() || right.isEmpty())
        return int(!left.isEmpty()) - int(!right.isEmpty());
    // Runs over the longer list, with 0 for missing parts: "4" against "4.0.1" ties on 4 and 0,
    // then 0 < 1 gives -1.
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const qint64 x = left.value(i, 0);
        const qint64 y = right.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &body, QString *error)
{
    // Checked before parsing; this also catches the one extra byte the updater may have read.
    if (body.size() > MaxBytes) {
        fail(error, QStringLiteral("the feed is larger than %1 bytes").arg(MaxBytes));
        return std::nullopt;
    }
    // QJsonDocument refuses trailing text after the value, and so a feed of two documents.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, parseError.error != QJsonParseError::NoError ? QStringLiteral("the feed is not JSON: %1").arg(parseError.errorString())
                                                                 : QStringLiteral("the feed is not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    UpdateFeed feed;
    if (!readEntry(object, feed.current, QStringLiteral("the feed"), error))
        return std::nullopt;
    const QJsonValue major = object.value(QLatin1String("major"));
    // Only a missing key means no major version. A null or faulty entry refuses the whole feed,
    // even when the main entry is good.
    if (!major.isUndefined()) {
        UpdateFeedEntry entry;
        if (!major.isObject()) {
            fail(error, QStringLiteral("the \"major\" entry is not an object"));
            return std::nullopt;
        }
        if (!readEntry(major.toObject(), entry, QStringLiteral("the \"major\" entry"), error))
            return std::nullopt;
        feed.major = entry;
    }
    return feed;
}
