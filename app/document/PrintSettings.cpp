/*
 * Converts print settings to and from a dictionary and its archived bytes, with the same keys in
 * both directions. Reading starts from a complete set of settings and replaces a value only when
 * the dictionary holds one that passes its check, so a partly bad record still yields complete
 * settings. The paper is read before the margins because its longer side is their upper limit.
 */
#include "PrintSettings.h"

#include "Archiver.h"

#include <cmath>

namespace {
const QString PaperNameKey = QStringLiteral("PaperName");
const QString PaperWidthKey = QStringLiteral("PaperWidth");
const QString PaperHeightKey = QStringLiteral("PaperHeight");
const QString OrientationKey = QStringLiteral("Orientation");
const QString LeftMarginKey = QStringLiteral("LeftMargin");
const QString TopMarginKey = QStringLiteral("TopMargin");
const QString RightMarginKey = QStringLiteral("RightMargin");
const QString BottomMarginKey = QStringLiteral("BottomMargin");
const QString ResolutionKey = QStringLiteral("Resolution");

// Beyond any paper a printer takes (about 3.5 m), and finer than any printer prints.
constexpr double MaxPaperSide = 10000.0;
constexpr qint64 MaxResolution = 9600;

// A number of the dictionary, when it is one and lies in [low, high].
bool usableNumber(const QVariantMap &dictionary, const QString &key, double low, double high, double *out)
{
    const auto found = dictionary.constFind(key);
    if (found == dictionary.cend())
        return false;
    bool ok = false;
    // The conversion also accepts numeric text, so "612" reads as 612, while other text clears ok.
    const double value = found->toDouble(&ok);
    // NaN compares false with both bounds and would pass the range test without the isfinite
    // check.
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return false;
    *out = value;
    return true;
}
} // namespace

PrintSettings PrintSettings::forPaperSize(const QSizeF &size)
{
    PrintSettings settings;
    // The default name belongs to the default size, so it must not stay beside another size.
    settings.paperName.clear();
    settings.paperSize = size;
    // A square sheet counts as portrait.
    settings.orientation = size.height() < size.width() ? Landscape : Portrait;
    return settings;
}

QVariantMap PrintSettings::toDictionary() const
{
    return QVariantMap{
        {PaperNameKey, paperName},
        {PaperWidthKey, paperSize.width()},
        {PaperHeightKey, paperSize.height()},
        {OrientationKey, orientation},
        {LeftMarginKey, leftMargin},
        {TopMarginKey, topMargin},
        {RightMarginKey, rightMargin},
        {BottomMarginKey, bottomMargin},
        {ResolutionKey, resolution},
    };
}

void PrintSettings::takeUsableValues(const QVariantMap &d)
{
    const auto name = d.constFind(PaperNameKey);
    // A longer name is ignored, not shortened.
    if (name != d.cend() && name->typeId() == QMetaType::QString && name->toString().size() <= 256)
        paperName = name->toString();
    double width = 0, height = 0;
    // Width and height are taken together or not at all, so a good width beside a bad height
    // leaves the old size whole.
    if (usableNumber(d, PaperWidthKey, 1.0, MaxPaperSide, &width) && usableNumber(d, PaperHeightKey, 1.0, MaxPaperSide, &height))
        paperSize = QSizeF(width, height);
    double value = 0;
    if (usableNumber(d, OrientationKey, 0, 1, &value))
        orientation = qint64(value);
    // A margin cannot be negative nor take more than the paper.
    const double side = std::max(paperSize.width(), paperSize.height());
    // Each margin is checked alone against the longer side: 792 on 612 by 792 paper, whichever
    // edge it belongs to.
    if (usableNumber(d, LeftMarginKey, 0, side, &value))
        leftMargin = value;
    if (usableNumber(d, TopMarginKey, 0, side, &value))
        topMargin = value;
    if (usableNumber(d, RightMarginKey, 0, side, &value))
        rightMargin = value;
    if (usableNumber(d, BottomMarginKey, 0, side, &value))
        bottomMargin = value;
    if (usableNumber(d, ResolutionKey, 1, double(MaxResolution), &value))
        resolution = qint64(value);
}

QByteArray PrintSettings::archived() const
{
    return Archiver::archive(toDictionary());
}

PrintSettings PrintSettings::fromArchived(const QByteArray &record, const PrintSettings &base)
{
    PrintSettings settings = base;
    const QVariant value = Archiver::unarchive(record);
    // A record that yields anything but a dictionary returns the base settings unchanged.
    if (value.typeId() == QMetaType::QVariantMap)
        settings.takeUsableValues(value.toMap());
    return settings;
}
