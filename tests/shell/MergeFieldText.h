#pragma once
// For window tests of text with merge fields: where a character of an editor's text is on screen, and
// the fields of a box's text with the names their dictionaries give.
#include "ASTextArea.h"
#include "LayoutManager.h"
#include "StringForms.h"
#include "TextAttributes.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPoint>

#include <algorithm>
#include <memory>

namespace mergefields {

// The field the fixture box holds: "Alice", named "First".
inline const QVariantMap &fixtureField()
{
    static const QVariantMap field{{QStringLiteral("ASPropertyName"), QStringLiteral("First")}};
    return field;
}

// A box reading "Dear Alice, hello" in 24-point Liberation Sans, "Alice" the field, at (100, 60).
inline std::shared_ptr<ASTextArea> fixtureFieldBox()
{
    using namespace TextAttributes;
    AttributedString text(QStringLiteral("Dear Alice, hello"),
                          {{Font, makeFont(QStringLiteral("Liberation Sans"), 24)}, {Color, QColor(Qt::black)}});
    text.addAttribute(ASTextArea::MergeFieldAttributeName, fixtureField(), 5, 5);
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(100, 60, 400, 80));
    box->setContents(text);
    return box;
}

// Where character index of the editor's text lies, in the editor's pixels.
inline QPoint pixelsInEditor(TextView *editor, qint64 index)
{
    LayoutManager *layout = editor->layoutManager();
    const int line = layout->lineFragmentIndexForCharacterIndex(index);
    const QPointF viewPoint =
        QPointF(layout->xForCharacterIndex(index, line), layout->lineFragmentAtIndex(line).rect.center().y())
        + editor->textContainerOrigin();
    return editor->viewToWidgetTransform().map(viewPoint).toPoint();
}

// The fields of the box's text: each range and the "ASPropertyName" its dictionary gives.
inline QList<QPair<TextRange, QString>> fieldsOf(const ASTextArea &box)
{
    QList<QPair<TextRange, QString>> fields;
    TextStorage *text = box.contents();
    if (!text)
        return fields;
    for (qint64 i = 0; i < text->length();) {
        TextRange run;
        const QVariant value = text->attribute(ASTextArea::MergeFieldAttributeName, i, &run, {0, text->length()});
        if (value.isValid())
            fields.append({run, value.toMap().value(QStringLiteral("ASPropertyName")).toString()});
        i = std::max(i + 1, run.location + run.length);
    }
    return fields;
}

}  // namespace mergefields
