// The titles the window and the canvas give their menu items come from the "MenuStrings" table: the
// shipped table holds every one of them (a missing key would show the bare key and could never be
// translated), and a translation placed before the shipped table is what the items then read, its
// "%d" places filled with the page numbers.
#include "ASWindowController.h"
#include "AlbumoraResources.h"
#include "LocalizedString.h"
#include "PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString ShippedFolder = QStringLiteral(":/Albumora/strings");

// The titles menu items are given while the program runs, from the window's and the canvas's rules.
const char *const kTitleKeys[] = {
    "Duplicate Pages", "Duplicate Page...", "Duplicate Page", "Duplicate Albums", "Duplicate Album...",
    "Duplicate Album", "Delete Pages", "Delete Page...", "Delete Page", "Delete Albums", "Delete Album...",
    "Delete Album", "Create Text Flow", "Remove From Text Flow", "Disconnect Page %d", "Disconnect Pages %d-%d",
    "Reconnect Page %d", "Reconnect Pages %d-%d", "Remove Page %d", "Crop Image", "Uncrop Image",
    "Graphics Under Mouse",
};

TEST(MenuStringsTest, TheShippedTableHoldsEveryTitleTheItemsAreGiven)
{
    initAlbumoraResources();
    QFile file(ShippedFolder + QStringLiteral("/MenuStrings.strings"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(file.readAll(), &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    for (const char *key : kTitleKeys) {
        const QString text = table.value(QString::fromLatin1(key)).toString();
        EXPECT_FALSE(text.isEmpty()) << key;
        // The numbers go into the same places in the text as in the key.
        EXPECT_EQ(text.count(QLatin1String("%d")), QString::fromLatin1(key).count(QLatin1String("%d"))) << key;
    }
}

class TranslatedMenuStringsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();
        ASSERT_TRUE(folder.isValid());
        QFile table(folder.filePath(QStringLiteral("MenuStrings.strings")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("\"Remove Page %d\" = \"Seite %d entfernen\";\n"
                    "\"Disconnect Pages %d-%d\" = \"Seiten %d bis %d trennen\";\n"
                    "\"Remove From Text Flow\" = \"Aus dem Textfluss nehmen\";\n");
        table.close();
        // The translation first, as a localised folder is searched before the shipped one.
        StringsTables::reset();
        StringsTables::addSearchFolder(folder.path());
        StringsTables::addSearchFolder(ShippedFolder);
    }
    void TearDown() override
    {
        StringsTables::reset();
        StringsTables::addSearchFolder(ShippedFolder);
    }
    QTemporaryDir folder;
};

TEST_F(TranslatedMenuStringsTest, TheItemsReadTheTranslationWithTheirNumbers)
{
    ASWindowController::MenuState state;
    state.designMode = true;
    state.selectedPageNum = 2;
    state.multitextType = 1;
    state.disconnectValid = true;
    state.disconnectLocation = 1;
    state.disconnectLength = 3;
    struct Case {
        const char *action;
        const char *title;
    };
    const Case cases[] = {
        {"removePage:", "Seite 3 entfernen"},
        {"disconnectPageRange:", "Seiten 2 bis 4 trennen"},
        {"toggleTextFlow:", "Aus dem Textfluss nehmen"},
        // A key the translation lacks falls back on the shipped text.
        {"reconnectOnePage:", "Reconnect Page 3"},
    };
    for (const Case &c : cases) {
        const ASWindowController::MenuAnswer answer =
            ASWindowController::validateMenuItemInState(QString::fromLatin1(c.action), 0, state);
        EXPECT_EQ(answer.title, QString::fromUtf8(c.title)) << c.action;
    }
}

}  // namespace
