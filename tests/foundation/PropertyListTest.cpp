/*
 * Exercises the property list readers and writers in both text forms, old-style and XML, together
 * with form detection, file access and strings tables. Most tests run a local table of named cases
 * through one call, then compare the value and the PropertyList::Error it filled in; where a value
 * can be written, it is usually read back as well. Expected values differ from what was written
 * wherever a form cannot carry a type, so that a number comes back as a string from old-style
 * text. The XML reader is also held against the stream reader, which serves as the reference for
 * value, message and place. The helpers at the top make nested values, repeated text and printable
 * values for the failure messages.
 */
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "PropertyListXmlScalars.h"
#include "TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QSizeF>
#include <QTemporaryDir>
#include <QVariantHash>
#include <QVariantList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A file that cannot be opened is recorded as a failure but does not stop the caller, which then
// compares against an empty array and fails there too.
QByteArray readFixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("plist/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Used only for failure messages, and so must cope with values the writer refuses: those are shown
// by their type name in angle brackets. An invalid value may have no type name at all, and a
// std::string must not be made from a null pointer, hence the fallback to "invalid".
std::string show(const QVariant &value)
{
    PropertyList::Error error;
    const QByteArray text = PropertyList::writeOldStyle(value, &error);
    return error.isError() ? "<" + std::string(value.metaType().name() ? value.metaType().name() : "invalid") + ">"
                           : text.toStdString();
}

// Wraps a string in exactly depth containers, working from the inside out: depth 2 with lists
// gives a list holding a list holding "leaf", and depth 0 gives the bare string. The string itself
// is not a level, which is how the tests of the depth limit count as well.
QVariant nested(int depth, bool dictionaries)
{
    QVariant value = QStringLiteral("leaf");
    for (int i = 0; i < depth; ++i) {
        if (dictionaries)
            value = QVariantMap{{QStringLiteral("k"), value}};
        else
            value = QVariantList{value};
    }
    return value;
}

// Builds the long inputs for the depth tests. The piece is taken up to its first NUL, so it cannot
// hold one.
QByteArray repeat(const char *piece, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

}  // namespace

// ---- old-style reader ----

TEST(PropertyListOldStyle, ReadsEveryConstruct)
{
    // Puts constructs next to each other where one could swallow the next: a block comment over
    // two lines after a value, data whose hex pairs are split by blanks and a line end, a comma
    // before the closing parenthesis, and a path with no blanks around its equals sign, whose
    // single slashes must not be taken for comments.
    const QByteArray text = R"(
        // a line comment
        {
            plain = abc_$+/:.-9;   /* a block
                                      comment */
            "quoted key" = "two words";
            data = < 0fbd 77 88
                     1234abcd >;
            empty = <>;
            list = ( a, "b", (), {}, );
            inner = { x = 1; y = { z = "deep"; }; };
            path=/usr/local/bin;
        }
    )";
    PropertyList::Error error;
    const QVariant value = PropertyList::readOldStyle(text, &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    // Old-style text has no number type, so x = 1 is expected as the string "1". The comma that
    // ends the list adds no element: the list holds four, the last two being an empty list and an
    // empty map.
    const QVariantMap expected{
        {QStringLiteral("plain"), QStringLiteral("abc_$+/:.-9")},
        {QStringLiteral("quoted key"), QStringLiteral("two words")},
        {QStringLiteral("data"), QByteArray::fromHex("0fbd77881234abcd")},
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("list"), QVariantList{QStringLiteral("a"), QStringLiteral("b"), QVariantList(), QVariantMap()}},
        {QStringLiteral("inner"), QVariantMap{{QStringLiteral("x"), QStringLiteral("1")},
                                              {QStringLiteral("y"), QVariantMap{{QStringLiteral("z"), QStringLiteral("deep")}}}}},
        {QStringLiteral("path"), QStringLiteral("/usr/local/bin")},
    };
    EXPECT_EQ(value, QVariant(expected)) << show(value);
    // Checked apart from the value, because the reader is to give a plain QVariantMap and not the
    // ordered PlistDictionary that the writers also take.
    EXPECT_EQ(value.metaType().id(), QMetaType::QVariantMap);
}

TEST(PropertyListOldStyle, QuotedStringEscapes)
{
    struct Case {
        const char *text;
        QString expected;
    };
    // Each text includes its own quotes. An octal escape stops after three digits, so \1234 is the
    // character 0123 (83, an S) followed by the digit 4, and a hex escape stops at the first
    // character that is no hex digit, so \Ue9! is é and an exclamation mark. The two escapes of a
    // surrogate pair have to be joined into the one character they stand for.
    const Case cases[] = {
        {R"("a\\b")", QStringLiteral("a\\b")},
        {R"("say \"hi\"")", QStringLiteral("say \"hi\"")},
        {R"("\n\t\r\a\b\f\v")", QStringLiteral("\n\t\r\a\b\f\v")},
        {R"("\101\102C")", QStringLiteral("ABC")},
        {R"("\0x")", QString(QChar(0)) + QLatin1Char('x')},
        {R"("\1234")", QString(QChar(0123)) + QLatin1Char('4')},  // at most three octal digits
        {R"("caf\U00e9")", QStringLiteral(u"café")},
        {R"("\Ue9!")", QStringLiteral(u"é!")},                    // fewer than four hex digits
        {R"("\U00E9\U20AC")", QStringLiteral(u"é€")},
        {R"("\Ud83d\Ude00")", QStringLiteral(u"😀")},             // surrogate pair joins
        {R"("\q\'\/")", QStringLiteral("q'/")},                   // other escapes stand for themselves
        {"\"raw \xC3\xA9 utf-8\"", QStringLiteral(u"raw é utf-8")},
        {"\"\\\xC3\xA9\"", QStringLiteral(u"é")},                 // escaped multi-byte character
        {"\"line\nbreak\"", QStringLiteral("line\nbreak")},
        {R"("")", QString()},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        ASSERT_FALSE(error.isError()) << c.text << ": " << error.toString().toStdString();
        EXPECT_EQ(value.toString(), c.expected) << c.text;
        // An empty string compares equal to a good many things once converted with toString(), so
        // the type is checked too: even "" has to come back as a string.
        EXPECT_EQ(value.metaType().id(), QMetaType::QString) << c.text;
    }
}

// U+FEFF is a byte order mark only at the very start of the text; at the start of a string it is
// the string's first character and must survive, however it is written.
TEST(PropertyListOldStyle, KeepsUFeffAtTheStartOfAString)
{
    const QString bom(QChar(0xFEFF));
    struct Case {
        const char *name;
        QByteArray text;
        QVariant expected;
    };
    // The case with both marks shows the rule at work: the first three bytes EF BB BF stand before
    // the opening quote and are dropped as a byte order mark, while the same three bytes after the
    // quote are the string's first character. The keys of a dictionary follow the same rule as its
    // values.
    const Case cases[] = {
        {"escape then ASCII", R"("\Ufeffx")", bom + QLatin1Char('x')},
        {"escape alone", R"("\Ufeff")", bom},
        {"two escapes", R"("\Ufeff\UFEFF")", bom + bom},
        {"raw UTF-8", "\"\xEF\xBB\xBFx\"", bom + QLatin1Char('x')},
        {"raw after a byte order mark", "\xEF\xBB\xBF\"\xEF\xBB\xBFx\"", bom + QLatin1Char('x')},
        {"key and value", R"({ "\Ufeffk" = "\Ufeffv"; })", QVariantMap{{bom + QLatin1Char('k'), bom + QLatin1Char('v')}}},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        EXPECT_EQ(value, c.expected) << c.name << ": " << show(value) << error.toString().toStdString();
    }
    // The writer has to put the character in a form the reader keeps, so the round trip covers
    // both sides of the rule.
    const QString value = bom + QStringLiteral("x");
    EXPECT_EQ(PropertyList::readOldStyle(PropertyList::writeOldStyle(value)), QVariant(value));
}

// A string with escapes is decoded in one pass over its bytes, raw characters of every UTF-8 length
// among the escapes included.
TEST(PropertyListOldStyle, DecodesRawCharactersBesideEscapes)
{
    struct Case {
        const char *text;
        QString expected;
    };
    // Raw characters of one to four bytes stand directly against escapes, so a miscounted length
    // would eat into the neighbour. In the last case \101 gives A, é follows in two raw bytes, and
    // \1010 gives A once more and then a plain 0, since the third octal digit ends the escape.
    const Case cases[] = {
        {"\"a\\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\\t\"", QStringLiteral(u"a\né€😀\t")},
        {"\"\xF0\x9F\x98\x80\\\"\xF0\x9F\x98\x80\"", QStringLiteral(u"😀\"😀")},
        {"\"\\\xF0\x9F\x98\x80x\\U263a\"", QStringLiteral(u"😀x☺")},
        {"\"\\101\xC3\xA9\\1010\"", QStringLiteral(u"AéA0")},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        EXPECT_EQ(value.toString(), c.expected) << c.text << ": " << error.toString().toStdString();
    }
}

