#include "PostScriptConverter.h"

#include "PdfPicture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <utility>

#include <sys/resource.h>

namespace {

QMutex programMutex;
QString programSetting;  // guarded by programMutex; empty means "gs"

// Enough of Ghostscript's messages to say what went wrong.
constexpr qsizetype maxMessageBytes = 4096;
// How often a run is looked at for its time and output size.
constexpr int pollMs = 25;
// How long a program gets to start, and to answer its version.
constexpr int startMs = 10000;
constexpr int versionMs = 10000;

QString messageText(const QByteArray &messages)
{
    const QString text = QString::fromLocal8Bit(messages.left(maxMessageBytes)).simplified();
    return text.isEmpty() ? QString() : QStringLiteral(": ") + text.left(300);
}

QByteArray fileHead(const QString &path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

QProcessEnvironment ghostscriptEnvironment(const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Options from the environment would come after ours and could undo the safe mode.
    env.remove(QStringLiteral("GS_OPTIONS"));
    env.insert(QStringLiteral("TMPDIR"), folder);
    env.insert(QStringLiteral("TEMP"), folder);
    return env;
}

// Removes a file on every way out.
class FileRemover
{
public:
    explicit FileRemover(QString path) : m_path(std::move(path)) {}
    ~FileRemover()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    FileRemover(const FileRemover &) = delete;
    FileRemover &operator=(const FileRemover &) = delete;

private:
    QString m_path;
};

PostScriptConverter::Result failure(const QString &error)
{
    return {QString(), error};
}

// One run of the program. Its messages (standard error) go to a file, not a pipe, so that a file that
// prints without end fills neither memory nor, past the size limit, the disk.
struct Run
{
    QString program;
    QStringList arguments;
    QString folder;
    int timeoutMs = 0;
    QString outputPath;     // checked against maxOutputBytes while it runs, when given
    QString messagesPath;   // standard error, when given; checked against maxOutputBytes as well
    bool boundFolder = false;  // the whole run folder (every file the program makes there) is held
                               // within maxOutputBytes, and so is each file it writes anywhere
    qint64 maxOutputBytes = 0;
    QByteArray *standardOutput = nullptr;  // read through a pipe, for short answers only
};

// The bytes of every file in the folder and below it, links not followed.
qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isSymLink())
            total += info.size();
    }
    return total;
}

