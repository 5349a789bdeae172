// The edited texts a text box keeps per contact or per label: filing one, looking it up, replacing
// it, and what the box tells the edit area each time.
#include "ASTextArea.h"
#include "Beep.h"
#include "NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

const QString Saved = ASTextArea::EditedTextSavedNotification;

AttributedString text(const char *characters)
{
    return AttributedString(QString::fromUtf8(characters));
}

// The user infos of the box's "EditedTextSaved" notifications, in order.
class SavedLog
{
public:
    // Listens to this one box. The cast matters because the text area has more than one base
    // class, so the address of its ASGraphic part, which identifies the sender, need not equal the
    // address of the whole object.
    explicit SavedLog(const ASTextArea &box)
    {
        m_token = NotificationCenter::defaultCenter().addObserver(
            this, Saved, static_cast<const ASGraphic *>(&box), [this](const Notification &n) { infos << n.userInfo(); });
    }
    // The callback holds a pointer to this log, so it must be unregistered before the log goes
    // away.
    ~SavedLog() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    // A copy would remove the same token a second time, while the callback went on writing to the
    // original.
    SavedLog(const SavedLog &) = delete;
    SavedLog &operator=(const SavedLog &) = delete;
    QList<QVariantMap> infos;

private:
    NotificationCenter::Token m_token = 0;
};

// The index is the entry's position in the box's list, not its label index.
QVariantMap savedInfo(const AttributedString &saved, qint64 index)
{
    return {{ASTextArea::EditedTextKey, QVariant::fromValue(saved)}, {ASTextArea::EditedTextArrayIndexKey, index}};
}

}  // namespace

TEST(TextAreaEditedText, FilingForAContactOrUnderTheLabelIndex)
{
    ASTextArea box;
    SavedLog log(box);
    box.setEditedText(text("for Ann"), QStringLiteral("uid-ann"));
    // The label index must be set before the filing that uses it. It counts only when no contact
    // is given, as in the call below.
    box.setLabelIndexForNewTextEditor(4);
    box.setEditedText(text("for label 4"), QString());

    ASSERT_TRUE(box.editedTextArray());
    const QVariantList entries = *box.editedTextArray();
    ASSERT_EQ(entries.size(), 2);
    // An entry carries its text and one kind of key, either the contact or the label index, never
    // both here.
    EXPECT_EQ(entries.at(0).toMap(), (QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("for Ann"))},
                                                  {ASTextArea::EditedTextContactUIDKey, QStringLiteral("uid-ann")}}));
    EXPECT_EQ(entries.at(1).toMap(), (QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("for label 4"))},
                                                  {ASTextArea::EditedTextLabelIndexKey, qint64(4)}}));
    // The label index stands for one filing only.
    EXPECT_EQ(box.labelIndexForNewTextEditor(), -1);
    // The second text was filed for label 4 but is reported with index 1, its place in the list.
    EXPECT_EQ(log.infos, (QList<QVariantMap>{savedInfo(text("for Ann"), 0), savedInfo(text("for label 4"), 1)}));
}

TEST(TextAreaEditedText, WithoutATextTheFiledOneIsLookedUp)
{
    ASTextArea box;
    box.setLabelIndexForNewTextEditor(2);
    box.setEditedText(text("label two"), QString());
    box.setEditedText(text("Bob"), QStringLiteral("uid-bob"));
    // The log starts after the two filings, so it holds only what the lookups post.
    SavedLog log(box);

    // The filing above used up the label index, so it has to be set again for the lookup.
    box.setLabelIndexForNewTextEditor(2);
    box.setEditedText(std::nullopt, QString());
    EXPECT_EQ(box.labelIndexForNewTextEditor(), -1);
    box.setEditedText(std::nullopt, QStringLiteral("uid-bob"));
    box.setEditedText(std::nullopt, QStringLiteral("uid-nobody"));
    // A lookup that finds nothing still posts, with an empty user info, so a listener learns that
    // this contact has no text of its own.
    EXPECT_EQ(log.infos, (QList<QVariantMap>{savedInfo(text("label two"), 0), savedInfo(text("Bob"), 1), QVariantMap()}));
    EXPECT_EQ(box.editedTextArray()->size(), 2);  // looking up files nothing
}

