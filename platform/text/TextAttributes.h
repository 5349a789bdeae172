#pragma once
// The attribute keys of styled text and their translation to and from Qt's text formats.
//
// An AttributedString run keeps its attributes as a QVariantMap. Inside a TextStorage's QTextDocument
// every character format carries that map, unchanged, as one user property, so whatever a run holds
// (fonts, colours, kerning, paragraph settings, merge fields, keys this layer has never heard of)
// comes back exactly. Beside the map the format gets the Qt properties that the map stands for (font,
// colours, letter spacing, underline), which is what QTextLayout lays out and what HTML export
// writes. Text that did not come from a map (HTML from another program) is read back from those Qt
// properties instead.
//
// Page text is measured in points, without hinting and with design metrics, so a 12 point font is 12
// units high whatever the screen is. Layout fonts are set at half their size for a 144 dpi device,
// which comes to one unit per point: on a 72 dpi device Qt 6.4 leaves out letter spacing (kerning).
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <QVariantMap>

class QPaintDevice;
class QTextCharFormat;
class QTextBlockFormat;

namespace TextAttributes {

// Attribute names, as AttributedString documents them.
inline const QString Font = QStringLiteral("Font");                        // QFont
inline const QString Color = QStringLiteral("Color");                      // QColor, foreground
inline const QString BackgroundColor = QStringLiteral("BackgroundColor");  // QColor
inline const QString Kern = QStringLiteral("Kern");                        // double, points
inline const QString Underline = QStringLiteral("Underline");              // int, 0 none
inline const QString Strikethrough = QStringLiteral("Strikethrough");      // int, 0 none
inline const QString BaselineOffset = QStringLiteral("BaselineOffset");    // double, points (kept, not laid out)
inline const QString Superscript = QStringLiteral("Superscript");          // int: >0 up, <0 down
inline const QString ParagraphStyle = QStringLiteral("ParagraphStyle");    // QVariantMap, see ParagraphSettings

// The user properties of Qt formats this layer uses.
enum Property {
    AttributeMapProperty = QTextFormat::UserProperty + 0x41,  // char format: the run's attribute map
    TerminatorProperty = QTextFormat::UserProperty + 0x42,    // paragraph separator: its character if not '\n'
    ParagraphMapProperty = QTextFormat::UserProperty + 0x43,  // block format: the paragraph style map
};

// Paragraph settings as the "ParagraphStyle" map holds them. Missing keys take the defaults below
// (natural alignment, no spacing, no indents, tab stops every 28 points).
struct ParagraphSettings {
    enum Alignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
    int alignment = Natural;
    double lineSpacing = 0;             // added below every line
    double paragraphSpacing = 0;        // added below the paragraph
    double paragraphSpacingBefore = 0;  // added above the paragraph (not above the first one)
    double headIndent = 0;              // left indent of all lines but the first
    double tailIndent = 0;              // > 0: right edge measured from the left; <= 0: inset from the right
    double firstLineHeadIndent = 0;     // left indent of the first line
    double lineHeightMultiple = 0;      // 0: natural height
    double minimumLineHeight = 0;       // 0: no minimum
    double maximumLineHeight = 0;       // 0: no maximum
    int baseWritingDirection = -1;      // -1 natural, 0 left to right, 1 right to left
    // "lineBreakMode": 0 wrap at words, 1 wrap anywhere, 2 to 5 (clip, truncate) do not wrap
    int lineBreakMode = 0;
    QList<double> tabStops;             // left tab stops; used when hasTabStops
    bool hasTabStops = false;

    static ParagraphSettings fromMap(const QVariantMap &map);
    QVariantMap toMap() const;  // every key, as the map form documents them
};

// Default tab interval and the font of text that names none (the platform's default).
inline constexpr double DefaultTabInterval = 28.0;
QFont defaultFont();

// A font built the way the archiver builds one, so that fonts compare equal after a save and a load.
QFont makeFont(const QString &family, double pointSize, int weight = QFont::Normal, bool italic = false);

// The paint device page text is laid out for, and the fonts for it: with layoutFont sizes one device
// unit is one point. layoutCharFormat scales a document format's font size the same way.
const QPaintDevice *pointDevice();
QFont layoutFont(const QFont &font);
QTextCharFormat layoutCharFormat(const QTextCharFormat &format);
// A font's metrics in points (ascent, descent, advances), as the layout measures it.
QFontMetricsF pointFontMetrics(const QFont &font);

// Character formats for a run's attributes, and back.
QTextCharFormat charFormat(const QVariantMap &attributes);
QVariantMap attributes(const QTextCharFormat &format);
// The map of a format that Qt made alone (imported HTML), read from its Qt properties.
QVariantMap attributesFromQtProperties(const QTextCharFormat &format);
// Block formats: the paragraph map as a user property, plus the Qt properties it stands for.
QTextBlockFormat blockFormat(const QVariantMap &paragraphStyle);
QVariantMap paragraphStyleFromQtProperties(const QTextBlockFormat &format);

// The foreground colour of a format (black when it names none) and its background (invalid when none).
QColor foregroundColor(const QTextCharFormat &format);
QColor backgroundColor(const QTextCharFormat &format);

// Characters that end a paragraph in the storage, each one character long ("\r\n" is two).
inline bool isParagraphSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

}  // namespace TextAttributes