// Dictionaries of one kind repeat the same keys in the same order, and the reader reuses what it
// learnt sorting the first of them; each must still get its own values, whatever its neighbours hold.
TEST(PropertyListOldStyle, DictionariesWithRecurringKeysKeepTheirOwnEntries)
{
    // Builds the expected dictionary from Latin-1 literals. A key listed twice would keep its last
    // value, as insert() replaces, though the cases below list each key once and leave the
    // duplicates to the text.
    const auto map = [](std::initializer_list<std::pair<const char *, const char *>> entries) {
        QVariantMap out;
        for (const auto &[key, value] : entries)
            out.insert(QString::fromLatin1(key), QString::fromLatin1(value));
        return QVariant(out);
    };
    // More keys than are ever shared, in reverse order, so that every dictionary of them is sorted.
    QByteArray manyKeys = "{";
    // Filled in step with the text. The text runs from k299 down to k0, while the map sorts its
    // keys as strings, with k10 before k2, so that the order written is never the order wanted.
    QVariantMap manyExpected;
    for (int i = 299; i >= 0; --i) {
        manyKeys += "k" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";";
        manyExpected.insert(QStringLiteral("k%1").arg(i), QString::number(i));
    }
    manyKeys += "}";
    struct Case {
        const char *name;
        QByteArray text;
        QVariantList expected;
    };
    // The hard cases are those where a dictionary looks like the one before it. In "a duplicate
    // only in the second" both have three entries beginning with b and a, but the third key is c
    // in the first and b in the second; an order reused on the count or on the first keys alone
    // would file 6 under c, where b = 6 is right. The nested case puts a dictionary with the same
    // keys inside one still being read, so what was learnt must not be disturbed halfway.
    const Case cases[] = {
        {"same order twice", "( {b = 1; a = 2;}, {b = 3; a = 4;} )", {map({{"a", "2"}, {"b", "1"}}), map({{"a", "4"}, {"b", "3"}})}},
        {"then another order", "( {b = 1; a = 2; c = 0;}, {c = 5; a = 3; b = 4;} )",
         {map({{"a", "2"}, {"b", "1"}, {"c", "0"}}), map({{"a", "3"}, {"b", "4"}, {"c", "5"}})}},
        {"then fewer keys", "( {b = 1; a = 2;}, {b = 3;}, {b = 5; a = 6;} )",
         {map({{"a", "2"}, {"b", "1"}}), map({{"b", "3"}}), map({{"a", "6"}, {"b", "5"}})}},
        {"same keys, other spelling", "( {b = 1; a = 2;}, {\"b\" = 3; \"a\" = 4;} )", {map({{"a", "2"}, {"b", "1"}}), map({{"a", "4"}, {"b", "3"}})}},
        {"duplicates, last wins each time", "( {b = 1; a = 2; b = 3;}, {b = 4; a = 5; b = 6;} )",
         {map({{"a", "2"}, {"b", "3"}}), map({{"a", "5"}, {"b", "6"}})}},
        {"a duplicate only in the second", "( {b = 1; a = 2; c = 3;}, {b = 4; a = 5; b = 6;} )",
         {map({{"a", "2"}, {"b", "1"}, {"c", "3"}}), map({{"a", "5"}, {"b", "6"}})}},
        {"nested of the same shape", "( {b = {b = 1; a = 2;}; a = 3;}, {b = 4; a = {b = 5; a = 6;};} )",
         {QVariantMap{{QStringLiteral("a"), QStringLiteral("3")}, {QStringLiteral("b"), map({{"a", "2"}, {"b", "1"}})}},
          QVariantMap{{QStringLiteral("a"), map({{"a", "6"}, {"b", "5"}})}, {QStringLiteral("b"), QStringLiteral("4")}}}},
        {"many keys twice", "(" + manyKeys + "," + manyKeys + ")", {manyExpected, manyExpected}},
    };
    // The whole list is compared at once, so a value that slipped into a neighbouring dictionary
    // shows as a failure of that case, with the text of all its dictionaries beside it.
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(value, QVariant(c.expected)) << c.name << ": " << show(value);
    }
}

// Strings read share their memory in blocks: each must hold its own characters with the NUL after
// them that utf16() promises, long or short, raw or escaped, across block ends, and must stay right
// when it is changed or outlives the rest of what was read.
TEST(PropertyListOldStyle, StringsReadStandAlone)
{
    // One piece for each UTF-8 length from one to four bytes, and a quote, which the text has to
    // escape. The emoji takes two code units, so a string may be longer in QString than its number
    // of pieces.
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral(u"é"), QStringLiteral(u"😀"), QStringLiteral(u"€"), QStringLiteral("\"")};
    QByteArray text = "(";
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        // Lengths from 1 to past the longest a block takes, some pieces raw UTF-8 and some escaped.
        QString string = QString::number(i) + QLatin1Char(':');
        // Varies the length without any random numbers: string 3 gets 111 pieces, string 18 gets
        // 666, and string 19 starts again at 3, because 703 is past 700. The step 37 shares no
        // factor with 700, so every length from 0 to 699 comes up within 700 strings.
        const int length = (i * 37) % 700;
        for (int k = 0; k < length; ++k)
            string += pieces[(i + k) % (i % 3 == 0 ? 1 : 5)];
        expected.append(string);
        // The quotes are escaped first. The escapes for é that may be put in below contain no
        // quote, and the backslashes added here are not touched again, so expected and text stay
        // in step.
        QByteArray quoted = string.toUtf8().replace("\"", "\\\"");
        // Every seventh string has its é written as an escape, so strings that need decoding lie
        // between strings that could be taken over as they are.
        if (i % 7 == 0)
            quoted.replace("\xC3\xA9", "\\U00e9");
        text += "\"" + quoted + "\",\n";
    }
    text += ")";
    PropertyList::Error error;
    QVariant value = PropertyList::readOldStyle(text, &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    QVariantList list = value.toList();
    ASSERT_EQ(list.size(), expected.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString string = list.at(i).toString();
        ASSERT_EQ(string, expected.at(i)) << i;
        // utf16() promises a terminator one place past the last character. In shared memory that
        // place could belong to the next string, so it is looked at for every string read.
        ASSERT_EQ(string.utf16()[string.size()], 0) << i;
    }

    // Kept past the rest, then changed: the neighbours read beside them stay as they were.
    QString first = list.at(1).toString(), second = list.at(2).toString(), third = list.at(4).toString();
    // The list shares its contents with the value, so both have to be let go before the three
    // strings are the only ones left of what was read. A string that merely pointed into memory
    // owned by the list would now be reading freed memory.
    value = QVariant();
    list.clear();
    first.append(QStringLiteral("+more"));
    second.prepend(QStringLiteral("less-"));
    EXPECT_EQ(first, expected.at(1) + QStringLiteral("+more"));
    EXPECT_EQ(second, QStringLiteral("less-") + expected.at(2));
    EXPECT_EQ(third, expected.at(4));
    third.clear();
    // Five thousand characters are far more than any string read here, so the text has to move to
    // larger memory; the second string is looked at afterwards to show that the move left it
    // alone.
    first.append(QString(5000, QLatin1Char('x')));
    EXPECT_EQ(first, expected.at(1) + QStringLiteral("+more") + QString(5000, QLatin1Char('x')));
    EXPECT_EQ(second, QStringLiteral("less-") + expected.at(2));
}

// Blanks are skipped several bytes at a time: runs of every blank, shorter and longer than that and
// ending anywhere, with comments and the end of the text right after them.
TEST(PropertyListOldStyle, BlanksOfEveryKindBetweenTokens)
{
    const QVariantList ab{QStringLiteral("a"), QStringLiteral("b")};
    struct Case {
        const char *name;
        QByteArray text;
        QVariant expected;
    };
    // The runs are made longer and shorter than eight bytes on purpose. With eight tabs followed
    // by a form feed, a step that takes several blanks at once ends just before a rarer blank,
    // which must still be skipped and not be taken for the start of a token. The run to the end
    // puts 24 blanks behind a complete value, which must count neither as a second value nor lead
    // past the end of the text.
    const Case cases[] = {
        {"long run of tabs", "(\n\t\t\t\t\t\t\t\t\t\t\t\t\ta,\n\t\t\t\t\t\t\tb\n)", ab},
        {"every blank in a run", "( \t\r\n\f\v \t\r\n\f\va,\v\v\v\v\v\v\v\v\vb\f\f\f\f\f\f\f\f\f)", ab},
        {"rare blank after eight common ones", "(\t\t\t\t\t\t\t\t\fa, \t\r\n \t\r\n\vb)", ab},
        {"comment after a run", "(\t\t\t\t\t\t\t\t\t/* c */\t\t\t\t\t\t\t\t\ta, // d\n\t\t\t\t\t\t\t\t\t\tb)", ab},
        {"run to the end of the text", QByteArray("a") + QByteArray(21, '\t') + "\n \r", QStringLiteral("a")},
        {"blanks before the first token", QByteArray(13, ' ') + "\t\n(a, b)", ab},
        {"data with blanks of every kind", "< 0F\fbd\v77\t\n88 \r1234ABCD          >", QByteArray::fromHex("0fbd77881234abcd")},
        {"data of blanks only", "<\t\t\t\t\t\t\t\t\t\t>", QByteArray()},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(value, c.expected) << c.name << ": " << show(value);
    }
}

