// The general pasteboard: named types travel as MIME formats of our own both ways, a type is never
// announced without data, the change count follows every change (ours and another program's), and
// what the clipboard holds is read within limits.
#include "Pasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(Pasteboard, NamedTypesTravelAsMimeFormatsAndBack)
{
    const struct {
        QString type;
        QString mime;
    } cases[] = {
        {"ZEMRA Print Line", "application/x-albumora-graphics"},
        {"ZEMRA Print Line 1", "application/x-albumora-library-graphics"},
        {"image/tiff", "image/tiff"},
        {"text/uri-list", "text/uri-list"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(Pasteboard::mimeTypeForType(c.type), c.mime);
        EXPECT_EQ(Pasteboard::typeForMimeType(c.mime), c.type);
    }
    EXPECT_EQ(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), QStringLiteral("application/x-albumora-graphics"));
    EXPECT_EQ(Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType),
              QStringLiteral("application/x-albumora-library-graphics"));
}

TEST(Pasteboard, WritesOnlyTypesWithDataAndReadsThemBack)
{
    Pasteboard &board = Pasteboard::generalPasteboard();
    board.setItems({{Pasteboard::GraphicsType, "{GraphicsList = ();}"}, {Pasteboard::TIFFType, QByteArray()}});
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-albumora-graphics")});
    EXPECT_TRUE(board.hasType(Pasteboard::GraphicsType));
    EXPECT_FALSE(board.hasType(Pasteboard::TIFFType));
    EXPECT_EQ(board.availableTypeFromArray({Pasteboard::LibraryGraphicsType, Pasteboard::GraphicsType}), Pasteboard::GraphicsType);
    EXPECT_EQ(board.availableTypeFromArray({Pasteboard::LibraryGraphicsType}), QString());
    EXPECT_EQ(board.dataForType(Pasteboard::GraphicsType, 1000), QByteArray("{GraphicsList = ();}"));
    // More than the reader takes is no data at all, never a cut-off part.
    EXPECT_EQ(board.dataForType(Pasteboard::GraphicsType, 5), QByteArray());
}

TEST(Pasteboard, TheChangeCountFollowsOurWritesAndAnotherProgramsChanges)
{
    Pasteboard &board = Pasteboard::generalPasteboard();
    const qint64 start = board.changeCount();
    const qint64 written = board.setItems({{Pasteboard::GraphicsType, "a"}});
    EXPECT_GT(written, start);
    EXPECT_EQ(board.changeCount(), written);
    // Reading changes nothing.
    (void)board.dataForType(Pasteboard::GraphicsType, 100);
    EXPECT_EQ(board.changeCount(), written);
    // Someone else copies text: the contents are new.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_GT(board.changeCount(), written);
    EXPECT_FALSE(board.hasType(Pasteboard::GraphicsType));
}

TEST(Pasteboard, FileNamesAreLocalFilesOnlyAndPicturesAreReadWithinTheLimit)
{
    Pasteboard &board = Pasteboard::generalPasteboard();
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl(QStringLiteral("https://example.com/b.png")),
                    QUrl::fromLocalFile(QStringLiteral("/tmp/c d.jpg"))});
    QGuiApplication::clipboard()->setMimeData(files);
    EXPECT_EQ(board.fileNames(), (QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/c d.jpg")}));
    EXPECT_TRUE(board.image(1 << 20).isNull());

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    auto *picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(picture);
    const QImage read = board.image(1 << 20);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(4, 3));
    EXPECT_EQ(read.pixelColor(1, 1), QColor(Qt::red));
    // A picture larger than allowed once decoded is refused before it is decoded.
    EXPECT_TRUE(board.image(4 * 3 * 4 - 1).isNull());
}

} // namespace
