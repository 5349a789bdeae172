#pragma once
// Graphics are shared: a document's layers, the undo stack and the pasteboard may all hold one.
#include <QList>
#include <memory>

class ASGraphic;
using GraphicPtr = std::shared_ptr<ASGraphic>;
using GraphicList = QList<GraphicPtr>;