TEST(PropertyListOldStyle, MalformedInputGivesPositionedError)
{
    struct Case {
        const char *name;
        QByteArray text;
        const char *messagePart;
        // Lines and columns count from 1, which leaves 0 free to mean that the place is not
        // compared.
        int line;    // 0: not checked
        int column;
    };
    const Case cases[] = {
        {"empty", "", "no property list", 1, 1},
        {"only a comment", "/* nothing */", "no property list", 0, 0},
        {"truncated dict", "{ a = b;", "unterminated dictionary", 1, 1},
        {"truncated dict value", "{ a = ", "expected a value", 1, 7},
        {"missing ';'", "{\n\ta = b\n}", "missing ';'", 3, 1},
        {"missing '='", "{ a b; }", "expected '='", 1, 5},
        {"key not a string", "{ (a) = b; }", "expected a key", 1, 3},
        {"unterminated string", "( \"abc", "unterminated string", 1, 3},
        {"unterminated escape", "\"abc\\", "unterminated string", 1, 1},
        {"bad hex", "<0fzz>", "bad character 'z'", 1, 4},
        {"odd hex digit count", "<0fb>", "odd number of hex digits", 1, 5},
        {"unterminated data", "<0fbd", "unterminated data", 1, 1},
        {"unterminated comment", "( a /* b", "unterminated comment", 1, 5},
        {"unterminated array", "( a, b", "unterminated array", 1, 7},
        {"array without commas", "( a b )", "expected ',' or ')'", 1, 5},
        {"leading comma", "( , a )", "unexpected ','", 1, 3},
        {"close without open", ")", "unexpected ')'", 1, 1},
        {"two values", "a b", "after the property list", 1, 3},
        {"stray semicolon", "{ a = b;; }", "expected a key", 1, 9},
        {"NUL byte", QByteArray("( a,\0 b )", 9), "NUL byte", 1, 5},
        {"NUL in string", QByteArray("\"a\0b\"", 5), "NUL byte", 1, 3},
        {"invalid UTF-8", "\"caf\xE9\"", "invalid UTF-8", 1, 5},
        {"overlong UTF-8", "\"\xC0\xAF\"", "invalid UTF-8", 1, 2},
        {"UTF-8 surrogate", "\"\xED\xA0\x80\"", "invalid UTF-8", 1, 2},
        {"truncated UTF-8", "\"\xE2\x82", "invalid UTF-8", 1, 2},
        {"lone low surrogate", R"("\Udc00")", "unpaired surrogate", 1, 2},
        {"lone high surrogate", R"("\Ud800")", "unpaired surrogate", 1, 2},
        {"high surrogate then letter", R"("\Ud800x")", "unpaired surrogate", 1, 2},
        {"high then high", R"("\Ud800\Ud800")", "unpaired surrogate", 1, 2},
        {"\\U without digits", R"("\Uxyz")", "without hex digits", 1, 2},
        {"depth bomb", QByteArray(100000, '('), "nesting deeper than 512", 1, 513},
        {"dict depth bomb", repeat("{a=", 100000), "nesting deeper than 512", 1, 512 * 3 + 1},
        {"odd UTF-16", QByteArray("\xFF\xFE(\0)", 5), "invalid UTF-16", 1, 1},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(c.text, &error);
        // A fault anywhere discards everything read before it: the caller gets an invalid value,
        // never half a list.
        EXPECT_FALSE(value.isValid()) << c.name;
        ASSERT_TRUE(error.isError()) << c.name;
        EXPECT_TRUE(error.message.contains(QLatin1String(c.messagePart))) << c.name << ": " << error.toString().toStdString();
        // The offset may equal the size, since a fault can lie at the very end of the text, as in
        // the truncated cases.
        EXPECT_GE(error.offset, 0) << c.name;
        EXPECT_LE(error.offset, c.text.size()) << c.name;
        if (c.line > 0) {
            EXPECT_EQ(error.line, c.line) << c.name << ": " << error.toString().toStdString();
            EXPECT_EQ(error.column, c.column) << c.name << ": " << error.toString().toStdString();
        }
    }
}

TEST(PropertyListOldStyle, ErrorTextNamesLineAndColumn)
{
    PropertyList::Error error;
    // The first line takes 2 bytes and the second 9, so the third begins at offset 11. The first z
    // is its eighth character, which gives column 8 and offset 11 + 7 = 18: columns count from 1
    // and offsets from 0.
    PropertyList::readOldStyle("{\n  a = b;\n  c = <zz>;\n}", &error);
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.column, 8);
    EXPECT_EQ(error.offset, 18);
    EXPECT_EQ(error.toString(), QStringLiteral("line 3, column 8: bad character 'z' in data"));

    // An error made with a message alone has no line, and its text must then leave out the place
    // altogether.
    PropertyList::Error noLine{QStringLiteral("plain message")};
    EXPECT_EQ(noLine.toString(), QStringLiteral("plain message"));
}

TEST(PropertyListOldStyle, ByteOrderMarksAndUtf16)
{
    QVariant expected = QVariantList{QStringLiteral(u"é"), QStringLiteral("b")};
    PropertyList::Error error;
    EXPECT_EQ(PropertyList::readOldStyle("\xEF\xBB\xBF(\"\xC3\xA9\", b)", &error), expected);
    EXPECT_FALSE(error.isError());

    const QString text = QStringLiteral(u"(\"é\", b)");
    // The marks are given as two bytes each. Every code unit is then added low byte first in one
    // array and high byte first in the other, so é is E9 00 in the first and 00 E9 in the second.
    QByteArray little("\xFF\xFE", 2), big("\xFE\xFF", 2);
    for (QChar c : text) {
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(PropertyList::readOldStyle(little, &error), expected) << error.toString().toStdString();
    EXPECT_EQ(PropertyList::readOldStyle(big, &error), expected) << error.toString().toStdString();

    // Faults in UTF-16 text are placed in the original bytes and counted in code units.
    struct Case {
        QString text;
        qsizetype offset;
        int line, column;
    };
    // Offsets count the two bytes of the mark and two for each code unit before the fault. In the
    // first text nine units come before the NUL, the emoji counting as two, so the offset is 2 + 2
    // * 9 = 20 and the column 10. Counted in UTF-8, where é takes two bytes and the emoji four,
    // the place would come out further on. In the second text the closing brace is unit 11 and the
    // first of its line.
    const Case faults[] = {
        {QStringLiteral(u"(\"é😀\", b") + QChar(0) + QStringLiteral(")"), 2 + 2 * 9, 1, 10},
        {QStringLiteral(u"{\n\"😀\" = x\n}"), 2 + 2 * 11, 3, 1},
    };
    for (const Case &c : faults) {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar u : c.text)
            bytes.append(char(u.unicode() & 0xFF)).append(char(u.unicode() >> 8));
        EXPECT_FALSE(PropertyList::readOldStyle(bytes, &error).isValid());
        EXPECT_EQ(error.offset, c.offset) << error.toString().toStdString();
        EXPECT_EQ(error.line, c.line) << error.toString().toStdString();
        EXPECT_EQ(error.column, c.column) << error.toString().toStdString();
    }
}

TEST(PropertyListOldStyle, DepthLimitIsExact)
{
    // Both kinds of container are tried, as each adds a level by its own way through the reader.
    // The innermost "leaf" adds none: a string inside exactly MaxDepth containers is still
    // accepted.
    for (bool dictionaries : {false, true}) {
        const int limit = PropertyList::MaxDepth;
        const QByteArray open = dictionaries ? "{k=" : "(";
        const QByteArray close = dictionaries ? ";}" : ")";
        const QByteArray deepest = repeat(open, limit) + "leaf" + repeat(close, limit);
        PropertyList::Error error;
        const QVariant value = PropertyList::readOldStyle(deepest, &error);
        ASSERT_FALSE(error.isError()) << error.toString().toStdString();
        EXPECT_EQ(value, nested(limit, dictionaries));

        // One more container around the same text has to be refused. The brackets are balanced, so
        // the depth is the only thing there is to complain about.
        PropertyList::readOldStyle(repeat(open, limit + 1) + "leaf" + repeat(close, limit + 1), &error);
        EXPECT_TRUE(error.message.contains(QLatin1String("nesting"))) << error.toString().toStdString();
    }
}

// ---- old-style writer ----

