// The welcome window through the real program: at the first start it comes before the main window,
// which waits for it; its buttons and the Help menu open the user guide and the web pages; unticked
// and closed it lets the main window come and stays away at the next start; opened from the menu it
// never offers the download and its close changes nothing else.
#include "AlbumoraResources.h"
#include "Alert.h"
#include "ImageView.h"
#include "RealWindowFixture.h"
#include "VLWelcomeWindow.h"
#include "VLWelcomeWindowController.h"
#include "Workspace.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

class WelcomeEndToEndTest : public RealWindowTest
{
protected:
    bool showsWelcomeWindow() const override { return true; }
    void SetUp() override
    {
        initAlbumoraResources();
        RealWindowTest::SetUp();
        ASSERT_TRUE(bundle.isValid());
        ASAppController::setBundleResourceFolder(bundle.path());
        QFile guide(bundle.filePath(QStringLiteral("Albumora.pdf")));
        ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write("%PDF-1.4\n");
        guide.close();
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        quit();
        Workspace::setURLOpener({});
        RealWindowTest::TearDown();
    }
    // The program started as the user starts it, up to the welcome window.
    VLWelcomeWindowController *startToWelcome()
    {
        start();
        m_app->applicationDidFinishLaunching(nullptr);
        VLWelcomeWindowController *welcome = m_app->welcomeWindowController();
        if (welcome) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(welcome->window()));
        }
        return welcome;
    }
    // The menu item named after the action (the n-th of that name), validated as its menu opens.
    QAction *helpItem(const char *action, int nth = 0) const
    {
        for (QAction *top : window()->menuBar()->actions())
            if (QMenu *menu = top->menu())
                for (QAction *item : menu->actions())
                    if (item->objectName() == QLatin1String(action) && nth-- == 0) {
                        emit menu->aboutToShow();
                        return item;
                    }
        return nullptr;
    }
    QUrl guideAddress() const { return QUrl::fromLocalFile(QFileInfo(bundle.filePath(QStringLiteral("Albumora.pdf"))).canonicalFilePath()); }

    QTemporaryDir bundle;
    QList<QUrl> opened;
};

TEST_F(WelcomeEndToEndTest, AtTheFirstStartItComesFirstAndUntickedAndClosedItStaysAwayAfterARestart)
{
    ScriptedAlerts alerts;
    alerts.setDeferSheets(true);
    alerts.answer(Alert::SecondButton);  // "Later"
    VLWelcomeWindowController *welcome = startToWelcome();
    ASSERT_NE(welcome, nullptr);
    // The main window waits.
    EXPECT_EQ(m_app->state(), ASAppController::Welcome);
    EXPECT_EQ(controller(), nullptr);
    // The program's pictures, and the download offer over the window, waiting for an answer.
    EXPECT_FALSE(welcome->welcomeImageView()->image().isNull());
    EXPECT_FALSE(welcome->sidebarImageView2()->image().isNull());
    EXPECT_FALSE(welcome->sidebarImageView3()->image().isNull());
    EXPECT_TRUE(welcome->moviePath().isEmpty());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shownAsSheet().first());
    alerts.answerPending();
    EXPECT_TRUE(opened.isEmpty());

    // The section buttons open the guide and the two pages; the window stays.
    VLWelcomeWindow *ui = welcome->interface();
    QTest::mouseClick(ui->sidebarButton1, Qt::LeftButton);
    QTest::mouseClick(ui->sidebarButton2, Qt::LeftButton);
    QTest::mouseClick(ui->sidebarButton3, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{guideAddress(), ASAppController::videosPageAddress(), ASAppController::artworkPageAddress()}));
    EXPECT_EQ(controller(), nullptr);

    // Unticked and closed: the main window comes.
    ASSERT_TRUE(ui->suppressionCheckbox->isChecked());
    QTest::mouseClick(ui->suppressionCheckbox, Qt::LeftButton);
    QTest::mouseClick(ui->closeButton, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([this] { return controller() && window() && window()->isVisible(); }));
    EXPECT_EQ(m_app->welcomeWindowController(), nullptr);
    EXPECT_EQ(m_app->state(), ASAppController::Launched);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("SkipWelcomeWindow")));
    ASSERT_TRUE(runEventsUntil([this] { return pageOpenedWhole(); }));

    // The next start goes straight to the main window.
    restart();
    EXPECT_EQ(m_app->welcomeWindowController(), nullptr);
    EXPECT_EQ(m_app->state(), ASAppController::Launched);
}

