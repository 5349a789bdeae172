// The image effects panel: the kinds' table, the preview and keep sequence, the chooser's marks and
// headings, the mask shapes with their defaults and the masks library (read from a small store the
// test writes, or one that cannot be read), and the undo step of each action.
#include "ASCompImageButton.h"
#include "ASEffectDictionary.h"
#include "ASImageEffectsPanel.h"
#include "ASMasksLibrary.h"
#include "Alert.h"
#include "ColourPanelFixture.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDTextField.h"

#include <QStandardItemModel>

namespace {

// Checks the image effects panel from its fixed tables up to a working panel, and then the masks
// library it reads. The small helpers turn a graphic's effect list into plain kinds and modifiers
// for comparison. Panel tests add an image, select it with the number 9, choose a kind, which puts
// a preview on the image, and usually keep it with the add action before changing it. The fixture
// starts from a library path where nothing exists, so a test that wants masks writes its own store
// before the panel needs it. The last tests use the library's read and write without a panel.
QList<qint64> kindsOf(const ASGraphic &g)
{
    QList<qint64> kinds;
    for (qint64 i = 0; i < g.numEffects(); ++i)
        kinds.append(EffectDictionary::kindOf(*g.effectDictionaryAtIndex(i)));
    return kinds;
}

// Gives an empty list when the graphic lacks the kind, instead of reading a dictionary at a
// negative index. Callers that index the result directly therefore need the effect to be on the
// graphic already.
QList<qint64> modifiersOf(const ASGraphic &g, qint64 kind)
{
    const qint64 index = g.indexOfEffect(kind);
    if (index < 0)
        return {};
    const std::array<qint64, 6> m = EffectDictionary::modifiersOf(*g.effectDictionaryAtIndex(index));
    return QList<qint64>(m.begin(), m.end());
}

TEST(ImageEffectsTable, RowsHeightsAndTheFirstFieldFollowTheKind)
{
    const struct {
        qint64 kind;
        int height;
        int rows;
        bool colour, knob;
    } kinds[] = {{0, 60, 0, false, false},  {3, 122, 1, true, false},  {8, 114, 2, false, true},
                 {9, 137, 3, false, false}, {29, 212, 5, true, true},  {33, 172, 2, false, true},
                 {35, 172, 2, false, true}, {31, 96, 0, false, false}};
    for (const auto &k : kinds) {
        const ASImageEffectsPanel::KindInfo *info = ASImageEffectsPanel::kindInfo(k.kind);
        // An assertion rather than an expectation, because the pointer is followed on the next
        // lines.
        ASSERT_NE(info, nullptr) << k.kind;
        EXPECT_EQ(info->windowHeight, k.height) << k.kind;
        // The label array has null entries where a kind has no row, so the rows are counted by the
        // labels that are set.
        int rows = 0;
        for (const char *label : info->labels)
            rows += label != nullptr;
        EXPECT_EQ(rows, k.rows) << k.kind;
        EXPECT_EQ(info->colour, k.colour) << k.kind;
        EXPECT_EQ(info->centreKnob, k.knob) << k.kind;
    }
    // A null result is how the table answers for a kind it does not hold, so callers have to check
    // before using it.
    EXPECT_EQ(ASImageEffectsPanel::kindInfo(23), nullptr) << "kind 23 has no filter and no row";

    // The first field does not always show the stored number. Kinds 8, 16 and 25 are shown from a
    // middle of 50, so 30 reads as -20 and 50 as 0; kind 26 shows 75 as 90, and kind 11 shows its
    // number unchanged.
    const struct {
        qint64 kind, modifier1, shown;
    } fields[] = {{8, 30, -20}, {26, 75, 90}, {25, 50, 0}, {16, 50, 0}, {11, 30, 30}};
    for (const auto &f : fields)
        EXPECT_EQ(ASImageEffectsPanel::field1Value(f.kind, f.modifier1), f.shown) << f.kind;

    // The defaults depend on the kind and the shape together: shape 0 gives 65 and 50 under kind
    // 33, but 60 and 20 under 34 and 35 and 30 under 35. The pair goes into the first two
    // modifiers when a shape is chosen.
    const struct {
        qint64 kind;
        int shape;
        std::pair<qint64, qint64> defaults;
    } masks[] = {{33, 0, {65, 50}}, {33, 2, {65, 50}}, {33, 1, {90, 20}}, {33, 7, {90, 20}},
                 {34, 0, {60, 20}}, {34, 5, {85, 15}}, {35, 0, {35, 30}}, {35, 3, {35, 30}}};
    for (const auto &m : masks)
        EXPECT_EQ(ASImageEffectsPanel::maskShapeDefaults(m.kind, m.shape), m.defaults) << m.kind << " " << m.shape;
}

class ImageEffectsPanelTest : public ColourPanelTest
{
protected:
    void SetUp() override
    {
        ColourPanelTest::SetUp();
        // The store path is held by the library class and not by a panel, so it is set again for
        // each test; otherwise a store named by an earlier test could still be in force.
        ASMasksLibrary::setStorePath(homePath() + QStringLiteral("/no such library"));
        alerts = std::make_unique<ScriptedAlerts>();
    }
    void TearDown() override
    {
        // Undone in the reverse order of the set-up: the scripted answers go before the base
        // fixture is taken down.
        alerts.reset();
        ColourPanelTest::TearDown();
    }
    // Every test answers the panel's report of a library that cannot be read.
    std::unique_ptr<ScriptedAlerts> alerts;
    ASImageEffectsPanel *effects() const { return panel<ASImageEffectsPanel>(9); }
    // Does what picking a kind from the chooser does: select the entry, then run its action. A
    // failed assertion here leaves only this helper, and the calling test runs on.
    void choose(qint64 kind)
    {
        ASSERT_TRUE(effects()->selectKind(kind)) << kind;
        effects()->kindAction();
    }
    // A store of `count` masks, each of one grey level, with softness 5 + its index.
    void writeLibrary(int count)
    {
        QList<ASMaskRecord> records;
        QList<QImage> pictures;
        for (int i = 0; i < count; ++i) {
            ASMaskRecord r;
            r.index = count - 1 - i;  // written out of order: the reader sorts
            r.name = QStringLiteral("Mask %1").arg(r.index);
            // The softness follows the index and not the place in the file, so a test can tell
            // which mask it got: index 1 has softness 6.
            r.defaultSoftness = 5 + r.index;
            QImage picture(8, 8, QImage::Format_Grayscale8);
            picture.fill(QColor(200, 200, 200));
            r.thumbnail = picture;
            records.append(r);
            pictures.append(picture);
        }
        const QString path = homePath() + QStringLiteral("/Masks Library");
        // Writing returns an error text, empty on success. A failure returns before the path is
        // set, so the panel is not pointed at a store that was not written.
        ASSERT_EQ(ASMasksLibrary::write(path, records, pictures), QString());
        ASMasksLibrary::setStorePath(path);
    }
};

TEST_F(ImageEffectsPanelTest, TheKindShownIsTheLastThatIsNotThePerspective)
{
    auto image = addImage();
    image->addEffect(2, 65535, 65535, 65535, 65535, 65535, 65535, QPointF(4294967295.0, 0), QPointF(4294967295.0, 0),
                     QPointF(4294967295.0, 0), QPointF(4294967295.0, 0), QColor(), false);
    // Kind 32 goes on after kind 2, so a panel that simply took the last effect would show 32.
    image->addEffect(32, 65535, 65535, 65535, 65535, 65535, 65535, QPointF(4294967295.0, 0), QPointF(4294967295.0, 0),
                     QPointF(4294967295.0, 0), QPointF(4294967295.0, 0), QColor(), false);
    select({image}, 9);
    EXPECT_EQ(effects()->selectedKind(), 2);
    EXPECT_EQ(effects()->view()->height(), 91 - 20);
    // Only kind 32 is left now, and the panel must behave as if there were no effect: kind 0 and
    // no add button.
    image->removeEffectAtIndex(0, false);
    select({image}, 9);
    EXPECT_EQ(effects()->selectedKind(), 0);
    EXPECT_FALSE(effects()->addButton()->isVisibleTo(effects()->view()));
}

TEST_F(ImageEffectsPanelTest, PreviewsAreReplacedAndKeptEffectsStay)
{
    auto image = addImage();
    select({image}, 9);
    // The rows run in order on one image, each starting from what the row before left. A new
    // choice takes the place of an unkept preview, which is why bloom ousts the twirl in row two,
    // while the twirl in row four joins the bloom kept in row three.
    const struct {
        const char *name;
        std::function<void()> act;
        QList<qint64> kinds;
        bool kept;
        int steps;  // keeping a preview changes nothing on the page, so it is no step
    } sequence[] = {
        {"twirl previews", [this] { choose(16); }, {16}, false, 1},
        {"bloom replaces the preview", [this] { choose(20); }, {20}, false, 2},
        {"add keeps bloom", [this] { effects()->addAction(); }, {20}, true, 2},
        {"twirl again previews beside bloom", [this] { choose(16); }, {20, 16}, false, 3},
        {"remove drops the twirl", [this] { effects()->removeAction(); }, {20}, false, 4},
        {"no effect removes the rest", [this] { choose(0); }, {}, false, 5},
    };
    for (const auto &s : sequence) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(kindsOf(*image), s.kinds);
        EXPECT_EQ(effects()->effectWasAdded(), s.kept);
        EXPECT_EQ(steps(), s.steps);
        EXPECT_EQ(lastStepName(), QStringLiteral("Image Effect"));
    }
    // One undo takes back only the last row, the removal, so the kept bloom returns without the
    // twirl dropped before it.
    undo()->undo();
    EXPECT_EQ(kindsOf(*image), (QList<qint64>{20}));
}

