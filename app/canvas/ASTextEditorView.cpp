/*
 * Implements a bordered text view whose matching paste gives clipboard words the style already
 * present where they land. The key and the slot both end in the static pasteMatchingStyle, which
 * takes any TextView so that other text views can share it. Menu entries carry a command name and
 * run through doCommandBySelector. Whether the clipboard offers text decides both the state of the
 * matching-paste entry and which kind of paste runs.
 */
#include "ASTextEditorView.h"

#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <memory>

// The layout manager owns the container and the view adopts the layout manager, so the container
// pointer stays valid across the move. No storage is attached here: the caller adds the layout
// manager to one.
ASTextEditorView *ASTextEditorView::makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent)
{
    auto layoutManager = std::make_unique<LayoutManager>();
    TextContainer *container = layoutManager->addTextContainer(std::make_unique<TextContainer>(containerSize));
    auto *view = new ASTextEditorView(frame, container, parent);
    view->adoptLayoutManager(std::move(layoutManager));
    return view;
}

bool ASTextEditorView::pasteboardOffersText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml() || data->hasFormat(TextMimeData::AttributedStringMimeType));
}

bool ASTextEditorView::validateMenuItem(const QAction *item)
{
    if (item && item->objectName() == QLatin1String("pasteAndMatchStyle:"))
        return pasteboardOffersText();
    return true;
}

bool ASTextEditorView::pasteMatchingStyle(TextView *view, const QString &attributeLeftOut)
{
    TextStorage *storage = view ? view->textStorage() : nullptr;
    if (!storage)
        return false;
    if (!pasteboardOffersText()) {
        view->paste();
        return true;
    }
    const QString words = TextMimeData::readPlainText(QGuiApplication::clipboard()->mimeData());
    const TextRange range = view->rangeForUserTextChange();
    if (range.location < 0)
        return false;
    QVariantMap attributes = view->typingAttributes();
    if (storage->length() > 0) {
        // With a selection the style comes from its first character, at a caret from the one
        // before: caret 5 reads index 4, caret 0 reads index 0. The min below keeps the index on
        // the last character at most. An empty storage has no character to read, so the typing
        // attributes stay in use.
        const qint64 source = range.length > 0 ? range.location : std::max<qint64>(0, range.location - 1);
        attributes = storage->attributesAtIndex(std::min(source, storage->length() - 1));
    }
    if (!attributeLeftOut.isEmpty())
        attributes.remove(attributeLeftOut);
    return view->replaceCharactersInRangeAsUserEdit(
        range, TextMimeData::attributedStringFromPlainText(words, attributes), QStringLiteral("Paste"));
}

void ASTextEditorView::pasteAndMatchStyle()
{
    pasteMatchingStyle(this);
}

QMenu *ASTextEditorView::makeEditMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const struct {
        const char *title;
        const char *action;
    } items[] = {{"Cut", "cut:"}, {"Copy", "copy:"}, {"Paste", "paste:"}, {"Paste and Match Style", "pasteAndMatchStyle:"}};
    for (const auto &item : items) {
        QAction *action = menu->addAction(QString::fromLatin1(item.title));
        action->setObjectName(QString::fromLatin1(item.action));
        action->setEnabled(validateMenuItem(action));
        const QString command = action->objectName();
        QPointer<ASTextEditorView> self(this);
        connect(action, &QAction::triggered, this, [self, command] {
            if (self)
                self->doCommandBySelector(command);
        });
    }
    return menu;
}

void ASTextEditorView::keyDown(QKeyEvent *event)
{
    // The modifiers must match exactly; one more held modifier sends the event to the ordinary
    // handling.
    if (event->key() == Qt::Key_V && event->modifiers() == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        pasteAndMatchStyle();
        event->accept();
        return;
    }
    TextView::keyDown(event);
}

void ASTextEditorView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeEditMenu(this);
    // popup returns at once, so the menu cannot be deleted here and frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void ASTextEditorView::paintEvent(QPaintEvent *event)
{
    // The base paints first, since what it draws could otherwise cover the border.
    TextView::paintEvent(event);
    QPainter painter(this);
    painter.setTransform(viewToWidgetTransform());
    painter.setPen(QPen(Qt::black, 0));  // the thinnest line the device draws
    painter.setBrush(Qt::NoBrush);
    // The widget has a pixel of margin round the frame, so the far edges show too.
    painter.drawRect(QRectF(QPointF(0, 0), frame().size()));
}
