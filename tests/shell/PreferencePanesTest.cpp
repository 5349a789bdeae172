// The printing and author preference panes on their own and through the main window's Preferences
// command, the pane base they load through, the program's table of panes, and the Print Online sheet
// of the real window.
#include "ASAuthorPrefsPane.h"
#include "ASDisplayPrefsPane.h"
#include "ASExportAccessoryView.h"
#include "ASExportController.h"
#include "ASGeneralPrefsPane.h"
#include "ASPreferencePanesWindow.h"
#include "ASPrintOnlineController.h"
#include "ASPrintingPrefsPane.h"
#include "Beep.h"
#include "EditableImageView.h"
#include "ExportFormatDictionary.h"
#include "NamedImage.h"
#include "PreferencePane.h"
#include "PreferencesWindowController.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"
#include "Workspace.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using fixture::runEventsUntil;

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

// Runs panes on their own, without the main window: a temporary home, an application context and
// the program's start-up defaults are enough for them. What a pane stores is read back through
// defaults().
class PaneTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The temporary home comes first, so that the context and the defaults set up after it
        // belong to that home. TearDown goes the other way round and closes the context while the
        // home still stands.
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        BeepTesting::setSilent(true);
        // Silenced beeps are still counted, and the count outlives a single test, so it starts
        // from zero here.
        BeepTesting::resetBeepCount();
    }
    void TearDown() override
    {
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // Held by pointer so that SetUp and TearDown decide when the context begins and ends, not the
    // construction of the fixture.
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

// Types text into the combo box's field and confirms it with Return, as the user does.
void typeInto(QComboBox *box, const QString &text)
{
    QLineEdit *field = box->lineEdit();
    // Selecting and deleting first replaces the old value; otherwise the keys would be added to
    // the text already shown. The pane takes the value on Return.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST_F(PaneTest, PrintQualityKeepsTenTo2400DotsPerInchAndBeepsOtherwise)
{
    ASPrintingPrefsPane pane;
    // loadMainView hands over a widget that the test owns. It is declared after the pane and
    // therefore destroyed before it.
    std::unique_ptr<QWidget> view(pane.loadMainView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(pane.printQualityBox, nullptr);
    EXPECT_EQ(pane.printQualityBox->currentText(), QStringLiteral("300 dpi"));  // the registered default
    struct Case {
        const char *typed;
        int stored;  // what "Print Quality" holds afterwards
        bool beeps;
    };
    // The order matters, since a refused entry leaves the value of the case before it: 9 leaves
    // 10, 2401 leaves 2400, 99999999999 leaves 600. The unit is optional, with or without a blank
    // before it, and so is a leading blank; text without a number is refused.
    const Case cases[] = {
        {"72 dpi", 72, false}, {"10", 10, false},     {"9", 10, true},     {"2400", 2400, false},
        {"2401", 2400, true},  {"9 dpi", 2400, true}, {"5", 2400, true},   {" 600 dpi", 600, false},
        {"dpi", 600, true},    {"-300", 600, true},   {"99999999999", 600, true}, {"1200dpi", 1200, false},
    };
    for (const Case &c : cases) {
        BeepTesting::resetBeepCount();
        typeInto(pane.printQualityBox, QString::fromLatin1(c.typed));
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Print Quality")), c.stored) << c.typed;
        EXPECT_EQ(BeepTesting::beepCount(), c.beeps ? 1 : 0) << c.typed;
        // The field is rewritten from the stored value after each Return: 10 becomes "10 dpi", and
        // a refused 2401 goes back to "2400 dpi".
        EXPECT_EQ(pane.printQualityBox->currentText(), QString::asprintf("%d dpi", c.stored)) << c.typed;
    }
    // A listed value chosen from the pop-up is stored the same way.
    BeepTesting::resetBeepCount();
    const int item = pane.printQualityBox->findText(QStringLiteral("150 dpi"));
    ASSERT_GE(item, 0);
    // Setting the index in code does not send the signal of a user's choice, so the action is
    // called directly afterwards.
    pane.printQualityBox->setCurrentIndex(item);
    pane.printQualityAction(pane.printQualityBox);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Print Quality")), 150);
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

TEST_F(PaneTest, ThePrintingPaneShowsTheStoredResolution)
{
    // Stored before the pane loads, because loading is what fills the field from the defaults.
    defaults().setInteger(1440, QStringLiteral("Print Quality"));
    ASPrintingPrefsPane pane;
    std::unique_ptr<QWidget> view(pane.loadMainView());
    EXPECT_EQ(pane.printQualityBox->currentText(), QStringLiteral("1440 dpi"));
    EXPECT_EQ(view->objectName(), QStringLiteral("PrefsPrintingB"));
}

TEST_F(PaneTest, TheAuthorPaneShowsAndStoresTheAuthorRecord)
{
    QImage stored(40, 20, QImage::Format_ARGB32);
    stored.fill(Qt::blue);
    QByteArray data;
    {
        // The inner block ends the buffer's life before its bytes are handed to the defaults.
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(stored.save(&buffer, "TIFF"));
    }
    defaults().setString(QStringLiteral("Ann Example"), QStringLiteral("Author Name"));
    defaults().setObject(data, QStringLiteral("Author Picture Data"));
    ASAuthorPrefsPane pane;
    std::unique_ptr<QWidget> view(pane.loadMainView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pane.authorNameField->text(), QStringLiteral("Ann Example"));
    // No address was stored, so the field has to come up empty.
    EXPECT_TRUE(pane.authorURLField->text().isEmpty());
    EXPECT_EQ(pane.authorPictureView->image().size(), QSize(40, 20));

    // The keys are added behind the loaded name. No Return follows: the pane stores the text as it
    // changes.
    QTest::keyClicks(pane.authorNameField, QStringLiteral(" Jr"));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Author Name")), QStringLiteral("Ann Example Jr"));
    QTest::keyClicks(pane.authorURLField, QStringLiteral("https://ann.example"));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Author URL")), QStringLiteral("https://ann.example"));
    // A text change of any other control is not the author's.
    QLineEdit other;
    other.setText(QStringLiteral("elsewhere"));
    // The pane tells its fields apart by the control passed in. Neither a foreign field nor null
    // may overwrite the name or the address.
    pane.controlTextDidChange(&other);
    pane.controlTextDidChange(nullptr);
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Author Name")), QStringLiteral("Ann Example Jr"));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Author URL")), QStringLiteral("https://ann.example"));
}

TEST_F(PaneTest, APictureIsStoredAtMost256OnItsLongerSideAndClearingStoresTheDefault)
{
    ASAuthorPrefsPane pane;
    std::unique_ptr<QWidget> view(pane.loadMainView());
    // Decodes the bytes in the defaults, so the checks are about what was stored and not about
    // what the view shows.
    const auto storedSize = [] {
        return QImage::fromData(defaults().dataForKey(QStringLiteral("Author Picture Data"))).size();
    };
    struct Case {
        QSize dropped, stored;
    };
    // The longer side is brought down to 256 and the other follows: 300 by 1200 is scaled by 256 /
    // 1200 to 64 by 256. At 257 by 10 the short side comes to 9.96 and is stored as 10. Pictures
    // of 256 or less keep their size and are not enlarged.
    const Case cases[] = {
        {{1024, 512}, {256, 128}}, {{300, 1200}, {64, 256}}, {{256, 256}, {256, 256}}, {{100, 50}, {100, 50}},
        {{257, 10}, {256, 10}},
    };
    for (const Case &c : cases) {
        QImage picture(c.dropped, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 40));
        QMimeData drop;
        drop.setImageData(picture);
        ASSERT_TRUE(pane.authorPictureView->pasteFromMimeData(&drop));
        EXPECT_EQ(storedSize(), c.stored) << c.dropped.width() << "x" << c.dropped.height();
        const QImage back = QImage::fromData(defaults().dataForKey(QStringLiteral("Author Picture Data")));
        // A size alone could belong to a blank picture; the red of the middle pixel shows that the
        // content came through the scaling and the encoding.
        EXPECT_EQ(back.pixelColor(back.width() / 2, back.height() / 2).red(), 200);
    }
    // A picture file dropped on the view counts as the picture.
    QImage file(600, 300, QImage::Format_RGB32);
    file.fill(Qt::green);
    const QString path = homePath() + QStringLiteral("/picture.png");
    ASSERT_TRUE(file.save(path));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(pane.authorPictureView->pasteFromMimeData(&files));
    EXPECT_EQ(storedSize(), QSize(256, 128));
    // Delete clears the view, and the default picture is stored.
    pane.authorPictureView->setFocus();
    // The key goes to the view, which needs the focus for it.
    QTest::keyClick(pane.authorPictureView, Qt::Key_Delete);
    EXPECT_TRUE(pane.authorPictureView->image().isNull());
    const QImage defaultPicture = NamedImage::image(QStringLiteral("AuthorPicture"));
    // An unavailable default would have an empty size, which could match an empty stored picture
    // and make the next check meaningless.
    ASSERT_FALSE(defaultPicture.isNull());
    EXPECT_EQ(storedSize(), defaultPicture.size());
    // Something that is no picture changes nothing.
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    EXPECT_FALSE(pane.authorPictureView->pasteFromMimeData(&text));
    EXPECT_EQ(storedSize(), defaultPicture.size());
}