TEST_F(ImageEffectsPanelTest, TheChooserMarksKindsTheGraphicHasButNotThePreviewAndKeepsHeadingsDisabled)
{
    auto image = addImage();
    select({image}, 9);
    choose(20);
    // The mark is part of the entry's text and changes with the graphic's effects, so the title is
    // looked up anew at each call.
    const auto title = [this](qint64 kind) {
        return effects()->kindPopup()->itemText(effects()->kindPopup()->findData(int(kind)));
    };
    EXPECT_FALSE(title(20).startsWith(QChar(0x2022))) << "a preview is not marked";
    effects()->addAction();
    EXPECT_TRUE(title(20).startsWith(QString(QChar(0x2022)) + QLatin1Char(' ')));
    choose(16);
    // Previewing another kind must not cost the kept one its mark.
    EXPECT_TRUE(title(20).startsWith(QChar(0x2022)));
    EXPECT_FALSE(title(16).startsWith(QChar(0x2022)));

    // Whether a single entry is enabled is held by the combo box's item model, hence the cast to
    // Qt's standard model.
    auto *model = qobject_cast<QStandardItemModel *>(effects()->kindPopup()->model());
    ASSERT_NE(model, nullptr);
    int headings = 0;
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->item(i)->data(Qt::UserRole).toInt() == ASImageEffectsPanel::DisabledTag) {
            ++headings;
            EXPECT_FALSE(model->item(i)->isEnabled());
        }
    }
    // Without this the loop would also pass on a chooser that has no headings at all.
    EXPECT_GT(headings, 0);
    // Neither kind is offered: looking up its number finds no entry. Kind 32 can still be on a
    // graphic, as an earlier test shows.
    EXPECT_EQ(effects()->kindPopup()->findData(5), -1);
    EXPECT_EQ(effects()->kindPopup()->findData(32), -1);
}

