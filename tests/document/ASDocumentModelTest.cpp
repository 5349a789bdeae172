// The page document's tree: new-document state, graphics with undo, refused indices, layers.
#include "DocumentFixture.h"
#include "FakeWindowHost.h"

#include "NotificationCenter.h"

#include <QSet>

namespace {

// Drives an ASDocument through its editing calls and reads the tree back as pages that hold layers
// that hold graphics. Tests place named stub graphics with fill(), look one up with graphic(), and
// compare a layer as its names joined by spaces, such as "A B C"; by default these work on layer 1
// of page 0. Edits to be undone run inside step(), so that one undo() takes back one step. Index,
// layer and page are passed in that order, and refused edits show up in the beep counter.
// Observers and fake windows check what the document announces.
TEST_F(DocumentFixture, NewDocumentHasOnePageWithTwoEmptyVisibleLayers)
{
    ASSERT_EQ(doc->numPages(), 1);
    // This has to stop the test on failure, because the next two lines index the list with at(),
    // which requires a valid position.
    ASSERT_EQ(doc->graphicsOnPage(0).size(), 2);
    EXPECT_TRUE(doc->graphicsOnPage(0).at(0).isEmpty());
    EXPECT_TRUE(doc->graphicsOnPage(0).at(1).isEmpty());
    EXPECT_EQ(doc->layerCount(), 2);
    EXPECT_EQ(doc->layerNameAtIndex(0), QStringLiteral("Background"));
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("Foreground"));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(0));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(1));
    EXPECT_EQ(doc->layerCount(), 2);  // asking about existing layers adds none
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->openedExistingFile());
    EXPECT_EQ(doc->labelRepeatCount(), 1);
    EXPECT_TRUE(doc->createFilePreview());
    EXPECT_EQ(doc->multitextStorage(), nullptr);
}

TEST_F(DocumentFixture, NewDocumentDimensionInfoHasExactlyTheDefaults)
{
    const QVariantMap &info = doc->dimensionInfo();
    EXPECT_FALSE(info.contains(QStringLiteral("isPageSpread")));
    const QList<QPair<const char *, QVariant>> expected{
        {"pageWidth", 612.0},      {"pageHeight", 792.0},       {"documentType", 1},
        {"labelWidth", 252.0},     {"labelHeight", 144.0},      {"numRows", 5},
        {"numColumns", 2},         {"topMargin", 36.0},         {"leftMargin", 54.0},
        {"hLabelSpace", 0.0},      {"vLabelSpace", 0.0},        {"labelDirection", 1},
        {"startLabel", 1},         {"labelType", 1},            {"paperSize", QStringLiteral("Letter")},
        {"paperCode", QStringLiteral("0")}, {"paperManufacturer", QStringLiteral("ZEMRA")},
        {"outerDiameter", 0.0},    {"innerDiameter", 0.0},      {"cornerRadius", 0.0},
    };
    // Equal sizes together with the contains() check below rule out extra keys: 20 distinct keys
    // are expected, so a map of 20 that holds each of them holds nothing else.
    EXPECT_EQ(info.size(), expected.size());
    for (const auto &[key, value] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(info.contains(QLatin1String(key)));
        // QVariant compares numbers by value across numeric types, so an integer 612 would also
        // match 612.0; this checks the values, not how they are stored.
        EXPECT_EQ(info.value(QLatin1String(key)), value);
    }
    EXPECT_EQ(doc->dimensionType(), 1);
    // The editable area follows the label (252 by 144), while documentSize() follows the whole
    // page (612 by 792).
    EXPECT_EQ(doc->editableDocumentSize(), QSizeF(252, 144));
    EXPECT_EQ(doc->documentSize(), QSizeF(612, 792));
}

