#pragma once
// The exporters of export and print, each registered with its row of the format table, in the order
// the export panel offers them (the model is PreferencePaneRegistry).
#include "ASExportFormat.h"
#include "ASExporter.h"

#include <QList>

#include <functional>
#include <memory>

class ASExporterRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ASExporter>()>;
    // A second registration of a tag replaces the first in its place.
    void registerExporter(const ASExportFormat &format, Factory factory);
    // The rows in registration order.
    QList<ASExportFormat> formats() const;
    // The row of that tag, or null.
    const ASExportFormat *format(int tag) const;
    // A new exporter for that tag, or null for a tag nobody registered.
    std::unique_ptr<ASExporter> createExporter(int tag) const;

private:
    struct Entry {
        ASExportFormat format;
        Factory factory;
    };
    QList<Entry> m_entries;
};
