/*
 * Keeps preferences as typed values in one property-list file, with registered defaults answering
 * for keys the file lacks. QSettings does the caching, locking and saving through a custom format
 * whose read and write functions convert between the XML dictionary and escaped keys. Values set
 * by callers and values read from the file both pass through storedForm(), so the typed getters
 * meet one set of types for stored values, while registered defaults stay as they were handed in.
 * A damaged file must be moved away before QSettings opens it. Changes are announced once they are
 * in QSettings, before they are necessarily on disk.
 */
#include "UserDefaults.h"

#include "NotificationCenter.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "StringForms.h"
#include "VariantKinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcDefaults, "albumora.defaults")

// QSettings splits keys at '/' and '\' into groups and drops empty segments, and refuses the empty key;
// preference keys are free phrases, so inside QSettings each key is escaped and the file holds the
// real key. '%' introduces an escape; a lone "%" (which escaping never yields) stands for "".
QString escapeKey(const QString &key)
{
    // The empty key becomes a lone "%", which cannot clash with a real key: a key that is just "%"
    // is escaped to "%25".
    if (key.isEmpty())
        return QStringLiteral("%");
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            escaped += QLatin1String("%25");
        else if (c == u'/')
            escaped += QLatin1String("%2F");
        else if (c == u'\\')
            escaped += QLatin1String("%5C");
        else
            escaped += c;
    }
    return escaped;
}

// Inverse of escapeKey(). One pass from left to right keeps the two exact: the key "%2F" is
// escaped to "%252F", where "%25" yields "%" and the remaining "2F" is copied as it is, so the
// result is not mistaken for a slash.
QString unescapeKey(const QString &escaped)
{
    if (escaped == QLatin1String("%"))
        return QString();
    QString key;
    key.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        // Near the end of the text this view is shorter than three characters, matches no escape,
        // and the character is copied plainly.
        const QStringView next = QStringView(escaped).mid(i, 3);
        if (next == QLatin1String("%25")) {
            key += u'%';
            // The loop's own increment takes the third character of the escape.
            i += 2;
        } else if (next == QLatin1String("%2F")) {
            key += u'/';
            i += 2;
        } else if (next == QLatin1String("%5C")) {
            key += u'\\';
            i += 2;
        } else {
            key += escaped.at(i);
        }
    }
    return key;
}

// The one stored form of a value (see the header), or false for what a property list cannot hold.
bool storedForm(const QVariant &value, QVariant *out, int depth)
{
    // The result is written to out only on success, so on false the caller's variant is as it was.
    const int id = value.metaType().id();
    // Integers of every width are stored as qint64, and as quint64 only past its range, so that a
    // value reads back the same whatever width the caller happened to hand in.
    if (VariantKinds::isWideUnsigned(id)) {
        // Tested ahead of the other integers because toLongLong() cannot hold the upper half of
        // this range: 42 is stored as qint64, 9223372036854775808 stays quint64.
        const qulonglong wide = value.toULongLong();
        if (wide > qulonglong(std::numeric_limits<qint64>::max()))
            *out = QVariant::fromValue<quint64>(wide);
        else
            *out = QVariant::fromValue<qint64>(qint64(wide));
        return true;
    }
    if (VariantKinds::isInteger(id)) {
        *out = QVariant::fromValue<qint64>(value.toLongLong());
        return true;
    }
    switch (id) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Double:
        *out = value;
        return true;
    // Widened to double so that reals have a single stored type.
    case QMetaType::Float:
        *out = double(value.toFloat());
        return true;
    case QMetaType::QDateTime: {
        // The year is judged in UTC, not in the date's own zone: 23:30 on 31 December 9999 at two
        // hours behind UTC falls in year 10000 and is refused. An invalid date gets year 0 and is
        // refused the same way.
        const QDateTime date = value.toDateTime();
        const int year = date.isValid() ? date.toUTC().date().year() : 0;
        if (year < 1 || year > 9999)
            return false;
        *out = date;
        return true;
    }
    default:
        break;
    }
    // Only containers get this far, so a plain value is accepted at any depth while a list or
    // dictionary at MaxDepth is refused. This also bounds the recursion.
    if (depth >= PropertyList::MaxDepth)
        return false;
    // A string list is stored as a general list, which is why stringArrayForKey() has to recognise
    // both. One element that cannot be stored, an invalid variant included, refuses the whole
    // list.
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        QVariantList stored;
        stored.reserve(list.size());
        for (const QVariant &element : list) {
            QVariant converted;
            if (!storedForm(element, &converted, depth + 1))
                return false;
            stored.append(converted);
        }
        *out = stored;
        return true;
    }
    // The three dictionary types are first brought to a QVariantMap, then their values are
    // converted in place in this local copy. Any other type, the invalid variant included, is
    // refused here.
    QVariantMap map;
    if (id == QMetaType::QVariantMap)
        map = value.toMap();
    else if (id == QMetaType::QVariantHash) {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
    } else if (value.metaType() == QMetaType::fromType<PlistDictionary>())
        map = value.value<PlistDictionary>().toMap();
    else
        return false;
    for (auto it = map.begin(); it != map.end(); ++it) {
        QVariant converted;
        if (!storedForm(it.value(), &converted, depth + 1))
            return false;
        it.value() = converted;
    }
    *out = map;
    return true;
}

