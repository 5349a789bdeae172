/*
 * Checks the conversion of EPS pictures to PDF through an external Ghostscript process, looking
 * both at the result and at what a run leaves on disk. A typical test writes an input into a
 * private folder, converts it there, then compares the returned path or error text and lists the
 * folder to spot leftovers. Tests of real output skip when the program is absent, while tests of
 * refusals, limits and failures mostly install small shell scripts in its place through
 * setProgramPath. That path is state shared by the whole test process, so the fixture clears it
 * before and after each test.
 */
#include "PdfPicture.h"
#include "PostScriptConverter.h"
#include "TempHome.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Tests that need the real program skip without it; CI installs it with the other dependencies.
#define REQUIRE_GHOSTSCRIPT()                                                                     \
    do {                                                                                          \
        if (!PostScriptConverter::isAvailable())                                                  \
            GTEST_SKIP() << "Ghostscript (gs) is not installed; scripts/install-deps installs it"; \
    } while (false)

// Builds an EPS whose grey rectangle fills its bounding box exactly. rectfill takes a corner, a
// width and a height, so the far corner has to be turned into a size: a box of 10 20 110 70 is
// drawn as 10 20 100 50.
QByteArray epsWithBox(int x0, int y0, int x1, int y1)
{
    // QString::arg replaces every occurrence of the lowest numbered marker, so one value fills
    // both uses of %1 and one both uses of %2. The percent signs of the PostScript comments are
    // not followed by a digit and stay as they are.
    return QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: %1 %2 %3 %4\n%%EndComments\n"
                          "0.5 setgray %1 %2 %5 %6 rectfill\nshowpage\n%%EOF\n")
        .arg(x0).arg(y0).arg(x1).arg(y1).arg(x1 - x0).arg(y1 - y0)
        .toLatin1();
}

QByteArray fixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("eps/") + name));
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns one. After a failed open the caller goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

// A file that cannot be opened gives empty bytes and no test failure of its own, so callers must
// check the content they get, as they do with isNull() or an exact comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps two folders apart: one holds the inputs and is handed to the converter as its temporary
// folder, the other holds the scripts and their records. Anything unexpected in the first is
// therefore a leftover of a run. GoogleTest builds a new fixture object for each test, so both
// start empty.
class PostScriptConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty path brings back the default program name, so a path set elsewhere in the
        // process cannot leak into this test. The ASSERTs below keep the test body from running
        // without its folders.
        PostScriptConverter::setProgramPath(QString());
        ASSERT_TRUE(m_private.isValid());
        ASSERT_TRUE(m_tools.isValid());
    }
    void TearDown() override { PostScriptConverter::setProgramPath(QString()); }

    QString folder() const { return m_private.path(); }

    // Writes into the private folder unless another one is named. An existing file of that name is
    // truncated, which lets loops reuse one input name. The file is closed when the function
    // returns, so the bytes are on disk before a converter reads them.
    QString writeFile(const QString &name, const QByteArray &bytes, const QString &where = {}) const
    {
        const QString path = (where.isEmpty() ? folder() : where) + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(bytes);
        return path;
    }

    // The names in the private folder, hidden ones and folders included, so a run's leftovers show.
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A stand-in for Ghostscript: a small script outside the private folder, made executable.
    QString standIn(const QString &name, const QByteArray &body) const
    {
        const QString path = m_tools.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closing flushes the script and gives up the write handle; Linux refuses to execute a
        // file that is still open for writing.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString toolsPath() const { return m_tools.path(); }

private:
    QTemporaryDir m_private;
    QTemporaryDir m_tools;
};

// Shell code for a stand-in: the value of the -sOutputFile= argument in $out.
const QByteArray findOutput = "for a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done";

}  // namespace