// The lookup matches case exactly and has a fallback: an unknown, empty or upper-case extension
// gives "Albumora Format", so "ALBUMORAPT" is not taken for a page template.
TEST(ASDocumentTypes, ExtensionsMapToTypeNames)
{
    const QList<QPair<QString, QString>> cases{
        {"albumora", "Albumora Format"},
        {"albumoraa", "Albumora Album Format"},
        {"albumorapt", "Albumora Page Template"},
        {"albumoraat", "Albumora Album Template"},
        {"albumorasp", "Albumora Smart Page Template"},
        {"albumorasa", "Albumora Smart Album Template"},
        {"albumoratl", "Albumora Template Library"},
        {"png", "Albumora Format"},
        {"", "Albumora Format"},
        {"ALBUMORAPT", "Albumora Format"},
    };
    for (const auto &[extension, type] : cases)
        EXPECT_EQ(ASDocument::documentTypeStringForExtension(extension), type) << extension.toStdString();
    EXPECT_EQ(ASDocument::docExtensionForSelectedCardType(), QStringLiteral("albumora"));
    // The argument is the type name that the lookup returns, not the file extension.
    EXPECT_TRUE(ASDocument::isPageDocumentType(QStringLiteral("Albumora Smart Page Template")));
    EXPECT_FALSE(ASDocument::isPageDocumentType(QStringLiteral("Albumora Album Format")));
}

// ---- Moving graphics in z-order

struct MoveCase {
    const char *graphic;
    // Position counted while the graphic is still in the list, so three graphics allow 0 to 3, and
    // 3 means the end.
    int target;
    const char *after;
};

