#pragma once
// The in-place text editor: a widget bound to one text container of a layout manager, showing and
// editing that container's part of the text. A linked flow has one view per container, all editing
// the one storage of their layout manager; a standalone box edits through a view that owns a
// private layout manager (makeEditor).
//
// Why not QTextEdit: a QTextEdit lays its whole document out in one column and cannot show one
// container's part of a text that flows through several, so the view draws through the layout
// manager and keeps its own caret, selection, key bindings and undo registration.
//
// Geometry: the frame is in the superview's units (page points on the canvas); superviewTransform
// maps those units to the parent widget's pixels (the canvas's zoom and scroll). frameRotation turns
// the view about its frame origin, clockwise on screen for positive degrees, as graphics turn. A
// widget cannot turn, so the view covers the bounding box of its turned frame, paints turned, masks
// itself to the turned outline and maps mouse positions back.
//
// Notifications (default centre, object: the view): DidChangeSelectionNotification with the old range
// under OldSelectedCharacterRangeKey (the platform's text form of a range), DidChangeNotification
// after every edit, DidBeginEditingNotification and DidEndEditingNotification.
#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QTransform>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

#include "AttributedString.h"
#include "StringForms.h"

class QAction;
class QMimeData;
class LayoutManager;
class TextContainer;
class TextStorage;
class TextViewDelegate;
class UndoManager;

class TextView : public QWidget
{
    Q_OBJECT
public:
    static const QString DidChangeSelectionNotification;  // "NSTextViewDidChangeSelectionNotification"
    static const QString DidChangeNotification;           // "NSTextDidChangeNotification"
    static const QString DidBeginEditingNotification;     // "NSTextDidBeginEditingNotification"
    static const QString DidEndEditingNotification;       // "NSTextDidEndEditingNotification"
    static const QString OldSelectedCharacterRangeKey;    // "NSOldSelectedCharacterRange"

    enum class SelectionGranularity { Character = 0, Word = 1, Paragraph = 2 };
    enum class SelectionAffinity { Upstream = 0, Downstream = 1 };

    TextView(const QRectF &frame, TextContainer *container, QWidget *parent = nullptr);
    ~TextView() override;

