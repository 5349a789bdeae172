// VLRecorderController: the default file name and writing the recording or the picture to a file.
#include "VLRecorderController.h"

#include "Alert.h"
#include "LocalizedString.h"
#include "UserDefaults.h"
#include "VLMovieExporter.h"
#include "VLProgressWindow.h"
#include "VLRecorderExportFormat.h"

#include <QElapsedTimer>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

// Through QSaveFile: the target is replaced only by a complete file.
bool writePicture(const QImage &image, const QString &path, VLRecorderExportFormat::Kind kind)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, QByteArray());
    switch (kind) {
    case VLRecorderExportFormat::PNG:
        writer.setFormat("png");
        break;
    case VLRecorderExportFormat::JPEG: {
        writer.setFormat("jpeg");
        // The stored compression factor, 0.0 to 1.0 (0.0 when it was never set), as a quality.
        const double factor = UserDefaults::standardUserDefaults().floatForKey(VLRecorderDefaults::JPEGExportQuality);
        writer.setQuality(int(std::lround(qBound(0.0, factor, 1.0) * 100)));
        break;
    }
    case VLRecorderExportFormat::LZWTIFF:
        writer.setFormat("tiff");
        writer.setCompression(1);  // LZW in Qt's TIFF writer
        break;
    default:
        writer.setFormat("tiff");
        writer.setCompression(0);
        break;
    }
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

void VLRecorderController::getDefaultFileName(QString *name, QString *extension) const
{
    const std::optional<VLRecorderExportFormat> format = VLRecorderExportFormat::forMode(m_mode);
    if (!format)
        return;
    if (name)
        *name = format->baseName;
    if (extension && !format->extension.isEmpty())
        *extension = format->extension;
}

bool VLRecorderController::writeToFile(const QString &path, bool hideExtension, QWidget *windowForProgressSheet)
{
    VLProgressWindow *progress = nullptr;
    if (windowForProgressSheet) {
        progress = VLProgressWindow::startProgressWindowWithTitle(QStringLiteral("Saving file..."), 0.0,
                                                                  windowForProgressSheet);
        progress->setIndeterminate(true);
    }
    bool written = false;
    const std::optional<VLRecorderExportFormat> format = VLRecorderExportFormat::forMode(m_mode);
    if (format && (m_mode == MovieMode || m_mode == AudioMode)) {
        if (m_movie) {
            QElapsedTimer painted;
            painted.start();
            QString error;
            written = VLMovieExporter::write(*m_movie, path, format->encoding(m_mode), &error, [&](double) {
                // The sheet keeps moving while the work runs here on the main thread.
                if (progress && painted.elapsed() >= 100) {
                    progress->display();
                    painted.restart();
                }
            });
        }
    } else if (format && m_mode == PictureMode) {
        written = writePicture(m_image, path, format->kind);
    }
    if (progress)
        progress->endProgressWindow();
    if (written) {
        // Linux files carry no attribute that hides their extension; there is nothing to set.
        Q_UNUSED(hideExtension);
        return true;
    }
    Alert alert;
    alert.messageText = text("The file could not be saved.");
    alert.buttons = {text("OK")};
    alert.beginSheet(window(), [](Alert::Answer) {});
    return false;
}
