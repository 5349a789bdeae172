// The manifest of a kit file: its one table of keys, the strict reader and the writer.
#include "TessakitFile.h"

#include "ColorString.h"
#include "TessakitConstants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <cmath>

namespace {

namespace Key {
const QString formatVersion = QStringLiteral("formatVersion");
const QString info = QStringLiteral("info");
const QString objects = QStringLiteral("objects");
const QString tags = QStringLiteral("tags");
const QString suggestedRetailPrice = QStringLiteral("suggestedRetailPrice");
const QString releases = QStringLiteral("releases");
const QString numberOfPictures = QStringLiteral("numberOfPictures");
const QString primaryColor = QStringLiteral("primaryColor");
const QString secondaryColors = QStringLiteral("secondaryColors");
const QString secondaryColorName = QStringLiteral("name");
const QString secondaryColorValue = QStringLiteral("color");
}  // namespace Key

// Required refuses an absent, null or empty text. Optional takes an absent or null one as a null
// QString and an empty one as it is.
enum class Need { Optional, Required };
constexpr int Short = TessakitFile::maxShortText;
constexpr int Long = TessakitFile::maxLongText;

// One row ties a JSON key to the TessakitInfo member it fills. readInfo and writeManifest both
// loop over the rows, so a new row is read and written with no other change; limit and need matter
// only when reading.
struct InfoText {
    const char *key;
    QString TessakitInfo::*member;
    int limit;
    Need need;
};
const InfoText kInfoTexts[] = {
    {"UUID", &TessakitInfo::UUID, Short, Need::Required},
    {"name", &TessakitInfo::name, Short, Need::Optional},
    {"description", &TessakitInfo::description, Long, Need::Optional},
    {"kitType", &TessakitInfo::kitType, Short, Need::Optional},
    {"kitSize", &TessakitInfo::kitSize, Short, Need::Optional},
    {"designerName", &TessakitInfo::designerName, Short, Need::Optional},
    {"designerContactName", &TessakitInfo::designerContactName, Short, Need::Optional},
    {"designerURL", &TessakitInfo::designerURL, Short, Need::Optional},
    {"designerEmailAddress", &TessakitInfo::designerEmailAddress, Short, Need::Optional},
    {"designerPhoneNumber", &TessakitInfo::designerPhoneNumber, Short, Need::Optional},
    {"designerDescription", &TessakitInfo::designerDescription, Long, Need::Optional},
    {"designerAddress", &TessakitInfo::designerAddress, Long, Need::Optional},
    {"ownerName", &TessakitInfo::ownerName, Short, Need::Optional},
    {"ownerContactName", &TessakitInfo::ownerContactName, Short, Need::Optional},
    {"ownerURL", &TessakitInfo::ownerURL, Short, Need::Optional},
    {"ownerEmailAddress", &TessakitInfo::ownerEmailAddress, Short, Need::Optional},
    {"ownerPhoneNumber", &TessakitInfo::ownerPhoneNumber, Short, Need::Optional},
    {"ownerDescription", &TessakitInfo::ownerDescription, Long, Need::Optional},
    {"ownerAddress", &TessakitInfo::ownerAddress, Long, Need::Optional},
    {"licenseType", &TessakitInfo::licenseType, Short, Need::Optional},
    {"currency", &TessakitInfo::currency, Short, Need::Optional},
    {"copyright", &TessakitInfo::copyright, Short, Need::Optional},
    {"licenseAgreement", &TessakitInfo::licenseAgreement, Long, Need::Optional},
};

// Works as InfoText does, but has no limit column because readObject reads each of these texts
// with Short.
struct ObjectText {
    const char *key;
    QString TessakitObject::*member;
    Need need;
};
const ObjectText kObjectTexts[] = {
    {"filename", &TessakitObject::filename, Need::Required},
    {"name", &TessakitObject::name, Need::Optional},
    {"type", &TessakitObject::type, Need::Required},
    {"subtype", &TessakitObject::subtype, Need::Optional},
    {"orientation", &TessakitObject::orientation, Need::Optional},
    {"paperType", &TessakitObject::paperType, Need::Optional},
    {"primaryColorName", &TessakitObject::primaryColorName, Need::Optional},
};

// Each text serves twice, as the key in the JSON entry and as the key in the release's
// QVariantMap, so reader and writer both loop over this array.
const QString kReleaseKeys[] = {Tessakit::AOReleaseDate, Tessakit::AOReleaseVersion, Tessakit::AOReleaseSummary};

// Reads values of one JSON object, refusing wrong kinds; the first problem is kept with the place
// where it was found ("objects[3].tags[0]").
class FieldReader
{
public:
    // error must not be null and must outlive the reader, since failAt writes through it without a
    // check. place is the path put in front of each key in messages, such as "info" or
    // "objects[3]".
    FieldReader(const QJsonObject &object, const QString &place, QString *error)
        : m_object(object), m_place(place), m_error(error)
    {
    }

