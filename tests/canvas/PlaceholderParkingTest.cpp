// The main inspector steps aside while a placeholder question or settings sheet of the canvas is up:
// both ways of reaching it are empty for exactly that span, and it comes back at the end, however the
// sheet ends, brought up to date from the canvas, or only put back when the canvas itself goes.
#include "CanvasFixture.h"

#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "ASInspectorHost.h"
#include "ASPlaceholderSettings.h"
#include "ASTextArea.h"
#include "Alert.h"

#include <QPointer>
#include <QPushButton>

namespace {

// Implements both interfaces the inspector is reached through, so one object can be registered in
// both places and recognised by its address. It counts how often it is ordered out and lists the
// canvases it is refreshed from, in order.
class CountingInspector : public ASInspectorHost, public ASGraphicViewClient
{
public:
    void forceSelectCropTools(bool, bool) override {}
    void centerWindowUnderSelectedGraphics() override {}
    ASGraphicView *selectedGraphicView() const override { return shown; }
    void setSelectedGraphicView(ASGraphicView *view) override { shown = view; }
    void orderOutForGesture() override { ++orderedOut; }
    void updateFromGraphicView(ASGraphicView *view) override { refreshedFrom.append(view); }

    ASGraphicView *shown = nullptr;
    int orderedOut = 0;
    QList<ASGraphicView *> refreshedFrom;
};

class PlaceholderParkingTest : public CanvasFixture
{
protected:
    // Both registrations hold the address of a fixture member, so they are cleared before that
    // member is destroyed.
    void TearDown() override
    {
        ASInspectorClients::current().main = nullptr;
        ASApplicationContext::current().ASSmartInspector = nullptr;
        CanvasFixture::TearDown();
    }
    // Parked and restored each demand both registrations, so a state where one is empty and the
    // other set satisfies neither.
    bool parked() const
    {
        return ASInspectorClients::current().main == nullptr && ASApplicationContext::current().ASSmartInspector == nullptr;
    }
    bool restored() const
    {
        return ASInspectorClients::current().main == &inspector && ASApplicationContext::current().ASSmartInspector == &inspector;
    }

    CountingInspector inspector;
};

TEST_F(PlaceholderParkingTest, TheInspectorIsParkedForTheSpanOfTheSheetOrQuestion)
{
    enum class Opens { DefineSheet, EditSheet, TextQuestion };
    enum class Ends { OK, Cancel, Escape, Answered, CanvasGoes };
    struct Case {
        const char *name;
        Opens opens;
        Ends ends;
        bool refreshed;  // from the canvas, at the end
    } cases[] = {
        {"define sheet, OK", Opens::DefineSheet, Ends::OK, true},
        {"define sheet, Cancel", Opens::DefineSheet, Ends::Cancel, true},
        {"define sheet, Escape", Opens::DefineSheet, Ends::Escape, true},
        {"settings sheet, OK", Opens::EditSheet, Ends::OK, true},
        {"text question answered", Opens::TextQuestion, Ends::Answered, true},
        {"the canvas goes while the sheet is up", Opens::DefineSheet, Ends::CanvasGoes, false},
        {"the canvas goes while the question is up", Opens::TextQuestion, Ends::CanvasGoes, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on a new canvas, because some cases destroy theirs.
        makeCanvas();
        // Assigning a fresh value zeroes the counters but keeps the object's address, which
        // restored() compares against.
        inspector = CountingInspector();
        ASInspectorClients::current().main = &inspector;
        ASApplicationContext::current().ASSmartInspector = &inspector;
        GraphicPtr target;
        // A text area brings up the question first, whereas a rectangle goes straight to the
        // settings sheet.
        if (c.opens == Opens::TextQuestion) {
            auto box = std::make_shared<ASTextArea>();
            box->setBounds(QRectF(60, 50, 120, 40));
            doc->insertGraphic(box, 0, 1, 0);
            target = box;
        } else {
            target = addRectangle(QRectF(60, 50, 80, 80), Qt::green);
            // Editing the settings presupposes a graphic that is already a placeholder; the define
            // cases start from an ordinary one.
            if (c.opens == Opens::EditSheet)
                target->setIsPlaceholder(true);
        }
        canvas->clearSelection();
        canvas->selectGraphic(target);

        ScriptedAlerts alerts;
        // Deferred, an alert stays pending until answerPending() is called, which leaves room to
        // look at the parked state. The answer is scripted beforehand and matters just to the text
        // question.
        alerts.setDeferSheets(true);
        alerts.answer(0);  // Regular Text
        if (c.opens == Opens::EditSheet)
            canvas->editPlaceholderSettings(nullptr);
        else
            canvas->defineAsPlaceholder(nullptr);
        // The guarded pointer turns null by itself once the sheet is destroyed, which the
        // canvas-goes case relies on below. For the text question it is null from the start.
        const QPointer<ASPlaceholderSettings> sheet = canvas->placeholderSheet();
        if (c.opens == Opens::TextQuestion) {
            // Fatal assertions, because the switch below uses the sheet or the pending question
            // without checking again.
            ASSERT_TRUE(alerts.hasPendingSheet());
            EXPECT_EQ(sheet, nullptr);
        } else {
            ASSERT_NE(sheet, nullptr);
        }
        EXPECT_TRUE(parked());
        EXPECT_EQ(inspector.orderedOut, 1);
        // Nothing the canvas does meanwhile reaches it.
        canvas->clearSelection();
        // Clearing and selecting again are changes that would normally interest an inspector, so
        // an empty refresh list here shows that it is cut off.
        canvas->selectGraphic(target);
        EXPECT_TRUE(inspector.refreshedFrom.isEmpty());

        // The address is taken while the canvas exists and is used for comparison alone.
        ASGraphicView *const shownCanvas = canvas.get();
        switch (c.ends) {
        case Ends::OK: sheet->okButton()->click(); break;
        case Ends::Cancel: sheet->cancelButton()->click(); break;
        case Ends::Escape: sheet->reject(); break;
        case Ends::Answered: alerts.answerPending(); break;
        case Ends::CanvasGoes: canvas.reset(); break;
        }
        EXPECT_TRUE(restored());
        if (c.refreshed) {
            // Comparing the whole list asks for exactly one refresh, from this canvas; a second
            // one would fail as well.
            EXPECT_EQ(inspector.refreshedFrom, QList<ASGraphicView *>({shownCanvas}));
        } else {
            EXPECT_TRUE(inspector.refreshedFrom.isEmpty());
        }
        if (c.ends == Ends::CanvasGoes) {
            // The sheet went with its canvas; a question still waiting finds no canvas to answer.
            EXPECT_EQ(sheet, nullptr);
            // Answering after the canvas is gone runs the question's late reply, which must leave
            // the restored registrations as they are.
            if (alerts.hasPendingSheet())
                alerts.answerPending();
            EXPECT_TRUE(restored());
            // The table ends with a case that destroys the canvas, so one is made again before the
            // fixture is torn down.
            makeCanvas();
        } else {
            EXPECT_EQ(canvas->placeholderSheet(), nullptr);
        }
    }
}

} // namespace