// The page must take the size of the box wherever the box lies: -50 -30 50 30 has to give 100 by
// 60 points, although half of it has negative coordinates. A page left at a default paper size, or
// measured from 0 0 to the upper corner, would fail here.
TEST_F(PostScriptConverterTest, PageSizeIsTheBoundingBox)
{
    REQUIRE_GHOSTSCRIPT();
    struct Case
    {
        const char *name;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"at the origin", 0, 0, 144, 72},
        {"away from the origin", 10, 20, 110, 70},
        {"around the origin", -50, -30, 50, 30},
        {"a letter page", 0, 0, 612, 792},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the file name, so the inputs and PDFs of all four cases sit
        // side by side in one folder without clashing.
        const QString eps = writeFile(QString::fromLatin1(c.name) + QStringLiteral(".eps"), epsWithBox(c.x0, c.y0, c.x1, c.y1));
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
        ASSERT_TRUE(r.ok()) << qPrintable(r.error);
        const PdfPicture pdf = PdfPicture::fromData(readAll(r.pdfPath));
        ASSERT_FALSE(pdf.isNull());
        EXPECT_EQ(pdf.pageCount(), 1);
        EXPECT_NEAR(pdf.pageSize().width(), c.x1 - c.x0, 0.5);
        EXPECT_NEAR(pdf.pageSize().height(), c.y1 - c.y0, 0.5);
    }
}

// Rendering at scale 1.0 gives one pixel per point, so the picture's positions can be sampled
// directly. Image rows count downwards, and the colours differ from left to right and at the top
// edge, so a mirrored or upside-down page shows up in the samples.
TEST_F(PostScriptConverterTest, PdfShowsThePictureTheRightWayUp)
{
    REQUIRE_GHOSTSCRIPT();
    const QString eps = writeFile(QStringLiteral("box.eps"), fixture(QStringLiteral("box.eps")));
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
    ASSERT_TRUE(r.ok()) << qPrintable(r.error);
    EXPECT_EQ(QFileInfo(r.pdfPath).fileName(), QStringLiteral("box.pdf"));
    // The result is given under the canonical folder, with links resolved. Comparing with folder()
    // as it stands would fail where the system's temporary directory is reached through a link.
    EXPECT_EQ(QFileInfo(r.pdfPath).absolutePath(), QFileInfo(folder()).canonicalFilePath());
    EXPECT_EQ(entries(), QStringList({QStringLiteral("box.eps"), QStringLiteral("box.pdf")}));

    const QImage page = PdfPicture::fromData(readAll(r.pdfPath)).render(0, 1.0);
    ASSERT_EQ(page.size(), QSize(100, 50));
    // Allows each colour channel to be off by up to 7, for small shifts in colour conversion and
    // rendering. Alpha must be at least 248, so a transparent pixel does not pass on its colour
    // alone.
    const auto near = [&](int x, int y, const QColor &expected) {
        const QColor c = page.pixelColor(x, y);
        return std::abs(c.red() - expected.red()) < 8 && std::abs(c.green() - expected.green()) < 8
               && std::abs(c.blue() - expected.blue()) < 8 && c.alpha() > 247;
    };
    EXPECT_TRUE(near(25, 30, Qt::red));
    EXPECT_TRUE(near(75, 30, Qt::blue));
    EXPECT_TRUE(near(50, 4, Qt::green));  // the band along the top edge of the box
    EXPECT_TRUE(near(5, 45, Qt::red));
    EXPECT_TRUE(near(95, 45, Qt::blue));
}

// A name already in use is left alone and a number is added, starting at 2: with box.pdf taken,
// the runs give box-2.pdf and box-3.pdf. The second PDF is read only after the third run, which
// also shows that a later conversion did not damage it.
TEST_F(PostScriptConverterTest, LaterConversionsTakeFreshNames)
{
    REQUIRE_GHOSTSCRIPT();
    const QString eps = writeFile(QStringLiteral("box.eps"), fixture(QStringLiteral("box.eps")));
    const QString taken = writeFile(QStringLiteral("box.pdf"), "someone else's file");
    const PostScriptConverter::Result second = PostScriptConverter::convertToPdf(eps, folder());
    ASSERT_TRUE(second.ok()) << qPrintable(second.error);
    EXPECT_EQ(QFileInfo(second.pdfPath).fileName(), QStringLiteral("box-2.pdf"));
    const PostScriptConverter::Result third = PostScriptConverter::convertToPdf(eps, folder());
    ASSERT_TRUE(third.ok()) << qPrintable(third.error);
    EXPECT_EQ(QFileInfo(third.pdfPath).fileName(), QStringLiteral("box-3.pdf"));
    EXPECT_EQ(readAll(taken), QByteArray("someone else's file"));
    EXPECT_FALSE(PdfPicture::fromData(readAll(second.pdfPath)).isNull());
}