    // Leaves *out null when the key is absent or null, and non-null when it holds a text, even "".
    // writeManifest relies on this difference to decide which keys to write.
    bool text(const QString &key, int limit, Need need, QString *out)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            if (need == Need::Required)
                return fail(key, QStringLiteral("is missing"));
            *out = QString();
            return true;
        }
        return textValue(value, where(key), limit, need, out);
    }

    // Items are read as Required, so one null or empty item refuses the whole list: ["red", ""] as
    // the tags of the fourth graphic fails with "objects[3].tags[1] is empty".
    bool textList(const QString &key, QStringList *out)
    {
        QJsonArray array;
        if (!list(key, TessakitFile::maxListItems, &array))
            return false;
        out->clear();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QString item;
            if (!textValue(array[i], QStringLiteral("%1[%2]").arg(where(key)).arg(i), Short, Need::Required, &item))
                return false;
            out->append(item);
        }
        return true;
    }

    // An absent or null key gives an empty array, so callers simply loop zero times. The limit
    // itself is allowed: with maxListItems, 256 items pass and 257 do not.
    bool list(const QString &key, int limit, QJsonArray *out)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            *out = QJsonArray();
            return true;
        }
        if (!value.isArray())
            return fail(key, QStringLiteral("must be a list"));
        if (value.toArray().size() > limit)
            return fail(key, QStringLiteral("holds more than %1 items").arg(limit));
        *out = value.toArray();
        return true;
    }

    // Takes a value and its full place instead of a key, because callers pass list elements, whose
    // place carries an index.
    bool object(const QJsonValue &value, const QString &place, QJsonObject *out)
    {
        if (!value.isObject())
            return failAt(place, QStringLiteral("must be an object"));
        *out = value.toObject();
        return true;
    }

    // An absent number resets the optional, which keeps "not given" apart from a given 0.
    bool number(const QString &key, std::optional<double> *out)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            out->reset();
            return true;
        }
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0)
            return fail(key, QStringLiteral("must be a number of at least 0"));
        *out = value.toDouble();
        return true;
    }

    // An absent key gives 0, whatever low is. Both ends are allowed: with 0 to 1000, 12 and 1000
    // pass, 2.5 fails because its floor is 2, and 1001 is out of range.
    bool wholeNumber(const QString &key, int low, int high, int *out)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            *out = 0;
            return true;
        }
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::floor(number) || number < low || number > high)
            return fail(key, QStringLiteral("must be a whole number from %1 to %2").arg(low).arg(high));
        *out = int(number);
        return true;
    }

    bool color(const QString &key, Need need, QColor *out)
    {
        QString text;
        if (!this->text(key, Short, need, &text))
            return false;
        // Only an absent or null optional key leaves text null here, and that means no colour. An
        // empty optional text is non-null, so it goes on to the parser and isValid() decides; with
        // Required, text() has already refused both.
        if (text.isNull()) {
            *out = QColor();
            return true;
        }
        *out = colorFromVeltraneStringRepresentation(text);
        if (!out->isValid())
            return fail(key, QStringLiteral("is not a colour (\"r g b a\", each from 0 to 1)"));
        return true;
    }

    bool fail(const QString &key, const QString &what) { return failAt(where(key), what); }
    // Returns false in every case, so a caller can report and stop in one statement. It overwrites
    // *m_error, so the first problem is kept only because callers return at once.
    bool failAt(const QString &place, const QString &what)
    {
        *m_error = place + QLatin1Char(' ') + what;
        return false;
    }

