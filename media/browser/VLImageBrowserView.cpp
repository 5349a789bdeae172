/*
 * Manages a picture attachment: loading, zooming, printing and camera snapshots. Image data,
 * whether dropped or copied from a snapshot, goes through importImage into setFilenameData, and
 * setFileData decodes the stored bytes and hands the result to setImage, which updates the page
 * and the zoom pop-up. The pop-up's current entry is the only record of the chosen zoom here, and
 * a one-shot flag separates zooms made by code from those made by the user. A snapshot runs from
 * recordButtonAction through endRecordingSheet and promptToCopyOrLinkClip to
 * copyOrLinkPromptDidEnd, and the recorder session must stay open until that last step.
 */
#include "VLImageBrowserView.h"

#include "Alert.h"
#include "FileSizeFormatter.h"
#include "PathUtilities.h"
#include "UserDefaults.h"
#include "VLFileBrowserViewDelegate.h"
#include "VLImageBrowserPageView.h"
#include "VLImageFileWrapper.h"
#include "VLPageGeometry.h"
#include "VLRecorderController.h"
#include "VLRecordingSheet.h"
#include "VLStrings.h"
#include "VLTemporaryFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>

#include <cmath>

using VLStrings::appKitText;
using VLStrings::filled;
using VLStrings::recorderText;

namespace {

// One presenter shared by all views, returned by reference so that setPrintPanel can replace it in
// place.
VLImageBrowserView::PrintPanel &printPanel()
{
    static VLImageBrowserView::PrintPanel panel = [](QPrinter &printer, QWidget *window) {
        QPrintDialog dialog(&printer, window);
        return dialog.exec() == QDialog::Accepted;
    };
    return panel;
}

}  // namespace

VLImageBrowserView::VLImageBrowserView(QWidget *parent) : VLFileBrowserView(parent)
{
    m_timeBased = false;
    m_page = new VLImageBrowserPageView(this, scrollView());
    setPageView(m_page);
    m_page->resize(scrollView()->viewport()->size());
    m_zoomPopup = new QComboBox(controlsView());
    // The numbers are the tags zoomFactor reads: negative ones are fitting modes passed on
    // unchanged, positive ones are percentages.
    const std::pair<const char *, int> items[] = {{"Fit", -2}, {"Fit Width", -1}, {"25%", 25},  {"50%", 50},
                                                  {"100%", 100}, {"200%", 200},    {"400%", 400}};
    for (const auto &[title, tag] : items)
        m_zoomPopup->addItem(appKitText(title), tag);
    m_zoomPopup->setCurrentIndex(0);
    m_zoomPopup->setEnabled(false);
    // QComboBox emits activated only for a choice by the user, so setCurrentIndex in setScale does
    // not trigger a second zoom.
    connect(m_zoomPopup, &QComboBox::activated, this, [this] { zoom(); });
    controlsLayout()->insertWidget(2, m_zoomPopup);
    m_recordButton = new QPushButton(recorderText("Take Picture…"), controlsView());
    connect(m_recordButton, &QPushButton::clicked, this, [this] { recordButtonAction(); });
    controlsLayout()->addWidget(m_recordButton);
    m_printItem = actionMenu()->addAction(appKitText("Print…"), this, [this] { print(); });
}

VLImageBrowserView::~VLImageBrowserView()
{
    // The session's callback holds a plain pointer to this view, so the session is ended before
    // the view goes away.
    m_recorder.end();
}

QString VLImageBrowserView::noun() const
{
    return appKitText("image");
}

QStringList VLImageBrowserView::allowedFileTypes() const
{
    return VLImageBrowserPageView::imageFileTypes();
}

// Only names the folder; copyOrLinkPromptDidEnd creates it when a snapshot is linked.
QString VLImageBrowserView::linkedSnapshotsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Veltrane");
}

// ---- loading

void VLImageBrowserView::setFileData(const QByteArray &data)
{
    VLFileBrowserView::setFileData(data);
    QImage image;
    // Null and empty differ here: an empty but non-null array counts as data, shows an empty page
    // and does not lead to reading the linked file.
    if (!data.isNull()) {
        image = QImage::fromData(data);
        if (image.isNull()) {
            if (const std::optional<QByteArray> contents = VLImageFileWrapper::unwrap(data)) {
                image = QImage::fromData(*contents);
                // The unwrapped bytes replace the stored ones only once they have decoded;
                // otherwise the attachment keeps its data as it came. The base version is called
                // directly because the image is already at hand and this override would decode it
                // again.
                if (!image.isNull()) {
                    // From now on the attachment holds the plain picture.
                    VLFileBrowserView::setFileData(*contents);
                    fireFileChanged();
                }
            }
        }
    } else if (!filename().isEmpty() && QFileInfo(filename()).isFile()) {
        image = QImageReader(filename()).read();
    }
    // A null image is passed on too: it clears the page and disables the zoom pop-up.
    setImage(image);
}

