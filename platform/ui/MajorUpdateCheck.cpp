/*
 * Keeps one replaceable shared check, with a do-nothing default while none is installed.
 */
#include "MajorUpdateCheck.h"

namespace {
std::unique_ptr<MajorUpdateCheck> &installed()
{
    static std::unique_ptr<MajorUpdateCheck> check;
    return check;
}
}  // namespace

MajorUpdateCheck &MajorUpdateCheck::sharedInstance()
{
    static MajorUpdateCheck unconfigured;
    return installed() ? *installed() : unconfigured;
}

void MajorUpdateCheck::setSharedInstance(std::unique_ptr<MajorUpdateCheck> check)
{
    // Destroys the check installed before, so references to it must not be kept; null brings back
    // the default.
    installed() = std::move(check);
}