// Ghostscript reads %d in an output name as a page number pattern, so passing the name as one
// argument is not enough to keep a percent sign. The odd folder also serves as the temporary
// folder here, so both parts of the path are tried.
TEST_F(PostScriptConverterTest, NamesWithSpacesAndPercentSignsAreKept)
{
    REQUIRE_GHOSTSCRIPT();
    // A folder and a file name Ghostscript or a shell would read specially if they were not passed as
    // plain arguments.
    const QString odd = folder() + QStringLiteral("/with space %d $(x)");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString eps = writeFile(QStringLiteral("a ;b %s.eps"), epsWithBox(0, 0, 30, 40), odd);
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, odd);
    ASSERT_TRUE(r.ok()) << qPrintable(r.error);
    EXPECT_EQ(QFileInfo(r.pdfPath).fileName(), QStringLiteral("a ;b %s.pdf"));
    EXPECT_NEAR(PdfPicture::fromData(readAll(r.pdfPath)).pageSize().height(), 40, 0.5);
}

TEST_F(PostScriptConverterTest, BrokenPostScriptIsRefusedAndLeavesNothing)
{
    REQUIRE_GHOSTSCRIPT();
    // Ghostscript writes part of a PDF before it meets the error; that part must not survive.
    const QString eps = writeFile(QStringLiteral("broken.eps"), fixture(QStringLiteral("broken.eps")));
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.pdfPath.isEmpty());
    EXPECT_TRUE(r.error.contains(QLatin1String("exit code"))) << qPrintable(r.error);
    // The exit code alone would not tell a user what is wrong with the picture, so the error must
    // also carry the offending word from the program's messages.
    EXPECT_TRUE(r.error.contains(QLatin1String("thisisnotanoperator"))) << qPrintable(r.error);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("broken.eps")}));
}

TEST_F(PostScriptConverterTest, FilesThatAreNotPostScriptAreRefusedUnread)
{
    // Refused before any program runs: this stand-in would leave a mark.
    PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs"), "touch \"$0.ran\""));
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The text case has a bounding box line but no PostScript header, so finding a box must not be
    // enough to accept a file. The PNG length is given explicitly because the data goes on with
    // zero bytes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\0')},
        {"PDF", QByteArray("%PDF-1.4\n")},
        {"text", QByteArray("BoundingBox: 0 0 10 10\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString eps = writeFile(QStringLiteral("picture.eps"), c.bytes);
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(QLatin1String("not a PostScript file"))) << qPrintable(r.error);
        EXPECT_EQ(entries(), QStringList({QStringLiteral("picture.eps")}));
    }
    EXPECT_FALSE(QFile::exists(toolsPath() + QStringLiteral("/gs.ran")));
}

// The bound of 15000 ms is ten times the limit set here, which leaves room for starting and
// stopping the process on a slow machine while still catching a limit that is ignored.
TEST_F(PostScriptConverterTest, EndlessPostScriptIsStoppedAtTheTimeLimit)
{
    REQUIRE_GHOSTSCRIPT();
    const QString eps = writeFile(QStringLiteral("endless.eps"), fixture(QStringLiteral("endless.eps")));
    PostScriptConverter::Options options;
    options.timeoutMs = 1500;
    QElapsedTimer clock;
    clock.start();
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder(), options);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QLatin1String("longer than the limit of 1500 ms"))) << qPrintable(r.error);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("endless.eps")}));
}

TEST_F(PostScriptConverterTest, PdfOverTheSizeLimitIsRefused)
{
    REQUIRE_GHOSTSCRIPT();
    const QString eps = writeFile(QStringLiteral("box.eps"), fixture(QStringLiteral("box.eps")));
    PostScriptConverter::Options options;
    options.maxOutputBytes = 500;  // any PDF Ghostscript writes is larger
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder(), options);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QLatin1String("beyond the limit of 500 bytes"))) << qPrintable(r.error);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("box.eps")}));
}

