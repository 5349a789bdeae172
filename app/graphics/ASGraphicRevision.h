#pragma once
// A number that moves on whenever any graphic's state changes in a way that can be undone.
//
// Every setter of a graphic records its inverse through ASGraphic::registerUndo, and that one place
// advances this number, whether or not an undo manager takes the inverse (a graphic off any page, or
// registration switched off) and whether the change is a command, an undo or a redo. A reader that
// keeps an answer worked out from graphics (the canvas's command state of thousands of selected
// graphics) keeps it only while the number is the one it read: a lock, a group or a closed curve
// never reaches the page observers, since it changes nothing on screen, but it moves this number.
//
// Main thread only, like the graphics themselves.
#include <QtGlobal>

class ASGraphicRevision
{
public:
    static quint64 current();
    static void advance();
};
