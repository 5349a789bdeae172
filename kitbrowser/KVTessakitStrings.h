#pragma once
// The kit browser's texts: the framework's strings tables "Tessakit View" (the browser's own texts)
// and "DialogStrings" (its alerts and notices), read through LocalizedString. A key missing from its
// table shows as the English key itself.
//
// Texts stored in the library (image types "Paper", "Quick Page", "Embellishment", kit sizes) are
// compared as stored; only lists shown to the user use the localised forms given here, the way the
// browser's queries expect them.
#include <QString>
#include <QStringList>

namespace KVTessakitStrings {

QString view(const QString &key);    // table "Tessakit View"
QString dialog(const QString &key);  // table "DialogStrings"

// The 16 colours, in the browser's fixed order (Black, Blue, Bronze, … Yellow).
const QStringList &englishColorNames();
// Their localised names, in the same order.
QStringList localizedColorNames();

// The localised image-type texts the lists and filters compare with.
QString embellishment();
QString allTypes();
QString paper();
QString quickPage();

// "1 item" for one, else "%d items" with the number.
QString itemCount(qint64 count);

}  // namespace KVTessakitStrings
