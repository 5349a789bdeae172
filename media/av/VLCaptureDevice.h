#pragma once
// A camera or microphone as the device list names it: an identifier that stays the same while the
// device is plugged in, the name shown to the user, and the media it delivers. A value: two values
// with the same identifier are the same device. The null device (empty identifier) stands for none.
#include "VLMediaType.h"

#include <QList>
#include <QString>

struct VLCaptureDevice {
    QString uniqueID;
    QString localizedDisplayName;
    QList<VLMediaType> mediaTypes;

    bool isNull() const { return uniqueID.isEmpty(); }
    bool hasMediaType(VLMediaType type) const { return mediaTypes.contains(type); }
    // A camera that carries its own sound.
    bool carriesSound() const { return hasMediaType(VLMediaType::Muxed) || hasMediaType(VLMediaType::Sound); }
    bool operator==(const VLCaptureDevice &other) const { return uniqueID == other.uniqueID; }
};