// The graphic lands before whatever stood at the target. Moving A to 2 in "A B C" puts it before
// C, giving "B A C"; since taking A out first shifts C down to 1, the insertion index becomes 2 -
// 1 = 1. Moving A to 1 works out as 0, its old place.
TEST_F(DocumentFixture, MoveGraphicPlacesBeforeTargetCountedBeforeRemovalAndUndoRestores)
{
    const MoveCase cases[] = {
        {"A", 2, "B A C"}, {"C", 0, "C A B"}, {"A", 3, "B C A"}, {"B", 0, "B A C"},
        {"B", 3, "A C B"}, {"C", 1, "A C B"}, {"A", 1, "A B C"},  // before its own successor: stays
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(std::string(c.graphic) + " to " + std::to_string(c.target));
        doc = std::make_unique<ASDocument>();
        // A new document brings its own undo manager, so grouping by event must be switched off
        // again for each case, or separate steps could merge into one undo group.
        undo()->setGroupsByEvent(false);
        fill(QStringLiteral("A B C"));
        const GraphicPtr g = graphic(QLatin1String(c.graphic));
        step([&] { doc->moveGraphic(g, c.target, 1, 0); });
        EXPECT_EQ(layer(), QLatin1String(c.after));
        undo()->undo();
        EXPECT_EQ(layer(), QStringLiteral("A B C"));
        undo()->redo();
        EXPECT_EQ(layer(), QLatin1String(c.after));
        // Undoing a second time shows that the redo recorded its own inverse.
        undo()->undo();
        EXPECT_EQ(layer(), QStringLiteral("A B C"));
    }
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

// Moves with no effect are dropped silently: no undo entry that would appear to do nothing, and no
// beep, unlike the moves to bad indices, which do beep.
TEST_F(DocumentFixture, MoveGraphicToItsOwnIndexOrFromElsewhereRecordsNothing)
{
    fill(QStringLiteral("A B C"));
    fill(QStringLiteral("D"), 0);
    // B already stands at index 1, so the target equals its present place.
    doc->moveGraphic(graphic(QStringLiteral("B")), 1, 1, 0);
    doc->moveGraphic(graphic(QStringLiteral("D"), 0), 0, 1, 0);  // not on this layer
    doc->moveGraphic(nullptr, 0, 1, 0);
    EXPECT_EQ(layer(), QStringLiteral("A B C"));
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

// ---- Insert and remove with undo

TEST_F(DocumentFixture, InsertThenUndoThenRedo)
{
    fill(QStringLiteral("A C"));
    const auto b = StubGraphic::make(QStringLiteral("B"));
    step([&] { doc->insertGraphic(b, 1, 1, 0); });
    EXPECT_EQ(layer(), QStringLiteral("A B C"));
    // Inserting also sets the graphic's pointer back to its document.
    EXPECT_EQ(b->document(), doc.get());
    undo()->undo();
    EXPECT_EQ(layer(), QStringLiteral("A C"));
    undo()->redo();
    EXPECT_EQ(layer(), QStringLiteral("A B C"));
    EXPECT_EQ(doc->graphicsOnPage(0).at(1).at(1), b);  // the same graphic, not a copy
}

TEST_F(DocumentFixture, RemovedGraphicStaysAliveOnTheUndoStackAndComesBackAtItsIndex)
{
    fill(QStringLiteral("A B C"));
    // A weak pointer keeps the test from owning B; with a shared one, the expired() check below
    // could not fail.
    std::weak_ptr<ASGraphic> b = graphic(QStringLiteral("B"));
    step([&] { doc->removeGraphicAtIndex(1, 1, 0); });
    EXPECT_EQ(layer(), QStringLiteral("A C"));
    // The layer has let go of B, so the undo entry must be what owns it now.
    EXPECT_FALSE(b.expired());
    undo()->undo();
    EXPECT_EQ(layer(), QStringLiteral("A B C"));
    // Undo has to bring back the same object, so that other references to B stay valid.
    EXPECT_EQ(doc->graphicsOnPage(0).at(1).at(1), b.lock());
    undo()->redo();
    EXPECT_EQ(layer(), QStringLiteral("A C"));
}

TEST_F(DocumentFixture, RemoveGraphicFindsByIdentityAndIgnoresAbsentOnes)
{
    fill(QStringLiteral("A B"));
    step([&] { doc->removeGraphic(StubGraphic::make(QStringLiteral("A")), 1, 0); });  // same name, other object
    EXPECT_EQ(layer(), QStringLiteral("A B"));
    // Nothing was removed, so there is nothing to undo even though the call ran inside a step.
    EXPECT_FALSE(undo()->canUndo());
    step([&] { doc->removeGraphic(graphic(QStringLiteral("B")), 1, 0); });
    EXPECT_EQ(layer(), QStringLiteral("A"));
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

struct RefusedCase {
    const char *what;
    // Receives a graphic that really is on the layer, so that a refused move fails for its index,
    // layer or page and not because the graphic is absent.
    std::function<void(ASDocument &, const GraphicPtr &present)> edit;
};

// The cases share one document, which works because a refused edit must leave it untouched. The
// limits differ by call: with "A B" an insert or move may use index 2, the end, so 3 is the first
// one refused, while a removal needs an existing graphic and is already refused at 2.
TEST_F(DocumentFixture, OutOfRangeIndicesBeepAndChangeNothing)
{
    const RefusedCase cases[] = {
        {"insert on a page past the end", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(StubGraphic::make("X"), 0, 1, 1); }},
        {"insert on a negative page", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(StubGraphic::make("X"), 0, 1, -1); }},
        {"insert on a layer past the end", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(StubGraphic::make("X"), 0, 2, 0); }},
        {"insert past the layer's count", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(StubGraphic::make("X"), 3, 1, 0); }},
        {"insert at a negative index", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(StubGraphic::make("X"), -1, 1, 0); }},
        {"insert no graphic", [](ASDocument &d, const GraphicPtr &) { d.insertGraphic(nullptr, 0, 1, 0); }},
        {"remove on a page past the end", [](ASDocument &d, const GraphicPtr &) { d.removeGraphicAtIndex(0, 1, 1); }},
        {"remove on a layer past the end", [](ASDocument &d, const GraphicPtr &) { d.removeGraphicAtIndex(0, 2, 0); }},
        {"remove on a negative layer", [](ASDocument &d, const GraphicPtr &) { d.removeGraphicAtIndex(0, -1, 0); }},
        {"remove at the layer's count", [](ASDocument &d, const GraphicPtr &) { d.removeGraphicAtIndex(2, 1, 0); }},
        {"remove at a negative index", [](ASDocument &d, const GraphicPtr &) { d.removeGraphicAtIndex(-1, 1, 0); }},
        {"move on a page past the end", [](ASDocument &d, const GraphicPtr &g) { d.moveGraphic(g, 0, 1, 1); }},
        {"move on a layer past the end", [](ASDocument &d, const GraphicPtr &g) { d.moveGraphic(g, 0, 2, 0); }},
        {"move past the layer's count", [](ASDocument &d, const GraphicPtr &g) { d.moveGraphic(g, 3, 1, 0); }},
        {"move to a negative index", [](ASDocument &d, const GraphicPtr &g) { d.moveGraphic(g, -1, 1, 0); }},
        {"replace a page past the end", [](ASDocument &d, const GraphicPtr &) { d.setGraphics({{}, {}}, 1); }},
        {"remove a page past the end", [](ASDocument &d, const GraphicPtr &) { d.removePageAtIndex(1); }},
        {"insert a page past the end", [](ASDocument &d, const GraphicPtr &) { d.insertPageWithGraphics({{}, {}}, 2); }},
    };
    fill(QStringLiteral("A B"));
    const GraphicPtr a = graphic(QStringLiteral("A"));
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting for each case ties exactly one beep to one refused call; a running total could
        // hide a silent case behind one that beeps twice.
        BeepTesting::resetBeepCount();
        c.edit(*doc, a);
        EXPECT_EQ(BeepTesting::beepCount(), 1);
        EXPECT_EQ(doc->numPages(), 1);
        EXPECT_EQ(layer(0), QString());
        EXPECT_EQ(layer(1), QStringLiteral("A B"));
        EXPECT_FALSE(undo()->canUndo());
    }
}

