/*
 * Moves the main inspector and the host pointer from the current context into members and back,
 * with m_parked telling which side holds them.
 */
#include "ASInspectorParking.h"

#include "ASApplicationContext.h"
#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"

void ASInspectorParking::park()
{
    // A second pass would save the nulls written below over the real pointers.
    if (m_parked)
        return;
    ASInspectorClients &clients = ASInspectorClients::current();
    m_inspector = clients.main;
    m_host = ASApplicationContext::current().ASSmartInspector;
    if (m_inspector)
        m_inspector->orderOutForGesture();
    clients.main = nullptr;
    ASApplicationContext::current().ASSmartInspector = nullptr;
    m_parked = true;
}

void ASInspectorParking::restore(ASGraphicView *view)
{
    if (!m_parked)
        return;
    m_parked = false;
    ASInspectorClients::current().main = m_inspector;
    ASApplicationContext::current().ASSmartInspector = m_host;
    // A local copy lets the members be emptied before the inspector is called.
    ASGraphicViewClient *inspector = m_inspector;
    m_inspector = nullptr;
    m_host = nullptr;
    if (inspector && view)
        inspector->updateFromGraphicView(view);
}