    // A view with a layout manager of its own holding one container of containerSize; the view owns
    // both and frees them with itself. Attach a storage to its layoutManager() to edit it.
    static TextView *makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent = nullptr);

    // --- The text system ------------------------------------------------------------------------------
    TextContainer *textContainer() const { return m_container; }
    void setTextContainer(TextContainer *container);
    void replaceTextContainer(TextContainer *container) { setTextContainer(container); }
    LayoutManager *layoutManager() const;
    TextStorage *textStorage() const;
    // The glyphs this view shows: its container's.
    TextRange visibleGlyphRange() const;

    // --- Frame --------------------------------------------------------------------------------------
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    void setFrameOrigin(const QPointF &origin);
    void setFrameSize(const QSizeF &size);
    qreal frameRotation() const { return m_frameRotation; }
    void setFrameRotation(qreal degrees);
    QTransform superviewTransform() const { return m_superviewTransform; }
    void setSuperviewTransform(const QTransform &unitsToParentPixels);
    void removeFromSuperview();  // hidden and unparented; the view lives on
    // View units (frame size, origin at the frame's top left) to this widget's pixels, and back.
    QTransform viewToWidgetTransform() const;
    QPointF convertPointFromWidget(const QPointF &widgetPoint) const;

    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QSizeF &inset);
    QPointF textContainerOrigin() const { return QPointF(m_inset.width(), m_inset.height()); }

    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool on);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Growing with the text: after each change a resizable view takes the used size of its text plus
    // the inset, kept within minSize and maxSize.
    bool isHorizontallyResizable() const { return m_horizontallyResizable; }
    void setHorizontallyResizable(bool on) { m_horizontallyResizable = on; }
    bool isVerticallyResizable() const { return m_verticallyResizable; }
    void setVerticallyResizable(bool on) { m_verticallyResizable = on; }
    QSizeF minSize() const { return m_minSize; }
    void setMinSize(const QSizeF &size) { m_minSize = size; }
    QSizeF maxSize() const { return m_maxSize; }
    void setMaxSize(const QSizeF &size) { m_maxSize = size; }
    void sizeToFit();

    // --- Behaviour ----------------------------------------------------------------------------------
    bool isEditable() const { return m_editable; }
    void setEditable(bool on);
    bool isSelectable() const { return m_selectable || m_editable; }
    void setSelectable(bool on) { m_selectable = on; }
    bool isRichText() const { return m_richText; }
    void setRichText(bool on) { m_richText = on; }  // plain text: pastes and drops lose their styles
    bool allowsUndo() const { return m_allowsUndo; }
    void setAllowsUndo(bool on) { m_allowsUndo = on; }
    // Kept for the callers that set them; this editor imports no pictures and checks no spelling.
    bool importsGraphics() const { return m_importsGraphics; }
    void setImportsGraphics(bool on) { m_importsGraphics = on; }
    bool isContinuousSpellCheckingEnabled() const { return m_spellChecking; }
    void setContinuousSpellCheckingEnabled(bool on) { m_spellChecking = on; }

    TextViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    UndoManager *undoManager() const;  // the delegate's, else the one set here
    void setUndoManager(UndoManager *undoManager);

    bool becomeFirstResponder();  // takes the keyboard focus
    bool isFirstResponder() const { return hasFocus(); }

    // --- Selection ------------------------------------------------------------------------------------
    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);
    void setSelectedRange(TextRange range, SelectionAffinity affinity, bool stillSelecting);
    SelectionAffinity selectionAffinity() const { return m_affinity; }
    // The selection a mouse gesture proposes, widened to whole words or paragraphs.
    virtual TextRange selectionRangeForProposedRange(TextRange proposedRange, SelectionGranularity granularity);
    // Where a user edit applies; location NotFound when the view does not allow it.
    static constexpr qint64 NotFound = -1;
    TextRange rangeForUserTextChange() const;
    TextRange rangeForUserCharacterAttributeChange() const;
    TextRange rangeForUserParagraphAttributeChange() const;

    QVariantMap typingAttributes() const { return m_typingAttributes; }
    void setTypingAttributes(const QVariantMap &attributes);

    // --- Editing ------------------------------------------------------------------------------------
    // Asks the delegate; replacement is null for a change of attributes only.
    virtual bool shouldChangeTextInRange(TextRange range, const QString &replacement);
    // After an edit: posts DidChangeNotification, tells the delegate, grows a resizable view.
    virtual void didChangeText();
    // Replaces the selection as typing does (a string takes the typing attributes).
    void insertText(const QString &text);
    virtual void insertText(const AttributedString &text);
    // Replaces a range as a user edit: asked, registered for undo under actionName, then reported.
    bool replaceCharactersInRangeAsUserEdit(TextRange range, const AttributedString &text, const QString &actionName);

    // Attributes. The whole-text font: every character and the typing attributes.
    QFont font() const;
    void setFont(const QFont &font);
    void setFont(const QFont &font, TextRange range);
    void setTextColor(const QColor &color, TextRange range);
    void setAlignment(int alignment, TextRange range);
    // User attribute changes over the selection (or the typing attributes at a caret), undoable.
    void changeFont(const QFont &font);
    void changeColor(const QColor &color);
    void alignLeft() { setAlignment(0, rangeForUserParagraphAttributeChange()); }
    void alignRight() { setAlignment(1, rangeForUserParagraphAttributeChange()); }
    void alignCenter() { setAlignment(2, rangeForUserParagraphAttributeChange()); }
    void alignJustified() { setAlignment(3, rangeForUserParagraphAttributeChange()); }
    void tightenKerning() { adjustKerning(-KerningStep); }
    void loosenKerning() { adjustKerning(KerningStep); }
    void useStandardKerning();
    void turnOffKerning();
    static constexpr double KerningStep = 1.0;  // points per tighten or loosen

    // --- Commands and events ------------------------------------------------------------------------
    // A command by its selector name ("moveLeft:", "deleteBackward:", "insertNewline:", …); the
    // delegate sees it first. An unknown command beeps.
    virtual void doCommandBySelector(const QString &selector);
    virtual void keyDown(QKeyEvent *event);
    // Mouse gestures, also for a press the canvas received and hands on: positions are taken from
    // the event's global position.
    virtual void mouseDown(QMouseEvent *event);
    virtual void mouseDragged(QMouseEvent *event);
    virtual void mouseUp(QMouseEvent *event);
    virtual bool validateMenuItem(const QAction *) { return true; }
    // A part of the view (view units) needs drawing again.
    virtual void setNeedsDisplayInRect(const QRectF &rect);

    // Clipboard and drag data: the exact styled text, HTML and plain text.
    virtual bool writeSelectionToMimeData(QMimeData *data, TextRange range) const;
    virtual bool readSelectionFromMimeData(const QMimeData *data);
    // Drags out of the view: dragImage runs the drag (draggedImage before, draggedImageEndedAt after).
    virtual void dragImage(const QImage &image, const QPointF &at, const QSizeF &offset, QMouseEvent *event,
                           QMimeData *pasteboard, QObject *source, bool slideBack);
    virtual void draggedImage(const QImage &image, const QPointF &beganAt);
    virtual void draggedImageEndedAt(const QImage &image, const QPointF &endedAt, Qt::DropAction operation);
    // A drop: inserts the dropped text at the drop point (moving it when it came from this view) and
    // selects it.
    virtual void concludeDragOperation(QDropEvent *event);

    // Characters under view positions, and the caret's rectangle (view units).
    qint64 characterIndexForViewPoint(const QPointF &point, bool *atLineEnd = nullptr) const;
    QRectF insertionPointRect() const;

