// The window's menu validation: one ordered table of rules, tried from the top, the first that names
// the item's action deciding whether it is enabled and, for some, its title or check mark. The rules
// read a MenuState gathered once per validation pass, so a menu over a page with thousands of
// selected graphics costs one look at the selection, not one per item.
//
// Order matters: the album and page commands come first and keep their rules in every mode; then a
// rule that refuses everything else outside design mode; then the design area's commands. Titles are
// worked out before the enabling, so a disabled item still reads as its case.
#include "ASWindowController.h"

#include "ASAlbumLibraryController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASExportController.h"
#include "ASGraphicView.h"
#include "ASSettings.h"
#include "LocalizedString.h"

#include <initializer_list>

namespace {

using State = ASWindowController::MenuState;
using Answer = ASWindowController::MenuAnswer;

// The title for a "MenuStrings" key, its "%d" places filled with the numbers in order.
QString menuTitle(const char *key, std::initializer_list<int> numbers = {})
{
    QString title = LocalizedString(QString::fromLatin1(key), QStringLiteral("MenuStrings"));
    qsizetype from = 0;
    for (int number : numbers) {
        const qsizetype at = title.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(number);
        title.replace(at, 2, digits);
        from = at + digits.size();
    }
    return title;
}

// Several, else one edited ("..." as it asks about the edits first), else one plain.
QString countedTitle(bool several, bool edited, const char *many, const char *oneEdited, const char *one)
{
    return menuTitle(several ? many : edited ? oneEdited : one);
}

// How a rule titles or checks its item; null leaves both.
using Titler = void (*)(const State &, Answer &);
using Enabler = bool (*)(const State &);

struct Rule {
    const char *action;  // null: the rule names every action (and ends the search when its enabler says so)
    int tag;             // ASWindowController::AnyTag, or the one tag the rule is for
    Enabler applies;     // for a rule naming every action: whether it decides now
    Enabler enabled;
    Titler titler = nullptr;
};

bool always(const State &) { return true; }
bool never(const State &) { return false; }
bool oneAlbum(const State &s) { return s.selectedAlbums == 1; }
bool onePage(const State &s) { return s.selectedPages == 1; }
bool somePage(const State &s) { return s.selectedPages > 0; }
bool someAlbumInLibrary(const State &s) { return s.albums > 0; }

bool duplicateFromList(const State &s)
{
    switch (s.firstResponderTable) {
    case ASAlbumLibraryController::AlbumTable: return s.albums > 0;
    case ASAlbumLibraryController::PageGrid: return s.selectedPages > 0;
    default: return false;  // the canvas, if it has the keys, answers for itself
    }
}

void pagesTitle(const State &s, Answer &a, const char *many, const char *edited, const char *one)
{
    a.title = countedTitle(s.selectedPages > 1, s.pageEdited, many, edited, one);
}

void albumsTitle(const State &s, Answer &a, const char *many, const char *edited, const char *one)
{
    a.title = countedTitle(s.selectedAlbums > 1, s.selectedPages == 1 && s.pageEdited, many, edited, one);
}

const Rule kRules[] = {
    // ---- Album and page commands: their rules hold in every mode.
    // New Album (tag 1) also with no album at all: after the last album is deleted nothing else can
    // make one, and no album can be selected.
    {"plusButtonAction:", 1, nullptr, [](const State &s) { return s.selectedAlbums == 1 || s.albums == 0; }},
    {"plusButtonAction:", ASWindowController::AnyTag, nullptr, oneAlbum},
    {"openPrinterCalibrationSheet:", ASWindowController::AnyTag, nullptr, always},
    {"printOnline:", ASWindowController::AnyTag, nullptr, always},
    {"exportPanelAccessoryAction:", ASWindowController::AnyTag, nullptr, always},
    {"ourOpenFile:", ASWindowController::AnyTag, nullptr, always},
    {"presetAlbumSizeAction:", ASWindowController::AnyTag, nullptr, always},
    {"AlbumoraStoreAction:", ASWindowController::AnyTag, nullptr, always},
    {"exportPageAction:", ASWindowController::AnyTag, nullptr, onePage},
    {"printPage:", ASWindowController::AnyTag, nullptr, onePage},
    {"exportAlbumAction:", ASWindowController::AnyTag, nullptr, oneAlbum},
    {"printAlbum:", ASWindowController::AnyTag, nullptr, oneAlbum},
    {"duplicate:", ASWindowController::AnyTag, nullptr, duplicateFromList},
    {"duplicatePageAction:", ASWindowController::AnyTag, nullptr, somePage,
     [](const State &s, Answer &a) { pagesTitle(s, a, "Duplicate Pages", "Duplicate Page...", "Duplicate Page"); }},
    {"duplicateAlbumAction:", ASWindowController::AnyTag, nullptr, someAlbumInLibrary,
     [](const State &s, Answer &a) { albumsTitle(s, a, "Duplicate Albums", "Duplicate Album...", "Duplicate Album"); }},
    {"deletePageOrAlbumAction:", 1, nullptr, somePage,
     [](const State &s, Answer &a) { pagesTitle(s, a, "Delete Pages", "Delete Page...", "Delete Page"); }},
    {"deletePageOrAlbumAction:", 2, nullptr, someAlbumInLibrary,
     [](const State &s, Answer &a) { albumsTitle(s, a, "Delete Albums", "Delete Album...", "Delete Album"); }},
    {"savePageAsTemplate:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.albumPages > 0 && s.selectedPages == 1; }},
    {"saveAlbumAsTemplate:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.albums > 0 && s.selectedAlbums == 1; }},
    {"slideshow1Action:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.albums > 0 && s.selectedAlbums == 1 && s.albumPages > 0; }},
    {"slideshow2Action:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.albums > 0 && s.selectedAlbums == 1 && s.albumPages > 0; }},
    {"zoomToActualSize:", ASWindowController::AnyTag, nullptr, always},
    {"zoomIn:", ASWindowController::AnyTag, nullptr, always},
    {"zoomOut:", ASWindowController::AnyTag, nullptr, always},
    {"templateTypePopupAction:", ASWindowController::AnyTag, nullptr, always},
    // The album list's own commands, which keep their rules in every mode: renaming goes through Get
    // Info, which shows the selected album and, on its page tab, the selected page.
    {"renameAlbumAction:", ASWindowController::AnyTag, nullptr, oneAlbum},
    {"renamePageAction:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.selectedAlbums == 1 && s.selectedPages > 0; }},
    {"getInfoAction:", ASWindowController::AnyTag, nullptr, oneAlbum},
    {"importFilesAction:", ASWindowController::AnyTag, nullptr, always},

    // ---- Outside design mode nothing below applies.
    {nullptr, ASWindowController::AnyTag, [](const State &s) { return !s.designMode; }, never},

    // ---- The design area's commands.
    {"importAction:", ASWindowController::AnyTag, nullptr, always},
    {"snapToGrid:", ASWindowController::AnyTag, nullptr, always,
     [](const State &s, Answer &a) { a.state = s.snapToGrid ? 1 : 0; }},
    {"drawAlignmentGuides:", ASWindowController::AnyTag, nullptr, always,
     [](const State &s, Answer &a) { a.state = s.dynamicGuides ? 1 : 0; }},
    {"hideGrid:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.showsGrid != 0; }},
    {"toggleGridAbove:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.showsGrid != 1; }},
    {"toggleGridBelow:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.showsGrid != 2; }},
    {"toggleRulers:", ASWindowController::AnyTag, nullptr, always,
     [](const State &s, Answer &a) { a.state = s.rulersVisible ? 1 : 0; }},
    {"trimToPageAction:", ASWindowController::AnyTag, nullptr, always,
     [](const State &s, Answer &a) { a.state = s.trimToPage ? 1 : 0; }},
    {"createTextBoxAction:", ASWindowController::AnyTag, nullptr, always},
    {"insertShapeAction:", ASWindowController::AnyTag, nullptr, always},
    {"insertPhotoAction:", ASWindowController::AnyTag, nullptr, always},
    {"insertTessakitImageAction:", ASWindowController::AnyTag, nullptr, always},
    {"moveGraphicsAction:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.unlockedSelected > 0; }},
    {"backgroundColorSheetAction:", ASWindowController::AnyTag, nullptr, always},
    {"chooseBackgroundImageAction:", ASWindowController::AnyTag, nullptr, always},
    {"backgroundImageSheetAction:", ASWindowController::AnyTag, nullptr, always},
    {"useSelectedImageAsBackgroundAction:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.oneUnlockedImage; }},
    {"clearBackgroundImageAction:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.backgroundImage; }},
    {"toggleTextFlow:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.multitextType == 0 || s.multitextType == 1; },
     [](const State &s, Answer &a) {
         if (s.multitextType == -1 || s.multitextType == 0)
             a.title = menuTitle("Create Text Flow");
         else if (s.multitextType == 1)
             a.title = menuTitle("Remove From Text Flow");
     }},
    {"disconnectOnePage:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.disconnectValid; },
     [](const State &s, Answer &a) { a.title = menuTitle("Disconnect Page %d", {s.disconnectLocation + 1}); }},
    {"disconnectPageRange:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.disconnectValid && s.disconnectLength > 1; },
     [](const State &s, Answer &a) {
         a.title = menuTitle("Disconnect Pages %d-%d", {s.disconnectLocation + 1, s.disconnectLocation + s.disconnectLength});
     }},
    {"reconnectOnePage:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.reconnectValid; },
     [](const State &s, Answer &a) { a.title = menuTitle("Reconnect Page %d", {s.selectedPageNum + 1}); }},
    {"reconnectPageRange:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.reconnectLength > 1 && s.reconnectLocation != 0; },
     [](const State &s, Answer &a) {
         a.title = menuTitle("Reconnect Pages %d-%d", {s.reconnectLocation + 1, s.reconnectLocation + s.reconnectLength});
     }},
    {"addPage:", ASWindowController::AnyTag, nullptr, always},
    // Titled only when it applies: page 0 has no page before it to go back to.
    {"removePage:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.selectedPageNum > 0; },
     [](const State &s, Answer &a) {
         if (s.selectedPageNum > 0)
             a.title = menuTitle("Remove Page %d", {s.selectedPageNum + 1});
     }},
    {"cropWithShape:", ASWindowController::AnyTag, nullptr, [](const State &s) { return s.cropWithShape; }},
    {"defineBackgroundPlaceholderAction:", ASWindowController::AnyTag, nullptr, always},
    {"clearBackgroundPlaceholderAction:", ASWindowController::AnyTag, nullptr,
     [](const State &s) { return s.backgroundPlaceholder; }},

    // ---- Anything else in design mode is not the window's.
    {nullptr, ASWindowController::AnyTag, always, never},
};

bool names(const Rule &rule, const QString &action, int tag)
{
    return (rule.tag == ASWindowController::AnyTag || rule.tag == tag) && action == QLatin1String(rule.action);
}

}  // namespace

ASWindowController::MenuAnswer ASWindowController::validateMenuItemInState(const QString &action, int tag, const MenuState &state)
{
    for (const Rule &rule : kRules) {
        if (rule.action ? !names(rule, action, tag) : !rule.applies(state))
            continue;
        Answer answer;
        if (rule.titler)
            rule.titler(state, answer);
        answer.enabled = rule.enabled(state);
        return answer;
    }
    return {};
}

ASWindowController::MenuState ASWindowController::menuState() const
{
    MenuState s;
    const ASEditController *edit = m_editController.data();
    s.designMode = m_windowMode == DesignMode && edit;
    if (m_library) {
        s.albums = int(m_library->albumPathsArray().size());
        s.selectedAlbums = int(m_library->selectedAlbumRows().size());
        s.albumPages = int(m_library->pagePathsArray().size());
        s.selectedPages = int(m_library->selectedCells().size());
        s.firstResponderTable = m_library->firstResponderTable();
    }
    const ASGraphicView *canvas = edit ? edit->selectedGraphicView() : nullptr;
    if (m_document && canvas)
        s.pageEdited = m_document->isDocumentEdited() && !canvas->pageIsHidden();
    s.dynamicGuides = ASSettings::DrawDynamicGuides.value();
    if (!edit)
        return s;
    s.snapToGrid = edit->snapToGrid();
    s.showsGrid = edit->showsGrid();
    s.rulersVisible = edit->rulersAreVisible();
    if (const ASDocument *page = edit->document()) {
        s.backgroundImage = !page->backgroundImage().isNull();
        s.backgroundPlaceholder = page->hasBackgroundPlaceholder();
    }
    if (canvas) {
        // The canvas's own table answers for its commands, from the state it keeps of its selection
        // until that changes, however many graphics it holds.
        const ASGraphicView::CommandState commands = canvas->commandState();
        s.unlockedSelected = commands.unlocked;
        s.cropWithShape = ASGraphicView::validateCommand(QStringLiteral("cropWithShape:"), commands).enabled;
        s.trimToPage = ASGraphicView::validateCommand(QStringLiteral("trimToPageAction:"), commands).state == 1;
        s.oneUnlockedImage = commands.firstIsImage;
        // Only a single selected text box has a flow type; the edit area is asked only then.
        if (canvas->selectedGraphics().size() == 1)
            s.multitextType = edit->multitextTypeOfSelectedObject();
    }
    s.selectedPageNum = edit->selectedPageNum();
    const ASEditController::PageRange disconnect = edit->pageRangeForDisconnectIsValid(&s.disconnectValid);
    s.disconnectLocation = disconnect.location;
    s.disconnectLength = disconnect.length;
    const ASEditController::PageRange reconnect = edit->pageRangeForReconnectIsValid(&s.reconnectValid);
    s.reconnectLocation = reconnect.location;
    s.reconnectLength = reconnect.length;
    return s;
}

bool ASWindowController::layerAtIndexIsVisible(int index)
{
    return m_export->layerAtIndexIsVisible(index);
}
