// The main menu as the user finds it in the real window: every menu, item, key and separator in its
// place, and which items each menu enables when it opens on the fixture library with its first page
// open and unedited.
#include "RealWindowFixture.h"

#include "ASAlbumTableView.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace {

// One expected row of a menu, held against the QAction at the same position. For a "-" row the
// title alone counts: the test checks isSeparator() and moves on, so the other three fields are
// never read there.
struct MenuLine {
    const char *title;     // "-" for a separator, "Name >" for a submenu
    // Compared with the action's objectName(). The empty string in a submenu's row is compared
    // too, so an action that opens a submenu must have no object name.
    const char *action;
    // An empty sequence says that the item must have no shortcut. A standard key such as
    // QKeySequence::Undo stands for the first binding the platform gives it, which is also what
    // QAction::shortcut() returns; further bindings go unseen here.
    QKeySequence key;
    bool enabled;
};

// The rows stand in display order. An empty list means that the menu must exist but its items are
// not compared.
struct MenuCase {
    const char *menu;
    QList<MenuLine> lines;
};

// Adds the menu lookup to the real window fixture. The lookup goes through window(), so each test
// calls launch() before it.
class MainMenuTest : public RealWindowTest
{
protected:
    // Compares the whole text with the mnemonic marker included: "&Edit" finds the menu and "Edit"
    // does not. Entries of the bar that open no menu are passed over. The result is null when
    // nothing matches, so callers assert on it before use.
    QMenu *menuTitled(const QString &title) const
    {
        for (QAction *top : window()->menuBar()->actions())
            if (top->menu() && top->text() == title)
                return top->menu();
        return nullptr;
    }
};