TEST_F(WelcomeEndToEndTest, TheWindowManagersCloseLetsTheMainWindowComeAsTheCloseButtonDoes)
{
    ScriptedAlerts alerts;
    alerts.setDeferSheets(true);
    VLWelcomeWindowController *welcome = startToWelcome();
    ASSERT_NE(welcome, nullptr);
    welcome->window()->close();
    ASSERT_TRUE(runEventsUntil([this] { return controller() && window() && window()->isVisible(); }));
    // Left ticked, the window comes back next time.
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("SkipWelcomeWindow")));
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("SkipWelcomeWindow")).isValid());
}

TEST_F(WelcomeEndToEndTest, DownloadNowOpensTheArtworkPageAndASilencedOfferIsNotShownAgain)
{
    ScriptedAlerts alerts;
    alerts.setDeferSheets(true);
    alerts.answer(Alert::FirstButton, true);
    VLWelcomeWindowController *welcome = startToWelcome();
    ASSERT_NE(welcome, nullptr);
    alerts.answerPending();
    EXPECT_EQ(opened, QList<QUrl>{ASAppController::artworkPageAddress()});
    QTest::mouseClick(welcome->interface()->closeButton, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([this] { return controller() != nullptr; }));
    quit();
    UserDefaults::resetStandardUserDefaults();
    ASSERT_TRUE(ASAppController::initialize());
    ASSERT_NE(startToWelcome(), nullptr);
    EXPECT_EQ(alerts.shown().size(), 1);  // only the first start's
}

TEST_F(WelcomeEndToEndTest, FromTheHelpMenuItNeverOffersAndItsCloseChangesNothingElse)
{
    defaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
    launch();
    ScriptedAlerts alerts;
    alerts.setDeferSheets(true);
    QAction *item = helpItem("openWelcomeWindowAction:");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    VLWelcomeWindowController *welcome = m_app->welcomeWindowController();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty());
    // Its box shows what the preference says, and closing it writes only that.
    EXPECT_FALSE(welcome->interface()->suppressionCheckbox->isChecked());
    ASWindowController *main = controller();
    QTest::mouseClick(welcome->interface()->closeButton, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([this] { return m_app->welcomeWindowController() == nullptr; }));
    EXPECT_EQ(controller(), main);
    EXPECT_EQ(m_app->state(), ASAppController::Launched);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("SkipWelcomeWindow")));
}

TEST_F(WelcomeEndToEndTest, TheHelpMenuOpensTheInstalledGuideAndTheSupportPage)
{
    defaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
    launch();
    QAction *guide = helpItem("myShowHelp:");
    QAction *support = helpItem("myShowHelp:", 1);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(support, nullptr);
    guide->trigger();
    support->trigger();
    EXPECT_EQ(opened, (QList<QUrl>{guideAddress(), ASAppController::supportPageAddress()}));
    EXPECT_EQ(ASAppController::supportPageAddress().scheme(), QStringLiteral("https"));
}

TEST_F(WelcomeEndToEndTest, AGuideMissingOrLeadingOutOfTheInstalledFilesIsNotOpenedAndTheUserIsTold)
{
    defaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
    launch();
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("secret.pdf"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString guidePath = bundle.filePath(QStringLiteral("Albumora.pdf"));
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link out of the installed files" : "missing");
        QFile::remove(guidePath);
        if (link) {
            ASSERT_TRUE(QFile::link(outside, guidePath));
        }
        ScriptedAlerts alerts;
        helpItem("myShowHelp:")->trigger();
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("The user guide could not be opened."));
    }
}

}  // namespace
