#pragma once
// Stand-ins for the page fonts the program names but Linux does not ship: Liberation Mono for
// "Courier New" and Liberation Sans for "Helvetica", both metric-compatible, so text keeps its line
// breaks. Installed once per process (later calls do nothing); the text layer installs them itself on
// first use, and the program and the tests may call this early so every font lookup sees them.
#include <QString>
#include <QStringList>

void installFontSubstitutions();

// The families that have a stand-in, as the program names them.
QStringList substitutedFontFamilies();

// The family a stored family name is drawn with: the stand-in when one is installed, else the name.
QString substitutedFontFamily(const QString &family);