private:
    QString where(const QString &key) const { return m_place.isEmpty() ? key : m_place + QLatin1Char('.') + key; }

    // The limit counts UTF-16 code units, as QString::size() does, so most emoji count as two. A
    // null QString from the JSON value becomes an empty non-null one, because null is how text()
    // reports an absent key.
    bool textValue(const QJsonValue &value, const QString &place, int limit, Need need, QString *out)
    {
        if (!value.isString())
            return failAt(place, QStringLiteral("must be a text"));
        const QString text = value.toString();
        if (text.size() > limit)
            return failAt(place, QStringLiteral("is longer than %1 characters").arg(limit));
        if (need == Need::Required && text.isEmpty())
            return failAt(place, QStringLiteral("is empty"));
        *out = text.isNull() ? QString(QLatin1String("")) : text;
        return true;
    }

    QJsonObject m_object;
    QString m_place;
    QString *m_error;
};

// Expects a freshly reset info: texts and tags are overwritten, but releases are appended. On
// failure info stays partly filled, and readManifest resets it.
bool readInfo(const QJsonObject &object, TessakitInfo *info, QString *error)
{
    FieldReader reader(object, Key::info, error);
    for (const InfoText &field : kInfoTexts)
        if (!reader.text(QString::fromLatin1(field.key), field.limit, field.need, &(info->*field.member)))
            return false;
    if (!reader.textList(Key::tags, &info->tags) || !reader.number(Key::suggestedRetailPrice, &info->suggestedRetailPrice))
        return false;
    QJsonArray releases;
    if (!reader.list(Key::releases, TessakitFile::maxListItems, &releases))
        return false;
    for (qsizetype i = 0; i < releases.size(); ++i) {
        // The first arg call fills %1 and %2, the second fills %3, so the third release is
        // reported as "info.releases[2]".
        const QString place = QStringLiteral("%1.%2[%3]").arg(Key::info, Key::releases).arg(i);
        QJsonObject entry;
        if (!reader.object(releases[i], place, &entry))
            return false;
        FieldReader entryReader(entry, place, error);
        QVariantMap release;
        for (const QString &key : kReleaseKeys) {
            QString text;
            // The summary may run to 65536 characters, the date and version to 1024.
            if (!entryReader.text(key, key == Tessakit::AOReleaseSummary ? Long : Short, Need::Optional, &text))
                return false;
            // Only texts that were given go into the map, so contains() tells an absent text from
            // an empty one. An entry {} still becomes an empty map and keeps its position in the
            // list.
            if (!text.isNull())
                release.insert(key, text);
        }
        info->releases.append(release);
    }
    return true;
}

// graphic must be new, because secondary colours are appended to it. It may be partly filled on
// failure; readManifest then never adds it to the list.
bool readObject(const QJsonObject &object, const QString &place, TessakitObject *graphic, QString *error)
{
    FieldReader reader(object, place, error);
    for (const ObjectText &field : kObjectTexts)
        if (!reader.text(QString::fromLatin1(field.key), Short, field.need, &(graphic->*field.member)))
            return false;
    // The loop above has already refused a missing or empty filename, so the other naming rules
    // are what can fail here. A name ".rose.png" in the first graphic gives: objects[0].filename
    // ".rose.png" starts with a dot.
    if (const QString problem = TessakitFile::fileNameProblem(graphic->filename); !problem.isEmpty())
        return reader.fail(QStringLiteral("filename"), problem);
    if (!reader.wholeNumber(Key::numberOfPictures, 0, 1000, &graphic->numberOfPictures)
        || !reader.textList(Key::tags, &graphic->tags) || !reader.color(Key::primaryColor, Need::Optional, &graphic->primaryColor))
        return false;
    QJsonArray colors;
    if (!reader.list(Key::secondaryColors, TessakitFile::maxListItems, &colors))
        return false;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const QString entryPlace = QStringLiteral("%1.%2[%3]").arg(place, Key::secondaryColors).arg(i);
        QJsonObject entry;
        if (!reader.object(colors[i], entryPlace, &entry))
            return false;
        FieldReader entryReader(entry, entryPlace, error);
        QString name;
        QColor color;
        if (!entryReader.text(Key::secondaryColorName, Short, Need::Required, &name)
            || !entryReader.color(Key::secondaryColorValue, Need::Required, &color))
            return false;
        // The JSON keys "name" and "color" become AOName and AOColorActual, and the colour is kept
        // as a QColor instead of its text; writeManifest reverses both. As both parts are
        // Required, a stored map has a non-empty name and a valid colour.
        graphic->secondaryColors.append(QVariantMap{{Tessakit::AOName, name}, {Tessakit::AOColorActual, color}});
    }
    return true;
}

}  // namespace

