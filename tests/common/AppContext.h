#pragma once
// The application context for the program's tests. A fixture that sets any of its fields holds an
// ASApplicationContext::Scope, so that every test starts from a fresh context and leaves none behind.
#include "ASApplicationContext.h"

inline ASApplicationContext &appContext()
{
    return ASApplicationContext::current();
}
