#pragma once
// The shared font manager: the selected font that font controls show and new text takes, the font
// families and their members, and conversions of a font to another family, face, size, trait or
// weight. Faces are told apart by weight, slant and width, so a converted font survives the archiver,
// which keeps a font's family, size, weight and slant.
//
// Weights use the 0 to 15 scale of the font menus (5 normal, 9 bold); traits the masks below.
// A font's name is its family followed by its face ("Liberation Sans Bold"); the regular face is
// named by its family alone.
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class FontManager : public QObject
{
    Q_OBJECT
public:
    enum FontTrait : unsigned {
        ItalicFontMask = 0x00000001,
        BoldFontMask = 0x00000002,
        UnboldFontMask = 0x00000004,
        NarrowFontMask = 0x00000010,
        ExpandedFontMask = 0x00000020,
        CondensedFontMask = 0x00000040,
        SmallCapsFontMask = 0x00000080,
        FixedPitchFontMask = 0x00000400,
        UnitalicFontMask = 0x01000000,
    };

    struct FontMember {
        QString fontName;  // family and face, as fontWithName reads it
        QString faceName;  // "Regular", "Bold", "Italic", …
        int weight = 5;
        unsigned traits = 0;
    };

    static FontManager &sharedFontManager();

    QFont selectedFont() const { return m_selectedFont; }
    bool isMultiple() const { return m_multiple; }
    bool hasSelectedFont() const { return m_hasSelectedFont; }
    void setSelectedFont(const QFont &font, bool isMultiple);
    void clearSelectedFont();

    QStringList availableFontFamilies() const;  // sorted, case-insensitively
    QList<FontMember> availableMembersOfFontFamily(const QString &family) const;
    QString faceNameForFont(const QFont &font) const;

    // Conversions answer the font unchanged when the family has no such face.
    QFont convertFont(const QFont &font, const QString &toFamily) const;
    QFont convertFontToFace(const QFont &font, const QString &fontName) const;
    QFont convertFontToSize(const QFont &font, double size) const;
    QFont convertFontToHaveTrait(const QFont &font, unsigned trait) const;
    QFont convertFontToNotHaveTrait(const QFont &font, unsigned trait) const;
    QFont convertWeight(bool upFlag, const QFont &font) const;

    // A font by family, traits, weight (0 to 15) and size; the family's closest face.
    QFont fontWithFamily(const QString &family, unsigned traits, int weight, double size) const;
    // A font by name ("Courier New Bold") and size; the regular face when the name has no face part.
    static QFont fontWithName(const QString &fontName, double size);
    static QString fontNameOfFont(const QFont &font);

    static int weightOfFont(const QFont &font);
    static unsigned traitsOfFont(const QFont &font);
    static QFont::Weight qtWeight(int weight);
    static int menuWeight(int qtWeight);

signals:
    void selectedFontChanged(const QFont &font, bool isMultiple);

private:
    FontManager() = default;
    QFont m_selectedFont;
    bool m_multiple = false;
    bool m_hasSelectedFont = false;
};