public slots:
    void selectAll();
    virtual void copy();
    virtual void cut();
    virtual void paste();
    virtual void pasteAndMatchStyle();
    void deleteBackward();
    void deleteForward();
    void undo();
    void redo();

signals:
    void textChanged();
    void selectionChanged(TextRange oldRange);
    void frameChanged(const QRectF &frame);

protected:
    // For a subclass's own makeEditor: the view owns manager from now on and frees it with itself.
    void adoptLayoutManager(std::unique_ptr<LayoutManager> manager);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct TypingRun;

    QPointer<TextContainer> m_container;
    std::unique_ptr<LayoutManager> m_ownedLayoutManager;
    QPointer<LayoutManager> m_connectedLayoutManager;
    QPointer<TextStorage> m_connectedStorage;
    QList<QMetaObject::Connection> m_connections;
    QRectF m_frame;
    qreal m_frameRotation = 0;
    QTransform m_superviewTransform;
    QSizeF m_inset{0, 0};
    bool m_drawsBackground = true;
    QColor m_backgroundColor = Qt::white;
    bool m_horizontallyResizable = false;
    bool m_verticallyResizable = false;
    QSizeF m_minSize{0, 0};
    QSizeF m_maxSize{1e7, 1e7};
    bool m_editable = true;
    bool m_selectable = true;
    bool m_richText = true;
    bool m_allowsUndo = false;
    bool m_importsGraphics = false;
    bool m_spellChecking = false;
    TextViewDelegate *m_delegate = nullptr;
    QPointer<UndoManager> m_undoManager;
    TextRange m_selection;
    TextRange m_notifiedSelection;  // the selection observers last heard of
    SelectionAffinity m_affinity = SelectionAffinity::Downstream;
    QVariantMap m_typingAttributes;
    std::shared_ptr<TypingRun> m_typing;  // the undo step typing extends
    bool m_typingInProgress = false;      // the storage edit under way is typing
    bool m_changedSinceFocus = false;
    bool m_caretVisible = true;
    QTimer m_caretTimer;
    qreal m_goalX = -1;                    // column kept while moving up and down
    // Mouse gesture state
    bool m_tracking = false;
    qint64 m_anchor = 0;
    SelectionGranularity m_granularity = SelectionGranularity::Character;
    int m_clickCount = 0;
    qint64 m_lastClickTime = 0;
    QPointF m_lastClickPoint;
    bool m_mayDrag = false;
    QPointF m_pressPoint;
    TextRange m_draggedRange{-1, 0};
    bool m_dragging = false;       // a drag out of this view is running
    bool m_droppedOnSelf = false;  // and it ended on this view, which moved the text itself
    qint64 m_dropIndex = -1;       // where a drag over the view would drop, -1 when none

    void setNeedsDisplay();  // the whole view, through setNeedsDisplayInRect
    void connectTextSystem();
    void disconnectTextSystem();
    void containerWillGo(TextContainer *container);
    void containerMovedToLayoutManager();
    void trackContainerSize();
    void updateGeometryFromFrame();
    void textSystemChanged();
    void storageEdited(int mask, TextRange range, qint64 delta);
    void restartCaret();
    void breakTyping();
    void updateTypingAttributesFromSelection();
    void registerReplacementUndo(TextRange newRange, const AttributedString &replaced, const QString &actionName);
    void adjustKerning(double step);
    void applyAttributeChange(TextRange range, const QString &actionName,
                              const std::function<void(TextStorage *, TextRange)> &change);
    void typeText(const QString &text);
    void moveCaret(qint64 index, bool extend, SelectionAffinity affinity = SelectionAffinity::Downstream);
    void moveVertically(int lines, bool extend);
    qint64 caretIndexForMove(bool forward) const;
    qint64 lineBoundary(bool end) const;
    qint64 paragraphBoundary(qint64 index, bool end) const;
    qint64 wordBoundary(qint64 index, bool end) const;
    void extendSelectionTo(qint64 index, bool upstream);
    void handOnToContainerOf(qint64 index);
    QString commandForKeyEvent(const QKeyEvent *event) const;
    void startDrag(QMouseEvent *event);
    void handlePress(QMouseEvent *event, const QPointF &viewPoint, int clickCount);
    friend class TextContainer;
    friend class LayoutManager;
};
