// In-place editing of a text box: the editor text views, placing one over the box on the canvas,
// taking it down again, and the editor's delegate (growing the box while the user types).
#include "ASTextArea.h"

#include "ASApplicationContext.h"
#include "ASEditingHost.h"
#include "FontManager.h"
#include "ASInspectorHost.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QMouseEvent>

namespace {

// The editor that standalone boxes share, kept in the application context (see there).
QPointer<TextView> &sharedEditorSlot()
{
    return ASApplicationContext::current().sharedTextEditor;
}

bool &sharedEditorInUse()
{
    return ASApplicationContext::current().sharedTextEditorInUse;
}

bool isRightAngleTurn(double degrees)
{
    return degrees == 90.0 || degrees == 180.0 || degrees == 270.0 || degrees == -90.0 || degrees == -180.0
           || degrees == -270.0;
}

}  // namespace

TextView *ASTextArea::newTextEditor(ASEditingHost *view)
{
    const QRectF frame(0, 0, 100, 100);
    const QSizeF containerSize(MaxExtent, MaxExtent);
    TextView *editor = view ? view->makeTextEditor(frame, containerSize) : TextView::makeEditor(frame, containerSize);
    editor->setTextContainerInset(QSizeF(0, 0));
    editor->setDrawsBackground(false);
    editor->setAllowsUndo(true);
    editor->setImportsGraphics(true);
    return editor;
}

TextView *ASTextArea::sharedTextEditor()
{
    return sharedEditorSlot();
}

bool ASTextArea::sharedTextEditorInUse()
{
    return sharedEditorInUse() && sharedEditorSlot();
}

void ASTextArea::releaseSharedTextEditor()
{
    sharedEditorInUse() = false;
}

TextView *ASTextArea::textEditor() const
{
    return m_editor;
}

void ASTextArea::startEditingWithEvent(QMouseEvent *event, ASEditingHost *view, bool selectContents)
{
    TextView *editor = nullptr;
    if (isLinked()) {
        NotificationCenter::defaultCenter().postNotification(StartEditingMultitextNotification,
                                                             static_cast<const ASGraphic *>(this));
        // The flow's text view for this box's container was placed when the container was made.
        if (TextContainer *container = multitextContainer())
            editor = container->textView();
    } else {
        if (sharedTextEditorInUse()) {
            editor = newTextEditor(view);
        } else {
            QPointer<TextView> &shared = sharedEditorSlot();
            if (!shared)
                shared = newTextEditor(view);
            sharedEditorInUse() = true;
            editor = shared;
        }
        setupEditor(editor, view);
    }
    m_editor = editor;

    const FontManager &fonts = FontManager::sharedFontManager();
    if (editor && fonts.hasSelectedFont() && (!m_contents || m_contents->length() == 0))
        editor->setFont(fonts.selectedFont());

    didChange();

    if (editor) {
        editor->becomeFirstResponder();
        // The click that started editing places the insertion point or starts a selection.
        if (event)
            editor->mouseDown(event);
    }
    NotificationCenter::defaultCenter().postNotification(StartEditingTextNotification,
                                                         static_cast<const ASGraphic *>(this));
    if (selectContents && editor)
        editor->setSelectedRange(TextRange{0, m_contents ? m_contents->length() : 0});
}

void ASTextArea::setupEditor(TextView *editor, ASEditingHost *view)
{
    if (!editor)
        return;
    const QRectF b = bounds();
    const bool linked = isLinked();
    TextContainer *container = editor->textContainer();
    if (container) {
        container->setWidthTracksTextView(false);
        if (linked) {
            container->setContainerSize(b.size());
        } else if (b.width() > MinWidth + 1.0) {
            // Wrap at the box's width.
            container->setContainerSize(QSizeF(b.width(), MaxExtent));
            editor->setHorizontallyResizable(false);
        } else {
            // A box at its minimum width grows sideways as the user types.
            container->setContainerSize(QSizeF(MaxExtent, MaxExtent));
            editor->setHorizontallyResizable(true);
        }
        container->setHeightTracksTextView(false);
    }
    editor->setMinSize(QSizeF(MinWidth, MinHeight));
    editor->setMaxSize(QSizeF(MaxExtent, MaxExtent));
    editor->setVerticallyResizable(!linked);
    editor->setFrameRotation(0);
    editor->setFrame(b);

    if (!linked) {
        // Typing needs a storage to go into: a box without text gets an empty one for this editing,
        // dropped again at the end when nothing was typed.
        if (!m_contents) {
            makeOwnStorage();
            m_storageMadeForEditing = true;
        }
        if (LayoutManager *manager = editor->layoutManager())
            manager->replaceTextStorage(m_contents.get());
    }

    if (view) {
        editor->setParent(view->editorParent());
        editor->setSuperviewTransform(view->pageToViewTransform());
        editor->show();
        view->setEditingGraphic(this, editor);
    }
    if (!linked)
        editor->setSelectedRange(TextRange{0, 0});
    editor->setDelegate(this);

    const double turn = rotation() + groupRotation();
    if (turn != 0.0 && !linked && isRightAngleTurn(turn)) {
        editor->setFrameOrigin(rotatedPoint(b.topLeft(), false));
        editor->setFrameRotation(turn);
    }
}

