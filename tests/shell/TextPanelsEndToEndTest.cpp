// The text panels at work in the real program: a text box on the open page is selected, Ctrl+6 shows
// the Font panel, a family is chosen by typing its first letters and a size of 18 typed in, Shift+
// Ctrl+6 shows Typography and Capitalise changes the words; the case change is undone and redone from
// the keyboard, and the saved file holds the family, the size and the words after a restart. Every
// text panel is reached by its key or its button: the alignment buttons and the preview button on the
// Font panel, Font Preview (whose resize grip sizes the inspector for the next time, across a
// restart), and Curved Text for a curved box made from the toolbar.
#include "RealWindowFixture.h"

#include "ASCompImageButton.h"
#include "ASCurvedTextPanel.h"
#include "ASFontPanel.h"
#include "ASFontPreview.h"
#include "ASFontPreviewPanel.h"
#include "ASTextArea.h"
#include "ASTextRuns.h"
#include "ASTypographyPanel.h"
#include "HUDComboBox.h"
#include "HUDRadioButton.h"
#include "HUDResizeBox.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "Toolbar.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// The edit area brings the inspectors up to date when the event loop is about to wait.
void letTheWindowUpdate()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

class TextPanelsEndToEndTest : public RealWindowTest
{
protected:
    // The fixture library, with a text box on the first page (the page the program opens on).
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString path = pagePath();
        ASDocument document;
        QString error;
        ASSERT_TRUE(document.readFromFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        using namespace TextAttributes;
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(100, 60, 420, 80));
        box->setContents(AttributedString(QStringLiteral("sunny DAY at the beach"),
                                          {{Font, makeFont(QStringLiteral("Liberation Sans"), 36)}, {Color, QColor(Qt::black)}}));
        document.insertGraphic(box, 0, document.layerCount() - 1, 0);
        ASWindowController window;
        window.setDocument(&document);
        ASSERT_TRUE(document.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }
    static QString pagePath()
    {
        return stringByAppendingPathComponent(
            stringByAppendingPathComponent(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Summer Holiday")),
            QStringLiteral("Beach.albumora"));
    }
    std::shared_ptr<ASTextArea> theBox() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (auto box = std::dynamic_pointer_cast<ASTextArea>(g))
                    return box;
        return nullptr;
    }
    static QKeyCombination redoKey() { return QKeySequence(QKeySequence::Redo)[0]; }
    static QFont fontOf(const ASTextArea &box, qint64 index)
    {
        return box.contents()->attribute(TextAttributes::Font, index).value<QFont>();
    }
    // Types as the keyboard does: to the window that has it.
    static void typeIntoFocus(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
    }
    // The first click into an inspector field selects all of its text, so what is typed replaces it.
    void clickToType(QLineEdit *field)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 9));
        runPendingEvents();
        ASSERT_EQ(field->selectedText(), field->text());
    }
    static void keyIntoFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
        runPendingEvents();
    }
};

