#pragma once
// One graphic description of a kit file, as TessakitFile reads it: the image file in the kit's
// "Images" folder and what the kit says about it.
//
// type, subtype, orientation, paperType, primaryColorName and the AOName of each secondary colour are
// value texts ("AOPaperType", "AORedColor"); convertValueStringToDisplayString turns them into the
// texts the kit browser stores and shows:
//   types         AOPaperType "Paper", AOQuickPageType "Quick Page", AOEmbellishmentType
//                 "Embellishment", AOAlphabetType "Alphabet", AOOverlayType "Overlay", AOStampType
//                 "Stamp", AOTextureType "Texture", AOWordArtType "Word Art"
//   subtypes      AOBorderSubtype "Border", AOBowSubtype "Bow", AOBradSubtype "Brad", AOButtonSubtype
//                 "Button", AOClusterSubtype "Cluster", AOFlowerSubtype "Flower", AOFrameSubtype
//                 "Frame", AOLeafSubtype "Leaf", AORibbonSubtype "Ribbon", AOScatterSubtype "Scatter",
//                 AOStitchingSubtype "Stitching", AOTagSubtype "Tag", AOTapeSubtype "Tape",
//                 AOOtherSubtype "Other"
//   orientations  AOLandscapeOrientation "Landscape", AOPortraitOrientation "Portrait",
//                 AOSquareOrientation "Square"
//   paper styles  AOSolidPaper "Solid", AOPatternedPaper "Patterned", AOTexturedPaper "Textured",
//                 AOStripedPaper "Striped", AODottedPaper "Dotted", AOPlaidPaper "Plaid",
//                 AOFloralPaper "Floral", AOGrungePaper "Grunge"
//   colours       AOBlackColor "Black", AOBlueColor "Blue", AOBronzeColor "Bronze", AOBrownColor
//                 "Brown", AOClearColor "Clear", AOCopperColor "Copper", AOGoldColor "Gold",
//                 AOGrayColor "Gray", AOGreenColor "Green", AOOrangeColor "Orange", AOPinkColor "Pink",
//                 AOPurpleColor "Purple", AORedColor "Red", AOSilverColor "Silver", AOWhiteColor
//                 "White", AOYellowColor "Yellow"
// A value text outside the table is its own display text (a kit made by a later version stays
// readable), and a null one displays as the empty text.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TessakitObject {
    QString filename;          // one plain name inside the kit's "Images" folder
    QString name;
    QString type;
    QString subtype;           // null when the graphic has none
    QString orientation;
    QString paperType;
    QString primaryColorName;
    int numberOfPictures = 0;  // photo openings of a quick page
    QStringList tags;
    QColor primaryColor;       // invalid when the kit gives none
    // In kit order; each holds the colour's value text under AOName and its QColor under AOColorActual.
    QList<QVariantMap> secondaryColors;

    static QString convertValueStringToDisplayString(const QString &value);
    // The value texts of one group of the table above, in its order (for writers and tests).
    enum class ValueGroup { Type, Subtype, Orientation, PaperStyle, Color };
    static QStringList valueStrings(ValueGroup group);

    bool operator==(const TessakitObject &) const = default;
};