TEST_F(ImageEffectsPanelTest, AStarShineAddsAnotherOnlyWhenTheGraphicHasOne)
{
    auto image = addImage();
    select({image}, 9);
    choose(29);
    effects()->addAction();
    EXPECT_EQ(kindsOf(*image), (QList<qint64>{29}));
    // Selecting again makes the panel start from a graphic that already has a star shine, the case
    // in which adding appends another.
    select({image}, 9);
    // Each row gets a different value, 10 to 14, so values stored in the wrong order would show.
    for (int r = 0; r < 5; ++r)
        effects()->slider(r)->setDoubleValue(10 + r);
    effects()->addAction();
    EXPECT_EQ(kindsOf(*image), (QList<qint64>{29, 29}));
    EXPECT_EQ(modifiersOf(*image, 29).mid(0, 5), (QList<qint64>{10, 11, 12, 13, 14}));
    // Removing one of two leaves the other shown as kept.
    effects()->removeAction();
    // Two equal kinds are on the image, and one press may take away only one of them.
    EXPECT_EQ(kindsOf(*image), (QList<qint64>{29}));
    EXPECT_TRUE(effects()->effectWasAdded());
}

TEST_F(ImageEffectsPanelTest, SlidersSetTheShownKindsModifierAndTheFieldShowsIt)
{
    auto image = addImage();
    select({image}, 9);
    choose(8);
    effects()->addAction();
    effects()->slider(1)->setDoubleValue(30.8);
    effects()->sliderAction(1);
    // The fraction is dropped and not rounded: 30.8 is stored as 30. The field then shows 30 less
    // 50, which is -20.
    EXPECT_EQ(modifiersOf(*image, 8)[1], 30);
    EXPECT_EQ(effects()->field(1)->text(), QStringLiteral("-20"));
    // The bump has a centre knob, which the canvas shows without an undo step of its own.
    EXPECT_EQ(image->effectLocationKnobType(), 1);
    // Choosing the kind is one step and moving the slider another; keeping the preview adds none,
    // and neither does the knob.
    EXPECT_EQ(steps(), 2);
}

