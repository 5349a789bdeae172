// The delayed search in the real window: Insert > Photo opens the drawer on the photo browser, whose
// search field shows its grey word until it is clicked; three quick keys filter the pictures once,
// half a second after the last key, and the clear button shows them all again at once.
#include "ASClipArtController.h"
#include "ASDrawerController.h"
#include "ASFolderImageBrowser.h"
#include "ASSearchField.h"
#include "Alert.h"
#include "Beep.h"
#include "ImageButton.h"
#include "NotificationCenter.h"
#include "RealWindowFixture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class SearchFieldWindowTest : public RealWindowTest
{
protected:
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        RealWindowTest::TearDown();
    }
};

TEST_F(SearchFieldWindowTest, ThreeQuickKeysFilterThePhotosOnceAndTheClearButtonShowsThemAllAtOnce)
{
    BeepTesting::setSilent(true);
    const QString photos = ASFolderImageBrowser::photosFolder();
    ASSERT_TRUE(QDir().mkpath(photos));
    for (const char *name : {"beach", "bench", "dog"}) {
        QImage photo(16, 16, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(photos + QStringLiteral("/%1.png").arg(QLatin1String(name))));
    }
    launch();
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton, true);
    choose("insertPhotoAction:");
    runPendingEvents();
    ASSERT_NE(controller()->graphicsDrawer(), nullptr);
    ASFolderImageBrowser *browser = controller()->graphicsDrawer()->photoController();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->shownFiles().size(), 3);
    ASSearchField *field = browser->searchField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    QStringList announced;
    NotificationCenter::defaultCenter().addObserver(this, ASSearchField::ProcessSearchStringNotification, field,
                                                    [&announced](const Notification &n) {
                                                        announced.append(n.userInfo().value(ASSearchField::SearchTextKey).toString());
                                                    });
    // The grey word, which is no search.
    EXPECT_EQ(field->searchText()->text(), QStringLiteral("Search"));
    EXPECT_EQ(field->searchStr(), QString());

    QTest::mouseClick(field->searchText(), Qt::LeftButton);
    runPendingEvents();
    ASSERT_TRUE(field->isSearchTextActive());
    EXPECT_EQ(field->searchText()->text(), QString());
    QTest::keyClicks(field->searchText(), QStringLiteral("bea"));
    advanceClock(ASSearchField::SearchDelayMilliseconds - 1);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_EQ(browser->shownFiles().size(), 3);
    advanceClock(1);
    EXPECT_EQ(announced, QStringList{QStringLiteral("bea")});
    ASSERT_EQ(browser->shownFiles().size(), 1);
    EXPECT_TRUE(browser->shownFiles().first().endsWith(QLatin1String("/beach.png")));
    advanceClock(2 * ASSearchField::SearchDelayMilliseconds);
    EXPECT_EQ(announced.size(), 1);

    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("bea"), QString()}));
    EXPECT_EQ(browser->shownFiles().size(), 3);
}

}  // namespace