TEST(PropertyListOldStyle, WriterLayoutIsPinned)
{
    // The root is an ordered dictionary, so the fixture shows its entries in the order of these
    // calls. The graphic inside is a QVariantMap and comes out sorted, Name before Tab, although
    // Tab is listed first here.
    PlistDictionary root;
    root.insert(QStringLiteral("Bounds"), QStringLiteral("{{10, 20}, {300, 400.5}}"));
    root.insert(QStringLiteral("Class"), QStringLiteral("ASRoundedRect"));
    root.insert(QStringLiteral("Empty"), QString());
    root.insert(QStringLiteral("EmptyList"), QVariantList());
    root.insert(QStringLiteral("EmptyMap"), QVariantMap());
    const QVariantMap graphic{{QStringLiteral("Tab"), QStringLiteral("a\tb")},
                              {QStringLiteral("Name"), QStringLiteral(u"Café \"Lune\"")}};
    // A list in a list, holding a dictionary beside nine bytes of data and followed by an empty
    // list, so that the layout of each kind of nesting is fixed in one place.
    root.insert(QStringLiteral("GraphicsList"),
                QVariantList{QVariantList{graphic, QByteArray::fromHex("0fbd77881234abcdff")}, QVariantList()});
    root.insert(QStringLiteral("Key with space"), QStringLiteral("//not a comment"));
    root.insert(QStringLiteral("Number"), 42);
    root.insert(QStringLiteral("Real"), 2.5);
    root.insert(QStringLiteral("Flag"), true);

    PropertyList::Error error;
    const QByteArray text = PropertyList::writeOldStyle(QVariant::fromValue(root), &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    // Compared byte for byte, tabs and line ends included: a deliberate change to the layout has
    // to change the fixture with it. Both sides become std::string so that a failure shows them as
    // text.
    EXPECT_EQ(text.toStdString(), readFixture(QStringLiteral("writer-layout.txt")).toStdString());
}

TEST(PropertyListOldStyle, WriterQuotesOnlyWhenNeeded)
{
    struct Case {
        QString value;
        const char *written;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("A_z$0+9/x:y.z-w"), "A_z$0+9/x:y.z-w"},
        {QString(), R"("")"},
        {QStringLiteral("two words"), R"("two words")"},
        {QStringLiteral("a//b"), R"("a//b")"},
        {QStringLiteral("/*x"), R"("/*x")"},
        {QStringLiteral("a/b"), "a/b"},
        {QStringLiteral("end/"), "end/"},
        {QStringLiteral("a_long_bare_beginning_then//"), R"("a_long_bare_beginning_then//")"},
        {QStringLiteral(u"a_long_bare_beginning_then_é"), R"("a_long_bare_beginning_then_\U00e9")"},
        {QStringLiteral("semi;colon"), R"("semi;colon")"},
        {QStringLiteral("q\"b\\"), R"("q\"b\\")"},
        {QStringLiteral("\n\t\r\a\b\f\v"), R"("\n\t\r\a\b\f\v")"},
        {QString(QChar(0)) + QChar(0x1F) + QChar(0x7F), R"("\U0000\U001f\U007f")"},
        {QStringLiteral(u"é€"), R"("\U00e9\U20ac")"},
        {QStringLiteral(u"😀"), R"("\Ud83d\Ude00")"},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QByteArray text = PropertyList::writeOldStyle(c.value, &error);
        EXPECT_FALSE(error.isError()) << c.written;
        EXPECT_EQ(text.toStdString(), std::string(c.written));
        // The exact text alone would not show that the reader agrees with it, so each text is also
        // read back into the value it came from.
        EXPECT_EQ(PropertyList::readOldStyle(text, &error).toString(), c.value) << c.written;
    }
}

TEST(PropertyListOldStyle, NumbersDatesAndBooleansBecomeStrings)
{
    struct Case {
        QVariant value;
        const char *written;
    };
    // The values are ones that a detour through another type would spoil. 9007199254740993 is 2^53
    // + 1, which no double can hold, and the largest quint64 would turn negative as a signed
    // number. 2.35f widened to a double is about 2.3499999, so a float has to be written with the
    // digits of a float. A QVariantHash keeps no order of its own, and its keys are therefore
    // expected sorted.
    const Case cases[] = {
        {QVariant(42), "42"},
        {QVariant(qint64(-9007199254740993LL)), "-9007199254740993"},
        {QVariant(quint64(18446744073709551615ULL)), "18446744073709551615"},
        {QVariant(0.1), "0.1"},
        {QVariant(-2.5e-7), "-2.5e-07"},
        {QVariant(1e20), "1e+20"},
        {QVariant(2.35f), "2.35"},
        {QVariant(true), "YES"},
        {QVariant(false), "NO"},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9), Qt::UTC)), R"("2024-02-29 13:05:09 +0000")"},
        {QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b c")}), "(\n\ta,\n\t\"b c\"\n)"},
        {QVariant(QVariantHash{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}}), "{\n\ta = 2;\n\tb = 1;\n}"},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QByteArray text = PropertyList::writeOldStyle(c.value, &error);
        EXPECT_FALSE(error.isError()) << c.written;
        EXPECT_EQ(text.toStdString(), std::string(c.written));
    }
}

TEST(PropertyListOldStyle, RoundTripsEveryKind)
{
    // The z comes before the a, so reading back cannot restore the order: the reader gives a
    // sorted QVariantMap, and toMap() supplies the expected value in that form.
    PlistDictionary ordered{{QStringLiteral("z"), QStringLiteral("last")}, {QStringLiteral("a"), QByteArray("\x00\x01", 2)}};
    // Mixes in one string what the writer treats specially: escapes with a letter, quotes, a
    // backslash, characters of several UTF-8 lengths, a control character and both ways to begin a
    // comment. It is used below as a key as well as a value.
    const QString awkward = QStringLiteral(u"tab\t \"quote\" back\\slash é 😀 \u0001 //x /*y");
    struct Case {
        const char *name;
        QVariant value;
        QVariant readBack;
    };
    // The third column is what is left after the trip: 7 becomes "7" and true becomes "YES", while
    // strings, data, lists and maps keep their kind. The long real needs all its 17 digits, as
    // fewer would name a neighbouring double.
    const Case cases[] = {
        {"string", QStringLiteral("plain"), QStringLiteral("plain")},
        {"awkward string", awkward, awkward},
        {"empty string", QString(), QString()},
        {"data", QByteArray::fromHex("00ff10203040"), QByteArray::fromHex("00ff10203040")},
        {"empty data", QByteArray(""), QByteArray("")},
        {"integer", 7, QStringLiteral("7")},
        {"real", 0.30000000000000004, QStringLiteral("0.30000000000000004")},
        {"bool", true, QStringLiteral("YES")},
        {"array", QVariantList{1, QStringLiteral("x"), QVariantList{}}, QVariantList{QStringLiteral("1"), QStringLiteral("x"), QVariantList{}}},
        {"map", QVariantMap{{QStringLiteral("k k"), QVariantMap{}}}, QVariantMap{{QStringLiteral("k k"), QVariantMap{}}}},
        {"ordered dictionary", QVariant::fromValue(ordered), ordered.toMap()},
        {"key needing quotes", QVariantMap{{awkward, awkward}}, QVariantMap{{awkward, awkward}}},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QByteArray text = PropertyList::writeOldStyle(c.value, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString();
        // The text must be plain ASCII without NULs, as everything else is to be escaped. Where
        // char is signed, a byte from 0x80 up is negative and fails the first comparison.
        for (char byte : text)
            ASSERT_TRUE(byte >= 0 && byte != 0) << c.name << " writes non-ASCII";
        const QVariant back = PropertyList::readOldStyle(text, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(back, c.readBack) << c.name << "\n" << text.toStdString();
    }
}

namespace {
// An array generating the elements, recording which it was asked for, in order.
PropertyList::GeneratedArray generated(const QVariantList &elements, std::vector<qsizetype> *asked)
{
    PropertyList::GeneratedArray array;
    array.count = elements.size();
    // The elements are captured by value, since callers pass temporary lists that are gone before
    // the writer asks. The record is only pointed at and has to outlive the array and every write
    // of it. It is not guarded against threads, so this helper is for arrays that are not
    // parallel.
    array.element = [elements, asked](qsizetype i) {
        asked->push_back(i);
        return elements.at(i);
    };
    return array;
}
}  // namespace

// A generated array is written exactly as the list of its elements, wherever it stands, and each of
// its elements is made once, in order.
TEST(PropertyListOldStyle, AGeneratedArrayIsWrittenAsTheListOfItsElements)
{
    PlistDictionary graphic{{QStringLiteral("Class"), QStringLiteral("Shape")}, {QStringLiteral("Bounds"), QStringLiteral("{{1, 2}, {3, 4}}")}};
    const QVariantList graphics{QVariant::fromValue(graphic), QVariant::fromValue(graphic), QVariantList{}};
    struct Case {
        const char *name;
        QVariantList elements;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one string", {QStringLiteral("needs quotes")}},
        {"dictionaries and a list", graphics},
    };
    for (const Case &c : cases) {
        std::vector<qsizetype> asked;
        // The same elements at the same depth, once as an ordinary list and once behind a
        // generator: only the innermost list differs, so any difference in the text comes from the
        // generating.
        const QVariant eager = QVariantList{QVariantList{c.elements}};
        const QVariant lazy = QVariantList{QVariantList{QVariant::fromValue(generated(c.elements, &asked))}};
        // An entry follows the list, so that a generated array which left the indentation or the
        // separators wrong would show in what comes after it.
        PlistDictionary page{{QStringLiteral("GraphicsList"), lazy}, {QStringLiteral("DocumentVersion"), 5301}};
        PlistDictionary eagerPage{{QStringLiteral("GraphicsList"), eager}, {QStringLiteral("DocumentVersion"), 5301}};
        PropertyList::Error error;
        const QByteArray text = PropertyList::writeOldStyle(QVariant::fromValue(page), &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(text.toStdString(), PropertyList::writeOldStyle(QVariant::fromValue(eagerPage)).toStdString()) << c.name;
        // Three elements expect the record 0, 1, 2. An element made twice, left out or made early
        // would each change it, and the empty array must ask for nothing.
        std::vector<qsizetype> inOrder(size_t(c.elements.size()));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        EXPECT_EQ(asked, inOrder) << c.name;
    }

    // An element the writer cannot write fails the whole, as in a list; the XML writer takes none.
    std::vector<qsizetype> asked;
    PropertyList::Error error;
    EXPECT_TRUE(PropertyList::writeOldStyle(QVariant::fromValue(generated({QStringLiteral("a"), QPointF(1, 2)}, &asked)), &error).isEmpty());
    EXPECT_NE(error.message.indexOf(QStringLiteral("QPointF")), -1) << error.message.toStdString();
    // It has a count but no function to make its elements. The writer has to report that as an
    // error, as calling an empty std::function would throw.
    PropertyList::GeneratedArray withoutElements;
    withoutElements.count = 2;
    EXPECT_TRUE(PropertyList::writeOldStyle(QVariant::fromValue(withoutElements), &error).isEmpty());
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(PropertyList::writeXml(QVariant::fromValue(generated({QStringLiteral("a")}, &asked)), &error).isEmpty());
    EXPECT_TRUE(error.isError());
}

// A parallel generated array is made in pieces on several threads at once: its text is still that of
// the list, whatever the count against the piece size, each element is made exactly once, and the
// first failing element (by place, not by time) is the one reported.
TEST(PropertyListOldStyle, AParallelGeneratedArrayIsWrittenAsTheListOfItsElements)
{
    // The place goes into two of the texts, so every element is different: element 7 has the
    // bounds {{7, 2}, {3, 4}}. Pieces joined in the wrong order would therefore give another text
    // than the list does.
    const auto element = [](qsizetype i) {
        PlistDictionary graphic{{QStringLiteral("Class"), QStringLiteral("Shape")},
                                {QStringLiteral("Bounds"), QStringLiteral("{{%1, 2}, {3, 4}}").arg(i)},
                                {QStringLiteral("Text"), QStringLiteral("needs \"quotes\" %1").arg(i)}};
        return QVariant::fromValue(graphic);
    };
    // One element, exactly 16, one more than 16, one more than 32, and many: the counts at which a
    // last piece is full, or holds a single element, are where a division into pieces goes wrong.
    for (const qsizetype count : {qsizetype(1), qsizetype(16), qsizetype(17), qsizetype(33), qsizetype(1000)}) {
        SCOPED_TRACE(count);
        QVariantList elements;
        for (qsizetype i = 0; i < count; ++i)
            elements.append(element(i));
        // Counted with atomics because several threads may be making elements at the same moment;
        // plain integers would be a data race. The vector has its full size from the start, as
        // atomics can be neither copied nor moved. The generator refers to it, so it has to live
        // until the write is done.
        std::vector<std::atomic<int>> made(static_cast<size_t>(count));
        PropertyList::GeneratedArray array;
        array.count = count;
        array.parallel = true;
        array.element = [&made, element](qsizetype i) {
            made[size_t(i)].fetch_add(1);
            return element(i);
        };
        const PlistDictionary page{{QStringLiteral("GraphicsList"), QVariantList{QVariant::fromValue(array)}}};
        const PlistDictionary eagerPage{{QStringLiteral("GraphicsList"), QVariantList{QVariant(elements)}}};
        PropertyList::Error error;
        const QByteArray text = PropertyList::writeOldStyle(QVariant::fromValue(page), &error);
        ASSERT_FALSE(error.isError()) << error.toString().toStdString();
        // Strict equality with the text of the plain list also shows that elements inside a piece
        // are indented for their real depth, although each piece is made on its own.
        EXPECT_EQ(text.toStdString(), PropertyList::writeOldStyle(QVariant::fromValue(eagerPage)).toStdString());
        for (qsizetype i = 0; i < count; ++i)
            EXPECT_EQ(made[size_t(i)].load(), 1) << i;
    }

    // Faultless by itself, and so refused below only for its place: the last of the failure cases
    // puts it inside an element of a parallel array.
    PropertyList::GeneratedArray nested;
    nested.count = 1;
    nested.element = [](qsizetype) { return QVariant(QStringLiteral("a")); };
    struct Failure {
        const char *name;
        qsizetype count;
        std::vector<std::pair<qsizetype, QVariant>> bad;  // elements made as something else than "fine"
        const char *messagePart;
    };
    // In the second case element 150 is listed first, but element 20 stands earlier in the array.
    // Their types differ, so the message tells which was reported: it must name QSizeF, whichever
    // thread was quicker. The third case puts the fault in element 32 of 33, which is the last one
    // made by place.
    const Failure failures[] = {
        {"a point in the third piece", 100, {{40, QPointF(1, 2)}}, "QPointF"},
        {"the earlier of two failures", 200, {{150, QPointF(1, 2)}, {20, QSizeF(1, 2)}}, "QSizeF"},
        {"the last element", 33, {{32, QPointF(1, 2)}}, "QPointF"},
        {"a generated array inside", 40, {{25, QVariant::fromValue(nested)}}, "inside an element"},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.name);
        PropertyList::GeneratedArray array;
        array.count = f.count;
        array.parallel = true;
        // Several threads may call this at once. It only reads the case it refers to and returns a
        // value of its own, so it needs no lock.
        array.element = [&f](qsizetype i) {
            for (const auto &[at, value] : f.bad)
                if (at == i)
                    return value;
            return QVariant(QStringLiteral("fine"));
        };
        PropertyList::Error error;
        // One bad element is enough to empty the whole text, even where other pieces were already
        // made without a fault.
        EXPECT_TRUE(PropertyList::writeOldStyle(QVariant::fromValue(array), &error).isEmpty());
        EXPECT_NE(error.message.indexOf(QLatin1String(f.messagePart)), -1) << error.message.toStdString();
    }
}

TEST(PropertyListOldStyle, OrderedDictionaryKeepsInsertionOrder)
{
    const PlistDictionary dictionary{{QStringLiteral("b"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}};
    // The same two entries in both halves: the dictionary writes b first, as it was given, while
    // the map, which sorts its keys, writes a first. A reader of the text sees no difference
    // between the two kinds.
    EXPECT_EQ(PropertyList::writeOldStyle(QVariant::fromValue(dictionary)), QByteArray("{\n\tb = 1;\n\ta = 2;\n}"));
    const QVariantMap map{{QStringLiteral("b"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}};
    EXPECT_EQ(PropertyList::writeOldStyle(map), QByteArray("{\n\ta = 2;\n\tb = 1;\n}"));
}

TEST(PropertyListWriters, RefuseWhatTheyCannotWrite)
{
    struct Case {
        const char *name;
        QVariant value;
        const char *messagePart;
    };
    // Covers a refusal at the top, inside a list, inside a map and in a key, as the fault has to
    // find its way out from each of them. A lone surrogate stands for no character, so it cannot
    // be written even as an escape. The last value has one container more than MaxDepth, the
    // smallest that is too deep.
    const Case cases[] = {
        {"invalid", QVariant(), "empty value"},
        {"point", QPointF(1, 2), "QPointF"},
        {"point inside a list", QVariantList{QStringLiteral("ok"), QPointF(1, 2)}, "QPointF"},
        {"invalid inside a map", QVariantMap{{QStringLiteral("k"), QVariant()}}, "empty value"},
        {"lone surrogate", QString(QChar(0xD800)), "surrogate"},
        {"lone low surrogate in key", QVariantMap{{QString(QChar(0xDC00)), 1}}, "surrogate"},
        {"invalid date", QDateTime(), "date"},
        {"too deep", nested(PropertyList::MaxDepth + 1, false), "nesting"},
    };
    for (const Case &c : cases) {
        // Both writers get the same values and have to give a message with the same part in it, so
        // the cases keep the two from drifting apart.
        for (bool xml : {false, true}) {
            PropertyList::Error error;
            const QByteArray text = xml ? PropertyList::writeXml(c.value, &error) : PropertyList::writeOldStyle(c.value, &error);
            // A refusal has two signs, an empty text and a set error, and callers may look at
            // either.
            EXPECT_TRUE(text.isEmpty()) << c.name << (xml ? " (XML)" : "");
            ASSERT_TRUE(error.isError()) << c.name << (xml ? " (XML)" : "");
            EXPECT_TRUE(error.message.contains(QLatin1String(c.messagePart))) << c.name << ": " << error.message.toStdString();
        }
    }
}

TEST(PropertyListWriters, DeepestAllowedNestingRoundTrips)
{
    // The writers must accept whatever the readers accept and the other way round: if the limit of
    // one were lower by a level, a document could be opened but not saved, or saved and never
    // opened again.
    for (bool dictionaries : {false, true}) {
        const QVariant deep = nested(PropertyList::MaxDepth, dictionaries);
        PropertyList::Error error;
        EXPECT_EQ(PropertyList::readOldStyle(PropertyList::writeOldStyle(deep, &error), &error), deep)
            << error.toString().toStdString();
        EXPECT_EQ(PropertyList::readXml(PropertyList::writeXml(deep, &error), &error), deep) << error.toString().toStdString();
    }
}

// ---- XML ----

TEST(PropertyListXml, WritesTheStandardDocument)
{
    // An integer and a boolean in a list in a dictionary are enough to show every part of the
    // frame: declaration, document type, one tab for each level starting inside plist, an empty
    // element for true, and the line end after the closing tag.
    const QByteArray xml = PropertyList::writeXml(QVariantMap{{QStringLiteral("a"), QVariantList{1, true}}});
    EXPECT_EQ(xml.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "\t<dict>\n"
              "\t\t<key>a</key>\n"
              "\t\t<array>\n"
              "\t\t\t<integer>1</integer>\n"
              "\t\t\t<true/>\n"
              "\t\t</array>\n"
              "\t</dict>\n"
              "</plist>\n");
}

// Plain text is copied in runs of several code units; a character that needs care must be found at
// whatever place it has in the run, and the text around it kept.
TEST(PropertyListXml, WriterFindsSpecialCharactersAnywhereInARun)
{
    // The text has 24 plain letters, which makes 25 places to put a character in, from before the
    // first to after the last. A run of a few code units at a time then meets the special
    // character in each of its positions, and also in the remainder that no longer fills a run.
    const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwx");
    const QString specials[] = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("&"), QStringLiteral("\""),
                                QStringLiteral("\r"), QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral(u"é"),
                                QStringLiteral(u"😀"), QString(QChar(0x7F))};
    // The carriage return is the treacherous one: an XML reader turns a raw one into a line feed,
    // so it only survives if it is written as a character reference. The emoji takes two code
    // units and can therefore lie across the end of a run.
    for (const QString &special : specials) {
        for (qsizetype at = 0; at <= plain.size(); ++at) {
            const QString text = plain.left(at) + special + plain.mid(at);
            PropertyList::Error error;
            const QVariant back = PropertyList::readXml(PropertyList::writeXml(text, &error), &error);
            EXPECT_EQ(back.toString(), text) << "at " << at << ": " << error.toString().toStdString();
        }
    }
    // A character no XML text can carry is refused wherever it is.
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        PropertyList::Error error;
        EXPECT_TRUE(PropertyList::writeXml(plain.left(at) + QChar(0x1F) + plain.mid(at), &error).isEmpty()) << "at " << at;
        EXPECT_TRUE(error.message.contains(QLatin1String("XML cannot carry"))) << error.message.toStdString();
    }
}

TEST(PropertyListXml, RoundTripsEveryKind)
{
    // Given in UTC and in whole seconds, as the date text of this form carries no fractions; a
    // time with milliseconds would not come back equal.
    const QDateTime date(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC);
    const PlistDictionary ordered{{QStringLiteral("z"), 1}, {QStringLiteral("a"), 2}};
    struct Case {
        const char *name;
        QVariant value;
        QVariant readBack;
    };
    // Unlike old-style text, XML keeps the kinds apart, but it has one type of integer and one of
    // real. An int comes back as qint64, and as quint64 only when it is too large for that, like
    // 18446744073709551615; a float comes back as a double, which 2.5 survives exactly. The
    // smallest and largest doubles show that no digit needed is lost. The local date names the
    // same moment as the UTC one and comes back in UTC.
    const Case cases[] = {
        {"string", QStringLiteral(u"a < b & c > d \"q\" 'a' é 😀"), QStringLiteral(u"a < b & c > d \"q\" 'a' é 😀")},
        {"white space", QStringLiteral("  lead\n\ttab\r\ncrlf\rcr  "), QStringLiteral("  lead\n\ttab\r\ncrlf\rcr  ")},
        {"empty string", QString(), QString()},
        {"data", QByteArray::fromHex("00ff7f80"), QByteArray::fromHex("00ff7f80")},
        {"empty data", QByteArray(""), QByteArray("")},
        {"int", 42, qint64(42)},
        {"negative qint64", qint64(-9223372036854775807LL - 1), qint64(-9223372036854775807LL - 1)},
        {"big quint64", quint64(18446744073709551615ULL), quint64(18446744073709551615ULL)},
        {"real", 0.1, 0.1},
        {"tiny real", 4.9e-324, 4.9e-324},
        {"huge real", 1.7976931348623157e308, 1.7976931348623157e308},
        {"infinity", -HUGE_VAL, -HUGE_VAL},
        {"float", 2.5f, 2.5},
        {"true", true, true},
        {"false", false, false},
        {"date", date, date},
        {"local date", date.toLocalTime(), date},
        {"array", QVariantList{QStringLiteral("a"), QVariantList{}, QVariantMap{}}, QVariantList{QStringLiteral("a"), QVariantList{}, QVariantMap{}}},
        {"string list", QStringList{QStringLiteral("x")}, QVariantList{QStringLiteral("x")}},
        {"map", QVariantMap{{QStringLiteral("k"), QVariantMap{{QString(), 1.5}}}}, QVariantMap{{QStringLiteral("k"), QVariantMap{{QString(), 1.5}}}}},
        {"hash", QVariantHash{{QStringLiteral("k"), 1}}, QVariantMap{{QStringLiteral("k"), qint64(1)}}},
        {"ordered dictionary", QVariant::fromValue(ordered), QVariantMap{{QStringLiteral("a"), qint64(2)}, {QStringLiteral("z"), qint64(1)}}},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QByteArray xml = PropertyList::writeXml(c.value, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString();
        const QVariant back = PropertyList::readXml(xml, &error);
        ASSERT_FALSE(error.isError()) << c.name << ": " << error.toString().toStdString() << "\n" << xml.toStdString();
        EXPECT_EQ(back, c.readBack) << c.name << "\n" << xml.toStdString();
        // Comparing two QVariants converts between number types, so an int 42 would pass for a
        // qint64 42. The types are therefore compared separately.
        EXPECT_EQ(back.metaType(), c.readBack.metaType()) << c.name;
    }
    PropertyList::Error error;
    // Kept out of the table, because NaN is not equal to itself and the comparison there could
    // never succeed.
    const QVariant nan = PropertyList::readXml(PropertyList::writeXml(std::nan("")), &error);
    EXPECT_TRUE(std::isnan(nan.toDouble())) << error.toString().toStdString();
}

TEST(PropertyListXml, ReaderIsTolerantOfLayout)
{
    // Layout as it comes from a person's editor: no document type, comments inside and outside the
    // root, a processing instruction between entries, numbers and data with line ends around them,
    // and true as a pair of tags. The string joins CDATA, plain text, an entity and two numeric
    // references into a single value.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<plist version="1.0"><!-- c --><dict>
  <key>s</key>   <string><![CDATA[<raw>]]> &amp; &#233;&#x1F600;</string>
  <key>i</key><integer> -12 </integer>
  <key>r</key><real>
     6.5e1
  </real>
  <key>d</key><data>
     AAEC
     /w==
  </data>
  <key>e</key><data></data>
  <key>t</key><true></true>
  <key>date</key><date>2001-01-01T00:00:00Z</date>
  <?ignored processing instruction?>
  <key>a</key><array/>
</dict></plist>
)";
    PropertyList::Error error;
    const QVariant value = PropertyList::readXml(xml, &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    // AAEC decodes to the bytes 00 01 02 and /w== to FF, although a line end and blanks stand
    // between them. 6.5e1 is the real 65.0, while -12 is an integer.
    const QVariantMap expected{
        {QStringLiteral("s"), QStringLiteral(u"<raw> & é😀")},
        {QStringLiteral("i"), qint64(-12)},
        {QStringLiteral("r"), 65.0},
        {QStringLiteral("d"), QByteArray("\x00\x01\x02\xff", 4)},
        {QStringLiteral("e"), QByteArray("")},
        {QStringLiteral("t"), true},
        {QStringLiteral("date"), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)},
        {QStringLiteral("a"), QVariantList()},
    };
    EXPECT_EQ(value, QVariant(expected)) << show(value);
}

TEST(PropertyListXml, MalformedInputGivesPositionedError)
{
    // Puts the body on the second line, behind the declaration, so that the places reported are
    // not simply those of the body.
    auto doc = [](const QByteArray &body) { return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>"; };
    struct Case {
        const char *name;
        QByteArray xml;
        const char *messagePart;  // nullptr: any message
    };
    // The integers lie exactly one step outside what fits: 2^64 above, and -2^63 - 1 below.
    // Entities are refused as soon as they are declared, before anything is expanded: in the bomb,
    // b stands for ten times a, or 100 characters, and each further level would multiply that by
    // ten. In the depth bomb the closing tags are missing as well, but the depth is passed first
    // and so is what the message names.
    const Case cases[] = {
        {"empty", "", nullptr},
        {"not a plist", "<?xml version=\"1.0\"?><html/>", "expected <plist>"},
        {"no value", doc(""), "no value"},
        {"two values", doc("<true/><false/>"), "more than one value"},
        {"unknown element", doc("<dict><key>a</key><color>red</color></dict>"), "unknown element <color>"},
        {"key outside dict", doc("<array><key>a</key></array>"), "<key> outside"},
        {"value without key", doc("<dict><string>a</string></dict>"), "expected <key>"},
        {"key without value", doc("<dict><key>a</key></dict>"), "has no value"},
        {"text in array", doc("<array>loose</array>"), "unexpected text"},
        {"element inside string", doc("<string>a<b/>c</string>"), nullptr},
        {"bad integer", doc("<integer>12a</integer>"), "malformed integer"},
        {"real as integer", doc("<integer>1.5</integer>"), "malformed integer"},
        {"empty integer", doc("<integer></integer>"), "malformed integer"},
        {"sign only", doc("<integer>-</integer>"), "malformed integer"},
        {"integer beyond 64 bits", doc("<integer>18446744073709551616</integer>"), "malformed integer"},
        {"negative beyond 64 bits", doc("<integer>-9223372036854775809</integer>"), "malformed integer"},
        {"bad real", doc("<real>1.2.3</real>"), "malformed real"},
        {"real word", doc("<real>abc</real>"), "malformed real"},
        {"real bare exponent", doc("<real>1e</real>"), "malformed real"},
        {"bad date", doc("<date>2001-13-01T00:00:00Z</date>"), "malformed date"},
        {"date without zone", doc("<date>2001-01-01T00:00:00</date>"), "malformed date"},
        {"bad base64", doc("<data>A$$=</data>"), "malformed base64"},
        {"content in true", doc("<true>yes</true>"), "must be empty"},
        {"mismatched tags", doc("<array></dict>"), nullptr},
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>a</key>", nullptr},
        {"invalid UTF-8", doc("<string>caf\xE9</string>"), nullptr},
        {"NUL byte", doc(QByteArray("<string>a\0b</string>", 20)), nullptr},
        {"control character reference", doc("<string>&#1;</string>"), nullptr},
        {"undefined entity", doc("<string>&nope;</string>"), nullptr},
        {"external entity", "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><plist><string>&x;</string></plist>",
         "entity declarations"},
        {"entity the external DTD may declare",
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
         "<plist><string>a&x;b</string></plist>", "cannot be expanded"},
        {"internal entity", "<!DOCTYPE plist [<!ENTITY x \"inner\">]><plist><string>&x;</string></plist>", "entity declarations"},
        {"entity bomb", "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                        "<plist><string>&b;&b;&b;&b;</string></plist>", "entity declarations"},
        {"depth bomb", doc(repeat("<array>", 100000)), "nesting deeper than 512"},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::readXml(c.xml, &error);
        EXPECT_FALSE(value.isValid()) << c.name << " gave " << show(value);
        ASSERT_TRUE(error.isError()) << c.name;
        if (c.messagePart) {
            EXPECT_TRUE(error.message.contains(QLatin1String(c.messagePart))) << c.name << ": " << error.toString().toStdString();
        }
        // Messages that come from the general XML parsing are not pinned, and neither are exact
        // places; what is required of each fault is a line, a column and an offset that lie in the
        // text given.
        EXPECT_GE(error.line, 1) << c.name;
        EXPECT_GE(error.column, 1) << c.name;
        EXPECT_GE(error.offset, 0) << c.name;
        EXPECT_LE(error.offset, c.xml.size()) << c.name;
    }
}

TEST(PropertyListXml, WriterRefusesCharactersXmlCannotCarry)
{
    // Two control characters and U+FFFE, which XML 1.0 excludes even as a numeric reference. The
    // second has an ordinary letter in front of it, so the first character alone does not decide.
    for (const QString &bad : {QString(QChar(1)), QStringLiteral("a") + QChar(0xFFFE), QString(QChar(0x1B))}) {
        PropertyList::Error error;
        EXPECT_TRUE(PropertyList::writeXml(bad, &error).isEmpty());
        EXPECT_TRUE(error.message.contains(QLatin1String("XML cannot carry"))) << error.message.toStdString();
    }
}

// Base64 in <data>: what Qt's strict decoder makes of the same characters (white space left out),
// padded or not, with spare bits set, padding misplaced, characters outside the alphabet, and long
// enough to run through the whole groups.
TEST(PropertyListXml, DataDecodesAsTheStrictDecoderDoes)
{
    // The table gives no verdicts, as Qt's decoder supplies them when the test runs. QQ== is the
    // single byte A; QR== has the same length, but some of the four bits left over in its second
    // character are set. The last text has 75 whole groups of four before the ones that matter, so
    // it goes well into any loop over groups.
    const QByteArray texts[] = {"", "QQ==", "QUI=", "QUJD", " QU\nJD\t", "QQ", "QUI", "QR==", "QUJ=", "Q===", "====",
                                "=QQQ", "QUJD=", "QQ==QUJD", "QU=I", "QU$D", "QUJD\xC3\xA9",
                                QByteArray(300, 'A') + "QUJD+/+/"};
    for (const QByteArray &text : texts) {
        QByteArray plain = text;
        // The XML reader skips white space inside the data, whereas the strict decoder would stop
        // at it, so it is taken out before the two are compared.
        plain.replace(' ', "").replace('\n', "").replace('\t', "");
        const auto expected = QByteArray::fromBase64Encoding(plain, QByteArray::AbortOnBase64DecodingErrors);
        PropertyList::Error error;
        const QVariant value = PropertyList::readXml("<plist><data>" + text + "</data></plist>", &error);
        // The result is true only if the decoder accepted the whole text. Both verdicts count: the
        // reader must neither refuse what Qt takes nor take what Qt refuses.
        if (expected) {
            EXPECT_FALSE(error.isError()) << text.constData() << ": " << error.toString().toStdString();
            EXPECT_EQ(value.toByteArray(), *expected) << text.constData();
        } else {
            EXPECT_TRUE(error.isError()) << text.constData();
        }
    }
}

TEST(PropertyListXml, DepthLimitIsExact)
{
    const int limit = PropertyList::MaxDepth;
    // The true element inside the deepest array is not a container and adds no level, just as the
    // string in the old-style test does not.
    auto doc = [](int depth) {
        return "<plist>" + repeat("<array>", depth) + "<true/>" + repeat("</array>", depth) + "</plist>";
    };
    PropertyList::Error error;
    EXPECT_TRUE(PropertyList::readXml(doc(limit), &error).isValid()) << error.toString().toStdString();
    EXPECT_FALSE(PropertyList::readXml(doc(limit + 1), &error).isValid());
    EXPECT_TRUE(error.message.contains(QLatin1String("nesting")));
}

// ---- form detection and files ----

TEST(PropertyListRead, ChoosesTheFormByContent)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QVariant expected;  // invalid: an error is expected
    };
    // A first character of < does not settle the form, as old-style data begins with it too:
    // <0fbd> has to reach the old-style reader. Blanks or a byte order mark before the root must
    // not hide the XML. The binary form is recognised by neither reader and has to give an error
    // instead of a string.
    const Case cases[] = {
        {"xml declaration", "<?xml version=\"1.0\"?><plist><string>x</string></plist>", QStringLiteral("x")},
        {"doctype", "<!DOCTYPE plist><plist><true/></plist>", true},
        {"bare plist after blanks", " \n<plist><integer>3</integer></plist>", qint64(3)},
        {"bom then xml", "\xEF\xBB\xBF<plist><string>y</string></plist>", QStringLiteral("y")},
        {"old-style data is not xml", "<0fbd>", QByteArray::fromHex("0fbd")},
        {"old-style", "{ a = b; }", QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}}},
        {"binary", "bplist00\xd1\x01\x02", QVariant()},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariant value = PropertyList::read(c.bytes, &error);
        EXPECT_EQ(value, c.expected) << c.name << ": " << error.toString().toStdString();
        // The invalid expected value doubles as the sign that an error is wanted, so success and
        // failure are checked by one line in both directions.
        EXPECT_EQ(error.isError(), !c.expected.isValid()) << c.name;
    }
}

class PropertyListFileTest : public TempHomeTest
{
};

TEST_F(PropertyListFileTest, WritesAtomicallyAndReadsBack)
{
    const QString path = homePath() + QStringLiteral("/list.plist");
    // Only a string and a byte array inside, since those come back alike from both forms. A number
    // would return from the old-style file as a string and spoil the second comparison.
    const QVariantMap value{{QStringLiteral("k"), QVariantList{QStringLiteral("v"), QByteArray("\x01", 1)}}};
    QString message;
    ASSERT_TRUE(PropertyList::writeXmlFile(path, value, &message)) << message.toStdString();
    PropertyList::Error error;
    EXPECT_EQ(PropertyList::readFile(path, &error), QVariant(value)) << error.toString().toStdString();

    // A value that cannot be written leaves the previous file whole.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // A QPointF can be written in neither form. Both functions have to find that out before they
    // touch the file that is already there, which is what the comparison with the earlier bytes
    // shows.
    EXPECT_FALSE(PropertyList::writeXmlFile(path, QVariantList{QPointF()}, &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(PropertyList::writeOldStyleFile(path, QVariantList{QPointF()}, &message));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // The folder holds the one file and nothing else, so a write that failed has not left a
    // temporary file behind either.
    EXPECT_EQ(QDir(homePath()).entryList(QDir::Files), QStringList{QStringLiteral("list.plist")});

    // The old-style text replaces the XML under the same name, and readFile() still gives the
    // value: the form is taken from the content, not from the file's name.
    ASSERT_TRUE(PropertyList::writeOldStyleFile(path, value, &message)) << message.toStdString();
    EXPECT_EQ(PropertyList::readFile(path, &error), QVariant(value));
}

TEST_F(PropertyListFileTest, ReportsFileProblems)
{
    PropertyList::Error error;
    EXPECT_FALSE(PropertyList::readFile(homePath() + QStringLiteral("/missing.plist"), &error).isValid());
    EXPECT_TRUE(error.message.contains(QLatin1String("missing.plist")));

    const QString broken = homePath() + QStringLiteral("/broken.plist");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The semicolon is missing, so this fault comes from the reader and not from the file system.
    // The message is then expected to begin with the file's path, with the line still filled in.
    file.write("{ a = b }");
    file.close();
    EXPECT_FALSE(PropertyList::readFile(broken, &error).isValid());
    EXPECT_TRUE(error.message.startsWith(broken)) << error.message.toStdString();
    EXPECT_EQ(error.line, 1);

    QString message;
    // The folders do not exist and are not to be made on the way: the write fails and names the
    // file. The value itself could be written, so the path is the only cause.
    EXPECT_FALSE(PropertyList::writeXmlFile(homePath() + QStringLiteral("/no/such/folder/x.plist"), QString(), &message));
    EXPECT_TRUE(message.contains(QLatin1String("x.plist"))) << message.toStdString();
}

// ---- strings tables ----

TEST(PropertyListStringsTable, ReadsPairsCommentsAndBareKeys)
{
    // A table has the syntax of a dictionary without its braces. A key with no value stands for
    // itself, so "Bare" is both key and text, and a line end inside quotes belongs to the string.
    const QByteArray text = "/* A table */\n"
                            "\"Move\" = \"D\xC3\xA9placer\";\n"
                            "// a line comment\n"
                            "\"Bare\";\n"
                            "Unquoted = \"value \\\"q\\\"\";\n"
                            "\"Multi\nline\" = \"x\";\n";
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(text, &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    EXPECT_EQ(table, (QVariantMap{{QStringLiteral("Move"), QStringLiteral(u"Déplacer")},
                                  {QStringLiteral("Bare"), QStringLiteral("Bare")},
                                  {QStringLiteral("Unquoted"), QStringLiteral("value \"q\"")},
                                  {QStringLiteral("Multi\nline"), QStringLiteral("x")}}));
}

TEST(PropertyListStringsTable, FormsAndFaults)
{
    // Writes the mark FF FE and then the low byte of each code unit before the high one, which is
    // what the mark announces.
    auto utf16le = [](const QString &text) {
        QByteArray out("\xFF\xFE", 2);
        for (QChar c : text)
            out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return out;
    };
    const QVariantMap ab{{QStringLiteral("a"), QStringLiteral("b")}};
    struct Case {
        const char *name;
        QByteArray bytes;
        QVariantMap expected;
        bool isError;
    };
    // Empty input and input of comments alone are tables without entries and not faults, unlike in
    // readOldStyle(), where both give an error. Braces around the pairs are allowed, but a list in
    // their place is not. In "stray brace" a good pair comes before the fault, and still the table
    // has to come back empty.
    const Case cases[] = {
        {"empty", "", {}, false},
        {"only comments", "/* x */ // y\n", {}, false},
        {"braced", "{ \"a\" = \"b\"; }", ab, false},
        {"UTF-16 with BOM", utf16le(QStringLiteral("\"a\" = \"b\";")), ab, false},
        {"UTF-8 BOM", "\xEF\xBB\xBF\"a\" = \"b\";", ab, false},
        {"missing ';'", "\"a\" = \"b\"", {}, true},
        {"missing value", "\"a\" = ;", {}, true},
        {"stray brace", "\"a\" = \"b\"; }", {}, true},
        {"braced non-dictionary", "( a )", {}, true},
        {"unterminated", "\"a\" = \"b", {}, true},
    };
    for (const Case &c : cases) {
        PropertyList::Error error;
        const QVariantMap table = PropertyList::readStringsTable(c.bytes, &error);
        // The function returns a map, which has no invalid state, so an empty table may mean
        // either no entries or a fault. Only the error tells them apart, and the table's own
        // column is needed for it.
        EXPECT_EQ(error.isError(), c.isError) << c.name << ": " << error.toString().toStdString();
        EXPECT_EQ(table, c.expected) << c.name;
    }
}

// ---- regressions found by fuzzing ----

TEST(PropertyListRegressions, SavedInputsFailCleanlyOrRoundTrip)
{
    const QDir folder(testDataPath(QStringLiteral("plist")));
    // The name decides how a file is read: one with ".strings" in it goes to the strings table
    // reader, the others to read(), which finds the form by itself.
    const QStringList files = folder.entryList({QStringLiteral("regress-*")}, QDir::Files);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        PropertyList::Error error;
        const QVariant value = name.contains(QLatin1String(".strings"))
            ? QVariant(PropertyList::readStringsTable(bytes, &error))
            : PropertyList::read(bytes, &error);
        if (error.isError()) {
            // A strings table is wrapped in a QVariant and so is valid even when it is empty after
            // a fault; only the other files have to give an invalid value here.
            EXPECT_FALSE(value.isValid() && !name.contains(QLatin1String(".strings"))) << name.toStdString();
            // The position refers to the input as given, whatever its encoding.
            EXPECT_GE(error.offset, 0) << name.toStdString();
            EXPECT_LE(error.offset, bytes.size()) << name.toStdString();
            EXPECT_GE(error.line, 1) << name.toStdString();
            EXPECT_GE(error.column, 1) << name.toStdString();
            continue;
        }
        // A value that reads writes again in its own form and reads back the same.
        const bool xml = !name.contains(QLatin1String(".strings")) && PropertyList::readXml(bytes).isValid();
        PropertyList::Error writeError;
        // A strings table is written as an ordinary old-style dictionary, braces included, which
        // readStringsTable() accepts in the step that follows.
        const QByteArray text = xml ? PropertyList::writeXml(value, &writeError) : PropertyList::writeOldStyle(value, &writeError);
        ASSERT_FALSE(writeError.isError()) << name.toStdString() << ": " << writeError.message.toStdString();
        const QVariant back = xml ? PropertyList::readXml(text, &error)
            : name.contains(QLatin1String(".strings")) ? QVariant(PropertyList::readStringsTable(text, &error))
                                                       : PropertyList::readOldStyle(text, &error);
        EXPECT_FALSE(error.isError()) << name.toStdString() << ": " << error.toString().toStdString();
        EXPECT_EQ(back, value) << name.toStdString();
    }
}

// The XML reader works on the bytes itself and leaves what it does not take to the stream reader; on
// every saved input the two must give the same value, or the same fault at the same place.
TEST(PropertyListRegressions, BothXmlReadersAgreeOnSavedInputs)
{
    const QDir folder(testDataPath(QStringLiteral("plist")));
    for (const QString &name : folder.entryList({QStringLiteral("regress-*.xml")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        PropertyList::Error error, streamError;
        const QVariant value = PropertyList::readXml(bytes, &error);
        const QVariant streamValue = PropertyList::xml::readWithStreamReader(bytes, &streamError);
        EXPECT_EQ(value, streamValue) << name.toStdString() << ": " << show(value) << " and " << show(streamValue);
        // The text of the error holds the message, line and column, but not the offset, which is
        // therefore compared on the next line. On success both texts come from errors that are not
        // set and match as well.
        EXPECT_EQ(error.toString(), streamError.toString()) << name.toStdString();
        EXPECT_EQ(error.offset, streamError.offset) << name.toStdString();
    }
}

// Inputs at the edges of what the byte reader takes itself: whichever reader answers, the value, or
// the fault with its message and place, must be the stream reader's.
TEST(PropertyListXml, ByteReaderAgreesWithTheStreamReader)
{
    auto doc = [](const QByteArray &body) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>"; };
    struct Case {
        const char *name;
        QByteArray xml;
    };
    // No case states what it should give, as the stream reader is the judge, and agreeing on a
    // fault counts as much as agreeing on a value. Line ends show why this matters: raw, \r\n and
    // \r both become a line feed, whereas &#13; stays a carriage return. The literal with C2 85 is
    // split in two because a b straight after it would be read as a further hex digit. In the last
    // case the empty dict is itself a level, one more than MaxDepth allows.
    const Case cases[] = {
        {"line ends in text", doc("<string>a\r\nb\rc\n</string>")},
        {"line ends in CDATA", doc("<string><![CDATA[a\r\nb\rc]]>d</string>")},
        {"carriage return reference", doc("<string>a&#13;b&#xD;</string>")},
        {"U+FEFF first in a string", doc("<string>\xEF\xBB\xBFx</string>")},
        {"U+FEFF first in a key", doc("<dict><key>\xEF\xBB\xBFk</key><true/></dict>")},
        {"every predefined entity", doc("<string>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</string>")},
        {"raw characters beside entities", doc("<string>caf\xC3\xA9&amp;\xE2\x82\xAC\xF0\x9F\x98\x80&#233;</string>")},
        {"comment and instruction inside text", doc("<string>a<!-- c -->b<?pi x?>c</string>")},
        {"comment with a double hyphen", doc("<string>a<!-- c -- d -->b</string>")},
        {"sequence that ends CDATA in text", doc("<string>a]]>b</string>")},
        {"lone brackets in text", doc("<string>a]]b]</string>")},
        {"raw control character", doc("<string>a\x01b</string>")},
        {"raw vertical tab between elements", doc("<array>\x0B<true/></array>")},
        {"raw U+FFFE", doc("<string>a\xEF\xBF\xBE</string>")},
        {"raw U+FFFD", doc("<string>a\xEF\xBF\xBD</string>")},
        {"NEL and line separator", doc("<string>a\xC2\x85" "b\xE2\x80\xA8</string>")},
        {"invalid character reference", doc("<string>&#xFFFE;</string>")},
        {"reference beyond Unicode", doc("<string>&#x110000;</string>")},
        {"reference with a sign", doc("<string>&#+65;</string>")},
        {"upper-case hex marker", doc("<string>&#X41;</string>")},
        {"long reference", doc("<string>&#x000000000041;</string>")},
        {"duplicate keys, last wins", doc("<dict><key>a</key><integer>1</integer><key>b</key><true/><key>a</key><integer>2</integer></dict>")},
        {"keys out of order", doc("<dict><key>z</key><string>1</string><key>m</key><string>2</string><key>a</key><string>3</string></dict>")},
        {"empty elements", doc("<array><string/><key/><data/><dict/><array/></array>")},
        {"empty key", doc("<dict><key/><string>v</string></dict>")},
        {"attribute on a value", doc("<string a=\"1\">x</string>")},
        {"white space inside tags", doc("<array ><true\n/><string >x</string\t></array >")},
        {"end tag of another element", doc("<string>x</strin>")},
        {"nested plist", doc("<plist><true/></plist>")},
        {"text after the root", "<plist><true/></plist>x"},
        {"comment and instruction after the root", "<plist><true/></plist><!-- c --><?pi?>\n"},
        {"second root", "<plist><true/></plist><plist><true/></plist>"},
        {"white space before the declaration", " <?xml version=\"1.0\"?><plist><true/></plist>"},
        {"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><true/></plist>"},
        {"version 1.1", "<?xml version=\"1.1\"?><plist><true/></plist>"},
        {"single quotes and standalone", "<?xml version='1.0' encoding='utf-8' standalone='no'?><plist><true/></plist>"},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>"},
        {"UTF-16 declared over UTF-8 bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><true/></plist>"},
        {"instruction named like the declaration", "<plist><?XML x?><true/></plist>"},
        {"instruction without a target", "<plist><? x?><true/></plist>"},
        {"doctype with system identifier", "<!DOCTYPE plist SYSTEM \"file.dtd\"><plist><true/></plist>"},
        {"doctype with odd public identifier", "<!DOCTYPE plist PUBLIC \"a{b\" \"x\"><plist><true/></plist>"},
        {"doctype with an internal subset", "<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><true/></plist>"},
        {"two doctypes", "<!DOCTYPE plist><!DOCTYPE plist><plist><true/></plist>"},
        {"doctype after the root", "<plist><true/></plist><!DOCTYPE plist>"},
        {"namespace on the root", "<plist xmlns=\"urn:x\" version=\"1.0\"><true/></plist>"},
        {"undeclared prefix on the root", "<plist a:b=\"1\"><true/></plist>"},
        {"repeated attribute", "<plist a=\"1\" a=\"2\"><true/></plist>"},
        {"attribute without a value", "<plist version><true/></plist>"},
        {"attribute value with '<'", "<plist a=\"<\"><true/></plist>"},
        {"attribute value with an entity", "<plist a=\"&amp;\"><true/></plist>"},
        {"empty root", "<plist/>"},
        {"integer with white space", doc("<integer>\n 42\t</integer>")},
        {"integer from references", doc("<integer>&#52;2</integer>")},
        {"real spelled in capitals", doc("<array><real>INF</real><real>-Infinity</real><real>1E3</real></array>")},
        {"data with line breaks", doc("<data>\r\n AAEC\r\n /w==\r\n</data>")},
        {"data with a reference", doc("<data>AA&#69;C</data>")},
        {"date with white space", doc("<date> 2001-01-01T00:00:00Z\n</date>")},
        {"deepest nesting", "<plist>" + repeat("<array>", PropertyList::MaxDepth) + repeat("</array>", PropertyList::MaxDepth) + "</plist>"},
        {"too deep with empty containers", "<plist>" + repeat("<array>", PropertyList::MaxDepth) + "<dict/>" + repeat("</array>", PropertyList::MaxDepth) + "</plist>"},
    };
    for (const Case &c : cases) {
        PropertyList::Error error, streamError;
        const QVariant value = PropertyList::readXml(c.xml, &error);
        const QVariant streamValue = PropertyList::xml::readWithStreamReader(c.xml, &streamError);
        EXPECT_EQ(value, streamValue) << c.name << ": " << show(value) << " and " << show(streamValue);
        // Needed beside the comparison of values, which lets different number types pass as equal:
        // a reader that gave an int where the other gives a qint64 would go unnoticed without it.
        EXPECT_EQ(value.metaType(), streamValue.metaType()) << c.name;
        EXPECT_EQ(error.toString(), streamError.toString()) << c.name;
        EXPECT_EQ(error.offset, streamError.offset) << c.name;
    }
}
