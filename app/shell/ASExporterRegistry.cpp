/*
 * Keeps the export formats in one list searched by tag, so each format's row stays with the
 * factory that makes its exporter and the registration order survives.
 */
#include "ASExporterRegistry.h"

void ASExporterRegistry::registerExporter(const ASExportFormat &format, Factory factory)
{
    for (Entry &entry : m_entries) {
        if (entry.format.tag == format.tag) {
            entry = Entry{format, std::move(factory)};
            return;
        }
    }
    m_entries.append(Entry{format, std::move(factory)});
}

QList<ASExportFormat> ASExporterRegistry::formats() const
{
    QList<ASExportFormat> rows;
    rows.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        rows.append(entry.format);
    return rows;
}

// The pointer leads into the list itself, so a later registration may invalidate it; copy the row
// to keep it longer.
const ASExportFormat *ASExporterRegistry::format(int tag) const
{
    for (const Entry &entry : m_entries)
        if (entry.format.tag == tag)
            return &entry.format;
    return nullptr;
}

std::unique_ptr<ASExporter> ASExporterRegistry::createExporter(int tag) const
{
    for (const Entry &entry : m_entries)
        if (entry.format.tag == tag && entry.factory)
            return entry.factory();
    return nullptr;
}
