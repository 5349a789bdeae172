/*
 * Gives each test a document whose home, temporary files and application context are set up before
 * it and outlive it. Tests build pages with the graphic and picture helpers, write them with
 * saveAs(), then look at the result on disk through snapshot() or contentsOf(), or read it into
 * another document. File names given to path() and writePicture() are relative to the test's home,
 * while the folder helpers take full paths.
 */
#pragma once
// A page document in a fresh home with its own temporary-files folder, and the helpers the package
// tests share: pictures on disk, a folder's whole state for before-and-after comparisons, and the
// parsed contents of a package.
#include "ASDocument.h"
#include "AppContext.h"
#include "ASGraphic.h"
#include "ASPackageWriter.h"
#include "AlbumoraResources.h"
#include "Beep.h"
#include "PropertyList.h"
#include "TempHome.h"
#include "UndoManager.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

// Lets gtest messages take a QString directly, as in `<< error` after an assertion.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

class PackageFixture : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // Must come first, since path() below builds on the home folder.
        TempHomeTest::SetUp();
        initAlbumoraResources();
        BeepTesting::setSilent(true);
        appContext().ASTemporaryFilesPath = path(QStringLiteral("Temporary Files/"));
        QDir().mkpath(appContext().ASTemporaryFilesPath);
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
    }

    void TearDown() override
    {
        // The injector is set through a static call, not on the document, so one left in place
        // could make saves fail in later tests.
        ASPackageWriter::setFaultInjectorForTesting(nullptr);
        // The document goes while its home folder and context still exist.
        doc.reset();
        TempHomeTest::TearDown();
    }

    // Only joins the names; nothing is created or checked.
    QString path(const QString &name) const { return homePath() + QLatin1Char('/') + name; }

    // A picture file of one colour.
    QString writePicture(const QString &name, const QColor &color = Qt::blue, const QSize &size = QSize(8, 6)) const
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString file = path(name);
        // Creates the folders on the way, so a name such as "Private/secret.png" works in an empty
        // home. The image format follows from the file suffix.
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(image.save(file)) << file;
        return file;
    }

    static GraphicPtr graphicAt(const QRectF &bounds)
    {
        auto graphic = std::make_shared<ASGraphic>();
        graphic->setBounds(bounds);
        return graphic;
    }

    void addGraphic(const GraphicPtr &graphic, int layer = 1, int page = 0)
    {
        // Appends after the graphics already in that layer.
        const int index = int(doc->graphicsOnPage(page).value(layer).size());
        doc->insertGraphic(graphic, index, layer, page);
    }

    // Saves the way the Save command does, through the document base's write-beside-and-swap.
    bool saveAs(const QString &target, ASDocument &document)
    {
        QString error;
        const bool ok = document.saveToFile(target, QStringLiteral("Albumora Format"), &error);
        // Name and type change only after a successful save, so a failed one leaves the document
        // tied to its earlier file.
        if (ok) {
            document.setFileName(target);
            document.setFileType(QStringLiteral("Albumora Format"));
        }
        return ok;
    }

    // Every entry under the folder: files with their bytes, links with their target text, folders.
    static QMap<QString, QByteArray> snapshot(const QString &folder)
    {
        QMap<QString, QByteArray> entries;
        // Links to folders are listed but not entered, as FollowSymlinks is not given. The System
        // flag is needed for links whose target does not exist.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QFileInfo info(entry);
            // Relative names give the same keys for two different folders, so the snapshots of a
            // package and its saved copy can be compared entry by entry.
            const QString name = QDir(folder).relativeFilePath(entry);
            // Links are tested first because isDir() and reading would follow them to the target.
            if (info.isSymLink()) {
                entries.insert(name, "link:" + QFile::encodeName(linkText(entry)));
            } else if (info.isDir()) {
                entries.insert(name, "folder");
            } else {
                QFile file(entry);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry;
                entries.insert(name, file.readAll());
            }
        }
        return entries;
    }

    static QString linkText(const QString &link)
    {
        // readlink() adds no terminating null, so the string is built from the returned length.
        // Unlike QFileInfo::symLinkTarget(), it gives the target as stored: a relative "other.png"
        // stays relative.
        char buffer[4096];
        const ssize_t length = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
        return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(length)));
    }

    static QVariantMap contentsOf(const QString &package)
    {
        QFile file(package + QStringLiteral("/Contents.zemrad"));
        // An unreadable file gives an empty map, and so do contents that are not a dictionary.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return PropertyList::readOldStyle(file.readAll()).toMap();
    }

    // Folders a save leaves beside its target while it runs.
    // Copies a folder with its sub-folders, files and symbolic links (as links).
    static bool copyFolder(const QString &from, const QString &to)
    {
        if (!QDir().mkpath(to))
            return false;
        const QDir source(from);
        for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString destination = to + QLatin1Char('/') + entry.fileName();
            bool ok = true;
            if (entry.isSymLink()) {
                // The error_code overloads report failure without throwing. The target is copied
                // as text, so a relative link points inside the new folder.
                std::error_code failed;
                const auto target = std::filesystem::read_symlink(QFile::encodeName(entry.filePath()).toStdString(), failed);
                if (!failed)
                    std::filesystem::create_symlink(target, QFile::encodeName(destination).toStdString(), failed);
                ok = !failed;
            } else if (entry.isDir())
                ok = copyFolder(entry.filePath(), destination);
            else
                ok = QFile::copy(entry.filePath(), destination);
            // Stops at the first failure and leaves what was copied so far. QFile::copy() does not
            // overwrite, so an existing file at the destination also ends here.
            if (!ok)
                return false;
        }
        return true;
    }

    QStringList leftovers(const QString &folder) const
    {
        // Looks only at direct entries, so pass the folder that holds the save target, not the
        // package itself.
        return QDir(folder).entryList({QStringLiteral("*.saving-*"), QStringLiteral("*.old-*")},
                                      QDir::AllEntries | QDir::Hidden);
    }

    static void runLoopPass()
    {
        // Two passes, so that work the first one puts off to a later turn of the loop gets its
        // turn as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Declared first so that it outlives the document.
    ASApplicationContext::Scope m_contextScope;
    // Null outside SetUp() and TearDown(); a test may replace it with a new document.
    std::unique_ptr<ASDocument> doc;
};