void VLImageBrowserView::setImage(const QImage &image)
{
    m_page->setImage(image);
    m_zoomPopup->setEnabled(!image.isNull());
    if (!image.isNull()) {
        // Set just before zoom(), whose fireSettingsChanged uses it up, so loading a picture is
        // not reported to the host as a zoom choice. With a null image the flag stays unset, or it
        // would swallow the user's next choice.
        m_suppressSettingsChange = true;
        zoom();
    }
}

void VLImageBrowserView::importImage(const QImage &image)
{
    importImage(image, appKitText("Pasteboard Image.tiff"));
}

void VLImageBrowserView::importImage(const QImage &image, const QString &title)
{
    const QByteArray tiff = VLImageFileWrapper::lzwTiff(image);
    // A "Title" text stored in the image takes precedence over the caller's title.
    QString name = image.text(QStringLiteral("Title"));
    if (name.isEmpty())
        name = title;
    const QString path = tiff.isEmpty() ? QString() : VLTemporaryFiles::createFile(name, title);
    QFile file(path);
    // The checks run in order, so nothing is opened without a path, and a write that stores fewer
    // bytes than the TIFF has counts as failure. The current attachment is untouched up to here.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(tiff) != tiff.size()) {
        qWarning("Unable to write pasteboard image to temp file");
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    // Closing flushes the file, so it is complete before its path becomes the attachment's name.
    file.close();
    setLinked(false);
    setFilenameData(path, VLImageFileWrapper::wrap(tiff));
    fireFileChanged();
}

void VLImageBrowserView::confirmReplaceWithImage(const QImage &image)
{
    if (filename().isEmpty() || UserDefaults::standardUserDefaults().boolForKey(DontAskBeforeReplacingKey)) {
        importImage(image);
        return;
    }
    Alert alert;
    alert.messageText = filled(appKitText("Replace %@ with dragged image?"), {lastPathComponent(filename())});
    const QString thing = noun();
    alert.informativeText = filled(appKitText("Replacing the %@ will permanently delete the current %@ in this note "
                                              "and put the new %@ in its place."),
                                   {thing, thing, thing});
    alert.buttons = {appKitText("Replace"), appKitText("Cancel")};
    alert.showsSuppressionButton = true;
    QPointer<VLImageBrowserView> self(this);
    // The answer arrives later, so the image is captured by value and the view through a guarded
    // pointer.
    alert.beginSheet(window(), [self, image](Alert::Answer answer) {
        if (!self || answer.button != Alert::FirstButton)
            return;
        if (answer.suppressed)
            UserDefaults::standardUserDefaults().setBool(true, DontAskBeforeReplacingKey);
        self->importImage(image);
    });
}

// ---- zoom

double VLImageBrowserView::zoomFactor() const
{
    const int tag = m_zoomPopup->currentData().toInt();
    // Tag 25 becomes 0.25, while -2 stays -2.0, the fit zoom.
    return tag < 0 ? double(tag) : tag / 100.0;
}

void VLImageBrowserView::setScale(double scale)
{
    if (m_page->image().isNull())
        return;
    // The preset scales are exact in binary, so truncating gives their tags: 0.5 becomes 50. A
    // scale of 0.33 becomes 33, which has no entry; the pop-up then keeps its choice, and that is
    // the zoom applied.
    const int tag = scale < 0 ? int(scale) : int(std::trunc(scale * 100));
    const int index = m_zoomPopup->findData(tag);
    if (index >= 0)
        m_zoomPopup->setCurrentIndex(index);
    m_suppressSettingsChange = true;
    zoom();
}

void VLImageBrowserView::zoom()
{
    m_page->zoomImage(zoomFactor());
    fireSettingsChanged();
}

void VLImageBrowserView::fireSettingsChanged()
{
    if (m_suppressSettingsChange) {
        // Reset on first use, so one setting of the flag silences exactly one message.
        m_suppressSettingsChange = false;
        return;
    }
    if (delegate())
        delegate()->imageBrowserSettingsChanged(this);
}

// ---- printing

VLImageBrowserView::PrintPanel VLImageBrowserView::setPrintPanel(PrintPanel panel)
{
    PrintPanel previous = printPanel();
    // An empty function brings the standard dialog back, so the stored presenter can be called
    // without a check. The previous one is returned so that a caller can restore it.
    printPanel() = panel ? std::move(panel) : PrintPanel([](QPrinter &printer, QWidget *window) {
        QPrintDialog dialog(&printer, window);
        return dialog.exec() == QDialog::Accepted;
    });
    return previous;
}

void VLImageBrowserView::prepareForPrinting()
{
    controlsView()->hide();
    m_page->prepareForPrinting();
}

