#include "ASDocument.h"

// Reading a page package. The package reader fills this in; until then a page file cannot be opened,
// and opening one reports it instead of pretending to succeed with an empty page.
bool ASDocument::readPackage(const QString &path, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("\"%1\" could not be read as a page.").arg(path);
    return false;
}
