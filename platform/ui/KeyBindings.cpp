/*
 * Turns key presses into action names by a lookup in a constant table, and answers which of the
 * design's modifiers are held. The event form and the plain key form both end in actionForKey,
 * where a null string means that nothing is bound.
 */
#include "KeyBindings.h"

#include <QKeyEvent>

#include <array>

namespace KeyBindings {

namespace {

// The shift field must match exactly, so Shift with Backspace finds no entry although Backspace
// alone does.
struct Binding {
    int key;
    bool shift;
    const char *action;
};

// Keypad keys arrive with KeypadModifier, which plays no part in the binding.
constexpr std::array<Binding, 14> Table{{
    {Qt::Key_Left, false, "moveLeft:"},
    {Qt::Key_Right, false, "moveRight:"},
    {Qt::Key_Up, false, "moveUp:"},
    {Qt::Key_Down, false, "moveDown:"},
    {Qt::Key_Left, true, "moveLeftAndModifySelection:"},
    {Qt::Key_Right, true, "moveRightAndModifySelection:"},
    {Qt::Key_Up, true, "moveUpAndModifySelection:"},
    {Qt::Key_Down, true, "moveDownAndModifySelection:"},
    {Qt::Key_Backspace, false, "deleteBackward:"},
    {Qt::Key_Delete, false, "deleteForward:"},
    {Qt::Key_Escape, false, "cancelOperation:"},
    {Qt::Key_Return, false, "insertNewline:"},
    {Qt::Key_Enter, false, "insertNewline:"},
    {Qt::Key_Tab, false, "insertTab:"},
}};

}  // namespace

QString actionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    // Ctrl and Alt combinations belong to menus and shortcuts, not to these actions.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const bool shift = modifiers & Qt::ShiftModifier;
    // Each pair of key and shift occurs once in the table, so the order of its entries does not
    // matter.
    for (const Binding &b : Table)
        if (b.key == key && b.shift == shift)
            return QString::fromLatin1(b.action);
    return {};
}

QString actionForEvent(const QKeyEvent &event)
{
    return actionForKey(event.key(), event.modifiers());
}

bool commandHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ControlModifier;
}

bool shiftHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ShiftModifier;
}

bool optionHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::AltModifier;
}

bool optionHeldForDrag(Qt::KeyboardModifiers modifiers)
{
    // Shift+Ctrl also makes commandHeld and shiftHeld true, so a caller that tells these apart has
    // to ask for the Option drag first.
    return (modifiers & Qt::AltModifier)
           || ((modifiers & Qt::ShiftModifier) && (modifiers & Qt::ControlModifier));
}

}  // namespace KeyBindings
