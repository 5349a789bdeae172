// The kit file reader: a generated kit reads whole, with its display texts; a kit that breaks any rule
// (names that leave the folder, links, sizes, kinds, repeats) is refused whole with its reason.
#include "TessakitConstants.h"
#include "TessakitFile.h"
#include "TessakitGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace {

// Called once to write the fixture's kit and again to get the expected values, so each call must
// give the same options. Only five graphics are made, which keeps writing a kit for each test
// cheap.
TessakitGenerator::Options smallKit()
{
    TessakitGenerator::Options options = TessakitGenerator::manyGraphics(5, 8);
    options.info.UUID = QStringLiteral("KIT-UUID-1");
    options.info.name = QStringLiteral("Small Kit");
    options.info.tags = {QStringLiteral("spring"), QStringLiteral("test")};
    options.info.suggestedRetailPrice = 3.5;
    // The first release has no summary and the second has one, so both the absent and the present
    // key go through the manifest.
    options.info.releases = {QVariantMap{{Tessakit::AOReleaseVersion, QStringLiteral("1.0")}},
                             QVariantMap{{Tessakit::AOReleaseVersion, QStringLiteral("1.1")},
                                         {Tessakit::AOReleaseSummary, QStringLiteral("More flowers")}}};
    options.pictures = true;
    // The whole-kit test looks for the Thumbnails_Detailed files this asks for.
    options.detailedThumbnails = true;
    options.detailSide = 8;
    return options;
}

