#pragma once

#include <QString>

// The values that come with the agent's installation for fetching the rsync program: where to
// download it, where its licence page is, and the SHA-256 digest (hex) it must have. They are
// built into the program; the user has no way to change them.
class InstallationSettings
{
public:
    InstallationSettings(QString rsyncUrl, QString rsyncLicenceUrl, QString rsyncSha256);

    // The last path segment of the download address is "rsync": curl stores the program under it.
    QString rsyncUrl() const { return m_rsyncUrl; }
    QString rsyncLicenceUrl() const { return m_rsyncLicenceUrl; }
    QString rsyncSha256() const { return m_rsyncSha256; }

    // The values the program was built with.
    static InstallationSettings compiledIn();

    // The values in force: the compiled-in ones until a test sets its own.
    static const InstallationSettings &current();
    static void setCurrent(const InstallationSettings &settings);

private:
    QString m_rsyncUrl;
    QString m_rsyncLicenceUrl;
    QString m_rsyncSha256;
};
