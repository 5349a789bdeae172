#pragma once
// User preferences with a registration domain. Stored through QSettings in a property-list file, so every
// property-list value kind (string, data, integer, real, boolean, date, array, dictionary) keeps its kind.
// File: <XDG config home>/Albumora/Preferences.plist
#include <QObject>
#include <QVariant>
#include <QStringList>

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

    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const;

    QVariant objectForKey(const QString &key) const;   // stored value, else registered, else invalid
    void setObject(const QVariant &value, const QString &key);  // an invalid value removes the key
    void removeObjectForKey(const QString &key);
    bool hasStoredValue(const QString &key) const;

    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    int integerForKey(const QString &key) const;      // leading integer of a string, 0 when none
    double doubleForKey(const QString &key) const;
    float floatForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;        // "YES"/"true"/non-zero numbers are true
    QVariantList arrayForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;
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
    QSettings *m_settings = nullptr;
    QVariantMap m_registered;
};
