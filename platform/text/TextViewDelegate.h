#pragma once
// What a text view asks and tells the object that edits through it (a text box while it is being
// edited). Every method has a default that lets the view behave on its own. The view does not own
// its delegate; whoever sets itself as delegate clears it again before it goes away.
#include <QString>

#include "StringForms.h"

class TextView;
class UndoManager;

class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;

    // Before the characters of range are replaced; replacement is null for a change of attributes only.
    virtual bool textViewShouldChangeTextInRange(TextView *, TextRange, const QString &) { return true; }
    // Before any change of the selection; answers the selection to take instead.
    virtual TextRange textViewWillChangeSelection(TextView *, TextRange, TextRange newRange) { return newRange; }
    virtual void textViewDidChangeSelection(TextView *, TextRange) {}
    // The first change after the view took the keyboard focus, every change, and losing the focus
    // after changes.
    virtual void textDidBeginEditing(TextView *) {}
    virtual void textDidChange(TextView *) {}
    virtual void textDidEndEditing(TextView *) {}
    // A command ("moveLeft:", "insertNewline:", "cancelOperation:", …) before the view runs it;
    // true when the delegate handled it.
    virtual bool textViewDoCommandBySelector(TextView *, const QString &) { return false; }
    // The undo manager edits register with; null lets the view use the one it was given.
    virtual UndoManager *undoManagerForTextView(TextView *) { return nullptr; }
};
