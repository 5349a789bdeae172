// The edit controller's set-up and bookkeeping: what it observes, the selected canvas and its undo
// step, the notifications of its own document against those of others, the text-mode handlers, the
// state kept while the design area is left, and the open drawer's width when it goes.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASInspectorClients.h"
#include "ASInspectorWindows.h"
#include "ASBackgroundColorSheet.h"
#include "ASBackgroundImageSheet.h"
#include "ASMoveGraphicsSheet.h"
#include "ASPageView.h"
#include "ASPlaceholderSettings.h"
#include "ASCircle.h"
#include "ASCurvedLine.h"
#include "ASOneRoundCorner.h"
#include "ASLine.h"
#include "ASRectangle.h"
#include "ASRoundedRect.h"
#include "ASStar.h"
#include "ASTextArea.h"
#include "ASZoomScrollView.h"
#include "Beep.h"
#include "EditHost.h"
#include "HUDWindowController.h"
#include "NotificationCenter.h"
#include "PopUpImageButton.h"
#include "RulerView.h"
#include "TempHome.h"
#include "TextContainer.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"
#include "View.h"
#include "WindowUpdates.h"

#include "ASImage.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Checks how the edit controller keeps inspectors, canvases, undo, drawers and defaults in step,
// with this recorder standing where real inspector windows would. Each update call appends a name
// to a list, so tests can compare which calls came and in what order. The fixture below ties one
// controller to a document, a host and two recorders; tests then post notifications or call the
// controller and read the recorders, the host and the preferences. A second document supplies
// senders that the controller has to ignore. A derived fixture adds the style and size remembered
// for new shapes, which are recorded only once the window's update has been posted.
class RecordingInspector : public HUDWindowController
{
public:
    void updateFromGraphicView(ASGraphicView *) override { calls.append(QStringLiteral("updateFromGraphicView")); }
    int selectedToolsTag() const override { return toolsTag; }
    void updateSelectedTools() override { calls.append(QStringLiteral("updateSelectedTools")); }
    void updateFontTools() override { calls.append(QStringLiteral("updateFontTools")); }
    void updateFontPreviewTools() override { calls.append(QStringLiteral("updateFontPreviewTools")); }
    void updateTypographyTools() override { calls.append(QStringLiteral("updateTypographyTools")); }
    void addTextView(QWidget *) override { calls.append(QStringLiteral("addTextView")); }
    void clearTextViews() override { calls.append(QStringLiteral("clearTextViews")); }
    // Recorded as "centre", not under the method's name, so a test has to look for that word.
    void centerWindowUnderSelectedGraphics() override { calls.append(QStringLiteral("centre")); }
    // The answer of selectedToolsTag. Tests set 19 to make an inspector look as if it shows the
    // crop tools, which must not be refreshed away.
    int toolsTag = 0;
    // In order of arrival and growing until clearCalls, so an equality check covers every call
    // since the last clearing.
    QStringList calls;
};

// One controller with a main and a standalone recorder, on a fresh document. Unlike the zoom
// fixture it leaves the window hidden; a test that needs it on screen calls window.show() itself.
class EditControllerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Silences the sound only: beeps are still counted, which the test of invalidateGraphic
        // relies on.
        BeepTesting::setSilent(true);
        // Done before the controller is built and again in TearDown, so that drawer widths or
        // units written by one test can't reach the next.
        UserDefaults::resetStandardUserDefaults();
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        // Without grouping by event a step can be undone as soon as it is registered, with no
        // event loop running. A test that wants several registrations undone together has to open
        // and close a group itself.
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        otherHost.doc = &otherDoc;
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        host.win = &window;
        edit->setWindowController(&host);
        // These two are handed over directly. The application-wide inspectors of
        // ASInspectorWindows stay unset unless a test sets them.
        edit->setMainInspector(&main);
        edit->setStandaloneInspectors({&standalone});
        window.resize(900, 700);
        edit->showPageInView(&window, QRect(0, 0, 900, 700));
        edit->updateView();
    }
    void TearDown() override
    {
        // The controller goes first, while the document and the context it works with still exist.
        // A test may have reset it already; a second reset does nothing.
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    // A document of two pages shows on two canvases.
    void addSecondPage()
    {
        // Two empty lists, one for each layer of the new page.
        doc->addPageWithGraphics({GraphicList(), GraphicList()});
        // The page came straight from the document, so the controller is told to set up its
        // canvases again; graphicViews().at(1) is used on the strength of this.
        edit->setupForMultitextDocument();
        // A fatal assertion in a helper leaves the helper only, so the calling test would still
        // run on.
        ASSERT_EQ(edit->numberOfPages(), 2);
    }
    GraphicPtr addRectangle()
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(100, 100, 50, 50));
        doc->insertGraphic(shape, 0, 1, 0);
        // Drops the undo step of the insertion, so that a test starts with nothing to undo. It
        // drops whatever was registered earlier too, which matters when this is called in the
        // middle of a test.
        doc->undoManager()->removeAllActions();
        return shape;
    }
    // The sender travels as a bare address, so a test passes the very object the real poster would
    // name, or nullptr where there is none.
    void post(const QString &name, const void *object) { NotificationCenter::defaultCenter().postNotification(name, object); }
    void clearCalls() { main.calls.clear(), standalone.calls.clear(); }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    // Shown by no controller here. Its graphics, and canvases attached to otherHost, play the
    // foreign senders that must have no effect.
    ASDocument otherDoc;
    EditHost host;
    EditHost otherHost;
    RecordingInspector main;
    RecordingInspector standalone;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

