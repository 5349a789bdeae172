#include "ASTextEditorField.h"

#include "ASTextEditorView.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QResizeEvent>

namespace {

// The editor is drawn inside the field with a pixel to spare each way for its border and caret.
constexpr int kMargin = 1;

}  // namespace

ASTextEditorField::ASTextEditorField(QWidget *parent)
    : QWidget(parent), m_storage(std::make_unique<TextStorage>()), m_undo(std::make_unique<UndoManager>())
{
    m_editor = ASTextEditorView::makeEditor(QRectF(kMargin, kMargin, 100, 40), QSizeF(100, 1e6), this);
    m_editor->textContainer()->setWidthTracksTextView(true);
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
}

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
    m_editor->setSelectedRange(TextRange{m_storage->length(), 0});
    m_undo->removeAllActions();
}

QSize ASTextEditorField::sizeHint() const
{
    return QSize(260, 60);
}

void ASTextEditorField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    m_editor->setFrame(QRectF(kMargin, kMargin, std::max(0, size.width() - 2 * kMargin), std::max(0, size.height() - 2 * kMargin)));
}
