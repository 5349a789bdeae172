// The page views' arithmetic (sizes at a zoom, the page, centring, the picture's margin) and the
// rules that decide a drop.
#include "VLDropRules.h"
#include "VLPageGeometry.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace VLPageGeometry;

// One row of the zoom table. A zoom of 0 or more is a scale, -2 means fit and -1 means fit width;
// an invalid natural size stands for a sound.
struct MovieSizeCase {
    const char *name;
    double zoom;
    QSize natural;
    QSize expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. A failing row is then reported by its name instead of its raw bytes.
void PrintTo(const MovieSizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MovieViewSize : public ::testing::TestWithParam<MovieSizeCase>
{
};

TEST_P(MovieViewSize, FollowsTheZoom)
{
    const MovieSizeCase &c = GetParam();
    // Visible 400 × 300, controller 20, the view 123 × 45 before.
    EXPECT_EQ(movieViewSize(c.zoom, c.natural, 20, QSize(400, 300), QSize(123, 45)), c.expected);
}

// The controller's 20 is added after scaling and is not scaled itself: at 0.5, 160 × 120 becomes
// 80 × 60, then 80 × 80. Fit gives 390 × 290 with the controller already inside that height, and
// -1 hands back the 123 × 45 the view had before.
INSTANTIATE_TEST_SUITE_P(
    Zooms, MovieViewSize,
    ::testing::Values(MovieSizeCase{"NaturalSize", 1.0, QSize(160, 120), QSize(160, 140)},
                      MovieSizeCase{"Half", 0.5, QSize(160, 120), QSize(80, 80)},
                      MovieSizeCase{"Double", 2.0, QSize(160, 120), QSize(320, 260)},
                      MovieSizeCase{"SoundAtAScale", 1.0, QSize(), QSize(315, 20)},
                      MovieSizeCase{"FitIsTheVisibleAreaLessTen", -2.0, QSize(160, 120), QSize(390, 290)},
                      MovieSizeCase{"FitWidthMeansNothingToMovies", -1.0, QSize(160, 120), QSize(123, 45)}),
    [](const ::testing::TestParamInfo<MovieSizeCase> &info) { return std::string(info.param.name); });

TEST(PageGeometry, ThePageIsTheVisibleAreaOrTheMediumPlusTenAndTheMovieSitsInItsMiddle)
{
    // 160 + 10 and 140 + 10 both stay below 400 × 300, so the page fills the visible area.
    EXPECT_EQ(pageSize(QSize(400, 300), QSize(160, 140)), QSize(400, 300));
    // Each direction is decided for itself: 395 + 10 = 405 already beats 400, although the bare
    // 395 would have fitted.
    EXPECT_EQ(pageSize(QSize(400, 300), QSize(395, 600)), QSize(405, 610));
    // Odd remainders round down to whole pixels: (400 - 161) / 2 = 119.5 gives 119, and (300 -
    // 141) / 2 = 79.5 gives 79.
    EXPECT_EQ(centredOrigin(QSize(400, 300), QSize(161, 141)), QPoint(119, 79));
}

struct PictureCase {
    const char *name;
    double zoom;
    QSizeF natural;
    QSizeF expected;
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.name;
}

class PictureSize : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(PictureSize, FollowsTheZoom)
{
    // 410 × 310 less 10 leaves 400 × 300 to fit into. For 800 × 200 the ratios are 0.5 and 1.5, so
    // 0.5 wins and gives 400 × 100; fit width looks at 400 / 100 = 4 alone and lets the height
    // grow to 2400.
    const QSizeF size = pictureSize(GetParam().zoom, GetParam().natural, QSize(410, 310));
    EXPECT_NEAR(size.width(), GetParam().expected.width(), 1e-9);
    EXPECT_NEAR(size.height(), GetParam().expected.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, PictureSize,
    ::testing::Values(PictureCase{"Scale", 0.5, QSizeF(200, 100), QSizeF(100, 50)},
                      // Fitting takes the smaller ratio of the visible area less 10 (400 × 300).
                      PictureCase{"FitAWidePicture", -2.0, QSizeF(800, 200), QSizeF(400, 100)},
                      PictureCase{"FitATallPicture", -2.0, QSizeF(100, 600), QSizeF(50, 300)},
                      PictureCase{"FitEnlargesASmallPicture", -2.0, QSizeF(40, 20), QSizeF(400, 200)},
                      PictureCase{"FitWidth", -1.0, QSizeF(100, 600), QSizeF(400, 2400)},
                      PictureCase{"NoPicture", -2.0, QSizeF(), QSizeF()}),
    [](const ::testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

// The last argument is the page height, which turns a margin measured from the bottom into a
// top-down y: 710 - 6 - 700 = 4, and likewise 306 - 6 - 296 = 4.
TEST(PageGeometry, APictureStaysSixPointsFromTheLeftAndBottomEdges)
{
    // Smaller than the visible area: centred, rounded up (top-down: 300 - 75 - 100 = 125 from the top).
    EXPECT_EQ(pictureOrigin(QSize(400, 300), QSizeF(199, 150), 300), QPointF(101, 75));
    // Larger: 6 from the left and from the bottom of a page 10 taller than the picture.
    EXPECT_EQ(pictureOrigin(QSize(400, 300), QSizeF(900, 700), 710), QPointF(6, 4));
    // Nearly as large as the visible area: the floor of 6 wins over centring (which would give 2).
    EXPECT_EQ(pictureOrigin(QSize(400, 300), QSizeF(396, 296), 306), QPointF(6, 4));
}

// ---- drops

QMimeData *files(const QStringList &paths)
{
    // The caller owns the result. The paths need not exist, since the rows are decided by names
    // and not by what is on disk.
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// One drag and the decision expected for it. A refused row expects the ignore action, so kind and
// action have to agree.
struct DropCase {
    const char *name;
    QStringList paths;        // files on the drag; empty: TIFF data instead
    Qt::DropActions offered;
    bool editable;
    bool takesImageData;
    VLDropRules::Kind kind;
    Qt::DropAction action;
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

class Drops : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(Drops, AreDecidedByWhatTheDragCarries)
{
    const DropCase &c = GetParam();
    // An empty path list selects a drag without URLs, which then gets TIFF bytes. Their length is
    // passed explicitly because the header contains a zero byte, at which a plain string would
    // end.
    std::unique_ptr<QMimeData> data(c.paths.isEmpty() ? new QMimeData : files(c.paths));
    if (c.paths.isEmpty())
        data->setData(QStringLiteral("image/tiff"), QByteArray("II*\0", 4));
    // The mime data is lent for the call and stays owned here. The allowed extensions are given in
    // lower case without a dot, which is what CLIP.MOV has to match.
    const VLDropRules rules = VLDropRules::decide(data.get(), c.offered, {QStringLiteral("mov"), QStringLiteral("mp4")},
                                                  c.editable, c.takesImageData);
    EXPECT_EQ(rules.kind, c.kind);
    EXPECT_EQ(rules.action, c.action);
    // The path is compared for accepted files alone; the other kinds have no path to promise.
    if (c.kind == VLDropRules::File) {
        EXPECT_EQ(rules.path, c.paths.first());
    }
}

// With both actions on offer the copy is preferred; a link results when the source offers nothing
// else.
const Qt::DropActions CopyOrLink = Qt::CopyAction | Qt::LinkAction;
const QStringList OneMovie{QStringLiteral("/a/clip.mov")};

// The row for the page that is not editable also sets takesImageData, which shows that being
// editable is required whatever else the page accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drops,
    ::testing::Values(
        DropCase{"OneAllowedFileIsCopied", OneMovie, CopyOrLink, true, false, VLDropRules::File, Qt::CopyAction},
        DropCase{"ExtensionsMatchInAnyCase", {QStringLiteral("/a/CLIP.MOV")}, Qt::CopyAction, true, false,
                 VLDropRules::File, Qt::CopyAction},
        DropCase{"ALinkOnlySourceIsLinked", OneMovie, Qt::LinkAction, true, false, VLDropRules::File, Qt::LinkAction},
        DropCase{"TwoFilesAreRefused", {QStringLiteral("/a/one.mov"), QStringLiteral("/a/two.mov")}, CopyOrLink, true,
                 false, VLDropRules::Refused, Qt::IgnoreAction},
        DropCase{"AWrongExtensionIsRefused", {QStringLiteral("/a/sound.wav")}, CopyOrLink, true, false,
                 VLDropRules::Refused, Qt::IgnoreAction},
        DropCase{"ANameWithoutExtensionIsRefused", {QStringLiteral("/a/clip")}, CopyOrLink, true, false,
                 VLDropRules::Refused, Qt::IgnoreAction},
        DropCase{"APageNotEditableRefusesAll", OneMovie, CopyOrLink, false, true, VLDropRules::Refused,
                 Qt::IgnoreAction},
        DropCase{"ImageDataOnThePicturePage", {}, CopyOrLink, true, true, VLDropRules::ImageData, Qt::CopyAction},
        DropCase{"ImageDataElsewhereIsRefused", {}, CopyOrLink, true, false, VLDropRules::Refused, Qt::IgnoreAction}),
    [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

}  // namespace
