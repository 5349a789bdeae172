/*
 * Builds a multi-line plain-text input from a text editor lying on a page widget inside a scroll
 * area. Sizes travel both ways: a resize fits the editor to the visible area, and a change of the
 * editor's frame resizes the page, so the scroll range follows the text. Selection changes scroll
 * the caret into view. The field owns the storage and the undo manager the editor works with, so
 * the editor has to be destroyed before them.
 */
#include "ASTextEditorField.h"

#include "ASTextEditorView.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QResizeEvent>

#include <cmath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The editor is drawn inside the field with a pixel to spare each way for its border and caret.
constexpr int kMargin = 1;

}  // namespace

ASTextEditorField::ASTextEditorField(QWidget *parent)
    : QWidget(parent), m_storage(std::make_unique<TextStorage>()), m_undo(std::make_unique<UndoManager>())
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so the width the text wraps at never changes with the length of the text.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page = new QWidget;
    m_scroll->setWidget(m_page);
    m_editor = ASTextEditorView::makeEditor(QRectF(kMargin, kMargin, 100, 40), QSizeF(100, 1e6), m_page);
    m_editor->textContainer()->setWidthTracksTextView(true);
    m_editor->setVerticallyResizable(true);
    m_storage->addLayoutManager(m_editor->layoutManager());
    m_editor->setDrawsBackground(true);
    m_editor->setBackgroundColor(palette().color(QPalette::Base));
    m_editor->setRichText(false);
    m_editor->setAllowsUndo(true);
    m_editor->setUndoManager(m_undo.get());
    m_editor->setTextContainerInset(QSizeF(3, 3));
    m_editor->setTypingAttributes({{TextAttributes::Font, font()}, {TextAttributes::Color, palette().color(QPalette::Text)}});
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll area does not resize its widget by itself here, so the page follows the editor's
    // frame, rounded up plus the margin: a frame ending at 100.5 gives 102.
    connect(m_editor, &TextView::frameChanged, this, [this](const QRectF &frame) {
        m_page->resize(int(std::ceil(frame.right())) + kMargin, int(std::ceil(frame.bottom())) + kMargin);
    });
    connect(m_editor, &TextView::selectionChanged, this, [this] { showCaret(); });
}

// Left to QWidget, the editor would be deleted as a child only after the storage and undo members
// were gone.
ASTextEditorField::~ASTextEditorField()
{
    // The editor goes first: it reads its storage through the layout manager while it is taken down.
    delete m_editor;
    m_editor = nullptr;
}

QString ASTextEditorField::toPlainText() const
{
    return m_storage->string();
}

void ASTextEditorField::setPlainText(const QString &text)
{
    m_storage->setAttributedString(AttributedString(text, m_editor->typingAttributes()));
    m_editor->sizeToFit();
    m_editor->setSelectedRange(TextRange{m_storage->length(), 0});
    // Cleared last, so that anything recorded while the text was replaced goes too.
    m_undo->removeAllActions();
}

QSize ASTextEditorField::sizeHint() const
{
    return QSize(260, 60);
}

void ASTextEditorField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    fitEditor();
}

void ASTextEditorField::fitEditor()
{
    const QSize shown = m_scroll->maximumViewportSize()
                        - QSize(m_scroll->verticalScrollBar()->sizeHint().width(), 0);
    const double width = std::max(0, shown.width() - 2 * kMargin);
    const double height = std::max(0, shown.height() - 2 * kMargin);
    // The limits are set before sizeToFit: equal widths leave only the height free, from the
    // visible height up to 1e6.
    m_editor->setMinSize(QSizeF(width, height));
    m_editor->setMaxSize(QSizeF(width, 1e6));
    m_editor->setFrameSize(QSizeF(width, std::max(height, m_editor->frame().height())));
    m_editor->sizeToFit();
}

void ASTextEditorField::showCaret()
{
    const QRectF caret = m_editor->viewToWidgetTransform().mapRect(m_editor->insertionPointRect());
    const QPoint onPage = m_editor->mapTo(m_page, caret.center().toPoint());
    // The margins count from the caret's centre: a caret 16 high keeps 10 above and below it,
    // enough to show it whole.
    m_scroll->ensureVisible(onPage.x(), onPage.y(), 2, int(caret.height() / 2) + 2);
}
