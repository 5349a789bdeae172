// The edit commands while text is edited in place: Cut, Copy, Paste, Paste and Match Style, Delete and
// Select All act on the editor's text, from the menu as from the keyboard, and are enabled by its
// selection and the pasteboard; without an editor they are the canvas's own (graphics).
#include "ASGraphicView.h"

#include "ASTextEditorView.h"
#include "Beep.h"
#include "TextView.h"

#include <QHash>

namespace {

enum class TextCommand { Cut, Copy, Paste, PasteAndMatchStyle, Delete, SelectAll };

const QHash<QString, TextCommand> &textCommands()
{
    static const QHash<QString, TextCommand> table{
        {QStringLiteral("cut:"), TextCommand::Cut},
        {QStringLiteral("copy:"), TextCommand::Copy},
        {QStringLiteral("paste:"), TextCommand::Paste},
        {QStringLiteral("pasteAndMatchStyle:"), TextCommand::PasteAndMatchStyle},
        {QStringLiteral("delete:"), TextCommand::Delete},
        {QStringLiteral("selectAll:"), TextCommand::SelectAll},
    };
    return table;
}

} // namespace

bool ASGraphicView::isTextEditorAction(const QString &action)
{
    return textCommands().contains(action);
}

void ASGraphicView::textEditorState(CommandState &s) const
{
    const auto *editor = qobject_cast<const TextView *>(m_editorView.data());
    if (!m_editingGraphic || !editor)
        return;
    s.editingText = true;
    s.editorHasSelection = editor->selectedRange().length > 0;
    s.pasteboardOffersText = ASTextEditorView::pasteboardOffersText();
}

ASGraphicView::MenuValidation ASGraphicView::validateTextEditorCommand(const QString &action, const CommandState &s)
{
    MenuValidation v;
    switch (textCommands().value(action)) {
    case TextCommand::Cut:
    case TextCommand::Copy:
    case TextCommand::Delete: v.enabled = s.editorHasSelection; break;
    case TextCommand::PasteAndMatchStyle: v.enabled = s.pasteboardOffersText; break;
    case TextCommand::Paste:
    case TextCommand::SelectAll: v.enabled = true; break;
    }
    return v;
}

bool ASGraphicView::performTextEditorAction(const QString &action)
{
    auto *editor = qobject_cast<TextView *>(m_editorView.data());
    const auto found = textCommands().constFind(action);
    if (!m_editingGraphic || !editor || found == textCommands().constEnd())
        return false;
    CommandState state;
    textEditorState(state);
    if (!validateTextEditorCommand(action, state).enabled) {
        Beep();  // refused, as the canvas's own commands are: nothing changes
        return true;
    }
    switch (found.value()) {
    case TextCommand::Cut: editor->cut(); break;
    case TextCommand::Copy: editor->copy(); break;
    case TextCommand::Paste: editor->paste(); break;
    case TextCommand::PasteAndMatchStyle: editor->pasteAndMatchStyle(); break;
    case TextCommand::Delete: editor->deleteBackward(); break;
    case TextCommand::SelectAll: editor->selectAll(); break;
    }
    return true;
}
