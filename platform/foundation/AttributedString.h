#pragma once
// Styled text as a plain value: the characters and runs of attributes over them. It is what the archiver
// stores and what the text system turns into and out of a QTextDocument. Attribute keys and value types:
//   Font                "Font"           QFont (family, point size, weight, italic)
//   Foreground colour   "Color"          QColor
//   Background colour   "BackgroundColor" QColor
//   Kerning             "Kern"           double (points)
//   Underline           "Underline"      int (0 none, 1 single)
//   Strikethrough       "Strikethrough"  int
//   Baseline offset     "BaselineOffset" double
//   Superscript         "Superscript"    int
//   Paragraph settings  "ParagraphStyle" QVariantMap: "alignment" int (0 left, 1 right, 2 centre,
//                       3 justified, 4 natural), "lineSpacing", "paragraphSpacing", "paragraphSpacingBefore",
//                       "headIndent", "tailIndent", "firstLineHeadIndent", "lineHeightMultiple",
//                       "minimumLineHeight", "maximumLineHeight" (doubles), "baseWritingDirection" int
//                       (-1 natural, 0 left to right, 1 right to left), "tabStops" list of doubles
//   Merge field         "MRGFieldAttributeName"   QVariantMap (the field dictionary)
// Other keys are carried unchanged. Integer attributes read back from an archive are qint64: read them
// with toInt(); == between attribute maps compares numbers by value, so styled text still compares equal.
//
// Ranges given to the editing operations are clipped to the string. An empty string has no runs. The
// type is a registered metatype: it travels in QVariant::fromValue and compares with == there.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class AttributedString
{
public:
    struct Run {
        qsizetype location = 0;
        qsizetype length = 0;
        QVariantMap attributes;
        bool operator==(const Run &other) const;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const QVariantMap &attributes = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    bool isEmpty() const { return m_string.isEmpty(); }

    // Runs cover the whole string, in order, without gaps; neighbours with equal attributes are merged.
    const QList<Run> &runs() const { return m_runs; }
    QVariantMap attributesAt(qsizetype index, qsizetype *effectiveLocation = nullptr,
                             qsizetype *effectiveLength = nullptr) const;
    QVariant attributeAt(const QString &name, qsizetype index) const;

    void setAttributes(const QVariantMap &attributes, qsizetype location, qsizetype length);
    // An invalid value removes the attribute over the range.
    void addAttribute(const QString &name, const QVariant &value, qsizetype location, qsizetype length);
    void removeAttribute(const QString &name, qsizetype location, qsizetype length);
    // The new text takes the attributes of the character before location, or at location 0 those of the
    // first character (the first replaced one, or the one after the insertion point).
    void replaceCharacters(qsizetype location, qsizetype length, const QString &text);
    void append(const AttributedString &other);
    AttributedString substring(qsizetype location, qsizetype length) const;

    // Builds from runs as stored; false (and out untouched) when the runs do not exactly tile the string.
    // Empty runs in place are dropped and equal neighbours merged.
    static bool fromRuns(const QString &text, const QList<Run> &runs, AttributedString *out);

    bool operator==(const AttributedString &other) const;
    bool operator!=(const AttributedString &other) const { return !(*this == other); }

private:
    QString m_string;
    QList<Run> m_runs;
    void normalize();
    qsizetype runIndexAt(qsizetype index) const;  // index inside the string
    qsizetype splitAt(qsizetype position);         // index of the run starting at position (or count)
    // Calls edit on the attributes of each run over the range, clipped to the string and with runs
    // split at its ends, then merges equal neighbours again; an empty range changes nothing.
    template<typename Edit>
    void editAttributesInRange(qsizetype location, qsizetype length, const Edit &edit);
};
Q_DECLARE_METATYPE(AttributedString)
