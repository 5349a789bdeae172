// The canvas's undoable text attribute changes: a font or colour set run by run inside one undo step
// comes back run by run; a missing font or colour is removed and put back as missing; the background
// flag picks the background colour; ranges outside the text change nothing; and an undo of a text
// that has gone away does nothing.
#include "CanvasFixture.h"

#include "TextAttributes.h"
#include "TextStorage.h"

namespace {

using namespace TextAttributes;

class TextAttributeUndoTest : public CanvasFixture
{
protected:
    UndoManager *undo() const { return doc->undoManager(); }
    // Changes made between begin and end are one step, as an inspector action makes them.
    template <class Change>
    void step(Change change)
    {
        undo()->beginUndoGrouping();
        change();
        undo()->endUndoGrouping();
    }
};

TEST_F(TextAttributeUndoTest, RunsChangedInOneStepComeBackRunByRun)
{
    AttributedString text(QStringLiteral("red"), {{Font, makeFont(QStringLiteral("Liberation Sans"), 12)}, {Color, QColor(Qt::red)}});
    text.append(AttributedString(QStringLiteral("plain"), {}));
    text.append(AttributedString(QStringLiteral("blue"), {{Font, makeFont(QStringLiteral("DejaVu Sans"), 30)}, {Color, QColor(Qt::blue)}}));
    TextStorage storage(text);
    const QFont serif = makeFont(QStringLiteral("Liberation Serif"), 18);
    step([&] {
        for (TextRange run : {TextRange{0, 3}, TextRange{3, 5}, TextRange{8, 4}}) {
            canvas->setFontForText(&storage, run, &serif);
            canvas->setColorForText(&storage, run, QColor(Qt::green), false);
        }
        canvas->setColorForText(&storage, {3, 5}, QColor(Qt::yellow), true);
        canvas->setFontForText(&storage, {8, 4}, nullptr);
    });
    EXPECT_EQ(storage.attribute(Font, 0).value<QFont>(), serif);
    EXPECT_FALSE(storage.attribute(Font, 9).isValid()) << "no font removes it";
    EXPECT_EQ(storage.attribute(BackgroundColor, 4).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(storage.attribute(Color, 4).value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(undo()->undoCount(), 1);
    undo()->undo();
    EXPECT_EQ(storage.attributedString(), text) << "each run has its own font and colour back, the plain run none";
    undo()->redo();
    EXPECT_EQ(storage.attribute(Color, 10).value<QColor>(), QColor(Qt::green));
    EXPECT_FALSE(storage.attribute(Font, 10).isValid());
}

TEST_F(TextAttributeUndoTest, RangesOutsideTheTextAndTextsThatWentAwayChangeNothing)
{
    TextStorage storage(AttributedString(QStringLiteral("words"), {{Color, QColor(Qt::red)}}));
    const QFont font = makeFont(QStringLiteral("Liberation Sans"), 12);
    step([&] {
        canvas->setFontForText(&storage, {5, 2}, &font);
        canvas->setFontForText(&storage, {2, 0}, &font);
        canvas->setColorForText(&storage, {-1, 3}, QColor(Qt::blue), false);
        canvas->setColorForText(nullptr, {0, 3}, QColor(Qt::blue), false);
    });
    EXPECT_EQ(undo()->undoCount(), 0) << "nothing changed, nothing to undo";
    EXPECT_EQ(storage.attributedString(), AttributedString(QStringLiteral("words"), {{Color, QColor(Qt::red)}}));

    auto gone = std::make_unique<TextStorage>(AttributedString(QStringLiteral("gone")));
    step([&] { canvas->setColorForText(gone.get(), {0, 4}, QColor(Qt::blue), false); });
    gone.reset();
    ASSERT_TRUE(undo()->canUndo());
    undo()->undo();
    EXPECT_FALSE(undo()->canRedo()) << "an undo that found no text records nothing to redo";
}

}  // namespace
