// The ordered dictionary behaves alike whether it finds its keys by scanning them (a few keys),
// through its small table (a graphic's settings) or its hash table (larger dictionaries), and across
// the sizes where it changes over. The keys ("Key0", "Key1", …) share much of their text, so that many
// of them look alike to the small table.
#include "PlistDictionary.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Sizes {
    const char *name;
    int keys;
};

void PrintTo(const Sizes &sizes, std::ostream *out) { *out << sizes.name; }

QString keyOf(int i) { return QStringLiteral("Key%1").arg(i); }

PlistDictionary dictionaryOf(int keys)
{
    PlistDictionary dictionary;
    // Written backwards, so that the order kept is the order written and not that of the keys.
    for (int i = keys - 1; i >= 0; --i)
        dictionary.insert(keyOf(i), i);
    return dictionary;
}

class PlistDictionarySizes : public testing::TestWithParam<Sizes> {};

TEST_P(PlistDictionarySizes, FindsEveryKeyKeepsItsPlaceAndForgetsWhatIsRemoved)
{
    const int n = GetParam().keys;
    PlistDictionary dictionary = dictionaryOf(n);
    ASSERT_EQ(dictionary.size(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(dictionary.keyAt(n - 1 - i), keyOf(i));
        ASSERT_TRUE(dictionary.contains(keyOf(i))) << i;
        EXPECT_EQ(dictionary.value(keyOf(i)).toInt(), i);
    }
    EXPECT_FALSE(dictionary.contains(QStringLiteral("Key")));
    EXPECT_FALSE(dictionary.contains(keyOf(n)));
    EXPECT_EQ(dictionary.value(keyOf(n), QStringLiteral("none")).toString(), QStringLiteral("none"));

    // A key written again keeps its place and takes the new value.
    const int middle = n / 2;
    dictionary.insert(keyOf(middle), QStringLiteral("again"));
    EXPECT_EQ(dictionary.size(), n);
    EXPECT_EQ(dictionary.keyAt(n - 1 - middle), keyOf(middle));
    EXPECT_EQ(dictionary.value(keyOf(middle)).toString(), QStringLiteral("again"));

    // Removed from the middle: the others move up and are still found with their values.
    dictionary.remove(keyOf(middle));
    dictionary.remove(keyOf(n + 5));  // not there: nothing changes
    ASSERT_EQ(dictionary.size(), n - 1);
    EXPECT_FALSE(dictionary.contains(keyOf(middle)));
    for (int i = 0; i < n; ++i) {
        if (i == middle)
            continue;
        EXPECT_EQ(dictionary.value(keyOf(i)).toInt(), i) << i;
        EXPECT_EQ(dictionary.keyAt(i > middle ? n - 1 - i : n - 2 - i), keyOf(i)) << i;
    }
    // And a key added after the removal goes last.
    dictionary.insert(keyOf(middle), -1);
    EXPECT_EQ(dictionary.keyAt(n - 1), keyOf(middle));
    EXPECT_EQ(dictionary.value(keyOf(middle)).toInt(), -1);
}

TEST_P(PlistDictionarySizes, EqualsTheSameEntriesInAnyOrderAndNoOthers)
{
    const int n = GetParam().keys;
    PlistDictionary forwards;
    for (int i = 0; i < n; ++i)
        forwards.insert(keyOf(i), i);
    const PlistDictionary backwards = dictionaryOf(n);
    EXPECT_EQ(forwards, backwards);
    EXPECT_EQ(PlistDictionary::fromMap(backwards.toMap()), backwards);

    PlistDictionary otherValue = backwards;
    otherValue.insert(keyOf(0), -1);
    EXPECT_NE(otherValue, backwards);
    PlistDictionary otherKey = backwards;
    otherKey.remove(keyOf(0));
    otherKey.insert(keyOf(n), 0);
    EXPECT_NE(otherKey, backwards);
}

// On either side of the sizes where the dictionary changes how it finds its keys, and far beyond.
INSTANTIATE_TEST_SUITE_P(Sizes, PlistDictionarySizes,
                         testing::Values(Sizes{"Three", 3}, Sizes{"LastScanned", 8}, Sizes{"FirstInTheTable", 9},
                                         Sizes{"AGraphicsWorth", 120}, Sizes{"LastInTheTable", 160},
                                         Sizes{"FirstHashed", 161}, Sizes{"Large", 2000}),
                         [](const testing::TestParamInfo<Sizes> &info) { return std::string(info.param.name); });

}  // namespace
