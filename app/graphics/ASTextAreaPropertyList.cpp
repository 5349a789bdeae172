// The text-box keys of a graphic's property-list form, written after the base keys and read after the
// base reader has finished.
#include "ASTextArea.h"

#include "Archiver.h"
#include "StoredValues.h"
#include "StringForms.h"
#include "TextStorage.h"

namespace {

using StoredValues::stringOf;
using StoredValues::dataOf;
using StoredValues::integerOf;

namespace Key {
// The writer and the loader below share these names, so the two sides cannot drift apart. The
// strings are the stored field names: changing one leaves values saved under the old name unread.
const QString Text = QStringLiteral("Text");
const QString TextResizeMask = QStringLiteral("TextResizeMask");
const QString MultitextContainerIndex = QStringLiteral("MultitextContainerIndex");
const QString TextBackgroundColor = QStringLiteral("TextBackgroundColor");
const QString DrawsBackgroundColor = QStringLiteral("DrawsBackgroundColor");
const QString HorizontalAlignment = QStringLiteral("HorizontalAlignment");
const QString VerticalAlignment = QStringLiteral("VerticalAlignment");
const QString TextBoxType = QStringLiteral("TextBoxType");
const QString EditedTextArray = QStringLiteral("EditedTextArray");
const QString AddressIndexArray = QStringLiteral("AddressIndexArray");
const QString TextIsCurved = QStringLiteral("TextIsCurved");
const QString TextIsSpiral = QStringLiteral("TextIsSpiral");
const QString TextDrawsOnInsideOfCurve = QStringLiteral("TextDrawsOnInsideOfCurve");
const QString TextCurveStartingAngle = QStringLiteral("TextCurveStartingAngle");
const QString TextSpiralRate = QStringLiteral("TextSpiralRate");
}  // namespace Key

// An archived array, or nothing when the data holds no array.
std::optional<QVariantList> arrayOf(const QVariant &value)
{
    // A value that is not a byte array reaches the unarchiver as empty data, so the type test
    // below is what decides whether there is a list.
    const QVariant unarchived = Archiver::unarchive(dataOf(value));
    // The type is compared exactly because toList() answers an empty list for a value it cannot
    // convert, and the caller would store that in place of the array it has.
    if (unarchived.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return unarchived.toList();
}

}  // namespace

// Starts from the base class's dictionary and adds to it. Contents, background colour and the two
// arrays are left out when unset, and contents and arrays also when they archive to nothing. The
// loader leaves a member alone when its key is missing, so absence stands for "no value" without a
// marker in the file.
PlistDictionary ASTextArea::propertyListRepresentation() const
{
    PlistDictionary d = ASGraphic::propertyListRepresentation();
    if (m_contents) {
        // Wrapped as an AttributedString variant, which is the type the loader tests for first.
        const QByteArray text = Archiver::archive(QVariant::fromValue(m_contents->attributedString()));
        if (!text.isEmpty())
            d.insert(Key::Text, text);
    }
    // The mask is written through a signed integer and cast back to quint64 on loading, which
    // keeps the bits: a mask with all 64 bits set goes out as -1 and comes back whole.
    d.insert(Key::TextResizeMask, formatInt(qint64(m_textResizeMask)));
    d.insert(Key::MultitextContainerIndex, formatInt(m_multitextContainerIndex));
    if (m_backgroundColor.isValid())
        d.insert(Key::TextBackgroundColor, Archiver::archiveColor(m_backgroundColor));
    d.insert(Key::DrawsBackgroundColor, flagString(m_drawsBackgroundColor));
    d.insert(Key::HorizontalAlignment, formatInt(m_horizontalAlignment));
    d.insert(Key::VerticalAlignment, formatInt(m_verticalAlignment));
    d.insert(Key::TextBoxType, formatInt(m_textBoxType));
    // A null pointer writes no key, while an array that exists but has no elements is still
    // archived, so the two cases can differ in the file.
    if (m_editedTextArray) {
        const QByteArray array = Archiver::archive(*m_editedTextArray);
        if (!array.isEmpty())
            d.insert(Key::EditedTextArray, array);
    }
    if (m_addressIndexArray) {
        const QByteArray array = Archiver::archive(*m_addressIndexArray);
        if (!array.isEmpty())
            d.insert(Key::AddressIndexArray, array);
    }
    d.insert(Key::TextIsCurved, flagString(m_isCurved));
    d.insert(Key::TextIsSpiral, flagString(m_isSpiral));
    d.insert(Key::TextDrawsOnInsideOfCurve, flagString(m_drawsOnInsideOfCurve));
    d.insert(Key::TextCurveStartingAngle, formatInt(m_curveStartingAngle));
    d.insert(Key::TextSpiralRate, format6f(m_spiralRate));
    return d;
}

// Each key is handled by itself: a missing one leaves the member as it was, so an older or partial
// dictionary loads without disturbing the rest.
void ASTextArea::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASGraphic::loadPropertyListRepresentation(dictionary);

