#pragma once
// The kit information of a kit file, as TessakitFile reads it: who made and who owns the kit, what it
// is, its licence and its release history. A text the file does not give is null; the kit browser
// shows it as the empty text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct TessakitInfo {
    QString UUID;         // the kit's identifier; never empty in a kit that was read
    QString name;
    QString description;
    QString kitType;      // a kit-type constant (TessakitConstants.h), or another text, or null
    QString kitSize;      // a kit-size constant, or another text, or null
    QStringList tags;

    QString designerName;
    QString designerContactName;
    QString designerURL;
    QString designerEmailAddress;
    QString designerPhoneNumber;
    QString designerDescription;
    QString designerAddress;

    QString ownerName;
    QString ownerContactName;
    QString ownerURL;
    QString ownerEmailAddress;
    QString ownerPhoneNumber;
    QString ownerDescription;
    QString ownerAddress;

    QString licenseType;  // "AOCommercialLicense", "AOPublicDomainLicense", or another text
    std::optional<double> suggestedRetailPrice;
    QString currency;
    QString copyright;
    QString licenseAgreement;
    // Oldest first; each entry holds texts under AOReleaseDate, AOReleaseVersion and AOReleaseSummary.
    QList<QVariantMap> releases;

    bool operator==(const TessakitInfo &) const = default;
};
