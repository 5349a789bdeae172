// Inputs the graphics-contents fuzzer found, kept as files in tests/data/fuzz/graphics-contents: each
// loads as a page and as pasteboard data, and a damaged page put right by its first save changes no
// more on later ones (a shadow angle of many turns lost one turn on every save).
#include "PackageFixture.h"

#include <QDir>

namespace {

class PackageFuzzRegressionTest : public PackageFixture
{
protected:
    static QByteArray saved(const QByteArray &contents)
    {
        ASDocument page;
        QString error;
        EXPECT_TRUE(page.loadDataRepresentation(contents, QStringLiteral("Albumora Format"), &error)) << error;
        return page.documentData();
    }
};

TEST_F(PackageFuzzRegressionTest, EveryKeptInputSettlesAfterOneSave)
{
    const QDir folder(testDataPath("fuzz/graphics-contents"));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << folder.path();
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();

        const QByteArray first = saved(input);
        ASSERT_FALSE(first.isEmpty());
        const QByteArray second = saved(first);
        EXPECT_EQ(saved(second), second);

        const GraphicList pasted = ASDocument::graphicsForData(input);
        const QByteArray copied = ASDocument::dataForGraphics(ASDocument::graphicsForData(ASDocument::dataForGraphics(pasted)));
        EXPECT_EQ(ASDocument::dataForGraphics(ASDocument::graphicsForData(copied)), copied);
    }
}

TEST_F(PackageFuzzRegressionTest, AStoredShadowAngleOfSeveralTurnsIsReadAsLessThanOne)
{
    const struct {
        const char *stored;
        const char *read;
    } cases[] = {{"9666", "306"}, {"720", "0"}, {"700", "340"}, {"360", "0"}, {"359", "359"}, {"45", "45"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray contents =
            QByteArray("{GraphicsList=({Class=ASGraphic;ShadowHeight=3;ShadowAzimuth=") + c.stored + ";});}";
        const QVariantMap dict = PropertyList::readOldStyle(saved(contents)).toMap();
        const QVariantMap graphic =
            dict.value("GraphicsList").toList().value(0).toList().value(1).toList().value(0).toMap();
        EXPECT_EQ(graphic.value("ShadowAzimuth").toString(), QString::fromLatin1(c.read));
    }
}

} // namespace
