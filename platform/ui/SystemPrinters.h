#pragma once
// The names of the printers the system knows, in the system's order. Tests install a list of their
// own, so that nothing depends on the printers of the machine the tests run on.
#include <QStringList>

#include <functional>

namespace SystemPrinters {

QStringList printerNames();
// Replaces where the names come from; an empty function puts the system's list back.
void setPrinterNamesProvider(std::function<QStringList()> provider);

} // namespace SystemPrinters
