// A page keeps the zoom it was saved at: zoomed in with View > Zoom In's key and saved with File >
// Save's, the page opens at that zoom again, after another page and after a restart. Its file keeps
// the position under "ZoomSliderValue", a key that readers of older files pass over; a page stored
// without the key (every older file), or with a position the zoom control does not have, opens at
// the zoom the window has.
#include "PagePackageFormat.h"
#include "RealWindowFixture.h"

#include <QFile>

namespace {

class PageZoomWindowTest : public RealWindowTest
{
protected:
    int pageIndex(const char *name) const
    {
        return int(controller()->library().pageNamesArray().indexOf(QString::fromLatin1(name)));
    }
    static QByteArray contentsOf(const QString &page)
    {
        QFile file(page + "/" + PagePackageFormat::ContentsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The page file as it was stored, with the key added as another program might have written it.
    static void storeZoomText(const QString &page, QByteArray contents, const QString &text)
    {
        const qsizetype end = contents.lastIndexOf('}');
        ASSERT_GT(end, 0);
        contents.insert(end, "ZoomSliderValue = \"" + text.toLatin1() + "\";\n");
        QFile file(page + "/" + PagePackageFormat::ContentsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
};

TEST_F(PageZoomWindowTest, APageOpensAtTheZoomItWasSavedAt)
{
    launch();
    openPageInGrid(pageIndex("Harbour"), "Harbour.albumora");
    const QString harbour = controller()->document()->fileName();
    ASSERT_DOUBLE_EQ(controller()->zoomFactor(), 1.0);
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_DOUBLE_EQ(controller()->zoomSliderValue(), 7.3);  // 200 %
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_TRUE(contentsOf(harbour).contains("ZoomSliderValue")) << contentsOf(harbour).toStdString();
    {
        ASDocument reread;
        ASSERT_TRUE(reread.readFromFile(harbour, QStringLiteral("Albumora Format"), nullptr));
        EXPECT_EQ(reread.storedZoomSliderValue(), std::optional<double>(7.3));
    }

    // The beach was never saved with a zoom: it opens at the window's 200 %; at 100 % the harbour
    // comes back at its own 200 %.
    openPageInGrid(pageIndex("Beach"), "Beach.albumora");
    EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), 7.3);
    QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
    ASSERT_DOUBLE_EQ(controller()->zoomFactor(), 1.0);
    openPageInGrid(pageIndex("Harbour"), "Harbour.albumora");
    EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), 7.3);
    EXPECT_NEAR(controller()->zoomFactor(), 2.0014, 1e-4);
    // The canvas is laid out for it: the page is twice its size in pixels.
    const QRect page = canvas()->pageToViewTransform().mapRect(canvas()->visiblePageRect()).toRect();
    EXPECT_NEAR(page.width(), 2.0014 * fixture::PageSide, 2);

    // A new start opens the page that was open, at its zoom.
    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith("Harbour.albumora"));
    EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), 7.3);
}

TEST_F(PageZoomWindowTest, APageWithoutAUsableZoomOpensAtTheWindowsZoom)
{
    struct Case {
        const char *name;
        const char *stored;  // null: no key, as in every older file
    };
    const Case cases[] = {{"no key", nullptr}, {"not a number", "near"}, {"beyond the slider", "42"}, {"below it", "0.5"}};
    launch();
    const QString beach = ASAlbumLibraryController::scrapbooksPath() + "/Summer Holiday/Beach.albumora";
    const QByteArray stored = contentsOf(beach);
    ASSERT_FALSE(stored.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openPageInGrid(pageIndex("Harbour"), "Harbour.albumora");
        QTest::keyClick(window(), Qt::Key_Minus, Qt::ControlModifier);  // 67 %
        const double before = controller()->zoomSliderValue();
        ASSERT_DOUBLE_EQ(before, 5.09);
        if (c.stored)
            storeZoomText(beach, stored, QString::fromLatin1(c.stored));
        openPageInGrid(pageIndex("Beach"), "Beach.albumora");
        EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), before);
        EXPECT_EQ(controller()->document()->storedZoomSliderValue(), std::nullopt);
        // The rest of the page reads as before.
        EXPECT_NE(theShape(), nullptr);
        QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
    }
}

}  // namespace