// A pane that counts what the base does with it.
class CountingPane : public PreferencePane
{
public:
    QString nib = QStringLiteral("Counting");
    int loads = 0, didLoads = 0;
    bool fieldSetWhenDidLoad = false;
    QLineEdit *field = nullptr;
    QString mainNibName() const override { return nib; }
    void mainViewDidLoad() override
    {
        ++didLoads;
        // Noted at the moment of the call. Looking at the field after loading would not show
        // whether it had been set in time.
        fieldSetWhenDidLoad = field != nullptr;
    }

protected:
    // Stands in for loading an interface by name: one name is known, others give null, which lets
    // a test play a pane whose interface is missing.
    QWidget *loadInterface(const QString &name) override
    {
        ++loads;
        if (name != QLatin1String("Counting"))
            return nullptr;
        auto *view = new QWidget;
        // The field is a child of the view and is destroyed with it, so whoever owns the view owns
        // both.
        field = new QLineEdit(view);
        return view;
    }
};

TEST(PreferencePaneBase, TheMainViewLoadsOnceWithTheFieldsConnectedBeforeMainViewDidLoad)
{
    CountingPane pane;
    std::unique_ptr<QWidget> view(pane.loadMainView());
    ASSERT_NE(view, nullptr);
    // A second call must return the widget already loaded; the counters below show that neither
    // the loading nor the notification ran again.
    EXPECT_EQ(pane.loadMainView(), view.get());
    EXPECT_EQ(pane.mainView(), view.get());
    EXPECT_EQ(pane.loads, 1);
    EXPECT_EQ(pane.didLoads, 1);
    EXPECT_TRUE(pane.fieldSetWhenDidLoad);
    // loadInterface above sets no object name, so this one comes from the base, which uses the nib
    // name.
    EXPECT_EQ(view->objectName(), QStringLiteral("Counting"));

    CountingPane unknown;
    unknown.nib = QStringLiteral("Missing");
    EXPECT_EQ(unknown.loadMainView(), nullptr);
    // Without a view there is nothing to prepare, and mainViewDidLoad must not be called, since it
    // may use fields that were never created.
    EXPECT_EQ(unknown.didLoads, 0);
}

