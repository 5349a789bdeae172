/*
 * Turns the value texts of kit files into display texts and lists the value texts of a group. Both
 * jobs draw on the single table kValues: the display lookup goes through a hash built from it on
 * first use, while the listing scans the table itself to keep its order. A new value therefore
 * needs just one new row here.
 */
#include "TessakitObject.h"

#include <QHash>

namespace {

// group is used only by valueStrings; the display lookup ignores it.
struct ValueEntry {
    TessakitObject::ValueGroup group;
    const char *value;
    const char *display;
};

using G = TessakitObject::ValueGroup;
// The one table of value texts and their display texts.
const ValueEntry kValues[] = {
    {G::Type, "AOPaperType", "Paper"},
    {G::Type, "AOQuickPageType", "Quick Page"},
    {G::Type, "AOEmbellishmentType", "Embellishment"},
    {G::Type, "AOAlphabetType", "Alphabet"},
    {G::Type, "AOOverlayType", "Overlay"},
    {G::Type, "AOStampType", "Stamp"},
    {G::Type, "AOTextureType", "Texture"},
    {G::Type, "AOWordArtType", "Word Art"},

    {G::Subtype, "AOBorderSubtype", "Border"},
    {G::Subtype, "AOBowSubtype", "Bow"},
    {G::Subtype, "AOBradSubtype", "Brad"},
    {G::Subtype, "AOButtonSubtype", "Button"},
    {G::Subtype, "AOClusterSubtype", "Cluster"},
    {G::Subtype, "AOFlowerSubtype", "Flower"},
    {G::Subtype, "AOFrameSubtype", "Frame"},
    {G::Subtype, "AOLeafSubtype", "Leaf"},
    {G::Subtype, "AORibbonSubtype", "Ribbon"},
    {G::Subtype, "AOScatterSubtype", "Scatter"},
    {G::Subtype, "AOStitchingSubtype", "Stitching"},
    {G::Subtype, "AOTagSubtype", "Tag"},
    {G::Subtype, "AOTapeSubtype", "Tape"},
    {G::Subtype, "AOOtherSubtype", "Other"},

    {G::Orientation, "AOLandscapeOrientation", "Landscape"},
    {G::Orientation, "AOPortraitOrientation", "Portrait"},
    {G::Orientation, "AOSquareOrientation", "Square"},

    {G::PaperStyle, "AOSolidPaper", "Solid"},
    {G::PaperStyle, "AOPatternedPaper", "Patterned"},
    {G::PaperStyle, "AOTexturedPaper", "Textured"},
    {G::PaperStyle, "AOStripedPaper", "Striped"},
    {G::PaperStyle, "AODottedPaper", "Dotted"},
    {G::PaperStyle, "AOPlaidPaper", "Plaid"},
    {G::PaperStyle, "AOFloralPaper", "Floral"},
    {G::PaperStyle, "AOGrungePaper", "Grunge"},

    {G::Color, "AOBlackColor", "Black"},
    {G::Color, "AOBlueColor", "Blue"},
    {G::Color, "AOBronzeColor", "Bronze"},
    {G::Color, "AOBrownColor", "Brown"},
    {G::Color, "AOClearColor", "Clear"},
    {G::Color, "AOCopperColor", "Copper"},
    {G::Color, "AOGoldColor", "Gold"},
    {G::Color, "AOGrayColor", "Gray"},
    {G::Color, "AOGreenColor", "Green"},
    {G::Color, "AOOrangeColor", "Orange"},
    {G::Color, "AOPinkColor", "Pink"},
    {G::Color, "AOPurpleColor", "Purple"},
    {G::Color, "AORedColor", "Red"},
    {G::Color, "AOSilverColor", "Silver"},
    {G::Color, "AOWhiteColor", "White"},
    {G::Color, "AOYellowColor", "Yellow"},
};

// The static is built once, on the first call, and C++ makes that initialisation thread-safe. The
// hash is keyed by value alone, so a value text must be unique across all groups: a second row
// with the same text would replace the display text of the first.
const QHash<QString, QString> &displayTexts()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const ValueEntry &entry : kValues)
            t.insert(QString::fromLatin1(entry.value), QString::fromLatin1(entry.display));
        return t;
    }();
    return table;
}

}  // namespace

QString TessakitObject::convertValueStringToDisplayString(const QString &value)
{
    // Without this test a null value would miss the table and come back null instead of empty.
    if (value.isNull())
        return QString(QLatin1String(""));
    // The second argument is the fallback: "AORedColor" gives "Red", while an unlisted
    // "AOTealColor" comes back unchanged.
    return displayTexts().value(value, value);
}

// For Orientation this gives AOLandscapeOrientation, AOPortraitOrientation and
// AOSquareOrientation, in that order.
QStringList TessakitObject::valueStrings(ValueGroup group)
{
    QStringList values;
    for (const ValueEntry &entry : kValues)
        if (entry.group == group)
            values.append(QString::fromLatin1(entry.value));
    return values;
}