// What the edit area does with the notifications it observes, each posted as its poster posts it: the
// inspectors hear of a text box of this document and of no other, and the inspector follows the view.
TEST_F(EditControllerTest, APostedEditingNotificationReachesTheInspectorsForThisDocumentOnly)
{
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(100, 100, 120, 40));
    doc->insertGraphic(box, 0, 1, 0);
    auto foreignBox = std::make_shared<ASTextArea>();
    otherDoc.insertGraphic(foreignBox, 0, 1, 0);
    struct Case {
        QString name;
        QStringList calls;  // of each inspector
    };
    // The lists are compared in order: when editing ends, the text tools have to be cleared before
    // the inspectors are brought up to date from the canvas.
    const Case cases[] = {
        {ASTextArea::StartEditingTextNotification, {"addTextView"}},
        {ASTextArea::EndEditingTextNotification, {"clearTextViews", "updateFromGraphicView"}},
        {ASTextArea::MultitextBoundsChangeNotification, {"updateSelectedTools"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clearCalls();
        // The foreign box goes first and nothing is cleared in between, so the equality checks
        // after the second post also prove that the first one left no call in either recorder.
        post(c.name, foreignBox.get());
        EXPECT_EQ(main.calls, QStringList());
        post(c.name, box.get());
        EXPECT_EQ(main.calls, c.calls);
        EXPECT_EQ(standalone.calls, c.calls);
    }
}

// Two stages: the selection notification only marks the inspectors as out of date, and the update
// of the controller's own window delivers the refresh. Several selection changes before one update
// can thus share a single refresh.
TEST_F(EditControllerTest, ASelectionChangeReachesTheInspectorsAtTheWindowsNextUpdate)
{
    ASGraphicView foreign;  // of no document
    post(ASGraphicView::SelectionDidChangeNotification, &foreign);
    post(WindowUpdates::WindowDidUpdateNotification, &window);
    EXPECT_EQ(main.calls, QStringList());

    // This time the sender is the controller's own canvas, yet nothing may arrive before the
    // window updates.
    post(ASGraphicView::SelectionDidChangeNotification, edit->selectedGraphicView());
    EXPECT_EQ(main.calls, QStringList());
    post(WindowUpdates::WindowDidUpdateNotification, &otherDoc);  // another window's update
    EXPECT_EQ(main.calls, QStringList());
    post(WindowUpdates::WindowDidUpdateNotification, &window);
    EXPECT_EQ(main.calls, QStringList{"updateFromGraphicView"});
    EXPECT_EQ(standalone.calls, QStringList{"updateFromGraphicView"});
    // Once: the next update finds nothing changed.
    post(WindowUpdates::WindowDidUpdateNotification, &window);
    // The size is still 1 because delivering the refresh also clears the mark; without that each
    // window update would refresh the inspectors again.
    EXPECT_EQ(main.calls.size(), 1);
}

TEST_F(EditControllerTest, AScrollAResizeOrTheEndOfAResizeCentresTheMainInspector)
{
    struct Case {
        const char *name;
        QString notification;
        const void *object;
    };
    // Each case names the sender that counts: the scroll view for a scroll, the controller's top
    // view for a resize, and none at all for the end of a manipulation.
    const Case cases[] = {
        {"the design area scrolled", View::BoundsDidChangeNotification, edit->scrollView()},
        {"the edit area resized", View::FrameDidChangeNotification, edit->mainView()},
        {"a resize ended", ASGraphic::StopBoundsManipulationNotification, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearCalls();
        post(c.notification, c.object);
        // Other calls are allowed here, so the test looks for "centre" alone. The standalone
        // inspector must stay where the user put it.
        EXPECT_TRUE(main.calls.contains("centre"));
        EXPECT_FALSE(standalone.calls.contains("centre"));
    }
    // Another view's scroll is none of its concern.
    clearCalls();
    QWidget elsewhere;
    post(View::BoundsDidChangeNotification, &elsewhere);
    EXPECT_FALSE(main.calls.contains("centre"));
}

// The inspectors put in force once reach each layer under the role it uses, and an edit area that was
// handed none reaches them; taking them away leaves no layer pointing at them.
TEST_F(EditControllerTest, InspectorsPutInForceReachEveryLayerUnderItsOwnRole)
{
    RecordingInspector shown, first, second;
    ASInspectorWindows::setMain(&shown);
    ASInspectorWindows::setStandalone({&first, &second});
    const ASApplicationContext &context = ASApplicationContext::current();
    // One recorder serves each layer through a different base class; the cast names the base under
    // which this layer holds it.
    EXPECT_EQ(context.ASSmartInspector, static_cast<ASInspectorHost *>(&shown));
    EXPECT_EQ(context.ASStandaloneInspectors, (QList<ASInspectorHost *>{&first, &second}));
    EXPECT_EQ(ASInspectorClients::current().main, static_cast<ASGraphicViewClient *>(&shown));
    EXPECT_EQ(ASInspectorClients::current().standalone, (QList<ASGraphicViewClient *>{&first, &second}));

    // Given neither a window controller nor inspectors, so it has to fall back on the
    // application-wide ones, main first and then the standalone ones in their order.
    ASEditController handedNone;
    EXPECT_EQ(handedNone.inspectors(), (QList<HUDWindowController *>{&shown, &first, &second}));
    handedNone.centerInspectorWindow(nullptr);
    EXPECT_EQ(shown.calls, QStringList{QStringLiteral("centre")});
    // The fixture's controller got its own pair in SetUp, and that pair wins over the
    // application-wide inspectors.
    EXPECT_EQ(edit->inspectors(), (QList<HUDWindowController *>{&main, &standalone})) << "the ones handed over stay";

    // The layers hold plain pointers to the recorders above, which end with this test, so they
    // have to be taken out before it returns.
    ASInspectorWindows::setMain(nullptr);
    ASInspectorWindows::setStandalone({});
    EXPECT_EQ(context.ASSmartInspector, nullptr);
    EXPECT_TRUE(context.ASStandaloneInspectors.isEmpty());
    EXPECT_EQ(ASInspectorClients::current().main, nullptr);
    EXPECT_TRUE(ASInspectorClients::current().standalone.isEmpty());
    // The fallback is looked up at each call and not kept, so this controller finds none as soon
    // as they are withdrawn.
    EXPECT_TRUE(handedNone.inspectors().isEmpty());
}

// The background placeholder sheet parks the main inspector for its span: it comes back, brought up to
// date, however the sheet ends, and is put back when the edit area goes with the sheet still up.
TEST_F(EditControllerTest, TheBackgroundPlaceholderSheetParksTheMainInspectorForItsSpan)
{
    enum class Ends { OK, Cancel, EditAreaGoes };
    // The edit area has to go in the last round: after it `edit` is null, and the start of another
    // round would call through it.
    const struct {
        const char *name;
        Ends ends;
    } cases[] = {{"OK", Ends::OK}, {"Cancel", Ends::Cancel}, {"the edit area goes", Ends::EditAreaGoes}};
    // Both places are checked, as the inspector must come back for the canvases and for the
    // application context alike.
    const auto restored = [this] {
        return ASInspectorClients::current().main == static_cast<ASGraphicViewClient *>(&main)
               && ASApplicationContext::current().ASSmartInspector == static_cast<ASInspectorHost *>(&main);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp gave the recorder to the controller only. It must also be in force
        // application-wide here, or there would be nothing to park.
        ASInspectorWindows::setMain(&main);
        clearCalls();
        // The state carries over from round to round: OK in the first one leaves a placeholder, so
        // Cancel in the second has to leave it in place.
        const bool had = doc->hasBackgroundPlaceholder();
        edit->defineBackgroundPlaceholderAction();
        // A QPointer turns null when the widget is deleted, so the sheet can still be asked about
        // after its edit area has gone.
        const QPointer<ASPlaceholderSettings> sheet = edit->backgroundPlaceholderSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(ASInspectorClients::current().main, nullptr);
        EXPECT_EQ(ASApplicationContext::current().ASSmartInspector, nullptr);
        switch (c.ends) {
        case Ends::OK: sheet->okButton()->click(); break;
        case Ends::Cancel: sheet->cancelButton()->click(); break;
        case Ends::EditAreaGoes: edit.reset(); break;
        }
        EXPECT_TRUE(restored());
        // Coming back from OK or Cancel includes a refresh from the canvas. When the edit area
        // goes, the inspector is only put back.
        EXPECT_EQ(main.calls.contains(QStringLiteral("updateFromGraphicView")), c.ends != Ends::EditAreaGoes);
        if (edit) {
            EXPECT_EQ(edit->backgroundPlaceholderSheet(), nullptr);
        } else {
            EXPECT_EQ(sheet, nullptr) << "the sheet goes with its edit area";
        }
        EXPECT_EQ(doc->hasBackgroundPlaceholder(), had || c.ends == Ends::OK);
    }
    // The recorder belongs to the fixture and must not stay in force once the test is over.
    ASInspectorWindows::setMain(nullptr);
}

// The sheets live in the window, which outlasts the edit area; they call back into it, so they go with
// it (the sanitizer would see a click on one that stayed).
TEST_F(EditControllerTest, TheSheetsGoWithTheEditArea)
{
    // A canvas and a graphic on it are selected first, so that the move sheet has something to act
    // on.
    edit->selectGraphicView(edit->graphicViews().first());
    edit->graphicViews().first()->selectGraphic(addRectangle());
    edit->backgroundColorSheetAction();
    edit->backgroundImageSheetAction();
    edit->moveGraphicsAction();
    // Tracked by QPointer, so that the checks after the reset read null instead of touching
    // deleted dialogs.
    const QList<QPointer<QDialog>> sheets{edit->backgroundColorSheet(), edit->backgroundImageSheet(), edit->moveGraphicsSheet()};
    for (const QPointer<QDialog> &sheet : sheets)
        ASSERT_NE(sheet, nullptr);
    // The window is still alive at this point, so its children would remain; the sheets can only
    // have gone because the controller deleted them.
    edit.reset();
    for (const QPointer<QDialog> &sheet : sheets)
        EXPECT_EQ(sheet, nullptr);
}

TEST_F(EditControllerTest, PostedControlUpdatesReachTheRulersAndPopUps)
{
    // The units of the preference reach both rulers.
    UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Units Type"));
    // The notification carries no value, so the rulers have to read the unit from the preference
    // written just before. Type 1 is expected to come out as centimetres.
    post(QStringLiteral("ASUnitsTypeChanged"), nullptr);
    EXPECT_EQ(edit->zoomScrollView()->horizontalRulerView()->measurementUnits(), QStringLiteral("Centimeters"));
    EXPECT_EQ(edit->zoomScrollView()->verticalRulerView()->measurementUnits(), QStringLiteral("Centimeters"));

    // A renamed layer reaches the layers pop-up (highest layer first).
    doc->replaceLayerNameAtIndex(doc->layerCount() - 1, QStringLiteral("Tops"));
    post(ASGraphicView::UpdateLayerControlsNotification, nullptr);
    EXPECT_EQ(edit->zoomScrollView()->layerPopupButton()->itemText(0), QStringLiteral("Tops"));

    // The display resolution reaches the resolution pop-up.
    ASApplicationContext::current().ASImageDisplayDPI = 200;
    // Again the value is set first and the notification only says that it changed.
    post(QStringLiteral("ASUpdateDpiPopup"), nullptr);
    // All titles are gathered, since the test cares that an entry for 200 dpi exists and not where
    // it stands.
    QStringList titles;
    for (int i = 0; i < edit->zoomScrollView()->dpiPopupButton()->count(); ++i)
        titles << edit->zoomScrollView()->dpiPopupButton()->itemText(i);
    EXPECT_TRUE(titles.contains(QStringLiteral("Custom (200 dpi)"))) << titles.join(", ").toStdString();
}

// An edit area observes its notifications, its first canvas's own and its document's redraws, and
// leaves none of them behind when it goes.
TEST_F(EditControllerTest, AnEditAreaThatGoesLeavesNoObserverBehind)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The fixture's own controller is already observing, so the count is compared with this
    // starting value and not with zero.
    const int before = center.observerCount();
    {
        // The inner block ends this controller's life before the count is taken again.
        ASEditController another;
        another.setWindowController(&host);
        EXPECT_GT(center.observerCount(), before);
    }
    EXPECT_EQ(center.observerCount(), before);
}

// Checks the step from both ends: choosing the canvas already selected registers nothing, while
// choosing another one can be undone, together with the selection the first canvas gave up.
TEST_F(EditControllerTest, SelectingAnotherCanvasIsAnUndoableStepAndTheSameOneIsNone)
{
    addSecondPage();
    ASGraphicView *first = edit->graphicViews().at(0);
    ASGraphicView *second = edit->graphicViews().at(1);
    EXPECT_EQ(edit->selectedGraphicView(), first);
    EXPECT_EQ(second->multitextPageNum(), 1);

    edit->selectGraphicView(first);
    EXPECT_FALSE(doc->undoManager()->canUndo());

    // With nothing selected the step is the page selection alone.
    edit->selectGraphicView(second);
    EXPECT_EQ(edit->selectedGraphicView(), second);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Select Page"));
    doc->undoManager()->undo();
    EXPECT_EQ(edit->selectedGraphicView(), first);

    // The previous canvas lets go of its selection in the same step; undoing brings both back.
    const GraphicPtr shape = addRectangle();
    first->selectGraphic(shape);
    // Selecting the graphic may have registered steps of its own; they are dropped so that the
    // undo below takes back the change of canvas alone.
    doc->undoManager()->removeAllActions();
    // The cleared selection and the change of page are to come back with one undo. As grouping by
    // event is off, the test opens the group itself.
    doc->undoManager()->beginUndoGrouping();
    edit->selectGraphicView(second);
    doc->undoManager()->endUndoGrouping();
    // Checked before the undo, so that the selection found afterwards is one that was really taken
    // away and restored.
    EXPECT_TRUE(first->selectedGraphics().isEmpty());
    doc->undoManager()->undo();
    EXPECT_EQ(edit->selectedGraphicView(), first);
    EXPECT_EQ(first->selectedGraphics().size(), 1u);
}

// The canvas's document decides, reached through its window controller: a canvas on otherHost
// belongs to another document, so a press on it leaves the selected canvas as it was.
TEST_F(EditControllerTest, APressOnACanvasOfThisDocumentSelectsThatCanvasAndOfAnotherNothing)
{
    addSecondPage();
    ASGraphicView *second = edit->graphicViews().at(1);
    ASGraphicView foreign;
    foreign.setWindowController(&otherHost);
    post(ASGraphicView::MouseDownNotification, &foreign);
    EXPECT_EQ(edit->selectedGraphicView(), edit->graphicViews().at(0));
    post(ASGraphicView::MouseDownNotification, second);
    EXPECT_EQ(edit->selectedGraphicView(), second);
}

// The decision is made for each inspector separately. In the second case the standalone one
// reports tag 19 and is passed over, while the main one, whose tag stays 0, is still refreshed.
TEST_F(EditControllerTest, ADragRefreshesEveryInspectorButOneShowingTheCropTools)
{
    const GraphicPtr shape = addRectangle();
    auto foreign = std::make_shared<ASRectangle>();
    otherDoc.insertGraphic(foreign, 0, 1, 0);
    struct Case { const char *name; const ASGraphic *graphic; int standaloneTag; int mainUpdates; int standaloneUpdates; };
    const Case cases[] = {
        {"a graphic of this page", shape.get(), 0, 1, 1},
        {"the crop tools stay", shape.get(), 19, 1, 0},
        {"a graphic of another document", foreign.get(), 0, 0, 0},
    };
    for (const Case &c : cases) {
        clearCalls();
        standalone.toolsTag = c.standaloneTag;
        post(ASGraphicView::DraggingGraphicNotification, c.graphic);
        // Counted and not merely looked for, so that a second refresh for the same drag would
        // fail.
        EXPECT_EQ(main.calls.count(QStringLiteral("updateSelectedTools")), c.mainUpdates) << c.name;
        EXPECT_EQ(standalone.calls.count(QStringLiteral("updateSelectedTools")), c.standaloneUpdates) << c.name;
    }
}

// A change reaches the tools through the document and once only. The last case posts the graphic's
// own change notification by hand and expects no refresh; if both roads led to the tools, one
// change would refresh them twice.
TEST_F(EditControllerTest, AChangedGraphicOfThisPageRefreshesTheInspectorsOnceFromTheDocument)
{
    const GraphicPtr shape = addRectangle();
    auto foreign = std::make_shared<ASRectangle>();
    otherDoc.insertGraphic(foreign, 0, 1, 0);
    struct Case {
        const char *name;
        // Kept as a function so that the change happens inside the loop, after the recorders are
        // cleared, and not while the table is built.
        std::function<void()> change;
        int standaloneTag;
        int mainUpdates;
        int standaloneUpdates;
    };
    const Case cases[] = {
        {"a fill of this page", [&] { shape->setFillColor(Qt::green); }, 0, 1, 1},
        {"a turn of this page", [&] { shape->setRotation(10); }, 0, 1, 1},
        {"the crop tools stay", [&] { shape->setFillColor(Qt::yellow); }, 19, 1, 0},
        {"a graphic of another document", [&] { foreign->setFillColor(Qt::red); }, 0, 0, 0},
        // The change notification alone, as a graphic on no page posts it, is no road to the tools.
        {"the notification alone", [&] { post(ASGraphic::DidChangeNotification, shape.get()); }, 0, 0, 0},
    };
    for (const Case &c : cases) {
        clearCalls();
        standalone.toolsTag = c.standaloneTag;
        c.change();
        EXPECT_EQ(main.calls.count(QStringLiteral("updateSelectedTools")), c.mainUpdates) << c.name;
        EXPECT_EQ(standalone.calls.count(QStringLiteral("updateSelectedTools")), c.standaloneUpdates) << c.name;
    }
}

TEST_F(EditControllerTest, TextModeHandlers)
{
    // Called directly as the notification handlers they are, with no sender.
    edit->startEditingText(nullptr);
    EXPECT_TRUE(edit->textMode());
    clearCalls();
    // Leaving text mode during a drag: the text tools let go, then the inspectors follow the canvas.
    edit->stopEditingTextDuringDrag(nullptr);
    EXPECT_FALSE(edit->textMode());
    // Order matters here as well: the text tools release their views before the inspectors are
    // updated from the canvas.
    EXPECT_EQ(main.calls, (QStringList{"clearTextViews", "updateFromGraphicView"}));
    EXPECT_EQ(standalone.calls, main.calls);
    // Outside text mode it does nothing.
    clearCalls();
    edit->stopEditingTextDuringDrag(nullptr);
    EXPECT_TRUE(main.calls.isEmpty());
    // A drag on a canvas of another document does not end this one's text mode.
    edit->startEditingText(nullptr);
    ASGraphicView foreign;
    foreign.setWindowController(&otherHost);
    // The foreign drag comes first, while text mode is on; the same notification from this
    // document's canvas then proves that the handler does work.
    post(ASGraphicView::StopEditingTextDuringDragNotification, &foreign);
    EXPECT_TRUE(edit->textMode());
    post(ASGraphicView::StopEditingTextDuringDragNotification, edit->graphicViews().at(0));
    EXPECT_FALSE(edit->textMode());
}

TEST_F(EditControllerTest, RestoringWithoutASavedStateSetsTheSliderTo100PercentAndScrollsNowhere)
{
    window.show();
    // Host and controller are both set to 2.0, so that the 100 percent expected below is a real
    // change and there is room to scroll down to 900.
    host.zoom = 2.0;
    edit->setZoomFactor(2.0);
    edit->scrollView()->scrollToPoint(QPointF(200, 900));
    const QRectF visible = edit->scrollView()->documentVisibleRect();
    const GraphicPtr shape = addRectangle();
    edit->selectedGraphicView()->selectGraphic(shape);
    edit->selectedGraphicView()->setFocus();
    host.edit = nullptr;  // the slider alone, so that only a restored scroll could move the view
    edit->restoreState();
    // Position 6.0 is 100 percent on the slider's scale. It is what restoreState falls back on
    // when saveState was never called.
    EXPECT_EQ(host.sliderPositions, QList<double>{6.0});
    // Without a saved state there is no selection to bring back either, and the present one is
    // left alone. Only the canvas's focus is given up.
    EXPECT_EQ(edit->selectedGraphicView()->selectedGraphics().size(), 1u);
    EXPECT_EQ(edit->scrollView()->documentVisibleRect(), visible);
    EXPECT_FALSE(edit->selectedGraphicView()->hasFocus());
}

TEST_F(EditControllerTest, SavedStateComesBackWithItsSliderSelectionAndScroll)
{
    window.show();
    const GraphicPtr shape = addRectangle();
    edit->selectedGraphicView()->selectGraphic(shape);
    edit->scrollView()->scrollToPoint(QPointF(40, 600));
    const QRectF visible = edit->scrollView()->documentVisibleRect();
    // Only the slider position is passed in; the visible rectangle and the selection are picked up
    // by the controller itself.
    edit->saveState(7.3);
    EXPECT_EQ(edit->savedZoomSliderValue(), 7.3);
    EXPECT_EQ(edit->savedVisibleRect(), visible);

    // Selection and scroll are both changed after saving, so that finding them again can only be
    // the work of restoreState.
    edit->selectedGraphicView()->clearSelection();
    edit->scrollView()->scrollToPoint(QPointF(0, 0));
    host.edit = nullptr;  // the slider alone: the zoom of the saved scroll stays
    edit->restoreState();
    EXPECT_EQ(host.sliderPositions, QList<double>{7.3});
    ASSERT_EQ(edit->selectedGraphicView()->selectedGraphics().size(), 1u);
    EXPECT_EQ(edit->selectedGraphicView()->selectedGraphics().first(), shape);
    EXPECT_EQ(edit->scrollView()->documentVisibleRect(), visible);
}

// The width is written when the controller is destroyed, under a key that depends on the drawer's
// index: 0, 2 and 3 each have one, 1 and -1 have none.
TEST_F(EditControllerTest, TheOpenDrawerKeepsItsWidthPlusOneWhenTheEditAreaGoes)
{
    struct Case { const char *name; int drawer; const char *key; };
    const Case cases[] = {
        {"graphics", 0, "Graphics Drawer Width"},
        {"Favorites", 2, "Scrapbook Drawer Width"},
        {"text", 3, "Text Drawer Width"},
    };
    for (const Case &c : cases) {
        QWidget column;
        column.resize(240, 500);
        // Declared after the column on purpose: toggleDrawer makes it the column's child, and
        // being destroyed first it takes itself out before the column deletes its children.
        QWidget drawer;
        EditHost drawerHost;
        drawerHost.doc = doc.get();
        drawerHost.column = &column;
        drawerHost.drawerWidget = &drawer;
        {
            ASEditController going;
            going.setWindowController(&drawerHost);
            going.toggleDrawer(c.drawer);
            // The drawer's view fills the column.
            EXPECT_EQ(drawer.parentWidget(), &column) << c.name;
            EXPECT_EQ(drawer.geometry(), QRect(0, 0, 240, 500)) << c.name;
            // Narrower than the column's 240, so the figure saved must come from the drawer as it
            // stands at the end: 233 + 1 = 234, not 241.
            drawer.resize(233, 500);
        }
        EXPECT_EQ(UserDefaults::standardUserDefaults().doubleForKey(QLatin1String(c.key)), 234.0) << c.name;
    }
    // No drawer open, or the index of none: nothing is written.
    for (const char *key : {"Graphics Drawer Width", "Scrapbook Drawer Width", "Text Drawer Width"})
        UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
    // The keys written by the first loop were removed just above, so any value found after this
    // loop was written by a controller with no real drawer open.
    for (int drawer : {-1, 1}) {
        QWidget view;
        EditHost drawerHost;
        drawerHost.doc = doc.get();
        drawerHost.drawerWidget = &view;
        ASEditController going;
        going.setWindowController(&drawerHost);
        going.toggleDrawer(drawer);
    }
    for (const char *key : {"Graphics Drawer Width", "Scrapbook Drawer Width", "Text Drawer Width"})
        EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QLatin1String(key)).isValid()) << key;
}

