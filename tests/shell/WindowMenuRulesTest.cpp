// The main window controller's menu rules, one row at a time on either side of its condition: what
// enables each command, the title it gets (given whether or not it ends up enabled), its check mark,
// and the rule that refuses the design area's commands outside design mode while the album and page
// commands keep theirs.
#include "ASAlbumLibraryController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASExportController.h"
#include "ASWindowController.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

using State = ASWindowController::MenuState;

// Design mode, a library of three albums with one selected, its four pages with one selected and
// not edited, nothing on the canvas selected; the edit area with no grid and no rulers.
State designState()
{
    // Fields not assigned here keep the values MenuState gives itself, and rows rest on them:
    // "hide a hidden grid" needs a grid that starts hidden, "neither list focused" needs a first
    // responder that is neither the album table nor the page grid, and "no text box" needs a
    // multitextType that is neither 0 nor 1. Changing such a default changes what those rows test.
    State s;
    // Needed for the design area rows: outside design mode their commands come back disabled,
    // untitled and unchecked, so "snapping off", which expects an enabled item with state 0, would
    // fail without it.
    s.designMode = true;
    // The counts are plain independent numbers that nothing here keeps consistent. "delete from an
    // empty library" sets only this one to 0 and leaves one album selected, so it shows that the
    // library's count alone refuses the command. New Album tells the two apart as well: none
    // selected out of three is refused, none selected out of none is allowed.
    s.albums = 3;
    s.selectedAlbums = 1;
    // More than zero, so that the template and slideshow rows can switch to an empty album by
    // setting this to 0 while selectedPages stays 1.
    s.albumPages = 4;
    s.selectedPages = 1;
    // Counted from 0, while titles count from 1: a row that sets 2 expects "Remove Page 3". Page 0
    // is also the refused side of removePage:, which is why "remove page 0" needs no change of its
    // own.
    s.selectedPageNum = 0;
    return s;
}

// One row of the table: a command, the single departure from designState() that it is tried under,
// and the whole answer expected. Rows are filled by position, so a field added in the middle
// shifts the values after it, and a value left off the end becomes zero. For state that would mean
// "expected unchecked" rather than "left alone", so rows write the -1 out.
struct Case {
    const char *name;
    const char *action;
    // Tells apart commands that share one action: deletePageOrAlbumAction: means pages with 1 and
    // albums with 2, and plusButtonAction: means New Album with 1 and New Page with 2. Rows whose
    // rule has no use for it pass 0.
    int tag;
    // A plain function pointer, so the lambdas in the table must capture nothing. It is called
    // without a null check; a row that tests the starting state passes noChange instead of
    // nullptr.
    void (*change)(State &);
    bool enabled;
    // Use nullptr, not "", for a title left alone: Qt compares an empty string equal to a null
    // one, so a "" row would pass without telling the two apart.
    const char *title;  // null: the rule leaves the title
    // 1 is checked and 0 is unchecked, which differs from -1: "snapping off" expects the rule to
    // clear the mark, while the grid rows expect it not to touch the mark at all.
    int state;          // -1: the rule leaves the check mark
};

void noChange(State &) {}