TEST_F(ImageEffectsPanelTest, MaskShapesSetTheirDefaultsAndTheButtonsReverseAndRotate)
{
    auto image = addImage();
    select({image}, 9);
    choose(33);
    effects()->addAction();
    ASSERT_EQ(effects()->maskPopup()->count(), 4) << "no library: the four shapes of the chooser";
    // Setting the chooser's entry is followed by the action in each case, since it is the action
    // that writes the shape and its defaults to the effect.
    effects()->maskPopup()->setCurrentIndex(0);
    effects()->maskShapeAction();
    EXPECT_EQ(modifiersOf(*image, 33).mid(0, 2), (QList<qint64>{65, 50}));
    effects()->maskPopup()->setCurrentIndex(1);
    effects()->maskShapeAction();
    // The sixth modifier holds the shape's number. The size and softness change with it, from 65
    // and 50 to the 90 and 20 of shape 1.
    EXPECT_EQ(modifiersOf(*image, 33)[5], 1);
    EXPECT_EQ(modifiersOf(*image, 33).mid(0, 2), (QList<qint64>{90, 20}));

    // Reads the raw dictionary entry and finds the effect again at each call, so it sees the state
    // after each press. A missing entry would read as 0.
    const auto reversed = [&] { return image->effectDictionaryAtIndex(image->indexOfEffect(33))->value("modifier2"); };
    effects()->maskReverseAction();
    EXPECT_EQ(reversed().toLongLong(), 1) << "a mask without the key turns reversed";
    effects()->maskReverseAction();
    EXPECT_EQ(reversed().toLongLong(), 0);
    // The rotation counts 1, 2, 3 and returns to 0 at the fourth press.
    const qint64 turns[] = {1, 2, 3, 0};
    for (qint64 expected : turns) {
        effects()->maskRotateAction();
        EXPECT_EQ(modifiersOf(*image, 33)[3], expected);
    }
    EXPECT_EQ(lastStepName(), QStringLiteral("Image Effect"));
}

TEST_F(ImageEffectsPanelTest, LibraryMasksComeInGroupsAndTheNextButtonWrapsOverSeparators)
{
    // The store is written before the image is selected, so that the panel finds it when it fills
    // the chooser.
    writeLibrary(46);
    auto image = addImage();
    select({image}, 9);
    choose(34);
    effects()->addAction();
    QComboBox *chooser = effects()->maskPopup();
    // Eight shapes, then the library in groups of 4, 40 and the rest, each after a separator.
    ASSERT_EQ(chooser->count(), 8 + 3 + 46);
    EXPECT_EQ(effects()->libraryMaskCount(), 46);
    const auto isSeparator = [chooser](int i) {
        // Qt's combo box marks its separators with this text under the accessible description
        // role.
        return chooser->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
    };
    EXPECT_TRUE(isSeparator(8));
    EXPECT_TRUE(isSeparator(13));
    EXPECT_TRUE(isSeparator(54));
    EXPECT_EQ(chooser->itemText(9), QStringLiteral("Mask 0"));
    // An entry's data is its shape number, which skips separators: the first mask is in row 9 but
    // numbered 8, right after the built-in 0 to 7.
    EXPECT_EQ(chooser->itemData(9).toInt(), 8);

    // A library mask: size 100 and its own softness, and its picture as the graphic's mask.
    chooser->setCurrentIndex(10);
    effects()->maskShapeAction();
    EXPECT_EQ(modifiersOf(*image, 34)[0], 100);
    // Row 10 is the mask with index 1, so its softness is 5 + 1 and its shape number 8 + 1.
    EXPECT_EQ(modifiersOf(*image, 34)[1], 6);
    EXPECT_EQ(modifiersOf(*image, 34)[5], 9);
    EXPECT_FALSE(image->maskImage().isNull());
    // A built-in shape clears it again.
    chooser->setCurrentIndex(0);
    effects()->maskShapeAction();
    EXPECT_TRUE(image->maskImage().isNull());

    // The first two moves wrap round the ends. The others would land on a separator, at row 8 and
    // row 13, and must go one row further in the same direction.
    const struct {
        int from, direction, to;
    } moves[] = {{chooser->count() - 1, 1, 0}, {0, -1, chooser->count() - 1}, {7, 1, 9}, {14, -1, 12}};
    for (const auto &m : moves) {
        chooser->setCurrentIndex(m.from);
        effects()->maskStepAction(m.direction);
        EXPECT_EQ(chooser->currentIndex(), m.to) << m.from << " " << m.direction;
    }
    // The blurred mask offers only the four shapes.
    choose(35);
    // The library is still in place here, so the short list comes from the kind and not from
    // missing masks.
    EXPECT_EQ(chooser->count(), 4);
}

