/*
 * Test data flows one way here: the KitSpecs helpers fill in generator options, writeKit turns
 * them into a kit on disk, and importAll passes the paths to the controller that start built.
 * Tests then read the outcome from the controller's arrays, from the folder helpers, or from the
 * calls RecordingBuilder has stored. start must run before importAll, which uses the controller
 * without checking it.
 */
#pragma once
// A sandboxed home with a small kit library for the kit browser's tests: kits made by the generator
// (tiny pictures), imported through a controller whose view sits in a host window that plays the
// graphics drawer's part, with alerts, open panels and the Trash scripted or sandboxed.
#include "Alert.h"
#include "KVLibraryPath.h"
#include "KVTessakitController.h"
#include "KVTessakitExports.h"
#include "KVTessakitGraphicBuilderDelegate.h"
#include "TempHome.h"
#include "TessakitConstants.h"
#include "TessakitGenerator.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts and lists of texts read as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
// GoogleTest finds this overload by argument-dependent lookup, so it stays in the global namespace
// beside Qt's types. Items are not quoted here, and an empty list prints nothing.
inline void PrintTo(const QStringList &texts, std::ostream *os) { *os << texts.join(QStringLiteral(" | ")).toStdString(); }

// The host's builder: records what it is handed and answers the pasteboard data it would make.
class RecordingBuilder : public KVTessakitGraphicBuilderDelegate
{
public:
    // The arguments of one call, copied so that a test can inspect them after the caller's lists
    // are gone.
    struct Call {
        QStringList files, sizes;
        bool paper = false, quickPage = false;
    };
    // Both lists grow in call order and are never cleared here, so a test that checks sizes counts
    // from the builder's creation.
    QList<Call> inserts, pastes;

    void insertTessakitFiles(const QStringList &files, const QStringList &sizes, bool paper, bool quickPage) override
    {
        inserts.append({files, sizes, paper, quickPage});
    }
    // The type is written without a check, so the caller must pass a valid pointer. The answer is
    // the paths joined by newlines: files a and b give a, a newline, then b.
    QByteArray pasteboardDataForFiles(const QStringList &files, const QStringList &sizes, QString *type, bool paper,
                                      bool quickPage) override
    {
        pastes.append({files, sizes, paper, quickPage});
        *type = QStringLiteral("ZEMRA Print Line 1");
        return files.join(QLatin1Char('\n')).toUtf8();
    }
};

namespace KitSpecs {
using G = TessakitGenerator::Graphic;
using Kind = TessakitGenerator::Kind;

// The other two graphic helpers start from this result, so a default changed here reaches quick
// pages and embellishments too.
inline G paper(const QString &name, const QString &color, QStringList secondary = {}, QStringList tags = {})
{
    G g;
    g.kind = Kind::Paper;
    g.name = name;
    g.paperType = QStringLiteral("AOStripedPaper");
    g.primaryColorName = color;
    g.secondaryColorNames = secondary;
    g.tags = tags;
    return g;
}
inline G quickPage(const QString &name, const QString &color, int pictures = 1)
{
    G g = paper(name, color);
    g.kind = Kind::QuickPage;
    g.numberOfPictures = pictures;
    return g;
}
inline G embellishment(const QString &name, const QString &subtype, const QString &color, QStringList secondary = {},
                       QStringList tags = {})
{
    G g = paper(name, color, secondary, tags);
    g.kind = Kind::Embellishment;
    // paper() has already set a paper type; without this an embellishment would carry it beside
    // its subtype.
    g.paperType.clear();
    g.subtype = subtype;
    return g;
}

inline TessakitGenerator::Options kit(const QString &name, const QString &author, QList<G> graphics,
                                      const QString &kitType = Tessakit::AOCompleteKitType,
                                      const QString &kitSize = Tessakit::AO12x12KitSize, const QString &uuid = {})
{
    TessakitGenerator::Options o;
    o.info.name = name;
    o.info.designerName = author;
    o.info.kitType = kitType;
    o.info.kitSize = kitSize;
    o.info.UUID = uuid;
    o.info.tags = {QStringLiteral("kit tag")};
    o.graphics = graphics;
    o.paperSide = o.embellishmentSide = o.thumbnailSide = 16;
    o.detailSide = 24;
    o.resolution = 144;  // 16 pixels are 8 points
    return o;
}

// Five kits by three artists.
inline QList<TessakitGenerator::Options> fiveKits()
{
    const QString red = QStringLiteral("AORedColor"), gold = QStringLiteral("AOGoldColor"),
                  silver = QStringLiteral("AOSilverColor"), blue = QStringLiteral("AOBlueColor");
    // Colours and words overlap between kits, and tests depend on it. Red is a primary colour in
    // Autumn Leaves, Candy and Évora, but only a secondary one in Beach Day. Browsing Red in
    // Autumn Leaves gives Rose Leaf and Red Maple, while the orange Harvest drops out.
    return {
        kit(QStringLiteral("Autumn Leaves"), QStringLiteral("Ann"),
            {paper(QStringLiteral("Red Maple"), red, {gold}, {QStringLiteral("leaf")}),
             embellishment(QStringLiteral("Rose Leaf"), QStringLiteral("AOFlowerSubtype"), red, {gold, silver},
                           {QStringLiteral("rose")}),
             quickPage(QStringLiteral("Harvest"), QStringLiteral("AOOrangeColor"))}),
        kit(QStringLiteral("Beach Day"), QStringLiteral("Ann"),
            {paper(QStringLiteral("Sand"), QStringLiteral("AOBrownColor")),
             paper(QStringLiteral("Sea Rose"), blue, {red}, {QStringLiteral("rose")})},
            Tessakit::AOPaperKitType, Tessakit::AOLetterKitSize),
        kit(QStringLiteral("Candy"), QStringLiteral("Bob"),
            {embellishment(QStringLiteral("Red Button"), QStringLiteral("AOButtonSubtype"), red),
             embellishment(QStringLiteral("Mint"), QStringLiteral("AOButtonSubtype"), QStringLiteral("AOGreenColor"))},
            Tessakit::AOEmbellishmentKitType, Tessakit::AO4x6KitSize),
        kit(QStringLiteral("Denim"), QStringLiteral("Bob"), {paper(QStringLiteral("Jeans"), blue)},
            Tessakit::AOCompleteKitType, Tessakit::AONotApplicableKitSize),
        kit(QStringLiteral("Évora"), QStringLiteral("Cat"),
            {paper(QStringLiteral("Résumé Red"), red, {}, {QStringLiteral("résumé")})}),
    };
}
}  // namespace KitSpecs

class KitBrowserTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // These two flags live outside the fixture, so a value left by an earlier test in the same
        // process would carry over.
        KVShiftKeyIsDown = false;
        KVShowAuthorKits = false;
    }
    void TearDown() override
    {
        // The controller goes first because its view is a child of the host by now: deleting the
        // host first would delete the view under a living controller. The sandboxed home goes
        // last, after its users.
        controller.reset();
        host.reset();
        TempHomeTest::TearDown();
    }

    // Writes the kit file into the home's "Incoming" folder; answers its path.
    QString writeKit(const TessakitGenerator::Options &options, const QString &fileName = {})
    {
        const QString folder = homePath() + QStringLiteral("/Incoming");
        QDir().mkpath(folder);
        QString path = folder + QLatin1Char('/') + (fileName.isEmpty() ? options.info.name : fileName)
                       + QStringLiteral(".tessakit");
        // A taken name gets a number from 2 upward: a second Denim becomes "Denim 2.tessakit", a
        // third "Denim 3.tessakit".
        for (int i = 2; QFileInfo::exists(path); ++i)
            path = folder + QStringLiteral("/%1 %2.tessakit").arg(options.info.name).arg(i);
        QString error;
        // EXPECT rather than ASSERT, since ASSERT cannot return from a function that has a result.
        // After a failure the path is still returned.
        EXPECT_TRUE(TessakitGenerator::generate(path, options, &error)) << error.toStdString();
        return path;
    }

    // A controller whose view sits in a shown host window (the drawer's part).
    KVTessakitController &start(KVTessakitGraphicBuilderDelegate *builder = nullptr)
    {
        // Calling start again acts as a restart on the same home. The old controller is dropped
        // before its host is replaced, and references returned earlier then dangle.
        controller.reset();
        host = std::make_unique<QWidget>();
        host->resize(700, 600);
        controller = std::make_unique<KVTessakitController>();
        controller->setGraphicBuilder(builder);
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(controller->view());
        host->show();
        return *controller;
    }

    // Imports the kits as one batch, the closing notice answered.
    void importAll(const QList<TessakitGenerator::Options> &kits)
    {
        QStringList paths;
        for (const auto &kit : kits)
            paths.append(writeKit(kit));
        // Must exist before the import starts; it is gone when this method returns, so later
        // alerts need their own script.
        ScriptedAlerts alerts;
        controller->importTessakits(paths);
    }

    static QString kitsFolder() { return KVLibraryPath() + QStringLiteral("/Kits"); }
    // Sorted by name, so the result does not depend on import order; plain files are left out.
    static QStringList kitFolders() { return QDir(kitsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    // The freedesktop Trash layout below the sandboxed home, where "files" holds the trashed items
    // themselves.
    QString trashFolder() const { return homePath() + QStringLiteral("/.local/share/Trash/files"); }
    static QStringList names(const QList<RecordPtr> &records)
    {
        QStringList list;
        // A null record yields an empty entry instead of being skipped, so positions match the
        // input and an index found here can serve as a grid row.
        for (const RecordPtr &r : records)
            list.append(r ? r->text(QStringLiteral("name")) : QString());
        return list;
    }

    // Declared before the controller, so that default destruction, which runs in reverse, also
    // removes the controller first.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<KVTessakitController> controller;
};
