#pragma once
// The framework's texts: the recorder's table "AV Recorder" and the attachment views' table
// "VLAppKit", keyed by their English wording (a missing entry shows its key), and the filling of a
// text's "%@" places in order.
#include <QString>
#include <QStringList>

namespace VLStrings {
QString recorderText(const char *key);   // table "AV Recorder"
QString appKitText(const char *key);     // table "VLAppKit"
// Each "%@" in turn takes the next value; places beyond the values stay as they are.
QString filled(QString format, const QStringList &values);
}
