/*
 * Gives attachment pages their shared background, hints and drop handling. Each drag event is put
 * to VLDropRules with the page's own list of types; an accepted file goes to the controller view,
 * first as a link flag and then as a queued confirmReplace(). The scroll area's viewport is
 * watched through an event filter, so that subclasses can lay themselves out again when the
 * visible size changes.
 */
#include "VLBrowserPageView.h"

#include "RunLoop.h"
#include "VLDropRules.h"
#include "VLFileBrowserView.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

VLBrowserPageView::VLBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView)
    : m_controllerView(controllerView), m_scrollView(scrollView)
{
    setAcceptDrops(true);
    setAutoFillBackground(false);
    // Viewport resizes arrive in eventFilter(), which passes them on as scrollViewFrameChanged().
    if (scrollView)
        scrollView->viewport()->installEventFilter(this);
}

QColor VLBrowserPageView::backgroundColor()
{
    return QColor(250, 250, 250);
}

void VLBrowserPageView::setEditable(bool editable)
{
    m_editable = editable;
    update();
}

QSize VLBrowserPageView::visibleSize() const
{
    // Without a scroll area, the page's own size stands in.
    return m_scrollView ? m_scrollView->viewport()->size() : size();
}

bool VLBrowserPageView::fileExists() const
{
    const QString name = m_controllerView ? m_controllerView->filename() : QString();
    return !name.isEmpty() && QFileInfo(name).isFile();
}

void VLBrowserPageView::fillBackground(QPainter &painter, const QRect &rect)
{
    // Clipped to the page, so an oversized rectangle paints nothing outside it.
    painter.fillRect(rect.intersected(QRect(QPoint(0, 0), size())), backgroundColor());
}

namespace {
void drawHint(QWidget *page, QPainter &painter, const QString &text)
{
    QFont font = painter.font();
    font.setPointSizeF(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(170, 170, 170));
    // In the visible part, so the hint shows however far the page is scrolled.
    QRect area = page->visibleRegion().boundingRect();
    // The visible region is empty when the page is not on screen, for instance when it is rendered
    // while hidden; the whole page is used then.
    if (area.isEmpty())
        area = page->rect();
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}
}  // namespace

void VLBrowserPageView::drawDragMessage(QPainter &painter, const QString &noun)
{
    drawHint(this, painter, noun);
}

void VLBrowserPageView::drawMissingMessage(QPainter &painter, const QString &noun)
{
    drawHint(this, painter, QStringLiteral("%1\n%2").arg(noun, QStringLiteral("(missing)")));
}

void VLBrowserPageView::drawEmptyPageHint(QPainter &painter, const QString &dragNoun, const QString &missingNoun,
                                          bool alwaysMissing)
{
    const QString name = m_controllerView ? m_controllerView->filename() : QString();
    // With no name, an editable page draws the drag hint whatever alwaysMissing says; that flag
    // matters only on a page that is not editable.
    if (name.isEmpty()) {
        if (m_editable)
            drawDragMessage(painter, dragNoun);
        else if (alwaysMissing)
            drawMissingMessage(painter, missingNoun);
        return;
    }
    if (!fileExists())
        drawMissingMessage(painter, missingNoun);
}

void VLBrowserPageView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is judged exactly like moving, so the cursor shows the right action from the first
    // event.
    dragMoveEvent(event);
}

void VLBrowserPageView::dragMoveEvent(QDragMoveEvent *event)
{
    const VLDropRules rules = VLDropRules::decide(event->mimeData(), event->possibleActions(), allowedExtensions(),
                                                  m_editable, takesImageData());
    if (rules.kind == VLDropRules::Refused) {
        event->ignore();
        return;
    }
    event->setDropAction(rules.action);
    event->accept();
}

void VLBrowserPageView::dropEvent(QDropEvent *event)
{
    // Decided afresh from the drop itself, not remembered from the last move.
    const VLDropRules rules = VLDropRules::decide(event->mimeData(), event->possibleActions(), allowedExtensions(),
                                                  m_editable, takesImageData());
    bool done = false;
    if (rules.kind == VLDropRules::File && m_controllerView && prepareFileDrop(rules.path)) {
        // The flag must be set before the queued call runs, because confirmReplace() reads it to
        // choose between linking and copying.
        m_controllerView->setLinked(rules.action == Qt::LinkAction);
        // The view may be destroyed before the queued call runs; the guarded pointer then reads
        // null and nothing happens.
        QPointer<VLFileBrowserView> view(m_controllerView);
        const QString path = rules.path;
        RunLoop::perform(view.data(), [view, path] {
            if (view)
                view->confirmReplace(path);
        });
        // Accepting means only that the file was handed over: the user can still cancel the
        // replacement afterwards.
        done = true;
    } else if (rules.kind == VLDropRules::ImageData) {
        done = performImageDrop(event->mimeData());
    }
    if (done) {
        // The source learns the action chosen here, which may differ from the one it proposed.
        event->setDropAction(rules.action);
        event->accept();
    } else {
        event->ignore();
    }
}

bool VLBrowserPageView::performImageDrop(const QMimeData *data)
{
    (void)data;
    return false;
}

bool VLBrowserPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        scrollViewFrameChanged();
    // The resize is only observed; it still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}
