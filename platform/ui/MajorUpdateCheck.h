#pragma once
// The maker's own offer of a new major version, which the update policy hands over to when the
// updater reports one. Like the updater it does nothing unless configured, and it never downloads or
// runs anything: a configured check only tells the user where the new version is.
#include <QString>

#include <memory>

class MajorUpdateCheck
{
public:
    virtual ~MajorUpdateCheck() = default;

    static MajorUpdateCheck &sharedInstance();
    static void setSharedInstance(std::unique_ptr<MajorUpdateCheck> check);

    bool tellIfUpToDate() const { return m_tellIfUpToDate; }
    void setTellIfUpToDate(bool on) { m_tellIfUpToDate = on; }
    bool displayErrors() const { return m_displayErrors; }
    void setDisplayErrors(bool on) { m_displayErrors = on; }
    bool loadInBackground() const { return m_loadInBackground; }
    void setLoadInBackground(bool on) { m_loadInBackground = on; }

    // Whether a check could find anything: the unconfigured one cannot.
    virtual bool isConfigured() const { return false; }
    // Offers a newer version of the program at version to the user; no result comes back.
    virtual void checkForUpdateUsingVersion(const QString &version) { (void)version; }

private:
    bool m_tellIfUpToDate = false;
    bool m_displayErrors = false;
    bool m_loadInBackground = true;
};