// Checks the bar's titles first, then walks each menu row by row against the table. Position
// matters: an item added to a menu needs its row at the same place here, separators included.
TEST_F(MainMenuTest, EveryMenuHasItsItemsKeysAndEnablingInOrder)
{
    launch();
    const QKeySequence none;
    const MenuCase cases[] = {
        {"&File",
         {{"Open\u2026", "ourOpenFile:", QKeySequence::Open, true},
          {"Save", "saveDocument:", QKeySequence(Qt::CTRL | Qt::Key_S), false},
          {"Export\u2026", "exportPageAction:", QKeySequence(Qt::CTRL | Qt::Key_E), true},
          {"Export Album\u2026", "exportAlbumAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), true},
          {"-", "", none, true},
          {"Print\u2026", "printPage:", QKeySequence::Print, true},
          {"Print Album\u2026", "printAlbum:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), true},
          {"Printer Calibration\u2026", "openPrinterCalibrationSheet:", none, true},
          {"Print Online\u2026", "printOnline:", none, true},
          {"-", "", none, true},
          {"Preferences\u2026", "showPrefsPanel:", QKeySequence(Qt::CTRL | Qt::Key_Comma), true},
          {"-", "", none, true},
          {"Preferred Printer >", "", none, true},
          {"-", "", none, true},
          {"Quit Albumora", "myTerminateAction:", QKeySequence(Qt::CTRL | Qt::Key_Q), true}}},
        // The page is unedited and nothing on its canvas is selected.
        {"&Edit",
         {{"Undo", "undo:", QKeySequence::Undo, false},
          {"Redo", "redo:", QKeySequence::Redo, false},
          {"-", "", none, true},
          {"Cut", "cut:", QKeySequence::Cut, false},
          {"Copy", "copy:", QKeySequence::Copy, false},
          {"Paste", "paste:", QKeySequence::Paste, true},
          // Only for text being edited.
          {"Paste and Match Style", "pasteAndMatchStyle:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V), false},
          {"Duplicate", "duplicate:", QKeySequence(Qt::CTRL | Qt::Key_D), false},
          {"Delete", "delete:", none, false},
          {"Select All", "selectAll:", QKeySequence::SelectAll, true},
          {"Deselect All", "deselectAll:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), true},
          // Nothing is selected: no shape to give text to.
          {"Add Text to Shape", "addTextToShape:", none, false}}},
        {"&Arrange",
         {{"Bring to Front", "bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight), false},
          {"Bring Forward", "bringForward:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight), false},
          {"Send Backward", "sendBackward:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), false},
          {"Send to Back", "sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), false},
          {"-", "", none, true},
          {"Align >", "", none, true},
          {"Make Same Width", "makeSameWidth:", none, false},
          {"Make Same Height", "makeSameHeight:", none, false},
          {"Make Natural Size", "makeNaturalSize:", none, false},
          {"Distribute >", "", none, true},
          {"-", "", none, true},
          {"Group", "group:", QKeySequence(Qt::CTRL | Qt::Key_G), false},
          {"Ungroup", "ungroup:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), false},
          {"Lock", "lock:", QKeySequence(Qt::CTRL | Qt::Key_L), false},
          {"Unlock", "unlock:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), false},
          {"-", "", none, true},
          {"Crop Image", "cropUncrop:", none, false},
          {"Crop with Shape", "cropWithShape:", none, false},
          {"Mask Image", "maskImage:", none, false},
          {"-", "", none, true},
          {"Define as Placeholder", "defineAsPlaceholder:", none, false},
          {"Placeholder Settings\u2026", "editPlaceholderSettings:", none, false},
          {"-", "", none, true},
          {"Move\u2026", "moveGraphicsAction:", none, false}}},
        {"&Insert",
         {{"Shape", "insertShapeAction:", none, true},
          {"Photo", "insertPhotoAction:", none, true},
          {"Tessakit Image", "insertTessakitImageAction:", none, true}}},
        {"Al&bum",
         {{"New Album", "newAlbumAction:", none, true},
          {"Duplicate Album", "duplicateAlbumAction:", none, true},
          {"Rename Album...", "renameAlbumAction:", none, true},
          // Titled for one album whose open page has no unsaved edits.
          {"Delete Album", "deleteAlbumAction:", none, true},
          {"-", "", none, true},
          {"Import...", "importFilesAction:", none, true},
          {"-", "", none, true},
          {"Save as Template\u2026", "saveAlbumAsTemplate:", none, true}}},
        {"&Page",
         {{"New Page", "newPageAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), true},
          {"Duplicate Page", "duplicatePageAction:", none, true},
          {"Rename Page...", "renamePageAction:", none, true},
          {"Delete Page", "deletePageAction:", none, true},
          {"-", "", none, true},
          // The open page's flow and pages: one page, nothing selected. The page items are titled
          // with their page numbers, enabled or not.
          {"Create Text Flow", "toggleTextFlow:", none, false},
          {"Add Page", "addPage:", none, true},
          {"Remove Page", "removePage:", none, false},
          {"Disconnect Page 1", "disconnectOnePage:", none, false},
          {"Disconnect Pages 1-1", "disconnectPageRange:", none, false},
          {"Reconnect Page 1", "reconnectOnePage:", none, false},
          {"Reconnect Pages 1-1", "reconnectPageRange:", none, false},
          {"-", "", none, true},
          {"Get Info", "getInfoAction:", QKeySequence(Qt::CTRL | Qt::Key_I), true},
          {"Import Images...", "importAction:", none, true},
          {"-", "", none, true},
          {"Background Color\u2026", "backgroundColorSheetAction:", none, true},
          {"Choose Background Image\u2026", "chooseBackgroundImageAction:", none, true},
          {"Background Image Settings\u2026", "backgroundImageSheetAction:", none, true},
          {"Use Selected Image as Background", "useSelectedImageAsBackgroundAction:", none, false},
          {"Clear Background Image", "clearBackgroundImageAction:", none, false},
          {"Define Background Placeholder\u2026", "defineBackgroundPlaceholderAction:", none, true},
          {"Clear Background Placeholder", "clearBackgroundPlaceholderAction:", none, false},
          {"-", "", none, true},
          {"Save as Template\u2026", "savePageAsTemplate:", none, true}}},
        {"&View",
         {{"Zoom In", "zoomIn:", QKeySequence::ZoomIn, true},
          {"Zoom Out", "zoomOut:", QKeySequence::ZoomOut, true},
          {"Actual Size", "zoomToActualSize:", QKeySequence(Qt::CTRL | Qt::Key_0), true},
          {"-", "", none, true},
          {"Show Rulers", "toggleRulers:", none, true},
          {"Snap to Grid", "snapToGrid:", none, true},
          {"Alignment Guides", "drawAlignmentGuides:", none, true},
          {"-", "", none, true},
          // No grid shows: there is none to hide.
          {"Hide Grid", "hideGrid:", none, false},
          {"Show Grid Above Artwork", "toggleGridAbove:", none, true},
          {"Show Grid Below Artwork", "toggleGridBelow:", none, true},
          {"-", "", none, true},
          {"Trim to Page", "trimToPageAction:", none, true}}},
        {"&Window",
         {{"Hide Smart Inspector", "toggleContextualInspector:", none, true},
          {"New Standalone Inspector", "newStandaloneInspector:", none, true}}},
        {"&Tools", {}},
        {"&Help",
         {{"Albumora User Guide", "myShowHelp:", none, true},
          {"Albumora Support", "myShowHelp:", none, true},
          {"-", "", none, true},
          {"Welcome to Albumora", "openWelcomeWindowAction:", none, true},
          {"-", "", none, true},
          {"Check for Updates\u2026", "checkForAppUpdates:", none, true}}},
    };
    QStringList menus;
    // Read from the bar itself, so that a menu missing from the table is noticed; the loop further
    // down looks up the table's menus and would miss an extra one.
    for (QAction *top : window()->menuBar()->actions())
        menus.append(top->text());
    QStringList expectedMenus;
    for (const MenuCase &c : cases)
        expectedMenus.append(QString::fromLatin1(c.menu));
    // Not fatal, so a wrong title or order in the bar still lets the menus be compared one by one.
    EXPECT_EQ(menus, expectedMenus);

    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.menu);
        QMenu *menu = menuTitled(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        // Stands in for the user opening the menu: slots connected directly to the signal run
        // before emit returns, and no popup appears that would have to be closed again.
        emit menu->aboutToShow();
        // Taken after the signal, so that items added, removed or retitled on opening are the ones
        // compared.
        const QList<QAction *> items = menu->actions();
        // The Tools menu is the main inspector's to fill.
        if (c.lines.isEmpty())
            continue;
        // Fatal because the loop counts over items and indexes c.lines with the same i; with one
        // item more than there are rows, at() would read past the end of the list.
        ASSERT_EQ(items.size(), c.lines.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const MenuLine &line = c.lines.at(i);
            const QAction *item = items.at(i);
            SCOPED_TRACE(line.title);
            // The opposite mistake is caught further down: a separator where an item is expected
            // has an empty text, which does not match the row's title.
            if (QLatin1String(line.title) == QLatin1String("-")) {
                EXPECT_TRUE(item->isSeparator());
                continue;
            }
            // The suffix shows that the action really opens a submenu. "Align" with a menu becomes
            // "Align >" and matches its row; without one it stays "Align" and fails. What the
            // submenu holds is not compared.
            const QString title = item->menu() ? item->text() + QStringLiteral(" >") : item->text();
            // UTF-8 because of the ellipsis: U+2026 takes three bytes, which Latin-1 would turn
            // into three characters. The menu titles and action names are plain ASCII, so Latin-1
            // serves for them.
            EXPECT_EQ(title, QString::fromUtf8(line.title));
            EXPECT_EQ(item->objectName(), QLatin1String(line.action));
            EXPECT_EQ(item->shortcut(), line.key);
            EXPECT_EQ(item->isEnabled(), line.enabled);
        }
    }
}

// The counterpart of the enabling in the test above: with one album selected all nine of these
// commands are enabled, so each false in this table comes from selecting the second album.
TEST_F(MainMenuTest, ThePageCommandsNeedASelectedPageAndTheAlbumCommandsOneAlbum)
{
    launch();
    // Two albums selected: nothing that acts on one album or its page applies, New Album included
    // (the plus button's commands want exactly one album selected).
    controller()->library().userSelectedAlbumRows({0, 1});
    // Lets work that the selection puts off for a short time run before the menus are asked what
    // they enable.
    advanceClock(50);
    // Items are found by object name and not by title, since a title may change with the selection
    // while the name identifies the command.
    struct Case {
        const char *menu;
        const char *action;
        bool enabled;
    };
    // Duplicating and deleting stay possible for several albums at once; the other seven commands
    // are expected to be disabled.
    const Case cases[] = {
        {"Al&bum", "newAlbumAction:", false},      {"Al&bum", "duplicateAlbumAction:", true},
        {"Al&bum", "deleteAlbumAction:", true},    {"Al&bum", "renameAlbumAction:", false},
        {"Al&bum", "saveAlbumAsTemplate:", false}, {"&Page", "newPageAction:", false},
        {"&Page", "duplicatePageAction:", false},  {"&Page", "getInfoAction:", false},
        {"&Page", "savePageAsTemplate:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        QMenu *menu = menuTitled(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        // Emitted again for each row, even when the menu is the same as before, so no row depends
        // on its neighbours or on the order of the table.
        emit menu->aboutToShow();
        QAction *item = nullptr;
        for (QAction *candidate : menu->actions())
            if (candidate->objectName() == QLatin1String(c.action))
                item = candidate;
        // Without this a renamed or removed command would crash the test at isEnabled() in place
        // of failing under its own trace.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), c.enabled);
    }
}

// Ctrl+D is one item, Edit > Duplicate, which duplicates what has the keys: albums in the album list,
// pages in the page grid, graphics on the canvas. No key belongs to two items.
TEST_F(MainMenuTest, DuplicateFollowsTheKeyboardFocusAndNoKeyBelongsToTwoItems)
{
    launch();
    // Maps a key's text to the object name of the item that has it. It is filled from all the
    // menus first and then asked who owns Ctrl+D, Undo and Redo.
    QHash<QString, QString> owner;
    // Serves as a work list: it starts with the menus of the bar and grows by the submenus found
    // while it is being walked.
    QList<QMenu *> menus;
    for (QAction *top : window()->menuBar()->actions())
        if (top->menu())
            menus.append(top->menu());
    // Goes by index and reads size() afresh each time round, because the body appends to the list.
    // Iterators would not survive an append that reallocates, and a size taken beforehand would
    // leave the submenus out.
    for (qsizetype m = 0; m < menus.size(); ++m)
        for (QAction *item : menus.at(m)->actions()) {
            if (item->menu())
                menus.append(item->menu());
            // Goes through all the bindings, where shortcut() would give the first alone; a clash
            // on an item's second key counts as well.
            for (const QKeySequence &binding : item->shortcuts()) {
                const QString key = binding.toString();
                // An empty binding is no key. Entered under "", two of them would be reported as a
                // clash.
                if (key.isEmpty())
                    continue;
                // Not fatal, so one run reports each clash, naming both items. An item that lists
                // the same key twice fails here as well.
                EXPECT_FALSE(owner.contains(key)) << key.toStdString() << " is " << owner.value(key).toStdString()
                                                  << " and " << item->objectName().toStdString();
                owner.insert(key, item->objectName());
            }
        }
    // For a key that no item has, value() gives an empty string, so a missing shortcut fails here
    // just as a wrong owner does.
    EXPECT_EQ(owner.value(QKeySequence(Qt::CTRL | Qt::Key_D).toString()), QStringLiteral("duplicate:"));
    // Undo and Redo answer every key this desktop binds to them (Ctrl+Shift+Z and Ctrl+Y alike).
    for (const auto &[standard, action] : {std::pair{QKeySequence::Undo, "undo:"}, std::pair{QKeySequence::Redo, "redo:"}})
        for (const QKeySequence &binding : QKeySequence::keyBindings(standard))
            EXPECT_EQ(owner.value(binding.toString()), QLatin1String(action)) << binding.toString().toStdString();

    // setFocus() gives a widget the keyboard focus only in the active window; without the wait the
    // cases below could run with the focus nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ASDocument *page = controller()->document();
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(10, 10, 40, 40));
    // Put on the layer that is selected now, so that the last case has a graphic to select. The
    // lambda there holds its own shared pointer to the shape.
    page->insertGraphic(shape, 0, page->selectedLayerIndex(), 0);
    QMenu *edit = menuTitled(QStringLiteral("&Edit"));
    ASSERT_NE(edit, nullptr);
    // Looked up once and used in all the cases, so the Edit menu has to update this action in
    // place when it opens; replacing it would leave the pointer dangling.
    QAction *duplicate = nullptr;
    for (QAction *item : edit->actions())
        if (item->objectName() == QLatin1String("duplicate:"))
            duplicate = item;
    ASSERT_NE(duplicate, nullptr);
    // Each case sets up the whole state it needs. The two canvas cases set the selection as well
    // as the focus, so neither relies on what the one before it left behind.
    const struct Case {
        const char *name;
        std::function<void()> focus;
        bool enabled;
    } cases[] = {
        {"the album list", [this] { window()->albumTable->setFocus(); }, true},
        {"the page grid with its page selected", [this] { window()->pageTable->setFocus(); }, true},
        {"the canvas with nothing selected", [this] { canvas()->setFocus(); canvas()->clearSelection(); }, false},
        {"the canvas with a graphic selected", [this, shape] { canvas()->setFocus(); canvas()->selectGraphic(shape); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.focus();
        // Focus and selection changes may leave events in the queue; they are handled before the
        // menu works out its enabling.
        runPendingEvents();
        emit edit->aboutToShow();
        EXPECT_EQ(duplicate->isEnabled(), c.enabled);
    }
}

// The File menu opened on an unedited page shows Save disabled; after an edit made with the menu
// closed, the key still saves.
TEST_F(MainMenuTest, TheSaveKeySavesAnEditMadeAfterTheFileMenuShowedSaveDisabled)
{
    launch();
    QMenu *file = menuTitled(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    // Leaves Save disabled, as the first test shows for an unedited page. Qt does not trigger a
    // disabled action by its shortcut, so the key can work later only if Save is enabled again
    // without the menu being opened.
    emit file->aboutToShow();
    ASDocument *page = controller()->document();
    ASSERT_FALSE(page->isDocumentEdited());
    // Changes the document directly, so no menu opens between the edit and the key press.
    page->setBackgroundColor(QColor(10, 20, 30));
    runPendingEvents();
    // Fatal because the last check expects the flag to be false: had the edit not registered, that
    // check would pass with nothing saved.
    ASSERT_TRUE(page->isDocumentEdited());
    // Sent to the window and not to the menu, so it takes the shortcut's path to the Save action.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    // The cleared flag is the evidence of the save; the page's file is not read back here.
    EXPECT_FALSE(page->isDocumentEdited());
}

}  // namespace