TEST(TextAreaEditedText, LookingUp)
{
    ASTextArea box;
    // The list mixes both kinds of key and holds a contact twice, so the cases below can show
    // which key wins and which entry is taken first.
    const auto array = std::make_shared<QVariantList>(QVariantList{
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("label 3"))}, {ASTextArea::EditedTextLabelIndexKey, 3}},
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("Ann first"))},
                    {ASTextArea::EditedTextContactUIDKey, QStringLiteral("ann")}},
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("Ann again"))},
                    {ASTextArea::EditedTextContactUIDKey, QStringLiteral("ann")}},
        // Filed by a program that wrote the index wider than 32 bits: its low half counts.
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("label 7"))},
                    {ASTextArea::EditedTextLabelIndexKey, (qint64(1) << 32) + 7}},
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("no label"))},
                    {ASTextArea::EditedTextLabelIndexKey, -1}},
    });
    box.setEditedTextArray(array);
    EXPECT_EQ(box.editedTextArray(), array);  // the list itself, not a copy

    struct Case {
        const char *name;
        qint64 label;
        QString uid;
        std::optional<AttributedString> expected;
        qint64 index;
    };
    // A given contact takes precedence over the label: label 3 with "ann" finds entry 1, not entry
    // 0. The width of the index is treated differently on the two sides. A stored 2^32 + 7 is cut
    // to 7 and matches label 7, while a requested 2^32 + 3 is compared whole and does not match
    // label 3.
    const Case cases[] = {
        {"by label", 3, QString(), text("label 3"), 0},
        {"a contact's first entry", 3, QStringLiteral("ann"), text("Ann first"), 1},
        {"a label as 32 bits", 7, QString(), text("label 7"), 3},
        {"the label of a text filed without one", -1, QString(), text("no label"), 4},
        {"an unknown contact", 3, QStringLiteral("bob"), std::nullopt, -1},
        {"an unknown label", 5, QString(), std::nullopt, -1},
        {"a label index given as 64 bits is not cut", (qint64(1) << 32) + 3, QString(), std::nullopt, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a lookup that fails to write the index is noticed.
        // A miss must write -1.
        qint64 index = 99;
        EXPECT_EQ(box.editedTextForLabelIndex(c.label, c.uid, &index), c.expected);
        EXPECT_EQ(index, c.index);
    }
    // A box without a list finds nothing, and the index argument may be left out.
    EXPECT_EQ(ASTextArea().editedTextForLabelIndex(3, QString()), std::nullopt);
}

TEST(TextAreaEditedText, ReplacingAnEntrysText)
{
    // The test provokes a beep and counts it, so the sound itself is switched off.
    BeepTesting::setSilent(true);
    ASTextArea box;
    const auto array = std::make_shared<QVariantList>(QVariantList{
        QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("old"))},
                    {ASTextArea::EditedTextContactUIDKey, QStringLiteral("ann")}},
        QVariantMap{{ASTextArea::EditedTextLabelIndexKey, 1}},
    });
    box.setEditedTextArray(array);
    // Copied before any change, so what the copy sees later can only come from the shared list.
    // The cast is needed because copy() returns a more general pointer type.
    const auto copy = std::dynamic_pointer_cast<ASTextArea>(box.copy());

    box.updateEditedText(text("new"), 0);
    // Only the text is exchanged; the contact key stays with the entry.
    EXPECT_EQ(array->at(0).toMap(), (QVariantMap{{ASTextArea::EditedTextKey, QVariant::fromValue(text("new"))},
                                                 {ASTextArea::EditedTextContactUIDKey, QStringLiteral("ann")}}));
    // The copy shares the list, so it sees the change.
    EXPECT_EQ(copy->editedTextForLabelIndex(0, QStringLiteral("ann")), text("new"));

    // An entry without a text beeps and gets one.
    const int beeps = BeepTesting::beepCount();
    box.updateEditedText(text("mended"), 1);
    // Compared with the earlier count because the counter is global and may already have been
    // raised.
    EXPECT_EQ(BeepTesting::beepCount(), beeps + 1);
    EXPECT_EQ(box.editedTextForLabelIndex(1, QString()), text("mended"));

    // An index at or past the end changes nothing.
    const QVariantList before = *array;
    // With two entries, index 2 is the first one past the end. The next call uses the largest
    // unsigned value, which would turn into -1 and pass a plain upper limit check if it were
    // treated as signed.
    box.updateEditedText(text("nowhere"), quint64(array->size()));
    box.updateEditedText(text("nowhere"), quint64(-1));
    EXPECT_EQ(*array, before);
    ASTextArea empty;
    empty.updateEditedText(text("nowhere"), 0);
    // A failed update must not create a list either.
    EXPECT_FALSE(empty.editedTextArray());
}