TEST_F(ImageEffectsPanelTest, ALibraryThatCannotBeReadIsReportedOnceAndTheFourShapesRemain)
{
    QFile bad(homePath() + QStringLiteral("/Masks Library"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a store");
    bad.close();
    ASMasksLibrary::setStorePath(bad.fileName());
    auto image = addImage();
    select({image}, 9);
    choose(33);
    // Choosing a second kind and selecting again give the panel more occasions to try the library;
    // the count below must still be one report.
    choose(34);
    select({image}, 9);
    // Asserted, because the next line takes the first element of this list.
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("The masks library could not be opened."));
    EXPECT_EQ(effects()->maskPopup()->count(), 4);
}

TEST(MasksLibrary, TheStoreReadsInIndexOrderAndRefusesWhatIsNotOne)
{
    TempHome home;
    // Records and pictures belong together by position. The last pair has index 0, softness 20 and
    // grey 100, and after sorting it must come first with all three still matched.
    QList<ASMaskRecord> records(3);
    QList<QImage> pictures;
    for (int i = 0; i < 3; ++i) {
        records[i].index = 2 - i;
        records[i].name = QStringLiteral("m%1").arg(2 - i);
        records[i].defaultSoftness = 10 * i;
        QImage picture(4, 4, QImage::Format_Grayscale8);
        picture.fill(QColor(50 * i, 50 * i, 50 * i));
        pictures.append(picture);
    }
    const QString path = home.path() + QStringLiteral("/lib");
    ASSERT_EQ(ASMasksLibrary::write(path, records, pictures), QString());
    const ASMasksLibrary::ReadResult read = ASMasksLibrary::read(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.masks.size(), 3);
    EXPECT_EQ(read.masks.at(0).name, QStringLiteral("m0"));
    EXPECT_EQ(read.masks.at(0).defaultSoftness, 20);
    EXPECT_EQ(ASMasksLibrary::maskImage(read.masks.at(0)).pixelColor(1, 1).red(), 100);
    // No file with this added ending may be left beside the store once the write has succeeded.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".new")));

    EXPECT_FALSE(ASMasksLibrary::read(home.path() + QStringLiteral("/none")).ok());
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/none"))) << "reading makes no file";
    // A mask whose picture claims to be enormous is not decoded.
    ASMaskRecord huge;
    // One pixel over the limit in width but a single row high, so the side alone is what gets it
    // refused and the test stays small.
    QImage big(ASMasksLibrary::MaxMaskSide + 1, 1, QImage::Format_Grayscale8);
    big.fill(Qt::white);
    ASSERT_EQ(ASMasksLibrary::write(path, {huge}, {big}), QString());
    const ASMasksLibrary::ReadResult bigRead = ASMasksLibrary::read(path);
    // The path already held three masks, so a count of one also shows that writing replaces the
    // old store. The record itself is still read; only its picture is refused.
    ASSERT_EQ(bigRead.masks.size(), 1);
    EXPECT_TRUE(ASMasksLibrary::maskImage(bigRead.masks.first()).isNull());
}

TEST(MasksLibrary, TheBuildsLibraryHoldsTheGeneratedMasks)
{
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    const ASMasksLibrary::ReadResult read = ASMasksLibrary::read(QStringLiteral(ALBUMORA_MASKS_LIBRARY));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.masks.size(), 48);
    for (qsizetype i = 0; i < read.masks.size(); ++i) {
        // The indices must run from 0 to 47 with no gap or repeat, so a mask's place in the list
        // is also its index.
        EXPECT_EQ(read.masks.at(i).index, i);
        EXPECT_FALSE(read.masks.at(i).thumbnail.isNull());
        const QImage mask = ASMasksLibrary::maskImage(read.masks.at(i));
        // Stops at a mask that does not decode, since a pixel of it is read next.
        ASSERT_FALSE(mask.isNull());
        // Each mask shows the picture somewhere and hides it at the corner.
        EXPECT_EQ(qGray(mask.pixel(0, 0)), 0) << read.masks.at(i).name.toStdString();
    }
}

}  // namespace