// The whole file as one dictionary, or false when it is not one.
bool parseFile(const QByteArray &bytes, QVariantMap *out, QString *why)
{
    PropertyList::Error error;
    const QVariant root = PropertyList::readXml(bytes, &error);
    if (error.isError()) {
        *why = error.toString();
        return false;
    }
    // The reader's root may be either dictionary type; both are handed on as a QVariantMap.
    if (root.metaType().id() == QMetaType::QVariantMap) {
        *out = root.toMap();
    } else if (root.metaType() == QMetaType::fromType<PlistDictionary>()) {
        *out = root.value<PlistDictionary>().toMap();
    } else {
        *why = QStringLiteral("the top level is not a dictionary");
        return false;
    }
    return true;
}

// Read function of the custom format. Returning false makes QSettings report a format error; a
// single entry without a stored form is merely skipped, and the others still load.
bool readPreferences(QIODevice &device, QSettings::SettingsMap &map)
{
    QVariantMap values;
    QString why;
    if (!parseFile(device.readAll(), &values, &why))
        return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QVariant stored;
        if (storedForm(it.value(), &stored, 0))
            map.insert(escapeKey(it.key()), stored);
    }
    return true;
}

// Write function of the custom format: restores the real keys, then serialises everything before
// touching the device, so a value that cannot be written fails before any output.
bool writePreferences(QIODevice &device, const QSettings::SettingsMap &map)
{
    QVariantMap values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.insert(unescapeKey(it.key()), it.value());
    PropertyList::Error error;
    const QByteArray xml = PropertyList::writeXml(values, &error);
    if (error.isError()) {
        qCWarning(lcDefaults) << "cannot write the preferences:" << error.message;
        return false;
    }
    // A short write counts as a failure.
    return device.write(xml) == xml.size();
}

// The static registers the format once per process; QSettings has only a limited number of custom
// format slots, and each registration takes one. Case-sensitive keys keep "Zoom" and "zoom" apart.
QSettings::Format preferencesFormat()
{
    // QSettings writes custom formats through QSaveFile (the old file stays whole until the new one is
    // renamed over it) and locks the file against other writers.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("plist"), readPreferences, writePreferences, Qt::CaseSensitive);
    return format;
}