void ASTextArea::endEditingInView(ASEditingHost *view)
{
    if (view && view->editingGraphic() == static_cast<ASGraphic *>(this)) {
        if (isLinked()) {
            // The edit area takes the flow's editors down.
            NotificationCenter::defaultCenter().postNotification(EndEditingMultitextNotification,
                                                                 static_cast<const ASGraphic *>(this));
        } else {
            NotificationCenter::defaultCenter().postNotification(EndEditingTextNotification,
                                                                 static_cast<const ASGraphic *>(this));
            if (auto *editor = qobject_cast<TextView *>(view->editorView())) {
                if (editor->frameRotation() != 0.0) {
                    editor->setFrameOrigin(bounds().topLeft());
                    editor->setFrameRotation(0);
                }
                editor->setDelegate(nullptr);
                editor->removeFromSuperview();
                if (LayoutManager *manager = editor->layoutManager())
                    manager->replaceTextStorage(nullptr);
                if (editor == sharedTextEditor()) {
                    releaseSharedTextEditor();
                } else {
                    // Freed once control is back in the event loop: editing may end from inside one of
                    // the editor's own event handlers.
                    editor->deleteLater();
                }
            }
        }
        view->setEditingGraphic(nullptr, nullptr);
    }
    m_editor = nullptr;
    if (m_storageMadeForEditing) {
        m_storageMadeForEditing = false;
        // A box that was given a storage only so that it could be typed into, and got no text, goes
        // back to having none (a shape with a text storage, even an empty one, draws as text).
        if (m_contents && m_contents->length() == 0 && m_contents->layoutManagers().isEmpty()) {
            NotificationCenter::defaultCenter().removeObserver(this, TextStorage::DidProcessEditingNotification,
                                                               m_contents.get());
            m_contents.reset();
            didChange();
        }
    }
    resetFieldRolloverArray();
}

// ---- Editor delegate ----

bool ASTextArea::textViewShouldChangeTextInRange(TextView *, TextRange, const QString &)
{
    // The first edit turns the text placeholder of a smart template into an ordinary box.
    if (placeholderTypeString() == RegularTextPlaceholderType)
        setIsPlaceholder(false);
    return true;
}

TextRange ASTextArea::textViewWillChangeSelection(TextView *, TextRange, TextRange newRange)
{
    // While the box is still a text placeholder, a click selects all of its text, so typing replaces it.
    if (isPlaceholder() && placeholderTypeString() == RegularTextPlaceholderType) {
        TextStorage *text = contents();
        return TextRange{0, text ? text->length() : 0};
    }
    return newRange;
}

void ASTextArea::textDidChange(TextView *editor)
{
    if (m_multitextContainerIndex != -1 || !editor)
        return;
    const QRectF b = bounds();
    const bool growsSideways = editor->isHorizontallyResizable();
    const QSizeF needed = requiredSize(growsSideways ? MaxExtent : b.width());
    // A box never shrinks while its text is edited.
    if (needed.width() <= b.width() && needed.height() <= b.height())
        return;
    const double height = needed.height() > b.height() ? needed.height() : b.height();
    const double width = growsSideways && needed.width() > b.width() ? needed.width() : b.width();
    setBounds(QRectF(b.x(), b.y(), width, height));
    if (ASInspectorHost *inspector = ASApplicationContext::current().ASSmartInspector)
        inspector->centerWindowUnderSelectedGraphics();
}

UndoManager *ASTextArea::undoManagerForTextView(TextView *)
{
    // Typing is undone with the page's other edits.
    return undoManager();
}
