// The readers' and writers' error keeps what a property-list error says, field by field and in its
// text, so that the two can become one type without any message changing.
#include "IoError.h"
#include "PropertyList.h"

#include <gtest/gtest.h>

namespace {

TEST(IoError, CarriesAPropertyListErrorOverUnchanged)
{
    const struct {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"unterminated dictionary", "{\n  a = b;\n  c = "},
        {"stray character", "( a, b ) )"},
        {"bad escape in the second line", "{\n a = \"\\U12\\UD800\"; }"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyList::Error parseError;
        EXPECT_FALSE(PropertyList::readOldStyle(c.text, &parseError).isValid());
        ASSERT_TRUE(parseError.isError());
        const IoError error = IoError::fromParseError(parseError, QStringLiteral("/a/Contents.zemrad"));
        EXPECT_TRUE(error.isError());
        EXPECT_EQ(error.message, parseError.message);
        EXPECT_EQ(error.offset, parseError.offset);
        EXPECT_EQ(error.line, parseError.line);
        EXPECT_EQ(error.column, parseError.column);
        EXPECT_EQ(error.path, QStringLiteral("/a/Contents.zemrad"));
        EXPECT_EQ(error.toString(), parseError.toString());
    }
}

TEST(IoError, FailFillsTheErrorWhenThereIsOneAndAnswersFalse)
{
    EXPECT_FALSE(IoError::fail(nullptr, QStringLiteral("lost")));

    IoError error;
    error.line = 3;
    error.column = 4;
    error.offset = 12;
    EXPECT_FALSE(IoError::fail(&error, QStringLiteral("cannot be read"), QStringLiteral("/a/b")));
    // A position of an earlier fault does not stay behind to be read as this one's.
    EXPECT_EQ(error.toString(), QStringLiteral("cannot be read"));
    EXPECT_EQ(error.offset, -1);
    EXPECT_EQ(error.path, QStringLiteral("/a/b"));
    EXPECT_FALSE(IoError().isError());
}

} // namespace