TEST_F(TextPanelsEndToEndTest, AFamilyTypedASizeAndCapitalisedWordsAreSavedAsTheyWereLeft)
{
    launch();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);

    // 1. A click selects the box; Ctrl+6 shows the Font panel.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    letTheWindowUpdate();
    advanceClock(600);
    ASSERT_TRUE(inspector->isWindowVisible());
    QTest::keyClick(window(), Qt::Key_6, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 10);
    auto *font = static_cast<ASFontPanel *>(inspector->panel(10));
    EXPECT_EQ(font->familyBox()->currentText(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font->sizeBox()->currentText(), QStringLiteral("36"));

    // The first letters of a family, in any case, and Return.
    QLineEdit *family = font->familyBox()->lineEdit();
    clickToType(family);
    ASSERT_EQ(QGuiApplication::focusWindow(), inspector->window()->windowHandle());
    typeIntoFocus(QStringLiteral("dejavu se"));
    EXPECT_EQ(family->text(), QStringLiteral("DejaVu Serif"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    runPendingEvents();
    EXPECT_EQ(fontOf(*box, 0).family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(fontOf(*box, 0).pointSizeF(), 36);

    // A size of 18.
    QLineEdit *size = font->sizeBox()->lineEdit();
    clickToType(size);
    typeIntoFocus(QStringLiteral("18"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    runPendingEvents();
    EXPECT_EQ(fontOf(*box, 0).pointSizeF(), 18);
    EXPECT_EQ(fontOf(*box, 0).family(), QStringLiteral("DejaVu Serif"));
    UndoManager *undo = controller()->document()->undoManager();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Set Font"));

    // 2. Shift+Ctrl+6 shows Typography; Capitalise.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 16);
    auto *typography = static_cast<ASTypographyPanel *>(inspector->panel(16));
    QTest::mouseClick(typography->caseButton(ASTypographyPanel::NormalCaseButton), Qt::LeftButton);
    runPendingEvents();
    const QString capitalised = QStringLiteral("Sunny Day At The Beach");
    EXPECT_EQ(box->contents()->string(), capitalised);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Case"));

    // 3. Ctrl+Z and redo, from the keyboard where it is (the inspector's undo acts on the page).
    keyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->contents()->string(), QStringLiteral("sunny DAY at the beach"));
    EXPECT_EQ(fontOf(*box, 0).pointSizeF(), 18) << "the size was a step of its own";
    keyIntoFocus(redoKey().key(), redoKey().keyboardModifiers());
    EXPECT_EQ(box->contents()->string(), capitalised);
    // Ctrl+S in the main window.
    window()->activateWindow();
    runPendingEvents();
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASDocument onDisk;
    ASSERT_TRUE(onDisk.readFromFile(pagePath(), QStringLiteral("Albumora Format"), nullptr));
    std::shared_ptr<ASTextArea> saved;
    for (const GraphicList &layer : onDisk.graphicsOnPage(0))
        for (const GraphicPtr &g : layer)
            if (auto text = std::dynamic_pointer_cast<ASTextArea>(g); text && !saved)
                saved = text;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->contents()->string(), capitalised);
    for (qint64 i : {qint64(0), saved->contents()->length() - 1}) {
        EXPECT_EQ(fontOf(*saved, i).family(), QStringLiteral("DejaVu Serif")) << i;
        EXPECT_EQ(fontOf(*saved, i).pointSizeF(), 18) << i;
    }
    const std::shared_ptr<ASTextArea> reopened = theBox();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->contents()->string(), capitalised);
}

// While the box is edited in place the panels act on the editor's selection only.
TEST_F(TextPanelsEndToEndTest, ASizeAndLowerCaseWhileEditingChangeOnlyTheSelectedWord)
{
    launch();
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    // Selected first, so the inspector comes up; then opened for editing.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    letTheWindowUpdate();
    advanceClock(600);
    ASSERT_TRUE(inspector->isWindowVisible());
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);
    // "DAY", chosen from the keyboard: to the start, over "sunny ", then three letters.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(editor->selectedRange(), (TextRange{6, 3}));
    letTheWindowUpdate();
    advanceClock(600);
    ASSERT_TRUE(inspector->isWindowVisible());

    QTest::keyClick(window(), Qt::Key_6, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 10);
    auto *font = static_cast<ASFontPanel *>(inspector->panel(10));
    EXPECT_EQ(font->sizeBox()->currentText(), QStringLiteral("36"));
    clickToType(font->sizeBox()->lineEdit());
    typeIntoFocus(QStringLiteral("20"));
    keyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(fontOf(*box, 6).pointSizeF(), 20);
    EXPECT_EQ(fontOf(*box, 8).pointSizeF(), 20);
    EXPECT_EQ(fontOf(*box, 5).pointSizeF(), 36);
    EXPECT_EQ(fontOf(*box, 9).pointSizeF(), 36);

    keyIntoFocus(Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(inspector->selectedToolsTag(), 16);
    auto *typography = static_cast<ASTypographyPanel *>(inspector->panel(16));
    QTest::mouseClick(typography->caseButton(ASTypographyPanel::LowerCaseButton), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(box->contents()->string(), QStringLiteral("sunny day at the beach"));
    EXPECT_EQ(editor->selectedRange(), (TextRange{6, 3})) << "the word stays selected";
    EXPECT_EQ(fontOf(*box, 6).pointSizeF(), 20) << "the case keeps the runs";

    // The editor closes on a press beside the box; the page is saved and read again.
    window()->activateWindow();
    runPendingEvents();
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().bottomLeft() + QPointF(10, 40)));
    runPendingEvents();
    EXPECT_EQ(canvas()->editingGraphic(), nullptr);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    restart();
    const std::shared_ptr<ASTextArea> reopened = theBox();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->contents()->string(), QStringLiteral("sunny day at the beach"));
    EXPECT_EQ(fontOf(*reopened, 7).pointSizeF(), 20);
    EXPECT_EQ(fontOf(*reopened, 0).pointSizeF(), 36);
}