// A damaged file would otherwise be overwritten by the next save, and QSettings would read it as
// empty without saying so: keep it for the user and start afresh.
void setAsideIfDamaged(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return;  // nothing there, or unreadable: QSettings reports access errors itself
    QVariantMap values;
    QString why;
    const bool readable = parseFile(file.readAll(), &values, &why);
    // Closed before the rename, because some platforms refuse to rename an open file.
    file.close();
    if (readable)
        return;
    const QString aside = path + QStringLiteral(".corrupt");
    // QFile::rename() does not overwrite, so an earlier copy has to go first; only the most recent
    // damaged file is kept.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("the preferences file %1 is damaged (%2); starting with empty preferences, "
                              "the damaged file is kept as %3").arg(path, why, aside);
    else
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("the preferences file %1 is damaged (%2) and cannot be moved aside; starting "
                              "with empty preferences").arg(path, why);
}

// Holder of the shared instance, created on first use and empty until standardUserDefaults() fills
// it.
std::unique_ptr<UserDefaults> &standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

// True while the exit routine is queued, so that resetting and recreating the instance does not
// queue it twice. The routine clears it when it runs, which lets a later application object in the
// same process queue it again.
bool s_dropRegistered = false;

void dropStandardAtExit()
{
    // Write and close while the application still exists rather than during static destruction.
    s_dropRegistered = false;
    UserDefaults::resetStandardUserDefaults();
}

}  // namespace

const QString UserDefaults::DidChangeNotification = QStringLiteral("UserDefaultsDidChangeNotification");

// Creates the instance on first use and again after a reset. The reference is dead once
// resetStandardUserDefaults() has run, so callers should not keep it across one.
UserDefaults &UserDefaults::standardUserDefaults()
{
    std::unique_ptr<UserDefaults> &instance = standardInstance();
    if (!instance) {
        instance = std::make_unique<UserDefaults>(standardFilePath());
        if (!s_dropRegistered) {
            qAddPostRoutine(dropStandardAtExit);
            s_dropRegistered = true;
        }
    }
    return *instance;
}

// Destroying the instance saves it through the destructor; with no instance nothing happens.
void UserDefaults::resetStandardUserDefaults()
{
    standardInstance().reset();
}

QString UserDefaults::standardFilePath()
{
    // The generic location does not depend on the application or organisation name set in Qt, so
    // the path holds even before those are set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Albumora/Preferences.plist");
}

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent), m_filePath(QFileInfo(filePath).absoluteFilePath())
{
    // The order matters: the directory must exist for saving, and a damaged file must be out of
    // the way before QSettings reads the path. The path was made absolute, so a later change of
    // working directory does not move the file.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    setAsideIfDamaged(m_filePath);
    openSettings();
}

UserDefaults::~UserDefaults()
{
    // Last chance to save; a failure here is logged but cannot be returned to anyone.
    synchronize();
}

void UserDefaults::openSettings()
{
    auto fresh = std::make_unique<QSettings>(m_filePath, preferencesFormat());
    // With atomic sync required, a save that cannot go through a temporary file fails with an
    // error instead of writing over the existing file in place.
    fresh->setAtomicSyncRequired(true);
    m_settings = std::move(fresh);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    // Merges into the earlier defaults, a repeated key taking the new value. Nothing is converted,
    // saved or announced, so the getters must cope with types storedForm() would have changed,
    // such as float or QStringList.
    m_registered.insert(defaults);
}

QVariantMap UserDefaults::registeredDefaults() const
{
    return m_registered;
}

// A stored value wins over a registered one, even when the two are equal. Registered defaults are
// looked up by the real key, since only QSettings needs the escaped one. An unknown key gives an
// invalid variant.
QVariant UserDefaults::objectForKey(const QString &key) const
{
    const QString stored = escapeKey(key);
    if (m_settings->contains(stored))
        return m_settings->value(stored);
    return m_registered.value(key);
}

