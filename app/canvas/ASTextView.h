#pragma once
// The text view a text box is edited in on the canvas (and, one per box, a linked flow's): a platform
// text view that keeps merge fields whole. A merge field is a run of characters carrying the
// attribute ASTextArea::MergeFieldAttributeName with a field dictionary as value; the view treats the
// dictionary as an opaque value.
//
// - Selection: every selection change is checked against field boundaries. A caret strictly inside a
//   field selects the field; a caret at either edge stays a caret. Extending with the keyboard over a
//   field takes the whole field; shrinking the end back into a field stops at the field's start.
// - Deleting one character of a field selects the field first; the next delete removes it.
// - Typing never extends a field: the field attribute is taken out of the typing attributes.
// - Copy and drags of a selection holding fields carry the styled text and the field data
//   (TextMimeData::MergeFieldsType), without plain text; paste and drops put the fields back.
// - A drag of text out of the view posts DragStartedInTextViewNotification before it and
//   DragEndedInTextViewNotification after it (object: the view), so the canvas under the editor does
//   not take the drag for its own.
// - A part of the view that needs drawing is marked in the canvas behind it as well.
#include "TextContainer.h"  // complete for the inline container accessor the generated code reaches
#include "TextView.h"

#include <QList>

class ASTextView : public TextView
{
    Q_OBJECT
public:
    ASTextView(const QRectF &frame, TextContainer *container, QWidget *parent = nullptr);
    ~ASTextView() override;
    // A view with a layout manager of its own (see TextView::makeEditor).
    static ASTextView *makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent = nullptr);

    // ---- Field queries ----
    // The fields that overlap range: each run of the field attribute from the one holding
    // range.location on, while runs start before the range's end; a run is listed when it has a value,
    // does not start exactly at the range's end and does not end exactly at its start. A location at
    // or past the end of the text gives none.
    QList<TextRange> fieldsOverlappingRange(TextRange range) const;
    // The field data of the selection (ranges relative to its start); empty when no field overlaps it.
    QByteArray fieldRangeDataForPasteboard() const;
    // proposed adjusted so that it cuts no field, given the selection before it (old).
    TextRange adjustRangeToFieldBoundaries(TextRange proposed, TextRange old) const;

    // ---- Drops ----
    // For text already dropped in: replaces the selection, or when it is empty the range of the text's
    // length that ends at the caret, with data's text and its fields, and selects it. False (nothing
    // changed) when data carries no field data or no text, or the range does not fit.
    bool replaceDroppedTextWithFields(const QMimeData *data);

    // ---- Overrides ----
    void keyDown(QKeyEvent *event) override;
    TextRange selectionRangeForProposedRange(TextRange proposedRange, SelectionGranularity granularity) override;
    bool shouldChangeTextInRange(TextRange range, const QString &replacement) override;
    void didChangeText() override;
    bool validateMenuItem(const QAction *item) override;
    void setNeedsDisplayInRect(const QRectF &rect) override;
    void dragImage(const QImage &image, const QPointF &at, const QSizeF &offset, QMouseEvent *event,
                   QMimeData *pasteboard, QObject *source, bool slideBack) override;
    void draggedImage(const QImage &image, const QPointF &beganAt) override;
    void draggedImageEndedAt(const QImage &image, const QPointF &endedAt, Qt::DropAction operation) override;
    void concludeDragOperation(QDropEvent *event) override;

    bool checksSelection() const { return m_checkSelection; }

    // The selection's text, with its fields when it holds any (no plain text then): copy and drags.
    bool writeSelectionToMimeData(QMimeData *data, TextRange range) const override;

public slots:
    void paste() override;
    void pasteAndMatchStyle() override;

private:
    bool m_checkSelection = true;  // cleared while the view sets a corrected selection itself
    bool m_keyWasPressed = false;  // only while a key press is handled
    bool m_doingDrop = false;      // only while a drop is concluded
    // A drag of text out of this view, while it runs, and the range it carries.
    bool m_draggingOut = false;
    TextRange m_draggedOutRange{-1, 0};

    void initCommon();
    void updateSelection(const QVariantMap &userInfo);
    void removeFieldFromTypingAttributes();
    void selectWithoutCheck(TextRange range);
    // The text a drop or paste of data brings, fields restored; false when there is none.
    bool textFromMimeData(const QMimeData *data, AttributedString *text) const;
};