// An empty result differs from that of a blank page, which still returns its two empty layers.
TEST_F(DocumentFixture, GraphicsOnPagePastTheEndIsEmpty)
{
    EXPECT_TRUE(doc->graphicsOnPage(1).isEmpty());
    EXPECT_TRUE(doc->graphicsOnPage(-1).isEmpty());
}

TEST_F(DocumentFixture, SetGraphicsReplacesThePageAndUndoRestoresIt)
{
    fill(QStringLiteral("A B"));
    fill(QStringLiteral("Z"), 0);
    // Three layers for a page that has two, so the replacement must also make the page grow.
    const ASDocument::Layers replacement{
        {StubGraphic::make("P")}, {StubGraphic::make("Q"), StubGraphic::make("R")}, {StubGraphic::make("S")}};
    step([&] { doc->setGraphics(replacement, 0); });
    ASSERT_EQ(doc->graphicsOnPage(0).size(), 3);
    EXPECT_EQ(layer(0), QStringLiteral("P"));
    EXPECT_EQ(layer(1), QStringLiteral("Q R"));
    EXPECT_EQ(layer(2), QStringLiteral("S"));
    undo()->undo();
    // Both old layers come back from one undo, since the page was replaced in a single step.
    EXPECT_EQ(layer(0), QStringLiteral("Z"));
    EXPECT_EQ(layer(1), QStringLiteral("A B"));
    EXPECT_EQ(layer(2), QString());  // the appended layer stays, emptied
    undo()->redo();
    EXPECT_EQ(layer(1), QStringLiteral("Q R"));
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

TEST_F(DocumentFixture, PagesAddInsertAndRemove)
{
    fill(QStringLiteral("A"));
    doc->addPageWithGraphics({{}, {StubGraphic::make("C")}});
    // Inserting at 1 pushes the page with C from 1 to 2.
    doc->insertPageWithGraphics({{}, {StubGraphic::make("B")}}, 1);
    ASSERT_EQ(doc->numPages(), 3);
    EXPECT_EQ(layer(1, 1), QStringLiteral("B"));
    EXPECT_EQ(layer(1, 2), QStringLiteral("C"));
    // Holding B here keeps it alive after its page is removed, so that its document pointer can
    // still be read.
    const GraphicPtr b = graphic(QStringLiteral("B"), 1, 1);
    EXPECT_EQ(b->document(), doc.get());  // pages added whole still belong to the document
    doc->removePageAtIndex(1);
    EXPECT_EQ(layer(1, 1), QStringLiteral("C"));
    EXPECT_EQ(doc->graphicsArray().size(), 2);
    // A graphic that outlives its page must not keep pointing at the document.
    EXPECT_EQ(b->document(), nullptr);
}

// ---- Layers

TEST_F(DocumentFixture, MoveLayerMovesEveryPageWithNamesAndVisibilities)
{
    // A second page shows whether the move reaches each page and not just the first.
    doc->addPageWithGraphics({{}, {}});
    doc->replaceLayerNameAtIndex(0, QStringLiteral("X"));
    doc->replaceLayerNameAtIndex(1, QStringLiteral("Y"));
    // Hiding just one layer makes its visibility traceable: after the move the hidden state has to
    // be found at index 1, together with the name X.
    doc->showLayerAtIndex(0, false);
    // The names encode the place: the letter is the layer and the digit the page, so "x1" starts
    // on layer X of page 1.
    fill(QStringLiteral("x0"), 0, 0);
    fill(QStringLiteral("y0"), 1, 0);
    fill(QStringLiteral("x1"), 0, 1);
    fill(QStringLiteral("y1"), 1, 1);
    doc->moveLayerAtIndex(0, 1);
    EXPECT_EQ(doc->layerNameAtIndex(0), QStringLiteral("Y"));
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("X"));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(0));
    EXPECT_FALSE(doc->layerAtIndexIsVisible(1));
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(layer(0, page), QStringLiteral("y%1").arg(page));
        EXPECT_EQ(layer(1, page), QStringLiteral("x%1").arg(page));
    }
}