// An invalid value means removal and counts as success. A value that cannot be stored leaves the
// previous one in place and returns false. Setting an equal value again is still announced.
bool UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return true;
    }
    QVariant stored;
    if (!storedForm(value, &stored, 0)) {
        qCWarning(lcDefaults) << "a preference cannot hold a value of type"
                              << (value.metaType().name() ? value.metaType().name() : "unknown")
                              << "(or one inside it); key" << key << "left unchanged";
        return false;
    }
    // Stored before the announcement, so a listener that reads the key back sees the new value.
    m_settings->setValue(escapeKey(key), stored);
    notifyChange(key);
    return true;
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    const QString stored = escapeKey(key);
    if (!m_settings->contains(stored))
        return;
    // QSettings::remove() also removes everything in a group of that name. Escaping prevents this:
    // "a/b" is held as "a%2Fb", so removing "a" leaves it alone.
    m_settings->remove(stored);
    notifyChange(key);
}

bool UserDefaults::hasStoredValue(const QString &key) const
{
    // Registered defaults do not count here, unlike in objectForKey().
    return m_settings->contains(escapeKey(key));
}

// Numbers and booleans are turned into text; data, dates, lists and dictionaries give a null
// string.
QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int id = value.metaType().id();
    if (id == QMetaType::QString)
        return value.toString();
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Unsigned values above the qint64 range would not survive the signed conversion below.
    if (VariantKinds::isWideUnsigned(id))
        return QString::number(value.toULongLong());
    if (VariantKinds::isInteger(id))
        return formatInt(value.toLongLong());
    if (VariantKinds::isReal(id))
        return stringFromDouble(value.toDouble());
    return QString();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // No conversion is tried: text stored under the key gives an empty array, not its bytes.
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

int UserDefaults::integerForKey(const QString &key) const
{
    return intValue(objectForKey(key));
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return doubleValue(objectForKey(key));
}

float UserDefaults::floatForKey(const QString &key) const
{
    return floatValue(objectForKey(key));
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool();
    if (id == QMetaType::QString)
        return boolValue(value.toString());
    // Compared as a real, since going through an integer would turn 0.4 into false.
    if (VariantKinds::isReal(id))
        return value.toDouble() != 0;
    if (VariantKinds::isInteger(id))
        return value.toULongLong() != 0;
    return false;
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int id = value.metaType().id();
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList)
        return value.toList();
    return {};
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int id = value.metaType().id();
    // Only a registered default can still be a QStringList; stored ones have become general lists.
    if (id == QMetaType::QStringList)
        return value.toStringList();
    if (id != QMetaType::QVariantList)
        return {};
    QStringList strings;
    for (const QVariant &element : value.toList()) {
        // All or nothing: a list holding "a" and 1 gives an empty result rather than just "a".
        if (element.metaType().id() != QMetaType::QString)
            return {};
        strings.append(element.toString());
    }
    return strings;
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int id = value.metaType().id();
    if (id == QMetaType::QVariantMap)
        return value.toMap();
    // This type and the hash below can come only from registered defaults, because storedForm()
    // turns both into a QVariantMap.
    if (value.metaType() == QMetaType::fromType<PlistDictionary>())
        return value.value<PlistDictionary>().toMap();
    if (id == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return {};
}

bool UserDefaults::synchronize()
{
    // A QSettings object keeps the first error it met for good, so after a failed write it would report
    // failure forever. A new one opened before the old goes shares its unsaved changes (QSettings keeps
    // one state per file within the process) and its opening retries the write.
    if (m_settings->status() != QSettings::NoError)
        openSettings();
    // Besides writing, sync() takes in changes other processes made to the file; those are not
    // announced through notifyChange().
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcDefaults) << "cannot save the preferences to" << m_filePath
                          << (m_settings->status() == QSettings::AccessError ? "(access error)" : "(format error)");
    return false;
}

// Tells both audiences, Qt signal first and then the notification centre, with the real key rather
// than its escaped form.
void UserDefaults::notifyChange(const QString &key)
{
    emit valueChanged(key);
    NotificationCenter::defaultCenter().postNotification(DidChangeNotification, this,
                                                         {{QStringLiteral("key"), key}});
}