TEST(PreferencePaneBase, TheProgramsPanesAreAddedFromTheirTableInRegistrationOrder)
{
    PreferencesWindowController window(ASPreferencePanesWindow::Width);
    ASPreferencePanesWindow::addPanes(window);
    const PreferencePaneRegistry &registry = window.registry();
    EXPECT_EQ(registry.identifiers(), (QStringList{"GeneralPrefs", "DisplayPrefs", "AuthorPrefs", "PrintingPrefs"}));
    struct Case {
        const char *identifier, *label, *image, *nib;
        // Each row carries its own cast because the class is part of the type and cannot be kept
        // as a value in the table.
        std::function<bool(PreferencePane *)> isItsClass;
    };
    const Case cases[] = {
        {"GeneralPrefs", "General", "GeneralPrefsIcon.tif", "PrefsGeneral",
         [](PreferencePane *p) { return dynamic_cast<ASGeneralPrefsPane *>(p) != nullptr; }},
        {"DisplayPrefs", "Appearance", "DisplayPrefsIcon.tif", "PrefsDisplayB",
         [](PreferencePane *p) { return dynamic_cast<ASDisplayPrefsPane *>(p) != nullptr; }},
        {"AuthorPrefs", "Designer", "AuthorPrefsIcon.png", "PrefsAuthor",
         [](PreferencePane *p) { return dynamic_cast<ASAuthorPrefsPane *>(p) != nullptr; }},
        {"PrintingPrefs", "Printing", "PrintingPrefsIcon.tif", "PrefsPrintingB",
         [](PreferencePane *p) { return dynamic_cast<ASPrintingPrefsPane *>(p) != nullptr; }},
    };
    for (const Case &c : cases) {
        const PreferencePaneRegistry::Entry *entry = registry.entry(QString::fromLatin1(c.identifier));
        ASSERT_NE(entry, nullptr) << c.identifier;
        EXPECT_EQ(entry->label, QLatin1String(c.label)) << c.identifier;
        EXPECT_EQ(entry->toolTip, QLatin1String(c.label)) << c.identifier;
        EXPECT_EQ(entry->imageName, QLatin1String(c.image)) << c.identifier;
        std::unique_ptr<PreferencePane> pane = registry.createPane(QString::fromLatin1(c.identifier));
        ASSERT_NE(pane, nullptr) << c.identifier;
        EXPECT_TRUE(c.isItsClass(pane.get())) << c.identifier;
        EXPECT_EQ(pane->mainNibName(), QLatin1String(c.nib)) << c.identifier;
    }
    // An identifier that was not registered gives null, not a default pane.
    EXPECT_EQ(registry.createPane(QStringLiteral("SharingPrefs")), nullptr);

    // A class registered again under its identifier keeps its place.
    PreferencePaneRegistry again = registry;
    again.registerPane(QStringLiteral("AuthorPrefs"), QStringLiteral("Author"), [] { return std::make_unique<CountingPane>(); });
    EXPECT_EQ(again.identifiers(), (QStringList{"GeneralPrefs", "DisplayPrefs", "AuthorPrefs", "PrintingPrefs"}));
    // The pane created here is temporary and lives until the end of this statement, long enough
    // for the cast to be checked.
    EXPECT_NE(dynamic_cast<CountingPane *>(again.createPane(QStringLiteral("AuthorPrefs")).get()), nullptr);
    EXPECT_EQ(again.labelForIdentifier(QStringLiteral("AuthorPrefs")), QStringLiteral("Author"));
}

