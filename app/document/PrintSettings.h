#pragma once
// A page's print settings, as its package keeps them in the print record ("PrintInfo"): the paper (its
// name and its size in points), the orientation, the four margins in points and the resolution in dots
// per inch. The record is an archived dictionary of these values; a record that is missing, damaged or
// holds values no printer could take leaves the settings as they were, value by value.
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

struct PrintSettings {
    enum Orientation : qint64 { Portrait = 0, Landscape = 1 };

    QString paperName = QStringLiteral("Letter");
    QSizeF paperSize{612.0, 792.0};
    qint64 orientation = Portrait;
    double leftMargin = 18.0;
    double topMargin = 18.0;
    double rightMargin = 18.0;
    double bottomMargin = 18.0;
    qint64 resolution = 300;

    // The settings a new page of that paper size starts from: landscape when it is wider than high.
    static PrintSettings forPaperSize(const QSizeF &size);

    QVariantMap toDictionary() const;
    // Takes the usable values of the dictionary over this one by one; the others stay as they are.
    void takeUsableValues(const QVariantMap &dictionary);

    QByteArray archived() const;
    // The settings of an archived record, starting from `base` for what the record lacks.
    static PrintSettings fromArchived(const QByteArray &record, const PrintSettings &base);

    bool operator==(const PrintSettings &other) const = default;
};
