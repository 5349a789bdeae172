#pragma once
// The base of the attachment page views: the page that sits as the widget of its attachment view's
// scroll area and shows the medium. It draws the page's background and the hints of an empty page
// ("Drag Movie Here" while drops are taken, "Movie File" missing when the attachment's file is gone),
// decides drops by VLDropRules, and hands an accepted file to its attachment view on the next pass of
// the event loop (confirmReplace: the view's question comes after the drag has ended).
//
// While not editable the page refuses every drop and draws no drag hint. The subclasses say what
// they take (allowedExtensions) and draw the medium; the picture page also takes image data.
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QMimeData;

class QScrollArea;
class VLFileBrowserView;

class VLBrowserPageView : public QWidget
{
    Q_OBJECT
public:
    VLBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView);

    static QColor backgroundColor();

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    VLFileBrowserView *controllerView() const { return m_controllerView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    // The scroll area's visible size, which zooms fit into.
    QSize visibleSize() const;

    // Whether a file exists at the controller view's file name.
    bool fileExists() const;
    // Readies the page for being printed alone; nothing by default.
    virtual void prepareForPrinting() {}

    // What the page takes: the extensions of its files, and whether image data.
    virtual QStringList allowedExtensions() const = 0;
    virtual bool takesImageData() const { return false; }

protected:
    void drawDragMessage(QPainter &painter, const QString &noun);
    void drawMissingMessage(QPainter &painter, const QString &noun);
    void fillBackground(QPainter &painter, const QRect &rect);
    // The hint of an empty page: the drag hint when there is no file name and drops are taken, else
    // the missing-file hint when the file is gone; alwaysMissing draws the missing hint for an empty
    // name too (movie and audio pages).
    void drawEmptyPageHint(QPainter &painter, const QString &dragNoun, const QString &missingNoun, bool alwaysMissing);

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Image data dropped (the picture page): handed on by the page.
    virtual bool performImageDrop(const QMimeData *data);
    // A file dropped: the picture page first checks it opens.
    virtual bool prepareFileDrop(const QString &path) { (void)path; return true; }
    // The enclosing scroll area's visible size changed.
    virtual void scrollViewFrameChanged() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VLFileBrowserView *m_controllerView;  // owns the page
    QPointer<QScrollArea> m_scrollView;
    bool m_editable = true;
};