// ---- Through the real main window.
class PanesWindowTest : public RealWindowTest
{
protected:
    // Menu actions carry their command's name as object name, colon included. The first match is
    // returned, or null when the menu bar has none.
    QAction *menuAction(const char *name) const
    {
        for (QAction *action : window()->menuBar()->findChildren<QAction *>(QString::fromLatin1(name)))
            return action;
        return nullptr;
    }
    void TearDown() override
    {
        // The opener is set for the whole process, and a test's opener refers to a list local to
        // that test. It is removed here so that no later call reaches a list that is gone.
        Workspace::setURLOpener({});
        RealWindowTest::TearDown();
    }
};

TEST_F(PanesWindowTest, PreferencesShowsTheToolbarOfPanesAndThePrintingPaneStoresWhatIsTyped)
{
    BeepTesting::setSilent(true);
    launch();
    QAction *preferences = menuAction("showPrefsPanel:");
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->trigger();
    PreferencesWindowController *prefs = m_app->prefsWindow();
    ASSERT_NE(prefs, nullptr);
    // Sizes, visibility and clicks below need a window that is really on the screen, which happens
    // some time after the command returns.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs->window()));
    QStringList buttons;
    for (QAction *button : prefs->toolBar()->actions()) {
        buttons << button->text();
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString() << " has its picture";
    }
    // The toolbar has an order of its own: Printing stands before Designer, whereas the table
    // registers the author pane before the printing pane.
    EXPECT_EQ(buttons, (QStringList{"General", "Appearance", "Printing", "Designer"}));
    EXPECT_EQ(prefs->window()->width(), 420);
    EXPECT_EQ(prefs->window()->windowTitle(), QStringLiteral("General"));
    // The tool bar holds actions; the button that can be clicked is the widget it made for the
    // action.
    auto *printingButton = qobject_cast<QToolButton *>(prefs->toolBar()->widgetForAction(prefs->toolbarItemNamed(QStringLiteral("PrintingPrefs"))));
    ASSERT_NE(printingButton, nullptr);
    QTest::mouseClick(printingButton, Qt::LeftButton);
    EXPECT_EQ(prefs->window()->windowTitle(), QStringLiteral("Printing"));
    auto *printing = dynamic_cast<ASPrintingPrefsPane *>(prefs->paneNamed(QStringLiteral("PrintingPrefs")));
    ASSERT_NE(printing, nullptr);
    EXPECT_TRUE(printing->printQualityBox->isVisible());
    EXPECT_EQ(prefs->paneNamed(QStringLiteral("AuthorPrefs")), nullptr);  // not shown, not made
    BeepTesting::resetBeepCount();
    typeInto(printing->printQualityBox, QStringLiteral("2401"));
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    typeInto(printing->printQualityBox, QStringLiteral("600 dpi"));
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Print Quality")), 600);
    // A second Preferences command shows the same window, on the pane it showed.
    prefs->window()->close();
    // Closing the window must not discard its controller: the same object comes back, still on the
    // printing pane.
    preferences->trigger();
    EXPECT_EQ(m_app->prefsWindow(), prefs);
    EXPECT_TRUE(prefs->window()->isVisible());
    EXPECT_EQ(prefs->selectedPaneName(), QStringLiteral("PrintingPrefs"));
}

