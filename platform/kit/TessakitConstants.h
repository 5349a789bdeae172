#pragma once
// The constants of kit files: kit types, kit sizes, licence types, and the keys of release entries and
// secondary colours. Each constant's text is its own name ("AOPaperKitType"); kit files store these
// texts, and the kit browser compares them as texts.
#include <QString>

namespace Tessakit {

// Kit types (TessakitInfo::kitType).
extern const QString AOAlphabetKitType;
extern const QString AOCompleteKitType;
extern const QString AOEmbellishmentKitType;
extern const QString AOOverlayKitType;
extern const QString AOPaperKitType;
extern const QString AOQuickAlbumKitType;
extern const QString AOQuickPageKitType;
extern const QString AOStampKitType;
extern const QString AOTextureKitType;
extern const QString AOWordArtKitType;

// Kit sizes (TessakitInfo::kitSize).
extern const QString AO12x12KitSize;
extern const QString AOLetterKitSize;
extern const QString AO4x6KitSize;
extern const QString AONotApplicableKitSize;

// Licence types (TessakitInfo::licenseType).
extern const QString AOCommercialLicense;
extern const QString AOPublicDomainLicense;

// Keys of one release entry (TessakitInfo::releases), each a text.
extern const QString AOReleaseDate;
extern const QString AOReleaseVersion;
extern const QString AOReleaseSummary;

// Keys of one secondary colour (TessakitObject::secondaryColors): the colour's value text and the colour.
extern const QString AOName;
extern const QString AOColorActual;

}  // namespace Tessakit
