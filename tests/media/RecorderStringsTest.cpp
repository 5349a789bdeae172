// The framework's strings table ships inside the library, parses, and holds the texts the recorder
// shows (a table that does not parse would be dropped and every text shown by its key).
#include "PropertyList.h"
#include "VLQTKit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(RecorderStrings, TheTableParsesAndHoldsTheRecordersTexts)
{
    VLQTKit::initializeResources();
    QFile file(QStringLiteral(":/VLQTKit/strings/AV Recorder.strings"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(file.readAll(), &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    for (const char *key : {"None", "Record", "Show Settings", "Trim", "The device is no longer connected.",
                            "The camera could not be opened.", "Nothing was recorded.",
                            "The encoder \"%1\" is not available.", "The file is not a movie that can be opened."}) {
        EXPECT_FALSE(table.value(QString::fromUtf8(key)).toString().isEmpty()) << key;
    }
}

}  // namespace