// Row order carries no meaning, since a row starts from a fresh state. Page ranges are given as a
// zero-based location and a length: location 1 and length 3 read "2-4", from 1+1 to 1+3. A run of
// one is refused but still titled "2-2". The two range commands differ: disconnecting needs
// disconnectValid, whereas "reconnect a run from page 1" is enabled with reconnectValid untouched,
// and the run from page 0 is refused.
const Case kCases[] = {
    // ---- Duplicating pages and albums: titled by how many and whether the open page is edited.
    {"two pages", "duplicatePageAction:", 0, [](State &s) { s.selectedPages = 2; }, true, "Duplicate Pages", -1},
    {"one page, edited", "duplicatePageAction:", 0, [](State &s) { s.pageEdited = true; }, true, "Duplicate Page...", -1},
    {"one page", "duplicatePageAction:", 0, noChange, true, "Duplicate Page", -1},
    {"no page, titled all the same", "duplicatePageAction:", 0,
     [](State &s) { s.selectedPages = 0; s.pageEdited = true; }, false, "Duplicate Page...", -1},
    {"two albums", "duplicateAlbumAction:", 0, [](State &s) { s.selectedAlbums = 2; }, true, "Duplicate Albums", -1},
    {"one album, its one page edited", "duplicateAlbumAction:", 0, [](State &s) { s.pageEdited = true; }, true,
     "Duplicate Album...", -1},
    {"one album, two pages, edited", "duplicateAlbumAction:", 0,
     [](State &s) { s.pageEdited = true; s.selectedPages = 2; }, true, "Duplicate Album", -1},
    {"an empty library", "duplicateAlbumAction:", 0, [](State &s) { s.albums = 0; s.selectedAlbums = 0; }, false,
     "Duplicate Album", -1},

    // ---- Deleting: tag 1 the pages, tag 2 the albums, any other tag nothing.
    {"delete two pages", "deletePageOrAlbumAction:", 1, [](State &s) { s.selectedPages = 2; }, true, "Delete Pages", -1},
    {"delete an edited page", "deletePageOrAlbumAction:", 1, [](State &s) { s.pageEdited = true; }, true,
     "Delete Page...", -1},
    {"delete no page", "deletePageOrAlbumAction:", 1, [](State &s) { s.selectedPages = 0; }, false, "Delete Page", -1},
    {"delete two albums", "deletePageOrAlbumAction:", 2, [](State &s) { s.selectedAlbums = 2; }, true, "Delete Albums", -1},
    {"delete the album of an edited page", "deletePageOrAlbumAction:", 2, [](State &s) { s.pageEdited = true; }, true,
     "Delete Album...", -1},
    {"delete from an empty library", "deletePageOrAlbumAction:", 2, [](State &s) { s.albums = 0; }, false,
     "Delete Album", -1},
    {"delete, tag 0", "deletePageOrAlbumAction:", 0, noChange, false, nullptr, -1},
    {"delete, tag 3", "deletePageOrAlbumAction:", 3, noChange, false, nullptr, -1},
    {"delete, tag 3 outside design mode", "deletePageOrAlbumAction:", 3, [](State &s) { s.designMode = false; }, false,
     nullptr, -1},

    // ---- Duplicate follows the list with the keys; the window refuses when neither has them.
    {"album list, albums", "duplicate:", 0, [](State &s) { s.firstResponderTable = ASAlbumLibraryController::AlbumTable; },
     true, nullptr, -1},
    {"album list, no album", "duplicate:", 0,
     [](State &s) { s.firstResponderTable = ASAlbumLibraryController::AlbumTable; s.albums = 0; }, false, nullptr, -1},
    {"page grid, a page", "duplicate:", 0, [](State &s) { s.firstResponderTable = ASAlbumLibraryController::PageGrid; },
     true, nullptr, -1},
    {"page grid, no page", "duplicate:", 0,
     [](State &s) { s.firstResponderTable = ASAlbumLibraryController::PageGrid; s.selectedPages = 0; }, false, nullptr, -1},
    {"neither list focused", "duplicate:", 0, noChange, false, nullptr, -1},

    // ---- Album and page commands, in any mode.
    {"export one page", "exportPageAction:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"export two pages", "exportPageAction:", 0, [](State &s) { s.selectedPages = 2; }, false, nullptr, -1},
    {"print no page", "printPage:", 0, [](State &s) { s.selectedPages = 0; }, false, nullptr, -1},
    {"print one album", "printAlbum:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"export two albums", "exportAlbumAction:", 0, [](State &s) { s.selectedAlbums = 2; }, false, nullptr, -1},
    {"calibration with no library", "openPrinterCalibrationSheet:", 0,
     [](State &s) { s.albums = s.selectedAlbums = s.albumPages = s.selectedPages = 0; }, true, nullptr, -1},
    {"online printing with no library", "printOnline:", 0,
     [](State &s) { s.albums = s.selectedAlbums = s.albumPages = s.selectedPages = 0; s.designMode = false; }, true,
     nullptr, -1},
    {"plus button, two albums", "plusButtonAction:", 0, [](State &s) { s.selectedAlbums = 2; }, false, nullptr, -1},
    // New Album (tag 1) and New Page (tag 2) are the plus button's two commands.
    {"new page, one album", "plusButtonAction:", 2, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"new page, no album selected", "plusButtonAction:", 2, [](State &s) { s.selectedAlbums = 0; }, false, nullptr, -1},
    {"new page, an empty library", "plusButtonAction:", 2, [](State &s) { s.albums = s.selectedAlbums = 0; }, false,
     nullptr, -1},
    {"new album, one album", "plusButtonAction:", 1, noChange, true, nullptr, -1},
    {"new album, two albums", "plusButtonAction:", 1, [](State &s) { s.selectedAlbums = 2; }, false, nullptr, -1},
    {"new album, none selected", "plusButtonAction:", 1, [](State &s) { s.selectedAlbums = 0; }, false, nullptr, -1},
    {"new album, the last one deleted", "plusButtonAction:", 1,
     [](State &s) { s.albums = s.selectedAlbums = s.albumPages = s.selectedPages = 0; s.designMode = false; }, true,
     nullptr, -1},
    // Renaming and Get Info: the album list's own, in any mode.
    {"rename an album", "renameAlbumAction:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"rename two albums", "renameAlbumAction:", 0, [](State &s) { s.selectedAlbums = 2; }, false, nullptr, -1},
    {"rename a page", "renamePageAction:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"rename no page", "renamePageAction:", 0, [](State &s) { s.selectedPages = 0; }, false, nullptr, -1},
    {"rename a page of two albums", "renamePageAction:", 0, [](State &s) { s.selectedAlbums = 2; }, false, nullptr, -1},
    {"get info on one album", "getInfoAction:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"get info, no album", "getInfoAction:", 0, [](State &s) { s.selectedAlbums = 0; }, false, nullptr, -1},
    {"import albums and pages, no library", "importFilesAction:", 0,
     [](State &s) { s.albums = s.selectedAlbums = s.albumPages = s.selectedPages = 0; s.designMode = false; }, true,
     nullptr, -1},
    {"page template, one page", "savePageAsTemplate:", 0, noChange, true, nullptr, -1},
    {"page template, two pages", "savePageAsTemplate:", 0, [](State &s) { s.selectedPages = 2; }, false, nullptr, -1},
    {"page template, an empty album", "savePageAsTemplate:", 0, [](State &s) { s.albumPages = 0; }, false, nullptr, -1},
    {"album template, no album selected", "saveAlbumAsTemplate:", 0, [](State &s) { s.selectedAlbums = 0; }, false,
     nullptr, -1},
    {"slideshow, an empty album", "slideshow1Action:", 0, [](State &s) { s.albumPages = 0; }, false, nullptr, -1},
    {"slideshow outside design mode", "slideshow2Action:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},
    {"zoom outside design mode", "zoomIn:", 0, [](State &s) { s.designMode = false; }, true, nullptr, -1},

    // ---- Outside design mode the design area's commands are refused, untitled and unchecked.
    {"rulers outside design mode", "toggleRulers:", 0, [](State &s) { s.designMode = false; s.rulersVisible = true; },
     false, nullptr, -1},
    {"text flow outside design mode", "toggleTextFlow:", 0, [](State &s) { s.designMode = false; s.multitextType = 1; },
     false, nullptr, -1},
    {"background outside design mode", "backgroundColorSheetAction:", 0, [](State &s) { s.designMode = false; }, false,
     nullptr, -1},
    {"import outside design mode", "importAction:", 0, [](State &s) { s.designMode = false; }, false, nullptr, -1},
    {"remove page outside design mode", "removePage:", 0, [](State &s) { s.designMode = false; s.selectedPageNum = 2; },
     false, nullptr, -1},
    {"an unknown command", "someOtherAction:", 0, noChange, false, nullptr, -1},

    // ---- The design area: check marks.
    {"snapping on", "snapToGrid:", 0, [](State &s) { s.snapToGrid = true; }, true, nullptr, 1},
    {"snapping off", "snapToGrid:", 0, noChange, true, nullptr, 0},
    {"guides on", "drawAlignmentGuides:", 0, [](State &s) { s.dynamicGuides = true; }, true, nullptr, 1},
    {"guides off", "drawAlignmentGuides:", 0, noChange, true, nullptr, 0},
    {"rulers shown", "toggleRulers:", 0, [](State &s) { s.rulersVisible = true; }, true, nullptr, 1},
    {"rulers hidden", "toggleRulers:", 0, noChange, true, nullptr, 0},
    {"trimmed", "trimToPageAction:", 0, [](State &s) { s.trimToPage = true; }, true, nullptr, 1},
    {"not trimmed", "trimToPageAction:", 0, noChange, true, nullptr, 0},
    // ---- The grid: each choice but the one in force.
    {"hide a hidden grid", "hideGrid:", 0, noChange, false, nullptr, -1},
    {"hide a grid above", "hideGrid:", 0, [](State &s) { s.showsGrid = 1; }, true, nullptr, -1},
    {"grid above, already above", "toggleGridAbove:", 0, [](State &s) { s.showsGrid = 1; }, false, nullptr, -1},
    {"grid above, from below", "toggleGridAbove:", 0, [](State &s) { s.showsGrid = 2; }, true, nullptr, -1},
    {"grid below, already below", "toggleGridBelow:", 0, [](State &s) { s.showsGrid = 2; }, false, nullptr, -1},
    {"grid below, from hidden", "toggleGridBelow:", 0, noChange, true, nullptr, -1},

    // ---- The selection.
    {"move, only locked graphics", "moveGraphicsAction:", 0, noChange, false, nullptr, -1},
    {"move, one unlocked", "moveGraphicsAction:", 0, [](State &s) { s.unlockedSelected = 1; }, true, nullptr, -1},
    {"background from one picture", "useSelectedImageAsBackgroundAction:", 0,
     [](State &s) { s.unlockedSelected = 1; s.oneUnlockedImage = true; }, true, nullptr, -1},
    {"background from a shape", "useSelectedImageAsBackgroundAction:", 0, [](State &s) { s.unlockedSelected = 1; }, false,
     nullptr, -1},
    {"crop with a shape", "cropWithShape:", 0, [](State &s) { s.cropWithShape = true; }, true, nullptr, -1},
    {"nothing to crop with", "cropWithShape:", 0, noChange, false, nullptr, -1},
    {"insert with nothing selected", "insertPhotoAction:", 0, noChange, true, nullptr, -1},
    {"new text box", "createTextBoxAction:", 2, noChange, true, nullptr, -1},

    // ---- The page's background.
    {"clear a background image", "clearBackgroundImageAction:", 0, [](State &s) { s.backgroundImage = true; }, true,
     nullptr, -1},
    {"clear no background image", "clearBackgroundImageAction:", 0, noChange, false, nullptr, -1},
    {"clear a placeholder", "clearBackgroundPlaceholderAction:", 0, [](State &s) { s.backgroundPlaceholder = true; }, true,
     nullptr, -1},
    {"clear no placeholder", "clearBackgroundPlaceholderAction:", 0, noChange, false, nullptr, -1},

    // ---- Linked text flow and the pages of a page document.
    {"no text box", "toggleTextFlow:", 0, noChange, false, "Create Text Flow", -1},
    {"a standalone box", "toggleTextFlow:", 0, [](State &s) { s.multitextType = 0; }, true, "Create Text Flow", -1},
    {"a linked box", "toggleTextFlow:", 0, [](State &s) { s.multitextType = 1; }, true, "Remove From Text Flow", -1},
    {"another kind", "toggleTextFlow:", 0, [](State &s) { s.multitextType = 2; }, false, nullptr, -1},
    {"remove page 0", "removePage:", 0, noChange, false, nullptr, -1},
    {"remove page 2", "removePage:", 0, [](State &s) { s.selectedPageNum = 2; }, true, "Remove Page 3", -1},
    {"disconnect one page", "disconnectOnePage:", 0,
     [](State &s) { s.disconnectValid = true; s.disconnectLocation = 1; s.disconnectLength = 1; }, true,
     "Disconnect Page 2", -1},
    {"disconnect, not valid", "disconnectOnePage:", 0, noChange, false, "Disconnect Page 1", -1},
    {"disconnect a run of one", "disconnectPageRange:", 0,
     [](State &s) { s.disconnectValid = true; s.disconnectLocation = 1; s.disconnectLength = 1; }, false,
     "Disconnect Pages 2-2", -1},
    {"disconnect a run of three", "disconnectPageRange:", 0,
     [](State &s) { s.disconnectValid = true; s.disconnectLocation = 1; s.disconnectLength = 3; }, true,
     "Disconnect Pages 2-4", -1},
    {"disconnect three, not valid", "disconnectPageRange:", 0,
     [](State &s) { s.disconnectLocation = 1; s.disconnectLength = 3; }, false, "Disconnect Pages 2-4", -1},
    {"reconnect one page", "reconnectOnePage:", 0, [](State &s) { s.reconnectValid = true; s.selectedPageNum = 2; }, true,
     "Reconnect Page 3", -1},
    {"reconnect, not valid", "reconnectOnePage:", 0, [](State &s) { s.selectedPageNum = 2; }, false, "Reconnect Page 3", -1},
    {"reconnect a run from page 0", "reconnectPageRange:", 0,
     [](State &s) { s.reconnectLocation = 0; s.reconnectLength = 3; }, false, "Reconnect Pages 1-3", -1},
    {"reconnect a run from page 1", "reconnectPageRange:", 0,
     [](State &s) { s.reconnectLocation = 1; s.reconnectLength = 2; }, true, "Reconnect Pages 2-3", -1},
    {"reconnect a run of one", "reconnectPageRange:", 0,
     [](State &s) { s.reconnectLocation = 1; s.reconnectLength = 1; }, false, "Reconnect Pages 2-2", -1},
};

// Runs the table through the static rule function, which needs only a State, so no window,
// document or library is built. The checks are EXPECTs, so a failing row doesn't keep the later
// ones from running.
TEST(WindowMenuRules, EachRuleOnEitherSideOfItsCondition)
{
    for (const Case &c : kCases) {
        // Adds the row's name to failures in this pass of the loop; without it a failure would
        // point at the same few lines whichever row caused it.
        SCOPED_TRACE(c.name);
        // Built anew inside the loop so that one row's change can't leak into the next: "two
        // pages" sets selectedPages to 2, and the row after it expects the singular "Duplicate
        // Page...".
        State s = designState();
        c.change(s);
        const ASWindowController::MenuAnswer answer =
            ASWindowController::validateMenuItemInState(QString::fromLatin1(c.action), c.tag, s);
        EXPECT_EQ(answer.enabled, c.enabled);
        // With a title given, the text must match even for a disabled command; with none, the
        // answer must be a null string and not merely an empty one. The stream prints the
        // unexpected title on failure.
        if (c.title)
            EXPECT_EQ(answer.title, QString::fromUtf8(c.title));
        else
            EXPECT_TRUE(answer.title.isNull()) << answer.title.toStdString();
        EXPECT_EQ(answer.state, c.state);
    }
}

// Adds nothing to TempHomeTest; it puts the test below on that fixture, because that test builds
// real documents and a controller, unlike the table above.
class WindowLayerVisibilityTest : public TempHomeTest
{
};

// The page renderer asks the window about each layer: while a page is printed, that page decides,
// whatever the open page shows.
TEST_F(WindowLayerVisibilityTest, WhilePrintingThePrintedDocumentDecides)
{
    // Declared first, so it is destroyed last and the application context outlasts the documents
    // and the controller.
    ASApplicationContext::Scope scope;
    ASDocument open;
    ASDocument printed;
    // Inserting at layerCount() appends, so both documents gain a last layer in the same way and
    // one index can be used for both.
    for (ASDocument *page : {&open, &printed})
        page->insertLayerWithName(QStringLiteral("Top"), page->layerCount());
    // Has to differ from 0, or the two hidden layers set up next would share an index and the
    // answers could not be told apart.
    const int top = open.layerCount() - 1;
    // The documents hide opposite layers: the open one shows 0 and hides top, the printed one
    // hides 0 and shows top. At either index the answer therefore reveals which document gave it.
    open.showLayerAtIndex(top, false);
    printed.showLayerAtIndex(0, false);
    {
        // Lives only within this block, so it is gone while both documents it was given pointers
        // to still exist.
        ASWindowController controller;
        controller.setDocument(&open);
        // The answers before printing, taken from the open page; both must flip once a printing
        // document is set.
        EXPECT_TRUE(controller.layerAtIndexIsVisible(0));
        EXPECT_FALSE(controller.layerAtIndexIsVisible(top));
        // Both indexes are checked after this because each rules out a different mistake. If a
        // layer had to be visible in both documents, top would stay hidden; if visibility in
        // either were enough, layer 0 would stay visible.
        controller.exportController().setPrintingDocument(&printed);
        EXPECT_FALSE(controller.layerAtIndexIsVisible(0));
        EXPECT_TRUE(controller.layerAtIndexIsVisible(top));
        // Null ends the printing and hands the decision back to the open page. The check that
        // follows uses top, which the printed document shows, so a false answer can only come from
        // the open one.
        controller.exportController().setPrintingDocument(nullptr);
        EXPECT_FALSE(controller.layerAtIndexIsVisible(top));
        // Unbinds the open document while it and the controller are both alive, before the block
        // ends and destroys the controller.
        controller.setDocument(nullptr);
    }
}

}  // namespace
