#pragma once
// Unique identifiers as text, for records that must never share one (kit library items and the like).
// Every call answers a value no earlier call answered: random version-4 identifiers, upper case,
// hyphenated ("1B4E28BA-2FA1-4D2E-883F-0016D3CCA427").
#include <QString>

QString UUIDString();
