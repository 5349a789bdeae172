#include "ASTextEditorView.h"

#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <memory>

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

void ASTextEditorView::paintEvent(QPaintEvent *event)
{
    TextView::paintEvent(event);
    QPainter painter(this);
    painter.setTransform(viewToWidgetTransform());
    painter.setPen(QPen(Qt::black, 0));  // the thinnest line the device draws
    painter.setBrush(Qt::NoBrush);
    // The widget has a pixel of margin round the frame, so the far edges show too.
    painter.drawRect(QRectF(QPointF(0, 0), frame().size()));
}