// Gives each test its own freshly generated kit in its own temporary folder, so a test may damage
// the package without touching another one's.
class TessakitFileFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a kit
        // that was not written.
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(TessakitGenerator::generate(kitPath(), smallKit(), &error)) << error.toStdString();
    }
    QString kitPath() const { return m_dir.filePath(QStringLiteral("Small Kit.tessakit")); }
    // A path beside the package, not in it, for links that lead to the kit from elsewhere.
    QString outside(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    QJsonObject manifest() const
    {
        QFile file(kitPath() + QStringLiteral("/Manifest.json"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has one to
        // return. If the file does not open, the result is an empty object and the failure is on
        // record.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    void writeManifest(const QByteArray &bytes) const
    {
        QFile file(kitPath() + QStringLiteral("/Manifest.json"));
        // Truncating drops the old manifest, so a shorter text leaves no tail of it. The
        // destructor of the file closes it, which puts the bytes on disk before the test reads the
        // kit.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private:
    // Removes the folder, with the kit and everything put beside it, when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

// Reads the generated kit from disk and compares it with the options it was made from, built a
// second time.
TEST_F(TessakitFileFixture, AGeneratedKitReadsWhole)
{
    TessakitFile reader;
    ASSERT_TRUE(reader.readFromPath(kitPath())) << reader.errorString().toStdString();
    EXPECT_TRUE(reader.errorString().isEmpty());
    const TessakitGenerator::Options options = smallKit();
    EXPECT_EQ(reader.info().UUID, QStringLiteral("KIT-UUID-1"));
    EXPECT_EQ(reader.info().name, QStringLiteral("Small Kit"));
    EXPECT_EQ(reader.info().kitType, Tessakit::AOCompleteKitType);
    EXPECT_EQ(reader.info().kitSize, Tessakit::AO12x12KitSize);
    EXPECT_EQ(reader.info().tags, options.info.tags);
    EXPECT_EQ(reader.info().suggestedRetailPrice, 3.5);
    EXPECT_EQ(reader.info().releases, options.info.releases);
    // An absent text is a null string, not just an empty one, so a caller can tell that the key
    // was not given.
    EXPECT_TRUE(reader.info().ownerName.isNull());

    // Fatal, since the lines below index the first three graphics.
    ASSERT_EQ(reader.objects().size(), 5);
    const TessakitObject &paper = reader.objects()[0];
    EXPECT_EQ(paper.filename, QStringLiteral("graphic-0001.png"));
    EXPECT_EQ(paper.name, QStringLiteral("Graphic 0001"));
    EXPECT_EQ(TessakitObject::convertValueStringToDisplayString(paper.type), QStringLiteral("Paper"));
    EXPECT_TRUE(paper.subtype.isNull());
    const TessakitObject &quickPage = reader.objects()[1];
    EXPECT_EQ(quickPage.convertValueStringToDisplayString(quickPage.type), QStringLiteral("Quick Page"));
    EXPECT_EQ(quickPage.numberOfPictures, 2);
    const TessakitObject &embellishment = reader.objects()[2];
    EXPECT_EQ(embellishment.convertValueStringToDisplayString(embellishment.type), QStringLiteral("Embellishment"));
    EXPECT_FALSE(embellishment.subtype.isEmpty());
    // Compared as packed 8-bit values, because QColor's own comparison also looks at the colour
    // model and at 16-bit channels.
    EXPECT_EQ(embellishment.primaryColor.rgba(), TessakitGenerator::colorForValue(embellishment.primaryColorName).rgba());  // 8-bit exact
    ASSERT_EQ(embellishment.secondaryColors.size(), 1);
    EXPECT_TRUE(embellishment.secondaryColors[0].value(Tessakit::AOColorActual).value<QColor>().isValid());
    // Paths are relative to the package. Image graphic-0003.png keeps its name under Images, while
    // its two thumbnails get _thumbnail and _detail before the extension.
    EXPECT_TRUE(reader.packageFiles().contains(QStringLiteral("Images/graphic-0003.png")));
    EXPECT_TRUE(reader.packageFiles().contains(QStringLiteral("Thumbnails/graphic-0003_thumbnail.png")));
    EXPECT_TRUE(reader.packageFiles().contains(QStringLiteral("Thumbnails_Detailed/graphic-0003_detail.png")));
    EXPECT_TRUE(reader.packageFiles().contains(QStringLiteral("Artist.jpg")));
    // The temporary folder may itself be reached through a link on some systems, so the expected
    // path is resolved too before the two are compared.
    EXPECT_EQ(reader.packagePath(), QFileInfo(kitPath()).canonicalFilePath());
}

// Takes what was read from disk, writes it to bytes in memory and parses these again. Equality
// shows that no field is lost between writer and reader; that the fields hold the right values is
// checked by the test above.
TEST_F(TessakitFileFixture, TheManifestWriterAndReaderAgree)
{
    TessakitFile reader;
    ASSERT_TRUE(reader.readFromPath(kitPath()));
    TessakitInfo info;
    QList<TessakitObject> objects;
    QString error;
    ASSERT_TRUE(TessakitFile::readManifest(TessakitFile::writeManifest(reader.info(), reader.objects()), &info, &objects, &error))
        << error.toStdString();
    EXPECT_EQ(info, reader.info());
    EXPECT_EQ(objects, reader.objects());
}

// One reader is used for both calls on purpose: the first succeeds and fills it, so the second
// shows what a refused read does to an earlier result.
TEST_F(TessakitFileFixture, URLsAreLocalFilesOnly)
{
    TessakitFile reader;
    EXPECT_TRUE(reader.readFromURL(QUrl::fromLocalFile(kitPath())));  // its name has a blank: "%20" in the URL
    EXPECT_FALSE(reader.readFromURL(QUrl(QStringLiteral("https://example.com/Small%20Kit.tessakit"))));
    // The five graphics of the successful read must be gone: a refusal does not leave the previous
    // kit in place.
    EXPECT_TRUE(reader.objects().isEmpty());
    EXPECT_FALSE(reader.errorString().isEmpty());
}

// A link to the package as a whole is accepted and resolved to the real folder, whereas a link
// within the package is refused, as the RefusedKit cases show.
TEST_F(TessakitFileFixture, APackageReachedThroughALinkReads)
{
    const QString link = outside(QStringLiteral("Linked.tessakit"));
    ASSERT_TRUE(QFile::link(kitPath(), link));
    TessakitFile reader;
    EXPECT_TRUE(reader.readFromPath(link)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.packagePath(), QFileInfo(kitPath()).canonicalFilePath());
}

// Adds one unknown key at the top level and one in the information, and sets an optional text to
// null. A null for a required key is different: the NoType case expects it to be reported as
// missing.
TEST_F(TessakitFileFixture, UnknownKeysAreIgnoredAndNullsAreAbsent)
{
    QJsonObject top = manifest();
    top.insert(QStringLiteral("madeBy"), QStringLiteral("a later tool"));
    QJsonObject info = top.value(QStringLiteral("info")).toObject();
    info.insert(QStringLiteral("ownerName"), QJsonValue::Null);
    info.insert(QStringLiteral("rating"), 5);
    // toObject() gave a copy, so the changed information has to be put back for the file to show
    // it.
    top.insert(QStringLiteral("info"), info);
    writeManifest(QJsonDocument(top).toJson());
    TessakitFile reader;
    ASSERT_TRUE(reader.readFromPath(kitPath())) << reader.errorString().toStdString();
    EXPECT_TRUE(reader.info().ownerName.isNull());
}

// Changes a kit package before it is read.
class KitEditor
{
public:
    KitEditor(const QString &kit, const QString &folder) : kit(kit), m_folder(folder) {}

    // Public, because the cases build paths inside the package from it.
    const QString kit;
    // A place in the test's temporary folder but outside the package, so what is put there is
    // removed with the fixture.
    QString outside(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    // An unreadable manifest records a failure and gives an empty object, so an edit then works on
    // nothing but still does not crash.
    QJsonObject manifest() const
    {
        QFile file(kit + QStringLiteral("/Manifest.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Takes raw bytes rather than a JSON object, so that cases can also write text that is cut
    // short or holds a list at the top.
    void writeManifest(const QByteArray &bytes) const
    {
        QFile file(kit + QStringLiteral("/Manifest.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Reads the manifest, lets the edit change it in place and writes it back; whatever the edit
    // leaves alone keeps its value, so a case breaks only the rule it is about.
    void editManifest(const std::function<void(QJsonObject &)> &edit) const
    {
        QJsonObject top = manifest();
        edit(top);
        writeManifest(QJsonDocument(top).toJson());
    }
    // Graphic 0's key set to value.
    void setGraphicValue(const QString &key, const QJsonValue &value) const
    {
        // JSON values are copies, so the change travels back up level by level: the graphic into
        // the list, then the list into the top object. Leaving out either step would write the
        // manifest unchanged.
        editManifest([&](QJsonObject &top) {
            QJsonArray objects = top.value(QStringLiteral("objects")).toArray();
            QJsonObject first = objects[0].toObject();
            first.insert(key, value);
            objects[0] = first;
            top.insert(QStringLiteral("objects"), objects);
        });
    }
    // The information's key set to value (removed for an undefined value).
    void setInfoValue(const QString &key, const QJsonValue &value) const
    {
        // A JSON null is not undefined: it is written to the file as an explicit null, and the key
        // stays.
        editManifest([&](QJsonObject &top) {
            QJsonObject info = top.value(QStringLiteral("info")).toObject();
            if (value.isUndefined())
                info.remove(key);
            else
                info.insert(key, value);
            top.insert(QStringLiteral("info"), info);
        });
    }
    // Puts a link to target where a file of the package was. The file must exist, and it has to go
    // first because QFile::link makes no link over an existing name.
    void replaceByLink(const QString &inside, const QString &target) const
    {
        const QString path = kit + QLatin1Char('/') + inside;
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(target, path));
    }

private:
    QString m_folder;
};

// Each case breaks one rule; the reader refuses the whole kit and says why.
struct RefusedCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char *name;
    // Runs after the fixture has written a valid kit and before the reader sees it. It returns
    // nothing, which is what allows ASSERT macros in the cases' lambdas.
    std::function<void(const KitEditor &)> breakIt;
    const char *reason;  // a part of errorString()
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the fixture with the parameter, so SetUp generates a new kit for each case.
class RefusedKit : public TessakitFileFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

// Breaks the kit, reads it, and expects both the reason and an empty reader.
TEST_P(RefusedKit, IsRefusedWholeWithItsReason)
{
    // A failed ASSERT in a case leaves only its lambda: the failure is recorded, but the read
    // below still runs.
    GetParam().breakIt(KitEditor(kitPath(), folder()));
    TessakitFile reader;
    EXPECT_FALSE(reader.readFromPath(kitPath()));
    EXPECT_TRUE(reader.errorString().contains(QString::fromUtf8(GetParam().reason))) << reader.errorString().toStdString();
    // Nothing may be kept of what was read before the fault was met. MissingImage, for one, breaks
    // only the fourth graphic, yet the information and the three good graphics before it must be
    // absent too.
    EXPECT_TRUE(reader.info().UUID.isEmpty());
    EXPECT_TRUE(reader.info().name.isEmpty());
    EXPECT_TRUE(reader.objects().isEmpty());
    EXPECT_TRUE(reader.packageFiles().isEmpty());
}

using E = KitEditor;
// Indices in the reasons count from 0 while the generated file names count from 1, so objects[3]
// is graphic-0004.png. The lambda at the end names each test after its case, as in
// Rules/RefusedKit.IsRefusedWholeWithItsReason/ParentFolder.
INSTANTIATE_TEST_SUITE_P(
    Rules, RefusedKit,
    ::testing::Values(
        RefusedCase{"ParentFolder", [](const E &k) { k.setGraphicValue("filename", "../x.png"); },
                    "objects[0].filename \"../x.png\" is not one plain name"},
        RefusedCase{"AbsolutePath", [](const E &k) { k.setGraphicValue("filename", "/etc/passwd"); },
                    "is not one plain name"},
        RefusedCase{"SubFolder", [](const E &k) { k.setGraphicValue("filename", "a/b.png"); },
                    "is not one plain name"},
        RefusedCase{"Backslash", [](const E &k) { k.setGraphicValue("filename", "..\\x.png"); },
                    "is not one plain name"},
        RefusedCase{"EmptyName", [](const E &k) { k.setGraphicValue("filename", ""); },
                    "objects[0].filename is empty"},
        RefusedCase{"DotDot", [](const E &k) { k.setGraphicValue("filename", ".."); }, "starts with a dot"},
        RefusedCase{"HiddenName", [](const E &k) { k.setGraphicValue("filename", ".rose.png"); },
                    "starts with a dot"},
        RefusedCase{"NulInName", [](const E &k) { k.setGraphicValue("filename", QStringLiteral("a\u0000.png")); },
                    "NUL"},
        RefusedCase{"LongName", [](const E &k) { k.setGraphicValue("filename", QString(300, QLatin1Char('a'))); },
                    "longer than 255 bytes"},
        RefusedCase{"ImageLinkOutOfTheFolder",
                    [](const E &k) { k.replaceByLink("Images/graphic-0001.png", "/etc/passwd"); },
                    "Images/graphic-0001.png is a symbolic link"},
        RefusedCase{"LinkedFolderInThePackage",
                    [](const E &k) {
                        // The real folder has to go before a link can take its name. The link
                        // leads to a folder that exists, so the refusal is for the link itself and
                        // not for a missing target.
                        QDir(k.kit + "/Thumbnails").removeRecursively();
                        ASSERT_TRUE(QFile::link(QDir::tempPath(), k.kit + "/Thumbnails"));
                    },
                    "Thumbnails is a symbolic link"},
        RefusedCase{"ManifestIsALink",
                    [](const E &k) {
                        // The copy outside is a valid manifest, so reading through the link would
                        // succeed; only the link is at fault.
                        QFile::copy(k.kit + "/Manifest.json", k.outside("elsewhere.json"));
                        k.replaceByLink("Manifest.json", k.outside("elsewhere.json"));
                    },
                    "Manifest.json is a symbolic link"},
        RefusedCase{"SpecialFile",
                    [](const E &k) { ASSERT_EQ(::mkfifo(QFile::encodeName(k.kit + "/Images/pipe").constData(), 0600), 0); },
                    "Images/pipe is not a plain file or folder"},
        RefusedCase{"ManifestOfTwoMebibytes",
                    [](const E &k) {
                        // 2 << 20 is 2,097,152 blanks, already twice the 1,048,576 bytes allowed
                        // before the manifest's own text is counted.
                        QByteArray big = QJsonDocument(k.manifest()).toJson();
                        big.append(QByteArray(2 << 20, ' '));  // still valid JSON: the size alone refuses it
                        k.writeManifest(big);
                    },
                    "Manifest.json is larger than 1048576 bytes"},
        RefusedCase{"NumberWhereATextBelongs", [](const E &k) { k.setGraphicValue("name", 5); },
                    "objects[0].name must be a text"},
        RefusedCase{"ListWhereATextBelongs", [](const E &k) { k.setInfoValue("name", QJsonArray{"a"}); },
                    "info.name must be a text"},
        RefusedCase{"TextWhereAListBelongs", [](const E &k) { k.setGraphicValue("tags", "rose"); },
                    "objects[0].tags must be a list"},
        RefusedCase{"NumberInAListOfTexts", [](const E &k) { k.setInfoValue("tags", QJsonArray{1}); },
                    "info.tags[0] must be a text"},
        RefusedCase{"RepeatedFileName",
                    [](const E &k) { k.setGraphicValue("filename", "graphic-0002.png"); },
                    "objects[1].filename \"graphic-0002.png\" names the image of an earlier graphic too"},
        RefusedCase{"MissingImage", [](const E &k) { ASSERT_TRUE(QFile::remove(k.kit + "/Images/graphic-0004.png")); },
                    "objects[3]: the image Images/graphic-0004.png is missing"},
        RefusedCase{"MissingManifest", [](const E &k) { ASSERT_TRUE(QFile::remove(k.kit + "/Manifest.json")); },
                    "has no Manifest.json"},
        RefusedCase{"NotJson", [](const E &k) { k.writeManifest("{\"formatVersion\": 1,"); }, "is not JSON"},
        RefusedCase{"NotAnObject", [](const E &k) { k.writeManifest("[1, 2]"); }, "does not hold one object"},
        RefusedCase{"LaterFormat",
                    [](const E &k) { k.editManifest([](QJsonObject &top) { top.insert("formatVersion", 2); }); },
                    "made by a later version"},
        RefusedCase{"NoFormatVersion",
                    [](const E &k) { k.editManifest([](QJsonObject &top) { top.remove("formatVersion"); }); },
                    "formatVersion must be a whole number"},
        RefusedCase{"NoIdentifier", [](const E &k) { k.setInfoValue("UUID", QJsonValue::Undefined); },
                    "info.UUID is missing"},
        RefusedCase{"EmptyIdentifier", [](const E &k) { k.setInfoValue("UUID", ""); }, "info.UUID is empty"},
        RefusedCase{"NoType", [](const E &k) { k.setGraphicValue("type", QJsonValue::Null); },
                    "objects[0].type is missing"},
        RefusedCase{"TooManyGraphics",
                    [](const E &k) {
                        k.editManifest([](QJsonObject &top) {
                            QJsonArray many;
                            // With <= the loop adds one graphic more than the bound, 10,001 for
                            // 10,000. The entries are kept short: at about 92 bytes each when
                            // indented they come to some 920,000 bytes, under the size bound of
                            // the manifest, which longer entries could pass.
                            for (int i = 0; i <= TessakitFile::maxObjects; ++i)
                                many.append(QJsonObject{{"filename", QStringLiteral("g%1.png").arg(i)}, {"type", "AOPaperType"}});
                            // None of these images exist in the package, so the expected reason
                            // also requires the count to be refused before images are looked for.
                            top.insert("objects", many);
                        });
                    },
                    "objects holds more than 10000 graphics"},
        RefusedCase{"TooLongAText",
                    [](const E &k) { k.setGraphicValue("name", QString(1025, QLatin1Char('x'))); },
                    "objects[0].name is longer than 1024 characters"},
        RefusedCase{"TooManyTags",
                    [](const E &k) {
                        QJsonArray tags;
                        // 257 tags, t0 to t256, are one more than the 256 allowed. They all
                        // differ, so no repeat can be the cause.
                        for (int i = 0; i < 257; ++i)
                            tags.append(QStringLiteral("t%1").arg(i));
                        k.setGraphicValue("tags", tags);
                    },
                    "objects[0].tags holds more than 256 items"},
        RefusedCase{"FractionalPictures", [](const E &k) { k.setGraphicValue("numberOfPictures", 1.5); },
                    "numberOfPictures must be a whole number from 0 to 1000"},
        RefusedCase{"NegativePrice", [](const E &k) { k.setInfoValue("suggestedRetailPrice", -1); },
                    "info.suggestedRetailPrice must be a number of at least 0"},
        RefusedCase{"NotAColour", [](const E &k) { k.setGraphicValue("primaryColor", "red"); },
                    "objects[0].primaryColor is not a colour"},
        RefusedCase{"SecondaryColourWithoutColour",
                    [](const E &k) {
                        // The entry has a name but no colour, so a colour's name alone does not
                        // make a valid entry.
                        k.setGraphicValue("secondaryColors", QJsonArray{QJsonObject{{"name", "AORedColor"}}});
                    },
                    "objects[0].secondaryColors[0].color is missing"},
        RefusedCase{"ReleaseThatIsNoObject", [](const E &k) { k.setInfoValue("releases", QJsonArray{"1.0"}); },
                    "info.releases[0] must be an object"},
        RefusedCase{"PackageThatIsAFile",
                    [](const E &k) {
                        // Leaves an empty plain file under the package's own name, so the path
                        // exists but is no folder.
                        QDir(k.kit).removeRecursively();
                        QFile file(k.kit);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    },
                    "is not a kit package"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// Found by the indexing benchmark: indented, a manifest of 2,000 graphics passed the reader's 1 MiB.
TEST(TessakitFile, TheWriterKeepsAKitOfTwoThousandGraphicsWithinTheBound)
{
    // Works in memory only: the objects are filled from the generator's graphics and no package is
    // written, so the test stays quick and readManifest has to accept names whose images do not
    // exist.
    const TessakitGenerator::Options options = TessakitGenerator::manyGraphics(2000);
    TessakitInfo info = smallKit().info;
    QList<TessakitObject> objects;
    for (const TessakitGenerator::Graphic &graphic : options.graphics) {
        TessakitObject object;
        // Forms names the way the generated kit has them: "Graphic 0001" gives graphic-0001.png.
        // They must stay distinct, since a repeated file name is refused.
        object.filename = graphic.name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png");
        object.name = graphic.name;
        object.type = QStringLiteral("AOEmbellishmentType");
        object.subtype = graphic.subtype;
        object.orientation = graphic.orientation;
        object.paperType = graphic.paperType;
        object.primaryColorName = graphic.primaryColorName;
        object.tags = graphic.tags;
        object.primaryColor = TessakitGenerator::colorForValue(graphic.primaryColorName);
        // Each secondary colour gets its actual colour beside its name, as the reader refuses one
        // without it. This also gives the manifest its realistic size.
        for (const QString &name : graphic.secondaryColorNames)
            object.secondaryColors.append({{Tessakit::AOName, name}, {Tessakit::AOColorActual, TessakitGenerator::colorForValue(name)}});
        objects.append(object);
    }
    const QByteArray manifest = TessakitFile::writeManifest(info, objects);
    // For 2,000 graphics the bound of 1,048,576 bytes leaves about 524 bytes each, so a new field
    // in the manifest uses up part of this margin.
    EXPECT_LT(manifest.size(), TessakitFile::maxManifestBytes);
    TessakitInfo readInfo;
    QList<TessakitObject> readObjects;
    QString error;
    // Being small enough is not sufficient: the compact text must also parse, and the count below
    // shows that no graphic was dropped.
    ASSERT_TRUE(TessakitFile::readManifest(manifest, &readInfo, &readObjects, &error)) << error.toStdString();
    EXPECT_EQ(readObjects.size(), 2000);
}

// An empty error text therefore does not prove that a kit was read; it is also the state before
// any read.
TEST(TessakitFile, AnEmptyReaderHoldsNothing)
{
    TessakitFile reader;
    EXPECT_TRUE(reader.objects().isEmpty());
    EXPECT_TRUE(reader.info().UUID.isNull());
    EXPECT_TRUE(reader.errorString().isEmpty());
}

// Walks each group's values in the order valueStrings gives them and compares the whole list of
// display texts.
TEST(TessakitFile, ValueTextsHaveTheirDisplayTexts)
{
    using G = TessakitObject::ValueGroup;
    const std::pair<G, QStringList> groups[] = {
        {G::Type, {"Paper", "Quick Page", "Embellishment", "Alphabet", "Overlay", "Stamp", "Texture", "Word Art"}},
        {G::Orientation, {"Landscape", "Portrait", "Square"}},
        {G::PaperStyle, {"Solid", "Patterned", "Textured", "Striped", "Dotted", "Plaid", "Floral", "Grunge"}},
        {G::Color, {"Black", "Blue", "Bronze", "Brown", "Clear", "Copper", "Gold", "Gray", "Green", "Orange", "Pink", "Purple", "Red",
                    "Silver", "White", "Yellow"}},
    };
    for (const auto &[group, displays] : groups) {
        QStringList shown;
        for (const QString &value : TessakitObject::valueStrings(group))
            shown.append(TessakitObject::convertValueStringToDisplayString(value));
        // Comparing lists checks order and count too, so a value added to a group or moved within
        // it needs the same change in the table above.
        EXPECT_EQ(shown, displays);
    }
    // A subtype belongs to none of the four groups listed but still has a display text.
    EXPECT_EQ(TessakitObject::convertValueStringToDisplayString(QStringLiteral("AOFlowerSubtype")), QStringLiteral("Flower"));
    // A value the table does not know comes back unchanged, so a graphic of an unknown type still
    // shows some text.
    EXPECT_EQ(TessakitObject::convertValueStringToDisplayString(QStringLiteral("AOHologramType")), QStringLiteral("AOHologramType"));
    EXPECT_EQ(TessakitObject::convertValueStringToDisplayString(QString()), QString(QLatin1String("")));
    EXPECT_EQ(Tessakit::AOCommercialLicense, QStringLiteral("AOCommercialLicense"));
}

// Checks the sample kit as it lies on disk, pictures included: each must load, have the expected
// density and have both of its thumbnails.
TEST(TessakitFile, TheSampleKitHasEveryKindOfGraphicWithItsPictures)
{
    // The build has to define this macro as a string literal, because QStringLiteral needs one at
    // compile time.
    const QString kit = QStringLiteral(ALBUMORA_SAMPLE_KIT);
    TessakitFile reader;
    ASSERT_TRUE(reader.readFromPath(kit)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.info().name, QStringLiteral("Sample Kit"));
    QSet<QString> types;
    for (const TessakitObject &object : reader.objects()) {
        types.insert(TessakitObject::convertValueStringToDisplayString(object.type));
        const QImage image(kit + QStringLiteral("/Images/") + object.filename);
        // Fatal, because the density and width checks below mean nothing for a null image.
        ASSERT_FALSE(image.isNull()) << object.filename.toStdString();
        // 100 dots per inch is 3937 dots per metre, rounded to a whole number as QImage stores it.
        EXPECT_EQ(image.dotsPerMeterX(), qRound(100 / 0.0254));
        if (object.type == QLatin1String("AOPaperType")) {
            // Width in points: 1200 pixels at 3937 dots per metre give 1200 * 72 / 99.9998, or
            // about 864.002. The tolerance absorbs that rounding of the density.
            EXPECT_NEAR(image.width() * 72.0 / (image.dotsPerMeterX() * 0.0254), 864, 0.5);  // a 12-inch paper
        }
        // The names come from the reader's own helpers, so the files on disk are held to the
        // naming rule the code uses.
        EXPECT_FALSE(QImage(kit + QStringLiteral("/Thumbnails/") + TessakitFile::thumbnailFileName(object.filename)).isNull());
        EXPECT_FALSE(QImage(kit + QStringLiteral("/Thumbnails_Detailed/") + TessakitFile::detailedThumbnailFileName(object.filename)).isNull());
    }
    // Equality of sets demands exactly these three kinds, so a graphic of a further kind in the
    // sample fails here. The outer parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(types, (QSet<QString>{QStringLiteral("Paper"), QStringLiteral("Quick Page"), QStringLiteral("Embellishment")}));
    EXPECT_FALSE(QImage(kit + QStringLiteral("/Kit_Preview.png")).isNull());
    EXPECT_FALSE(QImage(kit + QStringLiteral("/Artist.jpg")).isNull());
    // A quick page's openings are transparent, so photos show through.
    for (const TessakitObject &object : reader.objects())
        if (object.type == QLatin1String("AOQuickPageType")) {
            // Samples one point, a quarter of the way across and down, so each quick page in the
            // sample must have an opening there. Alpha 0 means fully transparent; a
            // half-transparent opening fails.
            const QImage page(kit + QStringLiteral("/Images/") + object.filename);
            EXPECT_EQ(qAlpha(page.pixel(page.width() / 4, page.height() / 4)), 0) << object.filename.toStdString();
        }
}

}  // namespace
