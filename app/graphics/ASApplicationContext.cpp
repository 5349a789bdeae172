#include "ASApplicationContext.h"

namespace {
// The program's own context, and the one a Scope put in force (null when none).
ASApplicationContext programContext;
ASApplicationContext *installed = nullptr;
} // namespace

ASApplicationContext &ASApplicationContext::current()
{
    return installed ? *installed : programContext;
}

ASApplicationContext::Scope::Scope()
    : m_context(std::make_unique<ASApplicationContext>()), m_previous(installed)
{
    installed = m_context.get();
}

ASApplicationContext::Scope::~Scope()
{
    installed = m_previous;
}
