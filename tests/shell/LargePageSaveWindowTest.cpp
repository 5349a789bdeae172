// A page of many graphics of every kind, some with words and some with pictures held only in memory,
// moved as a whole in the real window and saved with Ctrl+S: a large page is put into words in pieces
// on several threads, and the file a new start reads holds every graphic where the move left it,
// byte for byte what the page's whole dictionary is written as on one thread.
#include "ASTextArea.h"
#include "PagePackageFormat.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "RealWindowFixture.h"
#include "StringForms.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QFile>
#include <QImage>

namespace {

const char *const Kinds[] = {"ASRectangle", "ASCircle", "ASTextArea", "ASLine", "ASCurvedLine", "ASStar",
                             "ASRoundedRect", "ASArrow", "ASSpeechBubble", "ASImage"};
constexpr int Count = 90;  // several pieces of the parallel writer, and an uneven last one

QString beachPath()
{
    return ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday/Beach.albumora");
}

class LargePageSaveWindowTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        ASDocument document;
        QString error;
        ASSERT_TRUE(document.readFromFile(beachPath(), QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        for (int i = 0; i < Count; ++i) {
            const GraphicPtr graphic = ASGraphic::graphicWithPropertyListRepresentation(
                {{"Class", QString::fromLatin1(Kinds[i % std::size(Kinds)])},
                 {"Bounds", stringFromRect(QRectF(20 + (i % 10) * 40, 30 + (i / 10) * 30, 30, 20))}});
            ASSERT_NE(graphic, nullptr) << Kinds[i % std::size(Kinds)];
            graphic->setFillColor(QColor(i * 2, 255 - i, 100));
            graphic->setRotation(0.5 * i);
            if (auto *text = dynamic_cast<ASTextArea *>(graphic.get()); text && i % 4 == 2)
                text->setContents(QStringLiteral("Caption %1 — “été”").arg(i));
            if (i % 9 == 0) {
                QImage picture(5, 3, QImage::Format_RGB32);
                picture.fill(QColor(i, 40, 200));
                graphic->setImage(picture, ASGraphic::FillImage);
            }
            document.insertGraphic(graphic, 0, document.layerCount() - 1, 0);
        }
        ASWindowController window;
        window.setDocument(&document);
        ASSERT_TRUE(document.saveToFile(beachPath(), QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }
};

TEST_F(LargePageSaveWindowTest, AManyGraphicPageMovedAndSavedWithTheKeyboardIsReadBackWhole)
{
    launch();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    const GraphicList before = onPage(*controller()->document());
    ASSERT_GT(before.size(), Count);
    QList<QRectF> bounds;
    QStringList words;
    for (const GraphicPtr &graphic : before) {
        bounds.append(pageBounds(*graphic));
        const auto *text = dynamic_cast<const ASTextArea *>(graphic.get());
        words.append(text && text->ownContents() ? text->ownContents()->string() : QString());
    }

    // Every graphic selected with Edit > Select All and nudged a point to the right: one step.
    choose("selectAll:");
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), before.size());
    QTest::keyClick(canvas(), Qt::Key_Right);
    runPendingEvents();
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Nudge"));
    EXPECT_EQ(pageBounds(*before.first()), bounds.first().translated(1, 0));

    // Saved with the keyboard shortcut of File > Save, and read back by a new start.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();

    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(beachPath(), QStringLiteral("Albumora Format"), nullptr));
    const GraphicList after = onPage(reread);
    ASSERT_EQ(after.size(), before.size());
    int pictures = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.at(i)->className(), before.at(i)->className());
        EXPECT_EQ(pageBounds(*after.at(i)), bounds.at(i).translated(1, 0));
        EXPECT_EQ(after.at(i)->fillColor(), before.at(i)->fillColor());
        const auto *text = dynamic_cast<const ASTextArea *>(after.at(i).get());
        EXPECT_EQ(text && text->ownContents() ? text->ownContents()->string() : QString(), words.at(i));
        pictures += !after.at(i)->imageOfType(ASGraphic::FillImage).isNull();
    }
    EXPECT_GE(pictures, Count / 9);

    // The file is what one thread writes for the page it holds.
    PlistDictionary whole{{PagePackageFormat::GraphicsListKey, PagePackageFormat::graphicsListForPages(reread.graphicsArray(), true)}};
    reread.addAuxiliaryDocumentInfoToDict(whole);
    QFile contents(beachPath() + QStringLiteral("/Contents.zemrad"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents.readAll().toStdString(), PropertyList::writeOldStyle(QVariant::fromValue(whole)).toStdString());
}

}  // namespace
