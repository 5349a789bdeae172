#pragma once
// Which kind of number a QVariant's type id stands for. Qt hands out integers of every width (a
// QSettings read, a script, a caller's literal may bring any of them), and the stores that take
// numbers (defaults, archives, both property-list writers, the string-form readers) must agree on
// which ids are integers, which of those are unsigned and which are reals, or one store would keep
// a value another refuses.
#include <QMetaType>

namespace VariantKinds {

// The signed integer types; plain char counts as signed, as it is on the platforms we build for.
constexpr bool isSignedInteger(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

constexpr bool isUnsignedInteger(int id)
{
    switch (id) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

constexpr bool isInteger(int id) { return isSignedInteger(id) || isUnsignedInteger(id); }

// The unsigned types wide enough to hold values past the qint64 range, the ones a reader has to read
// through qulonglong rather than qlonglong.
constexpr bool isWideUnsigned(int id) { return id == QMetaType::ULongLong || id == QMetaType::ULong; }

constexpr bool isReal(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

}  // namespace VariantKinds
