#pragma once
// Turning EPS pictures into PDF, which the rest of the program draws (PdfPicture). The work is done by
// Ghostscript, run as a separate program so that a hostile or broken PostScript file can hurt nothing
// but that process:
//
//     const PostScriptConverter::Result r = PostScriptConverter::convertToPdf(epsPath, privateTemporaryFolder);
//     if (!r.ok()) qWarning() << r.error;   // else r.pdfPath names the new PDF in that folder
//
// The contract:
// - Ghostscript runs without a shell, from an argument list, in its safe mode (-dSAFER, no file access
//   beyond its input and output), with -dNOPAUSE -dBATCH, the pdfwrite device and -dEPSCrop, so the
//   PDF page is the EPS bounding box. GS_OPTIONS is removed from its environment so nothing outside
//   this list can loosen it.
// - The EPS must be a file inside the given folder (after following links) that begins like PostScript
//   ("%!", or the binary header of an EPS with a preview); anything else is refused before Ghostscript
//   starts. The folder is meant to be the application's private temporary folder.
// - Each run works in a folder of its own, created exclusively inside that folder: Ghostscript writes
//   its PDF there, into a file created exclusively, and its own temporary files. The run is killed when
//   it takes longer than the time limit or its output, its messages (kept in a file beside it, never
//   in memory) or all the files in its folder together grow beyond the size limit; no single file it
//   writes can pass that limit at all (a file-size limit on the process). Only when it ends well and its output opens as a PDF is
//   the file renamed, without replacing anything, to "<EPS base name>.pdf" (or "<base name>-2.pdf" and so on when that exists) in the given
//   folder. The run's folder is removed on every way out: no half-written PDF is ever left behind.
// - A missing Ghostscript, one that cannot start, crashes or fails answers an error, never a crash.
//
// The program is "gs" found on PATH unless setProgramPath() names another (tests point it at a
// program that does not exist, or at stand-ins). Synchronous: the calling thread waits for the run.
#include <QByteArray>
#include <QString>

class PostScriptConverter
{
public:
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr qint64 defaultMaxOutputBytes = qint64(256) << 20;

    struct Options
    {
        int timeoutMs = defaultTimeoutMs;
        qint64 maxOutputBytes = defaultMaxOutputBytes;
    };

    struct Result
    {
        QString pdfPath;  // the new PDF, inside the temporary folder
        QString error;    // empty on success
        bool ok() const { return error.isEmpty() && !pdfPath.isEmpty(); }
    };

    // The Ghostscript program: a path, or a bare name looked up on PATH; empty restores "gs".
    static void setProgramPath(const QString &path);
    static QString programPath();
    // The program's full path, or empty when it is not there or not executable.
    static QString resolvedProgramPath();
    // Ghostscript's version ("10.00.0"), asked by running it; empty when it cannot be run.
    static QString version();
    // True when the program is there and answers with its version.
    static bool isAvailable();

    // Converts the EPS file `epsPath`, which must lie inside `temporaryFolder`, into a new PDF file in
    // that folder.
    static Result convertToPdf(const QString &epsPath, const QString &temporaryFolder, const Options &options);
    static Result convertToPdf(const QString &epsPath, const QString &temporaryFolder)
    {
        return convertToPdf(epsPath, temporaryFolder, Options());
    }
    // The same for EPS data: written to an exclusively created file in `temporaryFolder`, converted,
    // and answered as PDF data; both files are removed afterwards. Empty with *error on failure.
    static QByteArray convertDataToPdf(const QByteArray &eps, const QString &temporaryFolder, QString *error,
                                       const Options &options);
    static QByteArray convertDataToPdf(const QByteArray &eps, const QString &temporaryFolder, QString *error = nullptr)
    {
        return convertDataToPdf(eps, temporaryFolder, error, Options());
    }
};