// Each toggle as the drawer tabs send it: what the column is told, which drawer views are asked for,
// and what "Graphics Drawer Open" records.
TEST_F(EditControllerTest, TogglingADrawerOpensItClosesTheOpenOneAndRecordsWhatIsOpen)
{
    QWidget column;
    column.resize(211, 400);
    QWidget drawer;
    host.column = &column;
    host.drawerWidget = &drawer;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // One controller runs through all the steps, so each row starts from the state the row before
    // it left, and the rows can't be reordered on their own.
    const struct Step {
        const char *name;
        int toggle;
        int open;          // the open index afterwards
        bool columnOpen;   // what the column was told
        qsizetype made;    // drawer views asked for so far
        int recorded;      // "Graphics Drawer Open" afterwards
    } steps[] = {
        {"the graphics drawer", 0, 0, true, 1, 0},
        {"the text drawer in its place", 3, 3, true, 2, 3},
        {"the text drawer again closes it", 3, -1, false, 2, -1},
        {"index 1 opens the column with no drawer", 1, 1, true, 2, 1},
        {"the graphics drawer again: its view is kept", 0, 0, true, 2, 0},
        {"-1 closes the open drawer", -1, -1, true, 2, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // 99 is a value no step records, so a toggle that failed to write would be noticed. For -1
        // the key is seeded with 0 instead, and has to read 0 still: closing this way does not
        // record -1, whereas toggling the open drawer does.
        defaults.setInteger(99, QStringLiteral("Graphics Drawer Open"));
        if (s.toggle == -1)
            defaults.setInteger(0, QStringLiteral("Graphics Drawer Open"));
        edit->toggleDrawer(s.toggle);
        EXPECT_EQ(edit->openDrawerIndex(), s.open);
        ASSERT_FALSE(host.columnOpen.isEmpty());
        // After -1 the last thing the column heard is still "open", while closing drawer 3 by its
        // own tab told it to close.
        EXPECT_EQ(host.columnOpen.last(), s.columnOpen);
        // Grows to 1 and 2 as drawers 0 and 3 are first opened, then stays: a drawer's view is
        // asked for once and kept for later.
        EXPECT_EQ(host.drawersMade.size(), s.made);
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("Graphics Drawer Open")), s.recorded);
        // The column is never shown, so isVisible would be false throughout. isVisibleTo tells
        // whether the drawer would show if the column did.
        EXPECT_EQ(drawer.isVisibleTo(&column), s.open == 0 || s.open == 3);
    }
    // One entry for each time a real drawer opened: 0, then 3, then 0 again. Index 1 and both ways
    // of closing add nothing.
    EXPECT_EQ(host.widthUpdates, (QList<int>{0, 3, 0}));
    // Both widgets are locals, while the host lasts until the fixture goes, so its pointers to
    // them are cleared here.
    host.column = nullptr;
    host.drawerWidget = nullptr;
}

