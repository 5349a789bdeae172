/*
 * Binds the typed settings entries to the user defaults store. The qint64, double and bool
 * specialisations each read or write under the entry's key and keep no copy, so a reader sees the
 * store's current value.
 */
#include "ASSettings.h"

#include "UserDefaults.h"

template <>
qint64 ASSetting<qint64>::value() const
{
    return UserDefaults::standardUserDefaults().integerForKey(name());
}

template <>
void ASSetting<qint64>::setValue(const qint64 &value) const
{
    UserDefaults::standardUserDefaults().setInteger(int(value), name());
}

template <>
double ASSetting<double>::value() const
{
    return UserDefaults::standardUserDefaults().doubleForKey(name());
}

template <>
void ASSetting<double>::setValue(const double &value) const
{
    UserDefaults::standardUserDefaults().setDouble(value, name());
}

template <>
bool ASSetting<bool>::value() const
{
    return UserDefaults::standardUserDefaults().boolForKey(name());
}

template <>
void ASSetting<bool>::setValue(const bool &value) const
{
    UserDefaults::standardUserDefaults().setBool(value, name());
}

int ASResolutionSetting::resolution() const
{
    // A stored 0 gives the default, 150 for Image Quality, while 72 stays 72.
    const qint64 stored = value();
    return int(stored > 0 ? stored : defaultValue);
}