// Ghostscript's safe mode lets it make files of its own in its run folder: together they are held
// within the size limit, and the run's folder goes with the run.
TEST_F(PostScriptConverterTest, FilesTheProgramMakesInItsFolderAreHeldWithinTheLimit)
{
    // The header alone is enough: it passes the check for PostScript, and the scripts below do not
    // read the input.
    const QString eps = writeFile(QStringLiteral("loop.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    // The first case stays small per file but writes 400 times 20000 bytes, 8000000 in all, and
    // passes the limit of 1000000 with the 51st file; only a sum over the folder catches it. The
    // second breaks the limit with a single file that is not the PDF. Both use relative names, so
    // they land in the folder the program is started in.
    struct Case {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"many small files", "i=0; while [ $i -lt 400 ]; do head -c 20000 /dev/zero > \"tmp$i\"; i=$((i+1)); done; sleep 20"},
        {"one growing file", "head -c 5000000 /dev/zero > big; sleep 20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs-fills"), c.body));
        PostScriptConverter::Options options;
        options.maxOutputBytes = 1000000;
        options.timeoutMs = 15000;
        QElapsedTimer clock;
        clock.start();
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder(), options);
        EXPECT_FALSE(r.ok());
        // The scripts sleep for 20 s after writing and the time limit is 15 s, so ending within 10
        // s means that the size limit stopped the run.
        EXPECT_LT(clock.elapsed(), 10000) << qPrintable(r.error);
        EXPECT_EQ(entries(), QStringList({QStringLiteral("loop.eps")}));
    }
}

TEST_F(PostScriptConverterTest, MissingGhostscriptGivesAnError)
{
    const QString eps = writeFile(QStringLiteral("box.eps"), fixture(QStringLiteral("box.eps")));
    // Covers an absolute path with nothing there, a bare name that the search path does not hold,
    // and a folder, which exists and may have its execute bit set but is no program.
    for (const QString &program : {QStringLiteral("/nonexistent/ghostscript/gs"), QStringLiteral("no-such-ghostscript-program"),
                                   toolsPath()}) {
        SCOPED_TRACE(qPrintable(program));
        PostScriptConverter::setProgramPath(program);
        EXPECT_TRUE(PostScriptConverter::resolvedProgramPath().isEmpty());
        EXPECT_FALSE(PostScriptConverter::isAvailable());
        EXPECT_TRUE(PostScriptConverter::version().isEmpty());
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(QLatin1String("not installed"))) << qPrintable(r.error);
        EXPECT_EQ(entries(), QStringList({QStringLiteral("box.eps")}));
    }
    // A file that is there but may not be run counts as missing too.
    const QString plain = toolsPath() + QStringLiteral("/gs-not-executable");
    // writeFile sets no execute permission, unlike standIn, so this file has a valid script line
    // and still cannot be started.
    writeFile(QStringLiteral("gs-not-executable"), "#!/bin/sh\n", toolsPath());
    PostScriptConverter::setProgramPath(plain);
    EXPECT_FALSE(PostScriptConverter::isAvailable());
    EXPECT_FALSE(PostScriptConverter::convertToPdf(eps, folder()).ok());
}

TEST_F(PostScriptConverterTest, FailingProgramsGiveAnErrorAndLeaveNothing)
{
    // Stand-ins for a Ghostscript that misbehaves in each way a run can go wrong.
    struct Case
    {
        const char *name;
        QByteArray body;
        int timeoutMs;
        qint64 maxOutputBytes;
        const char *reason;
    };
    // Each limit is chosen so that only the expected reason can end the run: the cases that write
    // or talk too much have 20 s, beyond the 15 s checked below, so a timeout cannot pass for a
    // size limit. exec lets sleep take over the shell's process, so that stopping the program
    // stops the sleep too. Writing nothing and removing the output give different errors, which
    // works because the output file is already there when the program starts.
    const Case cases[] = {
        {"fails", "echo 'Error: /ioerror in --showpage--' >&2; exit 3", 10000, 1 << 20, "exit code 3: Error: /ioerror"},
        {"writes no PDF", findOutput + "\nprintf 'not a PDF at all' > \"$out\"", 10000, 1 << 20, "no readable PDF"},
        {"writes nothing", "exit 0", 10000, 1 << 20, "no readable PDF"},
        {"crashes", "kill -SEGV $$", 10000, 1 << 20, "abnormally"},
        {"hangs", "exec sleep 30", 700, 1 << 20, "longer than the limit of 700 ms"},
        {"writes too much", findOutput + "\nhead -c 300000 /dev/zero > \"$out\"; exec sleep 30", 20000, 100000,
         "PDF grew beyond the limit of 100000 bytes"},
        {"talks too much", "head -c 300000 /dev/zero >&2; exec sleep 30", 20000, 100000,
         "messages grew beyond the limit of 100000 bytes"},
        {"removes its output", findOutput + "\nrm -f \"$out\"", 10000, 1 << 20, "cannot be read"},
    };
    const QString eps = writeFile(QStringLiteral("box.eps"), fixture(QStringLiteral("box.eps")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs"), c.body));
        PostScriptConverter::Options options;
        options.timeoutMs = c.timeoutMs;
        options.maxOutputBytes = c.maxOutputBytes;
        QElapsedTimer clock;
        clock.start();
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder(), options);
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.pdfPath.isEmpty());
        // The reason is matched as a part of the message, so the wording around it may change, but
        // the numbers in it must be the limits of this case.
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << qPrintable(r.error);
        EXPECT_EQ(entries(), QStringList({QStringLiteral("box.eps")}));
    }
}