TEST_F(EditControllerTest, InvalidatingAGraphicOnAPageWithoutACanvasBeeps)
{
    const GraphicPtr shape = addRectangle();
    // Starts the count afresh, so that beeps from the set-up can't be taken for those of the calls
    // below.
    BeepTesting::resetBeepCount();
    edit->invalidateGraphic(shape.get(), 0);
    EXPECT_EQ(BeepTesting::beepCount(), 0);
    // The document has a single page with a canvas at index 0, so 1 is past the end and -1 before
    // the start; each has to beep and return.
    edit->invalidateGraphic(shape.get(), 1);
    edit->invalidateGraphic(shape.get(), -1);
    EXPECT_EQ(BeepTesting::beepCount(), 2);
}

TEST_F(EditControllerTest, AccessorsWithAndWithoutADocument)
{
    EXPECT_EQ(edit->numberOfSubpages(), 1);
    EXPECT_EQ(edit->paperSize(), doc->editableDocumentSize());
    // The controller asks its host for the document at each call, so taking it away here is
    // enough: the paper falls back to the default size and the subpages to 1.
    host.doc = nullptr;
    EXPECT_EQ(edit->paperSize(), ASDocument::defaultPaperSize());
    EXPECT_EQ(edit->numberOfSubpages(), 1);
}

