// The recording as segments of take files: appending selections of other movies, deleting ranges
// (cutting, splitting, clipping), finding the segment at a time, and copies that share nothing.
#include "MediaFiles.h"
#include "VLEditableMovie.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Segment = VLEditableMovie::Segment;

// A segment of file `name` from `start` for `length` seconds (scale 600).
Segment piece(const char *name, double start, double length)
{
    // The names are never opened as files, so the editing tests need no media on disk. Pieces
    // differ only in name, start and length, and those decide whether two of them are equal.
    return {QString::fromLatin1(name), MediaTime::fromSeconds(start), MediaTime::fromSeconds(length), true, true,
            QSize(64, 48)};
}

// Two takes, A of 10 s and B of 5 s: 15 s in all.
void fill(VLEditableMovie &movie)
{
    // A takes up 0 to 10 s of the movie and B 10 to 15 s, although B starts at 0 in its own file.
    movie.appendSegment(piece("A", 0, 10));
    movie.appendSegment(piece("B", 0, 5));
}

struct DeleteCase {
    const char *name;
    double start;
    double length;
    // Starts here are positions in the take's file, not in the movie.
    QList<Segment> left;
};

void PrintTo(const DeleteCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditableMovieDelete : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(EditableMovieDelete, CutsTheRangeOutOfTheSegments)
{
    const DeleteCase &c = GetParam();
    VLEditableMovie movie;
    fill(movie);
    // Set up after fill(), so the signals of the two appends are not counted.
    QSignalSpy changed(&movie, &VLEditableMovie::didChange);
    movie.deleteSegment({MediaTime::fromSeconds(c.start), MediaTime::fromSeconds(c.length)});
    EXPECT_EQ(movie.segments(), c.left);
    MediaTime total = MediaTime::zero();
    for (const Segment &s : c.left)
        total = total + s.duration;
    // The length has to be the plain sum of what is left: a deletion closes the gap.
    EXPECT_EQ(movie.duration(), total);
    const QList<Segment> untouched = {piece("A", 0, 10), piece("B", 0, 5)};
    // One deletion sends one signal even when it cuts two takes, and none when it changes nothing.
    EXPECT_EQ(changed.count(), c.left == untouched ? 0 : 1);
}

// AcrossBothTakes removes 8 to 12 s of the movie: A loses its last two seconds and B its first
// two, so B now starts at 2 and lasts 3. A range from -3 for 4 s ends at 1 s, so only the first
// second of A goes. A range from 14 for 100 s is cut off at 15 and takes one second of B.
INSTANTIATE_TEST_SUITE_P(
    Ranges, EditableMovieDelete,
    ::testing::Values(
        DeleteCase{"BeforeThePosition", 0, 4, {piece("A", 4, 6), piece("B", 0, 5)}},
        DeleteCase{"FromThePositionOn", 12, 3, {piece("A", 0, 10), piece("B", 0, 2)}},
        DeleteCase{"InsideOneTakeSplitsIt", 2, 3, {piece("A", 0, 2), piece("A", 5, 5), piece("B", 0, 5)}},
        DeleteCase{"AcrossBothTakes", 8, 4, {piece("A", 0, 8), piece("B", 2, 3)}},
        DeleteCase{"AWholeTake", 10, 5, {piece("A", 0, 10)}},
        DeleteCase{"Everything", 0, 15, {}},
        DeleteCase{"PastTheEndIsClipped", 14, 100, {piece("A", 0, 10), piece("B", 0, 4)}},
        DeleteCase{"BeforeTheStartIsClipped", -3, 4, {piece("A", 1, 9), piece("B", 0, 5)}},
        DeleteCase{"OutsideChangesNothing", 20, 3, {piece("A", 0, 10), piece("B", 0, 5)}},
        DeleteCase{"EmptyChangesNothing", 3, 0, {piece("A", 0, 10), piece("B", 0, 5)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EditableMovie, AppendsTheSelectedPartOfAnotherMovie)
{
    VLEditableMovie takes;
    fill(takes);
    VLEditableMovie recording;
    QSignalSpy changed(&recording, &VLEditableMovie::didChange);
    // 9 s to 12 s of the takes: the last second of A and the first two of B.
    recording.appendSelection(takes, {MediaTime::fromSeconds(9), MediaTime::fromSeconds(3)});
    EXPECT_EQ(recording.segments(), (QList<Segment>{piece("A", 9, 1), piece("B", 0, 2)}));
    // Two segments arrive in one append, and that counts as one change.
    EXPECT_EQ(changed.count(), 1);
    // The takes end at 15 s, so nothing lies in this range and no change is announced.
    recording.appendSelection(takes, {MediaTime::fromSeconds(20), MediaTime::fromSeconds(1)});
    EXPECT_EQ(changed.count(), 1);
    // Another time scale is taken into the recording's.
    VLEditableMovie fine(48000);
    // 24000 / 48000 is half a second, which is 300 units at the recording's scale of 600.
    fine.appendSegment({QStringLiteral("C"), MediaTime::zero(48000), MediaTime(24000, 48000), false, true, QSize()});
    recording.appendSelection(fine, {MediaTime::zero(), fine.duration()});
    EXPECT_EQ(recording.segments().last().duration, MediaTime(300, 600));
    // Checked separately because the same length of time can be written in different scales.
    EXPECT_EQ(recording.segments().last().duration.timeScale, 600);
    // 1 s of A, 2 s of B and 0.5 s of C.
    EXPECT_EQ(recording.duration(), MediaTime::fromSeconds(3.5));
}

TEST(EditableMovie, FindsTheSegmentPlayingAtATime)
{
    VLEditableMovie movie;
    fill(movie);
    MediaTime within;
    EXPECT_EQ(movie.segmentIndexAt(MediaTime::fromSeconds(0), &within), 0);
    // A segment includes its start but not its end: 10 s is the first moment of B, not the last of
    // A.
    EXPECT_EQ(movie.segmentIndexAt(MediaTime::fromSeconds(10), &within), 1);
    EXPECT_EQ(within, MediaTime::zero());
    EXPECT_EQ(movie.segmentIndexAt(MediaTime::fromSeconds(12.5), &within), 1);
    // The offset counts from the start of the segment: 12.5 - 10 = 2.5.
    EXPECT_EQ(within, MediaTime::fromSeconds(2.5));
    // The end of the movie lies in no segment and gives -1, as does any time in an empty movie.
    EXPECT_EQ(movie.segmentIndexAt(MediaTime::fromSeconds(15)), -1);
    EXPECT_EQ(movie.startOfSegment(1), MediaTime::fromSeconds(10));
    EXPECT_EQ(VLEditableMovie().segmentIndexAt(MediaTime::zero()), -1);
}

TEST(EditableMovie, ACopySharesNothingWithTheOriginal)
{
    VLEditableMovie movie;
    fill(movie);
    const std::shared_ptr<VLEditableMovie> copy = movie.copy();
    // This removes the whole of A from the copy, so a shared list would show up as a missing
    // segment in the original.
    copy->deleteSegment({MediaTime::zero(), MediaTime::fromSeconds(10)});
    EXPECT_EQ(movie.segments().size(), 2);
    EXPECT_EQ(copy->segments().size(), 1);
}

TEST(EditableMovie, ReadsAMovieFileAsOneSegmentAndRefusesOthers)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mov"));
    ASSERT_TRUE(media_test::writeTake(path).ok);
    QString error;
    const auto movie = VLEditableMovie::movieWithFile(path, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    ASSERT_EQ(movie->segments().size(), 1);
    EXPECT_EQ(movie->segments().first().filePath, path);
    // The tolerance leaves room for a file whose length is not exactly a second, as whole frames
    // and sound packets need not add up to one.
    EXPECT_NEAR(movie->duration().seconds(), 1.0, 0.1);
    EXPECT_EQ(movie->naturalSize(), QSize(160, 120));
    EXPECT_TRUE(movie->hasAudio());

    // Named like a movie, so the refusal has to come from the contents and not from the suffix.
    QFile text(folder.filePath(QStringLiteral("notes.mov")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie at all");
    // Closing writes the buffered text to disk before the movie class reads the file.
    text.close();
    error.clear();
    EXPECT_FALSE(VLEditableMovie::movieWithFile(text.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(VLEditableMovie::movieWithFile(folder.filePath(QStringLiteral("missing.mov")), &error));
}

}  // namespace