// Runs the program to its end, or kills it when it overruns the time or the size limit. Answers an
// error, or empty when it ran and exited with 0.
QString runProgram(const Run &run)
{
    QProcess process;
    process.setProgram(run.program);
    process.setArguments(run.arguments);
    process.setWorkingDirectory(run.folder);
    process.setProcessEnvironment(ghostscriptEnvironment(run.folder));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!run.standardOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(run.messagesPath.isEmpty() ? QProcess::nullDevice() : run.messagesPath);
    if (run.boundFolder) {
        // A file the program writes cannot grow past the limit even between two looks at the folder
        // (the kernel stops the process); the sum of all of them is looked at below.
        const rlim_t limit = rlim_t(run.maxOutputBytes) + 1;
        process.setChildProcessModifier([limit] {
            const struct rlimit bound = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &bound);
        });
    }
    process.start();
    if (!process.waitForStarted(startMs))
        return QStringLiteral("Ghostscript could not be started (%1): %2").arg(run.program, process.errorString());

    QElapsedTimer clock;
    clock.start();
    const auto tooLarge = [&run](const QString &path) {
        return !path.isEmpty() && QFileInfo(path).size() > run.maxOutputBytes;
    };
    for (;;) {
        const bool finished = process.waitForFinished(pollMs);
        if (run.standardOutput)
            run.standardOutput->append(process.readAllStandardOutput());
        if (finished || process.state() == QProcess::NotRunning)
            break;
        QString problem;
        if (run.standardOutput && run.standardOutput->size() > maxMessageBytes)
            problem = QStringLiteral("Ghostscript's answer is longer than %1 bytes").arg(maxMessageBytes);
        else if (tooLarge(run.outputPath))
            problem = QStringLiteral("Ghostscript's PDF grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
        else if (tooLarge(run.messagesPath))
            problem = QStringLiteral("Ghostscript's messages grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
        else if (run.boundFolder && folderBytes(run.folder) > run.maxOutputBytes)
            problem = QStringLiteral("Ghostscript's files grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
        else if (clock.elapsed() > run.timeoutMs)
            problem = QStringLiteral("Ghostscript took longer than the limit of %1 ms").arg(run.timeoutMs);
        if (!problem.isEmpty()) {
            process.kill();
            process.waitForFinished(startMs);
            return problem;
        }
    }
    if (run.standardOutput && run.standardOutput->size() > maxMessageBytes)
        return QStringLiteral("Ghostscript's answer is longer than %1 bytes").arg(maxMessageBytes);
    // The file-size limit stops the process as a file passes it: that is the reason, not its end.
    if (tooLarge(run.outputPath))
        return QStringLiteral("Ghostscript's PDF grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
    if (tooLarge(run.messagesPath))
        return QStringLiteral("Ghostscript's messages grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
    if (run.boundFolder && folderBytes(run.folder) > run.maxOutputBytes)
        return QStringLiteral("Ghostscript's files grew beyond the limit of %1 bytes").arg(run.maxOutputBytes);
    const QByteArray messages = run.messagesPath.isEmpty() ? QByteArray() : fileHead(run.messagesPath, maxMessageBytes);
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("Ghostscript stopped abnormally") + messageText(messages);
    if (process.exitCode() != 0)
        return QStringLiteral("Ghostscript failed with exit code %1").arg(process.exitCode()) + messageText(messages);
    return {};
}

// PostScript begins with "%!"; an EPS file with a preview begins with the binary header C5 D0 D3 C6.
// Anything else is not handed to Ghostscript, which would try to read it as one of its other formats.
bool looksLikePostScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head.startsWith("%!") || head == QByteArray("\xC5\xD0\xD3\xC6", 4);
}

// The folder's canonical path, or empty when it is not a folder.
QString canonicalFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

}  // namespace

void PostScriptConverter::setProgramPath(const QString &path)
{
    QMutexLocker lock(&programMutex);
    programSetting = path;
}

QString PostScriptConverter::programPath()
{
    QMutexLocker lock(&programMutex);
    return programSetting.isEmpty() ? QStringLiteral("gs") : programSetting;
}

QString PostScriptConverter::resolvedProgramPath()
{
    const QString program = programPath();
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString PostScriptConverter::version()
{
    const QString program = resolvedProgramPath();
    if (program.isEmpty())
        return {};
    QByteArray out;
    Run run;
    run.program = program;
    run.arguments = {QStringLiteral("--version")};
    run.folder = QDir::tempPath();
    run.timeoutMs = versionMs;
    run.standardOutput = &out;
    if (!runProgram(run).isEmpty())
        return {};
    return QString::fromLocal8Bit(out).trimmed();
}

bool PostScriptConverter::isAvailable()
{
    return !version().isEmpty();
}

PostScriptConverter::Result PostScriptConverter::convertToPdf(const QString &epsPath, const QString &temporaryFolder,
                                                              const Options &options)
{
    const QString folder = canonicalFolder(temporaryFolder);
    if (folder.isEmpty())
        return failure(QStringLiteral("the temporary folder %1 does not exist").arg(temporaryFolder));
    const QFileInfo input(epsPath);
    const QString inputPath = input.canonicalFilePath();
    if (inputPath.isEmpty() || !QFileInfo(inputPath).isFile())
        return failure(QStringLiteral("the EPS file %1 does not exist").arg(epsPath));
    // Ghostscript reads only what lies in the private folder, so a name from a page cannot point it at
    // another file, through a link or "..".
    if (!inputPath.startsWith(folder + QLatin1Char('/')))
        return failure(QStringLiteral("the EPS file %1 is outside the temporary folder").arg(epsPath));
    if (!looksLikePostScript(inputPath))
        return failure(QStringLiteral("%1 is not a PostScript file").arg(input.fileName()));
    if (options.timeoutMs <= 0 || options.maxOutputBytes <= 0)
        return failure(QStringLiteral("the time and size limits must be above 0"));

    const QString program = resolvedProgramPath();
    if (program.isEmpty())
        return failure(QStringLiteral("Ghostscript (%1) is not installed").arg(programPath()));

    // Each run works in a folder of its own inside the private folder: its output, its messages and
    // whatever Ghostscript leaves behind when it is killed all go when the run ends.
    QTemporaryDir work(folder + QStringLiteral("/.eps-to-pdf-XXXXXX"));
    if (!work.isValid())
        return failure(QStringLiteral("cannot create a folder in the temporary folder: %1").arg(work.errorString()));
    const QString partPath = work.filePath(QStringLiteral("output.pdf"));
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(QStringLiteral("cannot create a file in the temporary folder: %1").arg(part.errorString()));
    part.close();

    // Ghostscript reads "%" in an output name as a page-number field; "%%" is a plain "%".
    QString outputName = partPath;
    outputName.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const QStringList arguments = {
        QStringLiteral("-q"),
        QStringLiteral("-dSAFER"),
        QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-dBATCH"),
        QStringLiteral("-dEPSCrop"),
        QStringLiteral("-sDEVICE=pdfwrite"),
        // PostScript errors are printed on standard output; with the messages they say what failed.
        QStringLiteral("-sstdout=%stderr"),
        QStringLiteral("-sOutputFile=") + outputName,
        // -f: the next argument is a file name whatever it starts with.
        QStringLiteral("-f"),
        inputPath,
    };
    Run run;
    run.program = program;
    run.arguments = arguments;
    run.folder = work.path();
    run.timeoutMs = options.timeoutMs;
    run.outputPath = partPath;
    run.messagesPath = work.filePath(QStringLiteral("messages.log"));
    run.maxOutputBytes = options.maxOutputBytes;
    // Its safe mode still lets Ghostscript make temporary files of its own in this folder.
    run.boundFolder = true;
    const QString problem = runProgram(run);
    if (!problem.isEmpty())
        return failure(problem);

    QFile made(partPath);
    if (made.size() > options.maxOutputBytes)
        return failure(QStringLiteral("Ghostscript's PDF grew beyond the limit of %1 bytes").arg(options.maxOutputBytes));
    if (!made.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Ghostscript's PDF cannot be read: %1").arg(made.errorString()));
    const QByteArray pdf = made.readAll();
    made.close();
    if (PdfPicture::fromData(pdf).isNull())
        return failure(QStringLiteral("Ghostscript made no readable PDF of %1").arg(input.fileName()));

    // Renaming never replaces a file, so a name taken meanwhile is simply skipped.
    const QString base = folder + QLatin1Char('/') + input.completeBaseName();
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate = n == 1 ? base + QStringLiteral(".pdf") : base + QStringLiteral("-%1.pdf").arg(n);
        if (QFile::exists(candidate))
            continue;
        if (QFile::rename(partPath, candidate))
            return {candidate, QString()};
    }
    return failure(QStringLiteral("no free name for the PDF of %1 in the temporary folder").arg(input.fileName()));
}

QByteArray PostScriptConverter::convertDataToPdf(const QByteArray &eps, const QString &temporaryFolder, QString *error,
                                                 const Options &options)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    if (error)
        error->clear();
    const QString folder = canonicalFolder(temporaryFolder);
    if (folder.isEmpty())
        return fail(QStringLiteral("the temporary folder %1 does not exist").arg(temporaryFolder));
    QTemporaryFile input(folder + QStringLiteral("/.eps-XXXXXX.eps"));
    if (!input.open())
        return fail(QStringLiteral("cannot create a file in the temporary folder: %1").arg(input.errorString()));
    if (input.write(eps) != eps.size() || !input.flush())
        return fail(QStringLiteral("cannot write the EPS data: %1").arg(input.errorString()));
    input.close();

    const Result result = convertToPdf(input.fileName(), folder, options);
    if (!result.ok())
        return fail(result.error);
    FileRemover removeOutput(result.pdfPath);
    QFile output(result.pdfPath);
    if (!output.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the PDF cannot be read: %1").arg(output.errorString()));
    return output.readAll();
}