TEST_F(EditControllerTest, NewDimensionsGoToTheDocumentAfterActualSize)
{
    // Starts away from 100 percent, so that going back to actual size is a real request to the
    // host.
    host.zoom = 3.0;
    QVariantMap info = ASDocument::blankPageDimensionInfo(QSizeF(500, 400), false);
    edit->setDimensionInfo(info);
    EXPECT_EQ(host.actualSizeCount, 1);
    EXPECT_EQ(doc->documentSize(), QSizeF(500, 400));
}

// The controller has to look at which canvas sent the size: from the second one nothing may move,
// while from the first one the page takes the new paper.
TEST_F(EditControllerTest, APaperSizeFromALoadingPreviewCountsOnlyFromTheFirstCanvas)
{
    addSecondPage();
    const QSize before = edit->pageView()->size();
    const QVariantMap info{{QStringLiteral("paperSize"), QStringLiteral("{1500, 1200}")}, {QStringLiteral("numSubpages"), 1}};
    // Posted without the fixture's post(), which has no parameter for the info map.
    NotificationCenter::defaultCenter().postNotification(ASGraphicView::UpdateEditingViewNotification, edit->graphicViews().at(1), info);
    EXPECT_EQ(edit->pageView()->size(), before);
    NotificationCenter::defaultCenter().postNotification(ASGraphicView::UpdateEditingViewNotification, edit->graphicViews().at(0), info);
    EXPECT_EQ(edit->pageView()->pageSize(), QSizeF(1500, 1200));
}