TEST_F(PanesWindowTest, PrintOnlineOpensTheOrderingPageAndSavesThePageOrAlbumThroughTheExportPanel)
{
    launch();
    QList<QUrl> opened;
    // Catches the address instead of starting a browser, and returns true to report it as opened.
    Workspace::setURLOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    QAction *printOnline = menuAction("printOnline:");
    ASSERT_NE(printOnline, nullptr);
    struct Case {
        const char *button;
        QString proposedName;
    };
    const Case cases[] = {{"page", QStringLiteral("Beach")}, {"album", QStringLiteral("Summer Holiday")}};
    for (const Case &c : cases) {
        // Each round opens the sheet again, because saving closes it.
        printOnline->trigger();
        ASPrintOnlineController *sheet = controller()->exportController().printOnlineController();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->printWindow()->isVisible());
        EXPECT_EQ(sheet->printWindow()->parentWidget(), window());
        // The ordering page opens in the browser and the sheet stays.
        opened.clear();
        QTest::mouseClick(sheet->openPageButton, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.at(0), QUrl(ASPrintOnlineController::DefaultOrderingAddress));
        EXPECT_TRUE(QStringList({"http", "https"}).contains(opened.at(0).scheme()));
        EXPECT_TRUE(sheet->printWindow()->isVisible());
        // Saving closes the sheet and opens the export panel of the page or the album.
        ScriptedSavePanels panels;
        // The answer waits for the panel that the next click leads to. It is a cancelled one, so
        // the round checks the proposed name without writing a file.
        panels.answer({{}, QString(), false});  // cancelled
        QTest::mouseClick(std::string(c.button) == "page" ? sheet->savePageButton : sheet->saveAlbumButton, Qt::LeftButton);
        // The panel does not have to be there when the click returns, so events are run until it
        // has been shown.
        ASSERT_TRUE(runEventsUntil([&panels] { return panels.shownCount() == 1; })) << c.button;
        EXPECT_EQ(panels.proposedNames(), QStringList{c.proposedName});
        EXPECT_EQ(controller()->exportController().printOnlineController(), nullptr);
        runPendingEvents();
    }
    // Done closes the sheet and lets its controller go.
    printOnline->trigger();
    // The controller is let go at once but deleted later, from the event loop. QPointer turns null
    // at that moment, which the last line waits for; a plain pointer could not show it.
    QPointer<ASPrintOnlineController> sheet = controller()->exportController().printOnlineController();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->doneButton, Qt::LeftButton);
    EXPECT_EQ(controller()->exportController().printOnlineController(), nullptr);
    ASSERT_TRUE(runEventsUntil([&sheet] { return sheet.isNull(); }));
}

TEST_F(PanesWindowTest, ThePageSavedForPrintingOnlineIsAPDF)
{
    launch();
    controller()->exportController().printOnline(nullptr);
    ASPrintOnlineController *sheet = controller()->exportController().printOnlineController();
    ASSERT_NE(sheet, nullptr);
    ScriptedSavePanels panels;
    // The function runs on the open panel before the answer is given and picks the PDF format in
    // the accessory view, as a user would before saving.
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       ASSERT_NE(accessory, nullptr);
                       accessory->selectFormatTag(ExportFormatDictionary::Pdf);
                   },
                   QStringLiteral("Beach for printing"), false});
    QTest::mouseClick(sheet->savePageButton, Qt::LeftButton);
    // The scripted name has no extension; the chosen format has to add .pdf to it.
    const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Beach for printing.pdf"));
    // Waits for a size above zero, since the file is written after the click and may exist while
    // still empty.
    ASSERT_TRUE(runEventsUntil([&pdf] { return QFileInfo(pdf).size() > 0; })) << pdf.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // PDF files begin with these five characters, so this checks the content and not just the
    // file's name.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

}  // namespace