// The target here is the final index, unlike in moveGraphic(), which counts before removal. Moving
// layer A from 0 to 2 gives "B C A", whereas moving graphic A to 2 gives "B A C".
TEST_F(DocumentFixture, MoveLayerEndsAtTheTargetIndex)
{
    const struct {
        int from, to;
        const char *names;
    } cases[] = {{0, 2, "B C A"}, {2, 0, "C A B"}, {1, 2, "A C B"}, {1, 0, "B A C"}, {1, 1, "A B C"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        doc = std::make_unique<ASDocument>();
        // Index 2 equals the layer count of a new document, so this appends a third layer behind
        // the two default ones.
        doc->insertLayerWithName(QStringLiteral("C"), 2);
        doc->replaceLayerNameAtIndex(0, QStringLiteral("A"));
        doc->replaceLayerNameAtIndex(1, QStringLiteral("B"));
        for (int i = 0; i < 3; ++i)
            fill(doc->layerNameAtIndex(i), i);
        doc->moveLayerAtIndex(c.from, c.to);
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            names << doc->layerNameAtIndex(i);
            EXPECT_EQ(layer(i), doc->layerNameAtIndex(i));  // graphics travel with their layer
        }
        EXPECT_EQ(names.join(' '), QLatin1String(c.names));
    }
}

// Asking for visibility is not a pure read: an index at or past the end appends a layer entry and
// answers true. A caller that probes unknown indices therefore changes the layer count.
TEST_F(DocumentFixture, LayerVisibilityPastTheEndAddsOneVisibleNewLayer)
{
    EXPECT_TRUE(doc->layerAtIndexIsVisible(2));
    EXPECT_EQ(doc->layerCount(), 3);
    EXPECT_EQ(doc->layerNameAtIndex(2), QStringLiteral("New Layer"));
    // Index 5 with three entries yields four, not six, so the index asked for may still be past
    // the end afterwards.
    EXPECT_TRUE(doc->layerAtIndexIsVisible(5));
    EXPECT_EQ(doc->layerCount(), 4);  // one entry, however far past the end
    EXPECT_EQ(doc->layerNameAtIndex(3), QStringLiteral("New Layer"));
    // The pages keep their own layers; graphic edits on the named-only layers are refused safely.
    EXPECT_EQ(doc->graphicsOnPage(0).size(), 2);
    doc->removeGraphicAtIndex(0, 3, 0);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
}