// Only a text box of this document clears the selection. It comes last in the table, after the two
// insertions that have to leave the selected shape alone.
TEST_F(EditControllerTest, AnInsertedTextBoxDeselectsEverything)
{
    const GraphicPtr shape = addRectangle();
    auto box = std::make_shared<ASTextArea>();
    doc->insertGraphic(box, 0, 1, 0);
    auto foreignBox = std::make_shared<ASTextArea>();
    otherDoc.insertGraphic(foreignBox, 0, 1, 0);
    struct Case { const char *name; const ASGraphic *inserted; qsizetype selected; };
    const Case cases[] = {
        {"a shape", shape.get(), 1},
        {"a text box of another document", foreignBox.get(), 1},
        {"a text box", box.get(), 0},
    };
    ASGraphicView *canvas = edit->selectedGraphicView();
    for (const Case &c : cases) {
        // Selected again in each round. Selecting a graphic that is already selected leaves the
        // count at 1, which the second case depends on.
        canvas->selectGraphic(shape);
        post(ASGraphicView::InsertGraphicNotification, c.inserted);
        EXPECT_EQ(canvas->selectedGraphics().size(), c.selected) << c.name;
    }
}

} // namespace

namespace {

// What the inspectors' update after a selection change records for new lines and shapes.
class RecordedDefaultsTest : public EditControllerTest
{
protected:
    // Gives a graphic values that are easy to recognise later, such as a stroke of 3.5 with its
    // drawing off, and inserts it into the document so that a canvas can select it.
    GraphicPtr styled(GraphicPtr graphic, const QSizeF &size)
    {
        graphic->setBounds(QRectF(QPointF(30, 40), size));
        graphic->setFillType(2);
        graphic->setStrokeLineWidth(3.5);
        graphic->setStrokeColor(QColor(10, 20, 30));
        graphic->setFillColor(QColor(200, 10, 10));
        graphic->setFillColor1(QColor(10, 200, 10));
        graphic->setDrawsStroke(false);  // last: a stroke colour turns the stroke on
        doc->insertGraphic(graphic, 0, 1, 0);
        return graphic;
    }
    void selectOnly(const GraphicList &graphics)
    {
        ASGraphicView *canvas = edit->selectedGraphicView();
        canvas->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas->selectGraphic(g);
        // The defaults are recorded with the inspectors' refresh, which waits for the window's
        // update. Without this call a selection would leave the defaults untouched.
        WindowUpdates::postUpdate(&window);
    }
};

TEST_F(RecordedDefaultsTest, ASingleSelectedShapeOrLineBecomesTheDefault)
{
    window.show();
    auto alternate = std::make_shared<ASRoundedRect>();
    // The alternate form remembers its size in a field of its own, apart from the plain rounded
    // rectangle.
    alternate->setAlternateShape(1);
    struct Case {
        const char *name;
        GraphicPtr graphic;
        QSizeF size;
        // Null for lines and text boxes: lines pass on their style but not their size, text boxes
        // neither.
        const char *sizeField;  // the field that takes the size, if any
        bool shapeStyle;
        bool lineStyle;
    };
    const Case cases[] = {
        {"a rectangle", std::make_shared<ASRectangle>(), {80, 60}, "selectedRectangleSize", true, false},
        {"a star", std::make_shared<ASStar>(), {70, 90}, "selectedStarSize", true, false},
        {"a rounded rectangle in its other form", alternate, {120, 30}, "selectedRoundedRect1Size", true, false},
        {"a line: its style only", std::make_shared<ASLine>(), {55, 5}, nullptr, false, true},
        {"a curved line", std::make_shared<ASCurvedLine>(), {65, 8}, nullptr, false, true},
        {"a text box: nothing", std::make_shared<ASTextArea>(), {90, 40}, nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the selection in each round, because the defaults carry over: a kind that
        // records nothing must leave whatever the earlier rounds put there.
        const QSizeF lineSize = edit->rememberedShapeSize(QStringLiteral("selectedLineSize"));
        const double lineWidth = edit->defaultLineStrokeWidth();
        const int fillType = edit->defaultShapeFillType();
        const QSizeF before = c.sizeField ? edit->rememberedShapeSize(QLatin1String(c.sizeField)) : QSizeF();
        selectOnly({styled(c.graphic, c.size)});
        if (c.sizeField) {
            EXPECT_EQ(edit->rememberedShapeSize(QLatin1String(c.sizeField)), c.size) << "was " << before.width();
        }
        EXPECT_EQ(edit->rememberedShapeSize(QStringLiteral("selectedLineSize")), lineSize);
        // 2 is the fill type given by styled(); a line or a text box has to leave the previous one
        // in place.
        EXPECT_EQ(edit->defaultShapeFillType(), c.shapeStyle ? 2 : fillType);
        if (c.shapeStyle) {
            EXPECT_EQ(edit->defaultShapeStrokeWidth(), 3.5);
            EXPECT_FALSE(edit->defaultShapeStrokeOn());
            EXPECT_EQ(edit->defaultShapeStrokeColor(), QColor(10, 20, 30));
            EXPECT_EQ(edit->defaultShapeFillColor(), QColor(200, 10, 10));
            EXPECT_EQ(edit->defaultShapeFillColor1(), QColor(10, 200, 10));
        }
        EXPECT_EQ(edit->defaultLineStrokeWidth(), c.lineStyle ? 3.5 : lineWidth);
        if (c.lineStyle) {
            EXPECT_EQ(edit->defaultLineStrokeColor(), QColor(10, 20, 30));
        }
    }
}

TEST_F(RecordedDefaultsTest, TwoSelectedGraphicsRecordNothing)
{
    window.show();
    // Two different sizes, neither of them 100 x 100, so recording either of the two would show in
    // the check below.
    const GraphicPtr a = styled(std::make_shared<ASRectangle>(), {80, 60});
    const GraphicPtr b = styled(std::make_shared<ASRectangle>(), {20, 20});
    selectOnly({a, b});
    // 100 x 100, fill type 0 and black are the values the controller starts with, so finding them
    // means that nothing was recorded.
    EXPECT_EQ(edit->rememberedShapeSize(QStringLiteral("selectedRectangleSize")), QSizeF(100, 100));
    EXPECT_EQ(edit->defaultShapeFillType(), 0);
    EXPECT_EQ(edit->defaultShapeStrokeColor(), QColor(Qt::black));
}

// Hides the page twice: with true the selection and text mode survive for the page's return, with
// false both are ended.
TEST_F(EditControllerTest, HidingThePageTakesTheTopViewOutAndTheSelectionWith)
{
    const GraphicPtr shape = addRectangle();
    edit->selectedGraphicView()->selectGraphic(shape);
    edit->startEditingText(nullptr);
    const QRect frame = edit->hidePage(true);
    // The frame returned is the one given to showPageInView in SetUp, and it can be handed
    // straight back to show the page in the same place.
    EXPECT_EQ(frame, QRect(0, 0, 900, 700));
    // The view is taken out of the window but not deleted, as the same one is put back further
    // down.
    EXPECT_EQ(edit->mainView()->parentWidget(), nullptr);
    EXPECT_EQ(edit->selectedGraphicView()->selectedGraphics().size(), 1u);
    EXPECT_TRUE(edit->textMode());  // kept editing
    edit->showPageInView(&window, frame);
    EXPECT_EQ(edit->mainView()->parentWidget(), &window);
    edit->hidePage(false);
    EXPECT_TRUE(edit->selectedGraphicView()->selectedGraphics().isEmpty());
    EXPECT_FALSE(edit->textMode());
    EXPECT_FALSE(edit->needsUpdate());
}

} // namespace

namespace {

TEST_F(EditControllerTest, EditingATextBoxFeedsItsEditorToTheInspectorsAndEndingItClearsThem)
{
    window.show();
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(50, 50, 200, 80));
    doc->insertGraphic(box, 0, 1, 0);
    ASGraphicView *canvas = edit->selectedGraphicView();
    clearCalls();
    // Started on the canvas itself; the edit area goes into text mode because it hears of the
    // editing, not because it was told to.
    canvas->startEditingGraphic(box.get(), nullptr, false);
    ASSERT_EQ(canvas->editingGraphic(), box.get());
    EXPECT_TRUE(edit->textMode());
    EXPECT_TRUE(main.calls.contains(QStringLiteral("addTextView")));
    EXPECT_TRUE(standalone.calls.contains(QStringLiteral("addTextView")));

