#include "engine/installationsettings.h"

#include "engine/installationvalues.h"

using namespace Qt::StringLiterals;

namespace {

// Built on the first call, so it does not depend on the initialisation order of other static
// objects.
InstallationSettings &inForce()
{
    static InstallationSettings settings = InstallationSettings::compiledIn();
    return settings;
}

} // namespace

InstallationSettings::InstallationSettings(QString rsyncUrl, QString rsyncLicenceUrl,
                                           QString rsyncSha256)
    : m_rsyncUrl(std::move(rsyncUrl))
    , m_rsyncLicenceUrl(std::move(rsyncLicenceUrl))
    , m_rsyncSha256(std::move(rsyncSha256))
{
}

InstallationSettings InstallationSettings::compiledIn()
{
    return { QString::fromUtf8(compiledRsyncUrl), QString::fromUtf8(compiledRsyncLicenceUrl),
             QString::fromUtf8(compiledRsyncSha256) };
}

// The reference is to the shared object itself, so a later setCurrent also changes what its holder
// reads.
const InstallationSettings &InstallationSettings::current()
{
    return inForce();
}

void InstallationSettings::setCurrent(const InstallationSettings &settings)
{
    inForce() = settings;
}
