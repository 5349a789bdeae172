#include "UndoManager.h"
// Placeholder so the tree links; replaced by the real implementation.
struct UndoManager::Group {};
UndoManager::UndoManager(QObject *parent) : QObject(parent) {}
UndoManager::~UndoManager() = default;
