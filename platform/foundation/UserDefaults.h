#pragma once
// User preferences with a registration domain. Stored through QSettings in a property-list file, so every
// property-list value kind (string, data, integer, real, boolean, date, array, dictionary) keeps its kind.
// File: <XDG config home>/Albumora/Preferences.plist
//
// Keys are stored exactly as given, '/' and '\' included (QSettings would take them for groups), and
// the file holds one flat dictionary. Stored values are kept in one form whatever was passed in, so a
// value reads back the same before and after a restart: every integer kind as qint64 (an unsigned value
// beyond it as quint64), float as double, QStringList as a list of strings, QVariantHash and
// PlistDictionary as QVariantMap. Dates keep whole seconds, as the file form does.
// A preferences file that cannot be read as a dictionary is moved aside to Preferences.plist.corrupt
// (replacing an older one) and the preferences start empty. Main thread only.
#include <QObject>
#include <QVariant>
#include <QStringList>

#include <memory>

class QSettings;

class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // Posted on NotificationCenter::defaultCenter() with the defaults object as sender and
    // userInfo {"key": key} whenever a value is set or removed.
    static const QString DidChangeNotification;  // "UserDefaultsDidChangeNotification"

    static UserDefaults &standardUserDefaults();
    // Drops the shared instance so the next call reopens the file (tests that change HOME).
    static void resetStandardUserDefaults();
    // The file standardUserDefaults() opens, under the current XDG config home.
    static QString standardFilePath();

    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const { return m_filePath; }

    // Merges into the registration domain; later registrations replace earlier values of the same key.
    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const;

    QVariant objectForKey(const QString &key) const;   // stored value, else registered, else invalid
    // An invalid value removes the key. A value a property list cannot hold (a colour, a point, an
    // invalid value inside a list) is refused: false, a warning, and the stored value stays.
    bool setObject(const QVariant &value, const QString &key);
    void removeObjectForKey(const QString &key);        // the registered value shows again
    bool hasStoredValue(const QString &key) const;

    // Typed readers over objectForKey. Other kinds read as the empty value of the type.
    QString stringForKey(const QString &key) const;    // strings; numbers in their C-locale form
    QByteArray dataForKey(const QString &key) const;
    int integerForKey(const QString &key) const;      // leading integer of a string, 0 when none
    double doubleForKey(const QString &key) const;
    float floatForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;        // "YES"/"true"/non-zero numbers are true
    QVariantList arrayForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;  // empty unless every element is a string
    QVariantMap dictionaryForKey(const QString &key) const;

    void setString(const QString &value, const QString &key) { setObject(value, key); }
    void setInteger(int value, const QString &key) { setObject(value, key); }
    void setDouble(double value, const QString &key) { setObject(value, key); }
    void setFloat(float value, const QString &key) { setObject(double(value), key); }
    void setBool(bool value, const QString &key) { setObject(value, key); }

    bool synchronize();  // writes now; also written on destruction and shortly after each change

signals:
    void valueChanged(const QString &key);

private:
    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;

    void openSettings();
    void notifyChange(const QString &key);
};
