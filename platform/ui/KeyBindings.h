#pragma once
// The one table from key presses to the standard editing actions views answer (moveLeft:,
// deleteBackward:, cancelOperation:, …), and the one mapping of the design's modifier keys onto the
// keyboard: Command is Ctrl and Option is Alt. Many window managers take Alt with a mouse drag for
// moving windows, so a drag also counts as an Option drag when Shift and Ctrl are both held.
#include <QString>
#include <Qt>

class QKeyEvent;

namespace KeyBindings {

// The action name ("moveLeft:", "moveRightAndModifySelection:", "deleteBackward:", "cancelOperation:",
// "insertNewline:", …) bound to the key with these modifiers, or a null string.
QString actionForKey(int key, Qt::KeyboardModifiers modifiers);
QString actionForEvent(const QKeyEvent &event);

bool commandHeld(Qt::KeyboardModifiers modifiers);
bool shiftHeld(Qt::KeyboardModifiers modifiers);
// For a key press: Alt only.
bool optionHeld(Qt::KeyboardModifiers modifiers);
// For a mouse press or drag: Alt, or Shift+Ctrl where the window manager keeps Alt-drags to itself.
bool optionHeldForDrag(Qt::KeyboardModifiers modifiers);

}  // namespace KeyBindings
