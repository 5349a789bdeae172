#include "ASDocumentHost.h"

#include "LayoutManager.h"
#include "TextStorage.h"

LayoutManager *ASDocumentHost::multitextLayoutManager() const
{
    // The flow's layout is the one its text was first laid out with; others (a measuring layout that
    // is attached for one operation) come after it.
    TextStorage *shared = multitextStorage();
    return shared ? shared->layoutManagers().value(0) : nullptr;
}