// The script prints its arguments and then fails on purpose, so no PDF is expected and only the
// record matters. The input's name holds a command that would create a file named y if a shell
// expanded it.
TEST_F(PostScriptConverterTest, ProgramGetsItsSafeArgumentsWithoutAShell)
{
    // The stand-in records what it was given, one argument a line, and what GS_OPTIONS held.
    const QString record = toolsPath() + QStringLiteral("/arguments");
    // The first redirection starts the record afresh and the second appends, which makes the
    // GS_OPTIONS line the last one. The checks on the end of the list below rely on that order.
    PostScriptConverter::setProgramPath(standIn(
        QStringLiteral("gs"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8()
                                  + "'\nprintf 'GS_OPTIONS=%s\\n' \"$GS_OPTIONS\" >> '" + record.toUtf8() + "'\nexit 1"));
    // Ghostscript takes extra options from this variable, so a value in the user's environment
    // could switch off -dSAFER without showing among the arguments. It is unset right after the
    // conversion, before any check, so that later tests do not inherit it.
    qputenv("GS_OPTIONS", "-dNOSAFER");
    const QString eps = writeFile(QStringLiteral("x $(touch y); z.eps"), fixture(QStringLiteral("box.eps")));
    const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(eps, folder());
    qunsetenv("GS_OPTIONS");
    EXPECT_FALSE(r.ok());

    const QStringList lines = QString::fromUtf8(readAll(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Nine is the five flags, the output, -f, the input and the GS_OPTIONS line. A shorter record
    // must stop the test here, because the checks below index from its end.
    ASSERT_GE(lines.size(), 9) << qPrintable(lines.join(QLatin1Char('|')));
    for (const char *flag : {"-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=pdfwrite"})
        EXPECT_TRUE(lines.contains(QLatin1String(flag))) << flag;
    EXPECT_FALSE(lines.contains(QLatin1String("-dNOSAFER")));
    const QString canonicalFolder = QFileInfo(folder()).canonicalFilePath();
    const QStringList outputs = lines.filter(QStringLiteral("-sOutputFile="));
    ASSERT_EQ(outputs.size(), 1);
    // Only the folder is compared, because the name below it is the converter's own choice and
    // need not be that of the final PDF.
    EXPECT_TRUE(outputs[0].startsWith(QStringLiteral("-sOutputFile=") + canonicalFolder + QLatin1Char('/')));
    // The input comes last, whole, after -f.
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("-f"));
    EXPECT_EQ(lines[lines.size() - 2], canonicalFolder + QStringLiteral("/x $(touch y); z.eps"));
    // An unset variable and an empty one print the same line, so either way of clearing it
    // satisfies this.
    EXPECT_EQ(lines.last(), QStringLiteral("GS_OPTIONS="));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/y")));
}

// The input must lie in the temporary folder once links and .. are resolved. Two of the cases
// begin with the folder's own path and still lead out of it, so comparing the start of the path as
// written would let them through.
TEST_F(PostScriptConverterTest, InputOutsideTheTemporaryFolderIsRefused)
{
    PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs"), "touch \"$0.ran\""));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = writeFile(QStringLiteral("outside.eps"), fixture(QStringLiteral("box.eps")), elsewhere.path());
    ASSERT_TRUE(QFile::link(outside, folder() + QStringLiteral("/link.eps")));
    // This folder has to exist for the path through inner/../../ to resolve. That path climbs to
    // the parent of the private folder and goes down into the other one, which works because
    // QTemporaryDir creates both in the same place by default.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/inner")));
    struct Case
    {
        const char *name;
        QString path;
        QString temporaryFolder;
        const char *reason;
    };
    // The last case also names an input outside the folder, yet expects the reason about
    // existence: a missing temporary folder is reported before the input's place is judged. The
    // folder given as its own input counts as not existing because it is no file.
    const Case cases[] = {
        {"another folder", outside, folder(), "outside the temporary folder"},
        {"a link out of the folder", folder() + QStringLiteral("/link.eps"), folder(), "outside the temporary folder"},
        {"up and out with ..", folder() + QStringLiteral("/inner/../../") + QFileInfo(elsewhere.path()).fileName()
                                   + QStringLiteral("/outside.eps"),
         folder(), "outside the temporary folder"},
        {"the folder itself", folder(), folder(), "does not exist"},
        {"a file that is not there", folder() + QStringLiteral("/missing.eps"), folder(), "does not exist"},
        {"a folder that is not there", outside, folder() + QStringLiteral("/missing"), "does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(c.path, c.temporaryFolder);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << qPrintable(r.error);
    }
    EXPECT_FALSE(QFile::exists(toolsPath() + QStringLiteral("/gs.ran")));
    EXPECT_EQ(entries(), QStringList({QStringLiteral("inner"), QStringLiteral("link.eps")}));
    // Shows that no PDF or working file was put next to the input in the other folder either.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList({QStringLiteral("outside.eps")}));
}

// When data goes in and data comes out, the caller gets no path to clean up, so the folder must be
// empty again after success and after both kinds of failure. Success leaves the error empty; a
// failure gives empty bytes and the reason.
TEST_F(PostScriptConverterTest, EpsDataBecomesPdfData)
{
    REQUIRE_GHOSTSCRIPT();
    QString error;
    const QByteArray pdf = PostScriptConverter::convertDataToPdf(epsWithBox(0, 0, 200, 100), folder(), &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    const PdfPicture picture = PdfPicture::fromData(pdf);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(picture.pageSize().width(), 200, 0.5);
    EXPECT_TRUE(entries().isEmpty()) << qPrintable(entries().join(QLatin1Char(' ')));

    // The same string is passed to both failing calls, so each one must put its own reason into
    // it. The first fails inside Ghostscript, the second is refused for its contents.
    EXPECT_TRUE(PostScriptConverter::convertDataToPdf(fixture(QStringLiteral("broken.eps")), folder(), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("exit code"))) << qPrintable(error);
    EXPECT_TRUE(PostScriptConverter::convertDataToPdf("GIF89a", folder(), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("not a PostScript file"))) << qPrintable(error);
    EXPECT_TRUE(entries().isEmpty()) << qPrintable(entries().join(QLatin1Char(' ')));
}

// Being available takes more than an executable file: the program must also answer the version
// query. The script prints a line end after the number, which version() has to strip.
TEST_F(PostScriptConverterTest, ReportsWhetherGhostscriptIsThere)
{
    PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs"), "echo 9.99.1"));
    EXPECT_EQ(PostScriptConverter::version(), QStringLiteral("9.99.1"));
    EXPECT_TRUE(PostScriptConverter::isAvailable());
    EXPECT_EQ(PostScriptConverter::programPath(), toolsPath() + QStringLiteral("/gs"));
    PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs-broken"), "exit 1"));
    EXPECT_FALSE(PostScriptConverter::isAvailable());
    // This script's output has no end, so the version query must be bounded as well; one that
    // waited for the program to finish would hang the test here.
    PostScriptConverter::setProgramPath(standIn(QStringLiteral("gs-chatty"), "exec cat /dev/zero"));
    EXPECT_FALSE(PostScriptConverter::isAvailable());
    PostScriptConverter::setProgramPath(QString());
    // programPath() gives the name as configured or the default, whether or not such a program
    // exists, so this check also holds on a machine without Ghostscript.
    EXPECT_EQ(PostScriptConverter::programPath(), QStringLiteral("gs"));
}