TEST_F(TextPanelsEndToEndTest, EveryTextPanelIsReachedByItsKeyOrButtonAndCurvedTextFromTheToolbar)
{
    launch();
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    UndoManager *undo = controller()->document()->undoManager();
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    letTheWindowUpdate();
    advanceClock(600);
    ASSERT_TRUE(inspector->isWindowVisible());

    // The alignment buttons on the Font panel (Ctrl+6): Centre on the box that is not being edited.
    QTest::keyClick(window(), Qt::Key_6, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 10);
    auto *font = static_cast<ASFontPanel *>(inspector->panel(10));
    QTest::mouseClick(font->alignmentButton(ASFontPanel::CenterButton), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(ASTextRuns::alignmentForText(*box->contents(), {0, box->contents()->length()}), 2);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Set Alignment"));
    EXPECT_TRUE(controller()->document()->isDocumentEdited());

    // The preview button shows Font Preview at its first size; its grip makes the inspector bigger.
    QTest::mouseClick(font->previewButton(), Qt::LeftButton);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 23);
    EXPECT_EQ(inspector->panelView()->size(), QSize(495, 350));
    auto *preview = static_cast<ASFontPreviewPanel *>(inspector->panel(23));
    EXPECT_EQ(preview->preview()->previewString(), QStringLiteral("sunny DAY at the beach"));
    // A family clicked in the preview's list gives the whole box that font at the preview's size.
    QListWidget *families = preview->preview()->familyList();
    const QList<QListWidgetItem *> serif = families->findItems(QStringLiteral("Liberation Serif"), Qt::MatchExactly);
    ASSERT_EQ(serif.size(), 1);
    families->scrollToItem(serif.first());
    QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, families->visualItemRect(serif.first()).center());
    runPendingEvents();
    for (qint64 i : {qint64(0), box->contents()->length() - 1}) {
        EXPECT_EQ(fontOf(*box, i).family(), QStringLiteral("Liberation Serif")) << i;
        EXPECT_EQ(fontOf(*box, i).pointSizeF(), 36) << i;
    }
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Set Font"));

    HUDResizeBox *grip = preview->resizeBox();
    ASSERT_TRUE(grip->isVisible());
    const QPoint press = grip->mapToGlobal(QPoint(8, 8));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(grip, grip->mapFromGlobal(press + QPoint(40, 30)));
    QTest::mouseMove(grip, grip->mapFromGlobal(press + QPoint(80, 50)));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(press + QPoint(80, 50)));
    runPendingEvents();
    EXPECT_EQ(inspector->window()->size(), QSize(575, 420));
    EXPECT_EQ(inspector->panelView()->size(), QSize(575, 400));

    // Typography by Shift+Ctrl+6, Font Preview again by Ctrl+Alt+6, at the size the grip left.
    keyIntoFocus(Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(inspector->selectedToolsTag(), 16);
    keyIntoFocus(Qt::Key_6, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(inspector->selectedToolsTag(), 23);
    EXPECT_EQ(inspector->panelView()->size(), QSize(575, 420 - 22));

    // Curved Text is offered for a curved box: the toolbar's Curved Text makes one, selected, and
    // Shift+Ctrl+2 shows its panel; Spiral sets it on a spiral as a step of its own.
    window()->activateWindow();
    runPendingEvents();
    Toolbar *toolbar = controller()->editToolbar();
    ASSERT_NE(toolbar, nullptr);
    QWidget *newCurved = toolbar->widgetForItem(toolbar->itemWithIdentifier(QStringLiteral("ASInsertCurvedTextID")));
    ASSERT_NE(newCurved, nullptr);
    QTest::mouseClick(newCurved, Qt::LeftButton);
    letTheWindowUpdate();
    const GraphicList selected = canvas()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1);
    const auto curved = std::dynamic_pointer_cast<ASTextArea>(selected.first());
    ASSERT_NE(curved, nullptr);
    ASSERT_TRUE(curved->isCurved());
    QTest::keyClick(window(), Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 22);
    auto *curvedPanel = static_cast<ASCurvedTextPanel *>(inspector->panel(22));
    QTest::mouseClick(curvedPanel->spiralButton(), Qt::LeftButton, {}, QPoint(6, 9));
    runPendingEvents();
    EXPECT_TRUE(curved->isSpiral());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Curved Text Settings"));
    keyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(curved->isSpiral());
    keyIntoFocus(redoKey().key(), redoKey().keyboardModifiers());
    EXPECT_TRUE(curved->isSpiral());

    window()->activateWindow();
    runPendingEvents();
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    restart();
    ASDocument onDisk;
    ASSERT_TRUE(onDisk.readFromFile(pagePath(), QStringLiteral("Albumora Format"), nullptr));
    int spirals = 0;
    for (const GraphicList &layer : onDisk.graphicsOnPage(0))
        for (const GraphicPtr &g : layer)
            if (auto text = std::dynamic_pointer_cast<ASTextArea>(g); text && text->isCurved() && text->isSpiral())
                ++spirals;
    EXPECT_EQ(spirals, 1);
    // The saved size is the next process's too.
    EXPECT_EQ(ASFontPreviewPanel::chosenPanelSize(), QSize(575, 398));
}

}  // namespace
