#pragma once
// The base of the inspector's text panels (font, font preview, typography, curved text). Every text
// edit goes one of two ways:
// - in-place editing: while boxes are edited in place (the host's text views), to the selection of
//   each editor; an editor without a range for the change is skipped;
// - otherwise to the whole text of each selected graphic that has text, in selection order; images
//   and shapes without text are skipped.
//
// Recording: an edit of whole boxes is one undo step on the page, named from "UndoStrings", and
// every box's text goes back through setContents with a copy, so the old text is what undo restores
// and the page counts as edited. An edit in an editor is a user edit of its selection there, undone
// with the editor's typing.
#include "ASInspectorPanel.h"
#include "ASTextRuns.h"
#include "StringForms.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <functional>
#include <optional>

class ASTextArea;
class TextStorage;
class TextView;

class ASTextPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    using ASInspectorPanel::ASInspectorPanel;

    // One undo step on the page for an action that reaches several texts, from its making to its end;
    // what the same event registered before (a selection change) stays a step of its own.
    class UndoStep
    {
    public:
        explicit UndoStep(UndoManager *manager);
        ~UndoStep();
        UndoStep(const UndoStep &) = delete;
        UndoStep &operator=(const UndoStep &) = delete;

    private:
        UndoManager *m_manager;
    };

    // The editors of the boxes being edited in place; empty while none is.
    QList<TextView *> textViews() const;
    // The selected graphics that have text, in selection order, with their text.
    struct TextGraphic {
        ASTextArea *box = nullptr;
        TextStorage *text = nullptr;
    };
    QList<TextGraphic> textGraphics() const;
    // The text box behind a selected graphic, or null for one without text.
    static TextStorage *textOf(ASGraphic &graphic, ASTextArea **box = nullptr);

    // The font values of what the panels act on: the editors' selections (an insertion point counts
    // with its typing font), or the selected graphics' whole texts, where a first graphic without
    // text blanks everything. The colour and the selected string come from the first editor or box.
    struct SelectedFont {
        ASTextRuns::FontValues values;
        QColor color;
        QString selectedString;
    };
    SelectedFont selectedFontValues() const;

    // Gives each font run of the range the font convert makes of its own (a run without a font starts
    // from the default font) through the canvas's undoable primitive, run by run, so that one undo
    // gives every run its own font back; answers the font at the range's start afterwards, none for
    // an empty text or without a canvas.
    std::optional<QFont> setFontRuns(TextStorage &text, TextRange range, const std::function<QFont(const QFont &)> &convert);

    // Edits a copy of each selected box's text and hands it back with setContents when it changed;
    // one undo step named after actionKey. Answers whether any box had text.
    bool editBoxTexts(const QString &actionKey, const std::function<void(TextStorage &copy)> &edit);
    // Edits the range of each editor (rangeFor answers it; a location below 0 skips the editor) on a
    // copy of its text and puts the changed characters back as one user edit named after actionKey,
    // keeping the selection. Answers whether any editor was reached.
    bool editViewTexts(const QString &actionKey, const std::function<TextRange(TextView &)> &rangeFor,
                       const std::function<void(TextStorage &copy, TextRange range)> &edit);
};
