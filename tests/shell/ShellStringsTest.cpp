// The shell's strings tables parse and translate the keys the shell looks up, including the one
// whose key holds carriage returns.
#include "AlbumoraResources.h"
#include "LocalizedString.h"

#include <gtest/gtest.h>

namespace {

// Looks up strings in four tables by key and table name and compares the texts. In three rows the
// key ends in three dots and the text in a single ellipsis character, so there the key handed back
// unchanged would fail.
TEST(ShellStrings, TheShellsKeysHaveTheirTexts)
{
    // The resources are set up before the first lookup, as the other fixtures do before using the
    // program's parts.
    initAlbumoraResources();
    struct Case {
        const char *table;
        QString key;
        QString text;
    } cases[] = {
        {"Application Names", QStringLiteral("Albumora"), QStringLiteral("Albumora")},
        {"DialogStrings", QStringLiteral("Move Files to Trash"), QStringLiteral("Move Files to Trash")},
        {"Albumora Strings", QStringLiteral("Loading Library..."), QStringLiteral("Loading Library\u2026")},
        {"Albumora Strings", QStringLiteral("Saving Page..."), QStringLiteral("Saving Page\u2026")},
        {"Library drawer", QStringLiteral("Add Image Files..."), QStringLiteral("Add Image Files\u2026")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalizedString(c.key, QLatin1String(c.table)), c.text) << c.table;
    const QString recover = LocalizedString(
        QStringLiteral("It appears that the application wasn't properly shut down the last time it was run. Temporary "
                       "copies of the documents you were working on were automatically saved for you.\r\rWould you like "
                       "to open the AutoRecover files or move them to the trash?"),
        QStringLiteral("DialogStrings"));
    // The key holds two carriage returns where the text must hold two line feeds, so the check
    // spans that joint.
    EXPECT_TRUE(recover.contains(QStringLiteral("saved for you.\n\nWould you like"))) << recover.toStdString();
}

}  // namespace