// Inserting at 1 moves the old layer 1 to 2 on both pages, which is why A and B are then looked
// for on layer 2.
TEST_F(DocumentFixture, InsertAndDeleteLayerOnEveryPage)
{
    doc->addPageWithGraphics({{}, {}});
    fill(QStringLiteral("A"), 1, 0);
    fill(QStringLiteral("B"), 1, 1);
    doc->insertLayerWithName(QStringLiteral("Middle"), 1);
    EXPECT_EQ(doc->layerCount(), 3);
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("Middle"));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(1));
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(doc->graphicsOnPage(page).size(), 3);
        EXPECT_TRUE(doc->graphicsOnPage(page).at(1).isEmpty());
    }
    EXPECT_EQ(layer(2, 1), QStringLiteral("B"));
    const GraphicPtr a = graphic(QStringLiteral("A"), 2, 0);
    doc->deleteLayerAtIndex(2);
    EXPECT_EQ(doc->layerCount(), 2);
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("Middle"));
    EXPECT_EQ(doc->graphicsOnPage(1).size(), 2);
    EXPECT_EQ(a->document(), nullptr);  // gone with its layer, no longer pointing here
}

// The duplicate goes directly after its source and takes the same name, so names do not identify a
// layer. Copies must keep their order: inserting each one at the front would turn "A B C" into "C'
// B' A'".
TEST_F(DocumentFixture, DuplicateLayerCopiesKeepTheirSourcesOrder)
{
    doc->addPageWithGraphics({{}, {}});
    fill(QStringLiteral("A B C"), 1, 0);
    fill(QStringLiteral("D"), 1, 1);
    step([&] { doc->duplicateLayerAtIndex(1); });
    EXPECT_EQ(doc->layerCount(), 3);
    EXPECT_EQ(doc->layerNameAtIndex(2), QStringLiteral("Foreground"));
    EXPECT_EQ(layer(1, 0), QStringLiteral("A B C"));
    EXPECT_EQ(layer(2, 0), QStringLiteral("A' B' C'"));
    EXPECT_EQ(layer(2, 1), QStringLiteral("D'"));
    // The prime in the stub's name marks a copy, which must be a separate object that belongs to
    // this document.
    const GraphicPtr copy = graphic(QStringLiteral("A'"), 2, 0);
    EXPECT_NE(copy, graphic(QStringLiteral("A"), 1, 0));
    EXPECT_EQ(copy->document(), doc.get());
    undo()->undo();  // the copies go; the layer itself has no undo of its own
    EXPECT_EQ(layer(2, 0), QString());
    EXPECT_EQ(doc->layerCount(), 3);
}

// Two pages are emptied in one step, so a single undo has to refill both, each graphic at its old
// index. K on layer 0 shows that other layers are left alone.
TEST_F(DocumentFixture, DeleteGraphicsOnLayerEmptiesItOnEveryPageAndUndoRestoresOrder)
{
    doc->addPageWithGraphics({{}, {}});
    fill(QStringLiteral("A B C"), 1, 0);
    fill(QStringLiteral("D E"), 1, 1);
    fill(QStringLiteral("K"), 0, 0);
    step([&] { doc->deleteGraphicsOnLayer(1); });
    EXPECT_EQ(layer(1, 0), QString());
    EXPECT_EQ(layer(1, 1), QString());
    EXPECT_EQ(layer(0, 0), QStringLiteral("K"));
    undo()->undo();
    EXPECT_EQ(layer(1, 0), QStringLiteral("A B C"));
    EXPECT_EQ(layer(1, 1), QStringLiteral("D E"));
}

