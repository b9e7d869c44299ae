#pragma once

#include "engine/settingsfile.h"

#include <QList>
#include <QString>

// The user name and the appliance address open rsync's destination argument,
// user@address::agent/... . rsync takes an argument that begins with "-" as one of its options,
// and one with a ":" or a "/" ahead of the "::" as a remote-shell or a local destination: the
// backup would then go somewhere other than the appliance's module and could still end with
// success. Such a value is refused wherever it would reach rsync; anything else, blanks
// included, is left to rsync, which fails on it and says so.
class RsyncDestination
{
public:
    // The fields at fault, in the settings window's order: the address, then the user name.
    static QList<SettingsFile::Field> unsafeFields(const QString &address, const QString &user);

private:
    static bool changesRsyncMode(const QString &value);
};
