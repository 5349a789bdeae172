/*
 * Checks how font names, families, faces, traits and weights map onto QFont, and that conversions
 * change one property and keep the others. Most checks are tables of a converted font beside the
 * font expected, built with makeFont. The results depend on the Liberation Sans and Liberation
 * Mono fonts being installed. The last test uses the one shared manager, whose selection outlives
 * a test, so it clears what it set.
 */
#include "FontManager.h"

#include "TextAttributes.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using TextAttributes::makeFont;

namespace {
const QString Sans = QStringLiteral("Liberation Sans");
const QString Mono = QStringLiteral("Liberation Mono");
}  // namespace

TEST(FontManager, NamesAndFacesOfTheFamilies)
{
    FontManager &fonts = FontManager::sharedFontManager();
    const QStringList families = fonts.availableFontFamilies();
    EXPECT_TRUE(families.contains(Sans));
    EXPECT_TRUE(families.contains(QStringLiteral("Helvetica")));  // drawn with its stand-in
    QStringList sorted = families;
    // The list must already be in order ignoring case; sorting a copy with the same comparison and
    // finding it unchanged shows that.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(families, sorted);

    const QList<FontManager::FontMember> members = fonts.availableMembersOfFontFamily(Sans);
    ASSERT_GE(members.size(), 2);
    bool regular = false, bold = false;
    for (const FontManager::FontMember &m : members) {
        // The regular face goes by the bare family name and has weight 5, while the bold one adds
        // " Bold" and has weight 9. This is the manager's own scale and not QFont's.
        if (m.fontName == Sans && m.weight == 5)
            regular = true;
        if (m.fontName == Sans + QStringLiteral(" Bold")) {
            bold = true;
            EXPECT_TRUE(m.traits & FontManager::BoldFontMask);
            EXPECT_EQ(m.weight, 9);
        }
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(bold);
    EXPECT_EQ(fonts.faceNameForFont(makeFont(Sans, 12, QFont::Bold)), QStringLiteral("Bold"));
    EXPECT_EQ(FontManager::fontNameOfFont(makeFont(Sans, 12)), Sans);
}

// A full name is split into a family and a face. "liberation sans bold" matches in any case and
// takes the family's own spelling, and "No Such Family" is kept whole as a family of normal
// weight.
TEST(FontManager, FontsByName)
{
    const struct {
        const char *name;
        const char *family;
        int weight;
        bool italic;
    } cases[] = {
        {"Courier New Bold", "Courier New", QFont::Bold, false},  // the placeholder label's font
        {"Liberation Sans", "Liberation Sans", QFont::Normal, false},
        {"liberation sans bold", "Liberation Sans", QFont::Bold, false},
        {"Helvetica Oblique", "Helvetica", QFont::Normal, true},
        {"No Such Family", "No Such Family", QFont::Normal, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = FontManager::fontWithName(QString::fromLatin1(c.name), 14);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.family));
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 14.0);
    }
    // The font keeps the family that was asked for, "Courier New"; QFontInfo tells which installed
    // family really draws it.
    EXPECT_EQ(QFontInfo(FontManager::fontWithName(QStringLiteral("Courier New Bold"), 12)).family(), Mono);
}

TEST(FontManager, ConversionsKeepWhatTheyDoNotChange)
{
    FontManager &fonts = FontManager::sharedFontManager();
    // Bold and italic at once, so a conversion that drops either of them differs from the expected
    // font.
    const QFont base = makeFont(Sans, 12, QFont::Bold, true);
    // A request that can't be met, such as an unknown family, a size of -1 or a weight above the
    // heaviest face, gives the font back unchanged. Converting to a face is the case that does
    // replace weight and slant: the face "Liberation Sans" turns the bold italic base into a plain
    // font.
    const struct {
        const char *name;
        QFont converted;
        QFont expected;
    } cases[] = {
        {"family", fonts.convertFont(base, Mono), makeFont(Mono, 12, QFont::Bold, true)},
        {"unknown family", fonts.convertFont(base, QStringLiteral("Nothing Like It")), base},
        {"face", fonts.convertFontToFace(base, Sans), makeFont(Sans, 12)},
        {"size", fonts.convertFontToSize(base, 30), makeFont(Sans, 30, QFont::Bold, true)},
        {"bad size", fonts.convertFontToSize(base, -1), base},
        {"unbold", fonts.convertFontToHaveTrait(base, FontManager::UnboldFontMask), makeFont(Sans, 12, QFont::Normal, true)},
        {"not italic", fonts.convertFontToNotHaveTrait(base, FontManager::ItalicFontMask), makeFont(Sans, 12, QFont::Bold)},
        {"bold", fonts.convertFontToHaveTrait(makeFont(Sans, 12), FontManager::BoldFontMask), makeFont(Sans, 12, QFont::Bold)},
        {"lighter", fonts.convertWeight(false, makeFont(Sans, 12, QFont::Bold)), makeFont(Sans, 12)},
        {"no heavier face", fonts.convertWeight(true, makeFont(Sans, 12, QFont::Bold)), makeFont(Sans, 12, QFont::Bold)},
        {"by family and traits", fonts.fontWithFamily(Sans, FontManager::BoldFontMask, 5, 8), makeFont(Sans, 8, QFont::Bold)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.converted, c.expected);
    }
    EXPECT_EQ(FontManager::weightOfFont(makeFont(Sans, 12)), 5);
    // The two scales meet here: 9 is QFont::Bold, and a normal font reads as 5 above.
    EXPECT_EQ(FontManager::qtWeight(9), QFont::Bold);
    EXPECT_TRUE(FontManager::traitsOfFont(base) & FontManager::ItalicFontMask);
    EXPECT_TRUE(FontManager::traitsOfFont(makeFont(Mono, 12)) & FontManager::FixedPitchFontMask);
}

TEST(FontManager, TheSelectedFontIsShared)
{
    FontManager &fonts = FontManager::sharedFontManager();
    QList<bool> multiples;
    // The lambda writes to a local list while the manager lives on after the test, so the
    // connection is kept and cut at the end.
    const auto connection = QObject::connect(&fonts, &FontManager::selectedFontChanged,
                                             [&](const QFont &, bool multiple) { multiples.append(multiple); });
    fonts.setSelectedFont(makeFont(Sans, 18), false);
    EXPECT_TRUE(fonts.hasSelectedFont());
    // Asked through a second call of sharedFontManager(), which shows that both calls reach the
    // same selection.
    EXPECT_EQ(FontManager::sharedFontManager().selectedFont(), makeFont(Sans, 18));
    fonts.setSelectedFont(makeFont(Mono, 9), true);
    EXPECT_TRUE(fonts.isMultiple());
    // One signal per setSelectedFont, in order, carrying the flag that was passed in.
    EXPECT_EQ(multiples, (QList<bool>{false, true}));
    fonts.clearSelectedFont();
    EXPECT_FALSE(fonts.hasSelectedFont());
    QObject::disconnect(connection);
}
