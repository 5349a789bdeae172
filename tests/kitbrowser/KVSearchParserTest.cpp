// The search text turned into words and a colour: a quoted phrase, blanks and commas, colour words in
// the graphics modes (chosen once, dropped where a colour is already chosen), "letter b", and
// characters that mean themselves.
#include "KVSearchParser.h"

#include <gtest/gtest.h>

namespace {

// Only words in this list count as colours. Matching ignores case, and the result carries the
// list's spelling: "red" comes back as "Red".
const QStringList colors{QStringLiteral("Black"), QStringLiteral("Gold"), QStringLiteral("Red"),
                         QStringLiteral("Silver")};

struct ParseCase {
    const char *name;
    QString text;
    bool graphicsMode;
    // True where the browser already has a colour. A colour word is then taken out of the words
    // without setting `color`.
    bool colorChosen;
    QStringList words;
    QString color;
};

void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class SearchParser : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(SearchParser, Parses)
{
    const ParseCase &c = GetParam();
    // The list of colours is passed in kits modes as well, so it is the mode alone that keeps
    // "red" a plain word there.
    const KVSearchParser::Parsed parsed = KVSearchParser::parse(c.text, c.graphicsMode, colors, c.colorChosen);
    EXPECT_EQ(parsed.words, c.words);
    EXPECT_EQ(parsed.color, c.color);
}

// A quoted phrase stays whole, even with a colour word in it, and a missing closing quote ends at
// the end of the text. In "gold SILVER" the first colour wins and the second is dropped, so no
// words remain. "Letter b" is one entry because a single character follows; "letter bb" gives two.
INSTANTIATE_TEST_SUITE_P(
    Texts, SearchParser,
    ::testing::Values(
        ParseCase{"QuotedPhrase", QStringLiteral("\"red rose\""), true, false, {QStringLiteral("red rose")}, {}},
        ParseCase{"QuoteNeverClosed", QStringLiteral("\"red rose"), true, false, {QStringLiteral("red rose")}, {}},
        ParseCase{"LoneQuoteIsAWord", QStringLiteral("\""), false, false, {QStringLiteral("\"")}, {}},
        ParseCase{"ColourWordChoosesTheColour", QStringLiteral("red, rose"), true, false, {QStringLiteral("rose")},
                  QStringLiteral("Red")},
        ParseCase{"ColourWordDroppedWhereOneIsChosen", QStringLiteral("red, rose"), true, true,
                  {QStringLiteral("rose")}, {}},
        ParseCase{"ColourOnlyOnce", QStringLiteral("gold SILVER"), true, false, {}, QStringLiteral("Gold")},
        ParseCase{"KitsModesKeepColourWords", QStringLiteral("red, rose"), false, false,
                  {QStringLiteral("red"), QStringLiteral("rose")}, {}},
        ParseCase{"LetterB", QStringLiteral("Letter b"), true, false, {QStringLiteral("Letter b")}, {}},
        ParseCase{"LetterWithLongerWord", QStringLiteral("letter bb"), true, false,
                  {QStringLiteral("letter"), QStringLiteral("bb")}, {}},
        ParseCase{"CharactersMeanThemselves", QStringLiteral("it's a\\b 50%_off"), false, false,
                  {QStringLiteral("it's"), QStringLiteral("a\\b"), QStringLiteral("50%_off")}, {}},
        ParseCase{"BlanksAndCommasOnly", QStringLiteral(" , ,\t"), true, false, {}, {}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

}  // namespace