// The first rule that applies gives the answer. The texts have no subject because the caller puts
// the place in front of them.
QString TessakitFile::fileNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("is empty");
    // Both slashes are refused on every platform, since a name holding a separator could lead to
    // another folder, and the backslash is one on Windows.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("\"%1\" is not one plain name (it holds a slash)").arg(name);
    if (name.contains(QChar(0)))
        return QStringLiteral("holds a NUL character");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("\"%1\" starts with a dot").arg(name);
    // The bound is on UTF-8 bytes, not characters: 127 "é" make 254 bytes and pass, 128 make 256
    // and are refused.
    if (name.toUtf8().size() > maxFileNameBytes)
        return QStringLiteral("is longer than %1 bytes").arg(maxFileNameBytes);
    return QString();
}

// info and objects must not be null; error may be. The checks run from the whole to the parts:
// size, syntax, version, info, then each graphic in order, and the first failure ends the reading.
// On success *error is left untouched.
bool TessakitFile::readManifest(const QByteArray &data, TessakitInfo *info, QList<TessakitObject> *objects, QString *error)
{
    QString problem;
    // Drops whatever was read before the failure, so the caller sees no partial kit. A finished
    // message reads "Manifest.json: objects[3].tags[0] is empty".
    auto fail = [&](const QString &reason) {
        *info = TessakitInfo();
        objects->clear();
        if (error)
            *error = manifestFileName() + QStringLiteral(": ") + reason;
        return false;
    };
    *info = TessakitInfo();
    // Both outputs are emptied before reading too, because releases and graphics are appended to
    // what is there.
    objects->clear();
    // Comes before parsing, so an oversized input is refused without the cost of a parse. Exactly
    // 1048576 bytes still pass.
    if (data.size() > maxManifestBytes)
        return fail(QStringLiteral("is larger than %1 bytes").arg(maxManifestBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("is not JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("does not hold one object"));
    const QJsonObject top = document.object();

    const QJsonValue version = top.value(Key::formatVersion);
    // A missing or null version is not a double, so it is refused here. 1 and 1.0 pass; 0 and 1.5
    // do not.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return fail(QStringLiteral("%1 must be a whole number from 1").arg(Key::formatVersion));
    // Compared as doubles, so even 1e300 is refused without converting it to int. Testing this
    // before info and objects reports a later format as such, not as a fault in some key.
    if (version.toDouble() > formatVersion)
        return fail(QStringLiteral("was made by a later version of the program (format %1; this one reads %2)")
                        .arg(version.toDouble())
                        .arg(formatVersion));

    const QJsonValue infoValue = top.value(Key::info);
    if (!infoValue.isObject())
        return fail(QStringLiteral("%1 must be an object").arg(Key::info));
    if (!readInfo(infoValue.toObject(), info, &problem))
        return fail(problem);

    // Unlike the lists read through FieldReader::list, this one must be present and not null,
    // though it may be empty.
    const QJsonValue objectsValue = top.value(Key::objects);
    if (!objectsValue.isArray())
        return fail(QStringLiteral("%1 must be a list").arg(Key::objects));
    const QJsonArray list = objectsValue.toArray();
    if (list.size() > maxObjects)
        return fail(QStringLiteral("%1 holds more than %2 graphics").arg(Key::objects).arg(maxObjects));
    QSet<QString> filenames;
    // Reserving after the bound check keeps this allocation to at most maxObjects entries,
    // whatever the input claims.
    objects->reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString place = QStringLiteral("%1[%2]").arg(Key::objects).arg(i);
        if (!list[i].isObject())
            return fail(place + QStringLiteral(" must be an object"));
        TessakitObject graphic;
        if (!readObject(list[i].toObject(), place, &graphic, &problem))
            return fail(problem);
        // place and filename go into one arg call, which substitutes both in a single pass, so a
        // "%1" inside a filename stays as it is.
        if (filenames.contains(graphic.filename))
            return fail(QStringLiteral("%1.filename \"%2\" names the image of an earlier graphic too").arg(place, graphic.filename));
        filenames.insert(graphic.filename);
        objects->append(graphic);
    }
    return true;
}

// The reader's limits and required keys are not checked here: a null UUID, for example, is left
// out, and readManifest then refuses the result.
QByteArray TessakitFile::writeManifest(const TessakitInfo &info, const QList<TessakitObject> &objects)
{
    // Tests for null, not for empty, so an empty text is written as "" and reads back as empty,
    // not as absent.
    auto putText = [](QJsonObject &object, const QString &key, const QString &text) {
        if (!text.isNull())
            object.insert(key, text);
    };
    QJsonObject infoObject;
    for (const InfoText &field : kInfoTexts)
        putText(infoObject, QString::fromLatin1(field.key), info.*field.member);
    if (!info.tags.isEmpty())
        infoObject.insert(Key::tags, QJsonArray::fromStringList(info.tags));
    // Tests whether a price is set, not its value, so a price of 0 is written.
    if (info.suggestedRetailPrice)
        infoObject.insert(Key::suggestedRetailPrice, *info.suggestedRetailPrice);
    if (!info.releases.isEmpty()) {
        QJsonArray releases;
        for (const QVariantMap &release : info.releases) {
            QJsonObject entry;
            // Only the keys in kReleaseKeys are written; others in the map are dropped. A release
            // with none of them becomes {}, which keeps the number and order of releases on
            // reading back.
            for (const QString &key : kReleaseKeys)
                if (release.contains(key))
                    entry.insert(key, release.value(key).toString());
            releases.append(entry);
        }
        infoObject.insert(Key::releases, releases);
    }

    QJsonArray objectList;
    for (const TessakitObject &graphic : objects) {
        QJsonObject object;
        for (const ObjectText &field : kObjectTexts)
            putText(object, QString::fromLatin1(field.key), graphic.*field.member);
        object.insert(Key::numberOfPictures, graphic.numberOfPictures);
        if (!graphic.tags.isEmpty())
            object.insert(Key::tags, QJsonArray::fromStringList(graphic.tags));
        // An invalid colour stands for "none given", so leaving the key out makes the reader
        // restore an invalid colour.
        if (graphic.primaryColor.isValid())
            object.insert(Key::primaryColor, veltraneStringRepresentation(graphic.primaryColor));
        if (!graphic.secondaryColors.isEmpty()) {
            QJsonArray colors;
            for (const QVariantMap &color : graphic.secondaryColors)
                colors.append(QJsonObject{
                    {Key::secondaryColorName, color.value(Tessakit::AOName).toString()},
                    {Key::secondaryColorValue, veltraneStringRepresentation(color.value(Tessakit::AOColorActual).value<QColor>())}});
            object.insert(Key::secondaryColors, colors);
        }
        objectList.append(object);
    }
    // info and objects go in even when empty, because readManifest refuses a manifest without
    // them.
    const QJsonObject top{{Key::formatVersion, formatVersion}, {Key::info, infoObject}, {Key::objects, objectList}};
    // Compact: a kit of thousands of graphics must stay within the reader's size bound.
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}