void VLImageBrowserView::print(QPrinter *printer)
{
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        own = std::make_unique<QPrinter>();
        // Cancelling returns before the controls are hidden, so nothing has to be undone.
        if (!printPanel()(*own, window()))
            return;
        printer = own.get();
    }
    prepareForPrinting();
    QPainter painter;
    if (painter.begin(printer)) {
        // Fitted to the paper both ways: the page scaled by the smaller ratio, centred.
        const QRectF paper = printer->pageRect(QPrinter::DevicePixel).translated(-printer->pageRect(QPrinter::DevicePixel).topLeft());
        // The page is taken at its current size, with its empty margins, and the picture at its
        // current zoom.
        const QSizeF page = m_page->size();
        // With paper of 600 by 800 and a page of 1200 by 800, the ratios are 0.5 and 1; 0.5 is
        // used, the page becomes 600 by 400, and the translation centres it with 0 and 200. A page
        // smaller than the paper is enlarged.
        const double scale = std::min(paper.width() / page.width(), paper.height() / page.height());
        painter.translate((paper.width() - page.width() * scale) / 2, (paper.height() - page.height() * scale) / 2);
        painter.scale(scale, scale);
        m_page->render(painter, false);
        painter.end();
    }
    // Also reached when the painter could not begin, so the controls hidden by prepareForPrinting
    // come back either way.
    controlsView()->show();
}

bool VLImageBrowserView::validateMenuItem(QAction *item)
{
    if (item == m_printItem)
        return !m_page->image().isNull();
    return VLFileBrowserView::validateMenuItem(item);
}

// ---- snapshots

void VLImageBrowserView::recordButtonAction()
{
    m_recorder.begin(VLRecorderController::PictureMode, [this](int tag) { endRecordingSheet(tag); });
}

void VLImageBrowserView::endRecordingSheet(int tag)
{
    if (!m_recorder.controller())
        return;
    // A picture has no take under way to wait for.
    if (tag != VLRecordingSheet::KeepTag || !m_recorder.controller()->hasContent()) {
        // Anything but keeping a picture that exists closes the session and leaves the attachment
        // as it was.
        m_recorder.end();
        return;
    }
    // Only the view is removed; the controller is still needed to name and write the picture.
    m_recorder.removeView();
    promptToCopyOrLinkClip();
}

void VLImageBrowserView::promptToCopyOrLinkClip()
{
    if (!m_recorder.controller())
        return;
    QString name;
    QString extension;
    m_recorder.controller()->getDefaultFileName(&name, &extension);
    // Written before the question is asked, so that the alert can state the file's size.
    const QString temporary = VLTemporaryFiles::createFile(
        extension.isEmpty() ? name : name + QLatin1Char('.') + extension, QStringLiteral("Picture"));
    if (temporary.isEmpty() || !m_recorder.controller()->writeToFile(temporary, false, nullptr)) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        m_recorder.end();
        return;
    }
    const QFileInfo info(temporary);
    // The leading space belongs to this text because the placeholder follows "picture" directly;
    // without a size the sentence still reads correctly.
    const QString size = info.isFile() ? filled(QStringLiteral(" (%@)"), {fileSizeString(info.size())}) : QString();
    Alert alert;
    alert.messageText = recorderText("Do you want to COPY or LINK the picture?");
    alert.informativeText = filled(
        recorderText("If you COPY the picture, the actual content of the picture%@ will be inserted in the note.\n\n"
                     "If you LINK the picture, it will be saved as a file in your Pictures folder. Only a path to the "
                     "file will be stored in the note.\n\n"
                     "WARNING: if you move or delete a linked file, you will no longer be able to view the picture in "
                     "the note.\n"),
        {size});
    alert.buttons = {recorderText("Copy"), recorderText("Link")};
    QPointer<VLImageBrowserView> self(this);
    // Whoever handles the answer must dispose of the temporary file: copyOrLinkPromptDidEnd
    // normally, this lambda if the view is gone.
    alert.beginSheet(window(), [self, temporary](Alert::Answer answer) {
        if (self)
            self->copyOrLinkPromptDidEnd(answer.button, temporary);
        else
            QFile::remove(temporary);
    });
}

void VLImageBrowserView::copyOrLinkPromptDidEnd(int button, const QString &temporaryPath)
{
    if (button == Alert::FirstButton) {
        setLinked(false);
        const QImage image = QImageReader(temporaryPath).read();
        // The pixels are in memory by now, and importImage writes a temporary file of its own.
        QFile::remove(temporaryPath);
        if (!image.isNull())
            importImage(image, recorderText("Picture"));
    } else {
        const QString folder = linkedSnapshotsFolder();
        QDir().mkpath(folder);
        QString name;
        QString extension;
        if (m_recorder.controller())
            m_recorder.controller()->getDefaultFileName(&name, &extension);
        QString destination = folder + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("Picture") : name);
        if (!extension.isEmpty())
            destination += QLatin1Char('.') + extension;
        // Avoids the name of an earlier snapshot in the folder, to which other notes may be
        // linked.
        destination = stringByMakingPathUnique(destination);
        if (!destination.isEmpty() && VLTemporaryFiles::moveFile(temporaryPath, destination, false)) {
            // Must come before importFromFile, which looks at the flag to choose between storing
            // the path alone and reading the bytes.
            setLinked(true);
            importFromFile(destination);
        } else {
            QFile::remove(temporaryPath);
        }
    }
    // Comes last because the link branch still asks the controller for the file name; it is
    // reached after failures too.
    m_recorder.end();
}
