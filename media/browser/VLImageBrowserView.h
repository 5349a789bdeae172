#pragma once
// The picture attachment view. A picture comes in as a file (dropped, or imported: copied as its
// bytes, or linked, which reads no data at all), as image data without a file (a dragged image,
// stored in our file wrapper around TIFF-LZW data, VLImageFileWrapper), or as a camera snapshot
// through the recorder sheet (copied in under "Picture", or linked from "Veltrane" in the user's
// Pictures folder).
//
// Loading (setFileData): data is tried as an image first, then as a wrapped image, which is then
// unwrapped into the attachment (the host is told once); data that is neither shows an empty page.
// Without data, a linked file is read where it is.
//
// Dropped image data replaces the picture after a question (unless there is no picture yet or
// "DontAskBeforeReplacingNoteMedia" is set); the question's box is stored only when Replace is
// chosen. Zoom as in the movie view, with -1 fit width besides; the host hears of the user's zoom
// choices through imageBrowserSettingsChanged. print() prints the page alone, fitted to the paper
// both ways, through the print panel presenter (tests print to a PDF file).
#include "VLFileBrowserView.h"
#include "VLRecorderSheetSession.h"
#include "VLRecordingSheet.h"

#include <QImage>

#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QPushButton;
class VLImageBrowserPageView;
class VLRecorderController;

class VLImageBrowserView : public VLFileBrowserView
{
    Q_OBJECT
public:
    explicit VLImageBrowserView(QWidget *parent = nullptr);
    ~VLImageBrowserView() override;

    QString noun() const override;
    QStringList allowedFileTypes() const override;

    void setFileData(const QByteArray &data) override;
    void setImage(const QImage &image);
    // Under the title "Pasteboard Image.tiff".
    void importImage(const QImage &image);
    void importImage(const QImage &image, const QString &title);
    void confirmReplaceWithImage(const QImage &image);

    double zoomFactor() const;
    double scale() const { return zoomFactor(); }
    void setScale(double scale);
    void zoom();
    void fireSettingsChanged();

    void prepareForPrinting();
    // Prints the page on printer, fitted; without one, asks the print panel presenter for one.
    void print(QPrinter *printer = nullptr);
    // Shows the print panel for printer; true when the user chose to print. Tests replace it.
    using PrintPanel = std::function<bool(QPrinter &printer, QWidget *window)>;
    static PrintPanel setPrintPanel(PrintPanel panel);

    void recordButtonAction();
    void endRecordingSheet(int tag);
    void promptToCopyOrLinkClip();
    void copyOrLinkPromptDidEnd(int button, const QString &temporaryPath);
    // "Veltrane" in the user's Pictures folder.
    static QString linkedSnapshotsFolder();

    VLImageBrowserPageView *imagePageView() const { return m_page; }
    QComboBox *zoomPopup() const { return m_zoomPopup; }
    QPushButton *recordButton() const { return m_recordButton; }
    QAction *printItem() const { return m_printItem; }
    VLRecorderController *recorderController() const { return m_recorder.controller(); }
    VLRecordingSheet *recordingSheet() const { return m_recorder.sheet(); }

protected:
    bool validateMenuItem(QAction *item) override;

private:
    VLImageBrowserPageView *m_page;
    QComboBox *m_zoomPopup;
    QPushButton *m_recordButton;
    QAction *m_printItem;
    VLRecorderSheetSession m_recorder{this};
};