    // The editor's selection moving refreshes the text tools, in their order.
    clearCalls();
    auto *editor = qobject_cast<TextView *>(canvas->editorView());
    ASSERT_NE(editor, nullptr);
    editor->insertText(QStringLiteral("Hello"));
    editor->setSelectedRange(TextRange{0, 2});
    // Typing may already have refreshed the tools once before the range moves, so the test takes
    // the first refresh and checks it and the two calls after it, not the whole list.
    const qsizetype font = main.calls.indexOf(QStringLiteral("updateFontTools"));
    ASSERT_GE(font, 0);
    EXPECT_EQ(main.calls.mid(font, 3), (QStringList{"updateFontTools", "updateFontPreviewTools", "updateTypographyTools"}));

    // Ending the editing lets the tools go and shows the canvas's selection; text mode is left to
    // the edit area.
    clearCalls();
    canvas->endEditing();
    EXPECT_EQ(main.calls, (QStringList{"clearTextViews", "updateFromGraphicView"}));
    // Text mode is still on although no box is being edited, so the next line has to switch it
    // off.
    EXPECT_TRUE(edit->textMode());
    edit->setTextMode(false);
    EXPECT_FALSE(edit->textMode());

    // Leaving text mode while the box is edited ends the editing and leaves the box selected.
    canvas->startEditingGraphic(box.get(), nullptr, false);
    ASSERT_TRUE(edit->textMode());
    // The selection is emptied first, so that the box found selected afterwards was selected by
    // leaving text mode.
    canvas->clearSelection();
    edit->setTextMode(false);
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
    ASSERT_EQ(canvas->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas->selectedGraphics().first(), box);
}

// New shapes take the style and size last recorded for their kind.
TEST_F(RecordedDefaultsTest, NewShapesAndLinesFollowWhatWasLastSelectedAlone)
{
    window.show();
    struct Case {
        const char *name;
        std::function<void()> before;  // what was selected alone first
        const char *className;
        qint64 alternate;
        QSizeF size;
        qint64 fillType;
        bool strokeDrawn;
        double strokeWidth;
        QColor fill;
    };
    const auto selectStyled = [this](GraphicPtr g, const QSizeF &size, qint64 fillType, const QColor &fill, bool stroke,
                                     double width) {
        // Captures by copy, because the lambda runs long after selectStyled has returned; the
        // copied pointer also keeps the graphic alive until then.
        return [=, this] {
            g->setBounds(QRectF(QPointF(30, 40), size));
            g->setFillType(fillType);
            g->setFillColor(fill);
            g->setStrokeLineWidth(width);
            // Set after the other style values, as in styled(), where a stroke colour set later
            // would switch the stroke on again.
            g->setDrawsStroke(stroke);
            doc->insertGraphic(g, 0, 1, 0);
            selectOnly({g});
        };
    };
    // The rounds build on one another, as one controller remembers throughout. The two rounded
    // rectangles select nothing first, yet their black, unfilled look with a stroke of 1.0 is what
    // the one-round-corner before them recorded. With the gradient shape, fill type 3 is stepped
    // down to 2, which counts as filled, so its missing stroke stays off; after the red one, 1
    // becomes 0 and the stroke comes on.
    const Case cases[] = {
        {"no history: a black-stroked, unfilled square of 100", [] {}, "ASRectangle", 0,
         {100, 100}, 0, true, 1.0, Qt::black},
        // A remembered fill type is stepped down by one, 0 staying 0, and an unfilled shape always
        // draws its stroke: that is how new shapes have always come out.
        {"after a red-filled rectangle without stroke, a circle",
         selectStyled(std::make_shared<ASRectangle>(), {50, 50}, 1, Qt::red, false, 2.0), "ASCircle", 0, {100, 100}, 0,
         true, 2.0, Qt::red},
        {"after a gradient shape, a circle gets the next lower fill",
         selectStyled(std::make_shared<ASRectangle>(), {50, 50}, 3, Qt::blue, false, 2.0), "ASCircle", 0, {100, 100}, 2,
         false, 2.0, Qt::blue},
        {"after an 80 x 30 one-round-corner, another one",
         selectStyled(std::make_shared<ASOneRoundCorner>(), {80, 30}, 0, Qt::black, true, 1.0), "ASOneRoundCorner", 0,
         {80, 30}, 0, true, 1.0, Qt::black},
        {"the plain rounded rectangle keeps its own size", [] {}, "ASRoundedRect", 0, {100, 100},
         0, true, 1.0, Qt::black},
        {"its other form has one of its own", [] {}, "ASRoundedRect", 1, {100, 40}, 0, true, 1.0,
         Qt::black},
        {"a line after a line of 1500: the width is replaced",
         selectStyled(std::make_shared<ASLine>(), {50, 5}, 0, Qt::black, true, 1500.0), "ASLine", 0, {100, 100}, 0, true,
         1.0, Qt::black},
        {"a curve after a curve of 4: its width, the line size, 8 high",
         selectStyled(std::make_shared<ASCurvedLine>(), {60, 20}, 0, Qt::black, true, 4.0), "ASCurvedLine", 0, {100, 8}, 0,
         true, 4.0, Qt::black},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const GraphicPtr made = edit->createShapeOfClass(QString::fromLatin1(c.className), c.alternate);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->className(), QLatin1String(c.className));
        // A new shape sits at the origin; only its size comes from what was remembered, and
        // placing it is left to the caller.
        EXPECT_EQ(made->bounds(), QRectF(QPointF(0, 0), c.size));
        EXPECT_EQ(made->strokeLineWidth(), c.strokeWidth);
        EXPECT_EQ(made->drawsStroke(), c.strokeDrawn);
        // The fill columns of the table are not compared for the two kinds of line.
        if (QLatin1String(c.className) != QLatin1String("ASLine") && QLatin1String(c.className) != QLatin1String("ASCurvedLine")) {
            EXPECT_EQ(made->fillType(), c.fillType);
            EXPECT_EQ(made->fillColor(), c.fill);
        }
        EXPECT_EQ(made->document(), nullptr) << "made, not inserted";
    }
    // An unknown class name gives null instead of some default shape, so a caller has to check the
    // result.
    EXPECT_EQ(edit->createShapeOfClass(QStringLiteral("ASNoSuchShape"), 0), nullptr);
}

