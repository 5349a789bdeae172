/*
 * Answers printer names from one replaceable function held for the whole process, and asks Qt
 * while that function is empty.
 */
#include "SystemPrinters.h"

#include <QPrinterInfo>

namespace {
std::function<QStringList()> &provider()
{
    static std::function<QStringList()> installed;
    return installed;
}
}  // namespace

namespace SystemPrinters {

QStringList printerNames()
{
    if (provider())
        return provider()();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterNamesProvider(std::function<QStringList()> names)
{
    provider() = std::move(names);
}

} // namespace SystemPrinters