    // Answers a pointer so that a missing key (null) differs from a key holding an unusable value.
    // It points into the dictionary and is good only while that stays unchanged.
    const auto find = [&dictionary](const QString &key) -> const QVariant * {
        const auto it = dictionary.constFind(key);
        return it == dictionary.cend() ? nullptr : &*it;
    };
    const QVariant *value = nullptr;

    // The archive may hold an attributed string or a plain one. Any other type, including failed
    // data, leaves the present contents in place.
    if ((value = find(Key::Text))) {
        const QVariant text = Archiver::unarchive(dataOf(*value));
        if (text.metaType() == QMetaType::fromType<AttributedString>())
            setContents(text.value<AttributedString>());
        else if (text.metaType().id() == QMetaType::QString)
            setContents(text.toString());
    }
    // integerOf takes a string or a number, and answers 0 for a value that converts to neither,
    // such as a list. A present key of the wrong kind therefore sets 0, unlike a missing key,
    // which changes nothing.
    if ((value = find(Key::TextResizeMask)))
        setTextResizeMask(quint64(integerOf(*value)));
    if ((value = find(Key::MultitextContainerIndex)))
        m_multitextContainerIndex = integerOf(*value);
    if ((value = find(Key::TextBackgroundColor))) {
        // A colour that does not read back keeps the default rather than turning into no colour.
        const QColor color = Archiver::unarchiveColor(dataOf(*value));
        if (color.isValid())
            setBackgroundColor(color);
    }
    // Flags are read from strings alone; a value of another type reaches flagValue as an empty
    // string.
    if ((value = find(Key::DrawsBackgroundColor)))
        setDrawsBackgroundColor(flagValue(stringOf(*value)));
    if ((value = find(Key::HorizontalAlignment)))
        m_horizontalAlignment = integerOf(*value);
    if ((value = find(Key::VerticalAlignment)))
        m_verticalAlignment = integerOf(*value);
    if ((value = find(Key::TextBoxType)))
        setTextBoxType(integerOf(*value));
    // A new shared list replaces the pointer instead of the old list being overwritten, so another
    // holder of the old array keeps its contents. Data without a list changes nothing.
    if ((value = find(Key::EditedTextArray))) {
        if (std::optional<QVariantList> array = arrayOf(*value))
            m_editedTextArray = std::make_shared<QVariantList>(std::move(*array));
    }
    // The result is tested before it is assigned, because assigning an empty optional would clear
    // the array already held.
    if ((value = find(Key::AddressIndexArray))) {
        if (std::optional<QVariantList> array = arrayOf(*value))
            m_addressIndexArray = std::move(array);
    }
    if ((value = find(Key::TextIsCurved)))
        setIsCurved(flagValue(stringOf(*value)));
    if ((value = find(Key::TextIsSpiral)))
        setIsSpiral(flagValue(stringOf(*value)));
    if ((value = find(Key::TextDrawsOnInsideOfCurve)))
        setDrawsOnInsideOfCurve(flagValue(stringOf(*value)));
    if ((value = find(Key::TextCurveStartingAngle)))
        m_curveStartingAngle = integerOf(*value);
    // An overflowing rate reads as infinity, which no spiral can be laid out with.
    if ((value = find(Key::TextSpiralRate)))
        if (const double rate = double(floatValue(*value)); std::isfinite(rate))
            m_spiralRate = rate;
}
