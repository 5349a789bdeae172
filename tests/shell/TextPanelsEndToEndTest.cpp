// The text panels at work in the real program: a text box on the open page is selected, Ctrl+6 shows
// the Font panel, a family is chosen by typing its first letters and a size of 18 typed in, Shift+
// Ctrl+6 shows Typography and Capitalise changes the words; the case change is undone and redone from
// the keyboard, and what was saved comes back after a restart.
#include "RealWindowFixture.h"

#include "ASCompImageButton.h"
#include "ASFontPanel.h"
#include "ASTextArea.h"
#include "ASTypographyPanel.h"
#include "HUDComboBox.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "TextAttributes.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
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
        const QString path = stringByAppendingPathComponent(
            stringByAppendingPathComponent(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Summer Holiday")),
            QStringLiteral("Beach.albumora"));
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
    std::shared_ptr<ASTextArea> theBox() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (auto box = std::dynamic_pointer_cast<ASTextArea>(g))
                    return box;
        return nullptr;
    }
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
    void clickToType(QLineEdit *field)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 9));
        runPendingEvents();
        field->selectAll();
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

    // 3. Undo and redo from the main window's keys, then Ctrl+S.
    window()->activateWindow();
    runPendingEvents();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(box->contents()->string(), QStringLiteral("sunny DAY at the beach"));
    EXPECT_EQ(fontOf(*box, 0).pointSizeF(), 18) << "the size was a step of its own";
    const QKeyCombination redoKey = QKeySequence(QKeySequence::Redo)[0];
    QTest::keyClick(window(), redoKey.key(), redoKey.keyboardModifiers());
    runPendingEvents();
    EXPECT_EQ(box->contents()->string(), capitalised);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    const std::shared_ptr<ASTextArea> reopened = theBox();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->contents()->string(), capitalised);
    for (qint64 i : {qint64(0), reopened->contents()->length() - 1}) {
        EXPECT_EQ(fontOf(*reopened, i).family(), QStringLiteral("DejaVu Serif")) << i;
        EXPECT_EQ(fontOf(*reopened, i).pointSizeF(), 18) << i;
    }
}

}  // namespace