// Moved graphics go to the start of the target's list in their own order: A and C moved onto "D"
// give "A C D". Inserting each at index 0 in turn would give "C A D" instead. A selected graphic
// that is not on the source layer is skipped.
TEST_F(DocumentFixture, MoveGraphicsBetweenLayersKeepsOrderInFront)
{
    struct Case {
        const char *what;
        QStringList selected;  // empty: every graphic
        // Expected names on layer 1 and on layer 0 after the move.
        const char *source, *target;
    };
    const Case cases[] = {
        {"a set", {"A", "C"}, "B", "A C D"},
        {"every graphic", {}, "", "A B C D"},
        {"a set with none of the layer", {"D"}, "A B C", "D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<ASDocument>();
        undo()->setGroupsByEvent(false);
        fill(QStringLiteral("A B C"), 1);
        fill(QStringLiteral("D"), 0);
        // The set holds plain pointers and owns nothing; the document keeps the graphics alive
        // while it is in use.
        QSet<ASGraphic *> set;
        // Looks on layer 1 first and then on layer 0, so that a case can select D, which is not on
        // the source layer.
        for (const QString &name : c.selected)
            set.insert((graphic(name, 1) ? graphic(name, 1) : graphic(name, 0)).get());
        // A null set means every graphic on the layer, so an empty selection in the table is
        // passed as null and not as an empty set.
        step([&] { doc->moveGraphics(c.selected.isEmpty() ? nullptr : &set, 1, 0); });
        EXPECT_EQ(layer(1), QLatin1String(c.source));
        EXPECT_EQ(layer(0), QLatin1String(c.target));
        undo()->undo();
        EXPECT_EQ(layer(1), QStringLiteral("A B C"));
        EXPECT_EQ(layer(0), QStringLiteral("D"));
    }
}

// With the same layer as source and target the call must do nothing; taking the graphics out and
// putting them back would leave a pointless undo entry.
TEST_F(DocumentFixture, MoveGraphicsOntoTheirOwnLayerChangesNothing)
{
    fill(QStringLiteral("A B C"));
    doc->moveGraphics(nullptr, 1, 1);
    EXPECT_EQ(layer(), QStringLiteral("A B C"));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(DocumentFixture, LayerSettersUndoToTheirOldValues)
{
    int redraws = 0;
    // The observer is limited to this document, and its callback writes to a local variable, so it
    // must be removed before the test returns.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASDocument::RedrawGraphicViewsNotification, doc.get(), [&](const Notification &) { ++redraws; });
    step([&] { doc->showLayerAtIndex(0, false); });
    step([&] { doc->replaceLayerNameAtIndex(1, QStringLiteral("Photos")); });
    step([&] { doc->setSelectedLayerIndex(0); });
    EXPECT_FALSE(doc->layerAtIndexIsVisible(0));
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("Photos"));
    EXPECT_EQ(doc->selectedLayerIndex(), 0);
    // Of the three changes just the visibility asks for a redraw; the new name and the new
    // selection do not.
    EXPECT_EQ(redraws, 1);
    // Undo runs backwards through the steps: selection first, then the name, then the visibility.
    undo()->undo();
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    undo()->undo();
    EXPECT_EQ(doc->layerNameAtIndex(1), QStringLiteral("Foreground"));
    undo()->undo();
    EXPECT_TRUE(doc->layerAtIndexIsVisible(0));
    // Undoing the visibility change must redraw as well, or the views would keep showing the old
    // state.
    EXPECT_EQ(redraws, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

// ---- Bounds

TEST(ASDocumentBounds, UnionsOfGraphicRectangles)
{
    const auto a = StubGraphic::make("A", QRectF(0, 0, 10, 10));
    const auto b = StubGraphic::make("B", QRectF(20, 5, 10, 20));
    const auto flat = StubGraphic::make("flat", QRectF(-50, -50, 100, 0));  // no area: adds nothing
    // Plain, drawing and shadow rectangles each differ, so a function that reads the wrong one
    // gives a different union.
    b->setRects(QRectF(20, 5, 10, 20), QRectF(19, 4, 12, 22), QRectF(15, 0, 20, 30));
    EXPECT_EQ(ASDocument::boundsForGraphics({}), QRectF());
    EXPECT_EQ(ASDocument::drawingBoundsForGraphics({}), QRectF());
    EXPECT_EQ(ASDocument::shadowBoundsForGraphics({}), QRectF());
    EXPECT_EQ(ASDocument::boundsForGraphics({a}), QRectF(0, 0, 10, 10));
    // B reaches 20 + 10 = 30 across and 5 + 20 = 25 down, and A supplies the origin.
    EXPECT_EQ(ASDocument::boundsForGraphics({a, b}), QRectF(0, 0, 30, 25));
    // QRectF's own union ignores just null rectangles, with both sides zero. This one is 100 wide,
    // so a plain union would stretch the result to -50; empty rectangles have to be skipped
    // explicitly.
    EXPECT_EQ(ASDocument::boundsForGraphics({a, flat, b}), QRectF(0, 0, 30, 25));
    EXPECT_EQ(ASDocument::boundsForGraphics({flat, a}), QRectF(0, 0, 10, 10));
    // On its own the flat rectangle is returned as it is, since there is no other one to prefer.
    EXPECT_EQ(ASDocument::boundsForGraphics({flat}), QRectF(-50, -50, 100, 0));
    EXPECT_EQ(ASDocument::drawingBoundsForGraphics({a, b}), QRectF(0, 0, 31, 26));
    EXPECT_EQ(ASDocument::shadowBoundsForGraphics({a, b}), QRectF(0, 0, 35, 30));  // with handles
}

// ---- Invalidation and the observers of the pages

TEST_F(DocumentFixture, InvalidationReachesEveryPageObserverWithThePage)
{
    FakeWindowHost first, second;
    first.show(doc.get());
    second.show(doc.get());
    doc->addPageWithGraphics({{}, {}});
    const auto g = StubGraphic::make("G");
    doc->insertGraphic(g, 0, 0, 1);
    // One entry, from the insertion: adding a page with empty layers invalidates no graphic.
    ASSERT_EQ(first.invalidations.size(), 1);
    EXPECT_EQ(first.invalidations.at(0), qMakePair(static_cast<ASGraphic *>(g.get()), 1));
    EXPECT_EQ(second.invalidations.size(), 1);
    // No page is passed, so the document has to find the one that holds the graphic, here page 1.
    doc->invalidateGraphic(g.get());
    EXPECT_EQ(first.invalidations.size(), 2);
    EXPECT_EQ(first.invalidations.last().second, 1);
    const auto stranger = StubGraphic::make("S");
    doc->invalidateGraphic(stranger.get());
    // A graphic that is on no page is ignored and does not reach the observers.
    EXPECT_EQ(first.invalidations.size(), 2);
}

// The window ends its path-point editing when told (the shell's window controller test holds that).
TEST_F(DocumentFixture, RemovingAGraphicTellsTheWindowSoItCanEndPathPointEditing)
{
    FakeWindowHost window;
    window.show(doc.get());
    fill(QStringLiteral("A B"));
    doc->removeGraphicAtIndex(0, 1, 0);
    EXPECT_EQ(window.removals, 1);
}

TEST_F(DocumentFixture, DestroyedDocumentLeavesNoGraphicPointingAtIt)
{
    fill(QStringLiteral("A B"));
    // A is held strongly and B weakly on purpose: A must survive to show its cleared pointer, and
    // B must die with the undo stack.
    const GraphicPtr a = graphic(QStringLiteral("A"));
    std::weak_ptr<ASGraphic> b = graphic(QStringLiteral("B"));
    step([&] { doc->removeGraphicAtIndex(1, 1, 0); });  // B now lives only on the undo stack
    // Destroying the document has to clear the pointer in each graphic that lives on, or A would
    // be left with a dangling one.
    doc.reset();
    EXPECT_EQ(a->document(), nullptr);
    EXPECT_TRUE(b.expired());
}

} // namespace