// Scrolled so that only part of the page shows: the box lands in the middle of that part, and keeps
// its place relative to the page's own origin (not the corner of the part shown), so it is saved where
// it stands.
TEST_F(RecordedDefaultsTest, ANewTextBoxOnAScrolledPageIsKeptRelativeToThePage)
{
    window.show();
    ASGraphicView *canvas = edit->selectedGraphicView();
    // The page laid out larger than the canvas and starting before it, as a scrolled page stands.
    canvas->setVisiblePageRect(QRectF(-100, -80, 3000, 3000));
    const QRectF page = canvas->visiblePageRect();
    // The part of the page that can be seen. The page starts at (-100, -80), before the canvas
    // does, so this part begins at another corner than the page.
    const QRectF visible = canvas->visibleRect().intersected(page);
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_NE(visible.topLeft(), page.topLeft()) << "the page's corner is out of view";
    edit->createTextBoxAction(1);
    const GraphicList layer = doc->graphicsOnPage(0).at(doc->selectedLayerIndex());
    ASSERT_FALSE(layer.isEmpty());
    // A new graphic is put at the front of the selected layer's list, which is why first() finds
    // it.
    const GraphicPtr box = layer.first();
    // The origin must be the page's (-100, -80) and not the corner of the visible part, which is
    // what the centre below is measured in.
    EXPECT_EQ(box->visiblePageOrigin(), page.topLeft());
    EXPECT_NEAR(box->bounds().center().x(), visible.center().x(), 0.01);
    EXPECT_NEAR(box->bounds().center().y(), visible.center().y(), 0.01);
}

TEST_F(RecordedDefaultsTest, NewTextAndCurvedTextLandCentredInTheVisiblePageAndSelected)
{
    window.show();
    ASGraphicView *canvas = edit->selectedGraphicView();
    const QRectF visible = canvas->visibleRect().intersected(canvas->visiblePageRect());
    for (const int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        // Text mode is switched on beforehand, so that the test can see the action end it.
        edit->startEditingText(nullptr);
        ASSERT_TRUE(edit->textMode());
        edit->createTextBoxAction(tag);
        EXPECT_FALSE(edit->textMode());
        const GraphicList layer = doc->graphicsOnPage(0).at(doc->selectedLayerIndex());
        ASSERT_FALSE(layer.isEmpty());
        auto box = std::dynamic_pointer_cast<ASTextArea>(layer.first());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->attributedContents().string(), tag == 1 ? QStringLiteral("Text") : QStringLiteral("Curved Text"));
        // The limit is so wide that the text never wraps, which gives its size on one line.
        const QSizeF natural = box->requiredSize(1000000.0);
        const QRectF b = box->bounds();
        EXPECT_EQ(box->isCurved(), tag == 2);
        if (tag == 1) {
            // Room is left around the text: a natural size of 40 x 20 would make a box of 100 x
            // 40.
            EXPECT_NEAR(b.width(), 2.5 * natural.width(), 0.01);
            EXPECT_NEAR(b.height(), 2.0 * natural.height(), 0.01);
        } else {
            EXPECT_EQ(b.width(), b.height()) << "curved text is square";
            EXPECT_TRUE(box->constrainProportions());
        }
        EXPECT_NEAR(b.center().x(), visible.center().x(), 0.01);
        EXPECT_NEAR(b.center().y(), visible.center().y(), 0.01);
        EXPECT_EQ(box->visiblePageOrigin(), canvas->visiblePageRect().topLeft());
        // In the second round the first box is still on the page, so this also shows that the new
        // box replaces the selection and does not join it.
        EXPECT_EQ(canvas->selectedGraphics(), GraphicList{box});
    }
}

TEST_F(RecordedDefaultsTest, AnImageFileInsertedLandsCentredInTheVisiblePageAndSelectedAndAnythingElseNot)
{
    window.show();
    ASGraphicView *canvas = edit->selectedGraphicView();
    const QRectF visible = canvas->visibleRect().intersected(canvas->visiblePageRect());
    // The process id keeps test runs going on at the same time out of each other's folder.
    const QString folder = QDir::tempPath() + QStringLiteral("/albumora-insert-image-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = folder + QStringLiteral("/red.png");
    ASSERT_TRUE(picture.save(png));
    // Named like a picture but holding plain text, so a check of the suffix alone would let it
    // through; the contents have to decide.
    QFile text(folder + QStringLiteral("/notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closed before it is used, so that the text is on disk when the insertion reads it.
    text.close();

    const qsizetype before = doc->graphicsOnPage(0).at(doc->selectedLayerIndex()).size();
    EXPECT_FALSE(edit->insertImageAtPath(text.fileName()));
    EXPECT_FALSE(edit->insertImageAtPath(folder + QStringLiteral("/missing.png")));
    // Neither refusal may leave a graphic behind, not even an empty image.
    EXPECT_EQ(doc->graphicsOnPage(0).at(doc->selectedLayerIndex()).size(), before);

    ASSERT_TRUE(edit->insertImageAtPath(png));
    const GraphicList layer = doc->graphicsOnPage(0).at(doc->selectedLayerIndex());
    ASSERT_EQ(layer.size(), before + 1);
    const GraphicPtr image = layer.first();
    EXPECT_NE(std::dynamic_pointer_cast<ASImage>(image), nullptr);
    EXPECT_NEAR(image->bounds().center().x(), visible.center().x(), 0.01);
    EXPECT_NEAR(image->bounds().center().y(), visible.center().y(), 0.01);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{image});
    QDir(folder).removeRecursively();
}

} // namespace
