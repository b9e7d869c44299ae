/*
 * Applies one rule to both values and lists those that fail it; JobRunner starts rsync only when
 * the list is empty.
 */
#include "engine/rsyncdestination.h"

QList<SettingsFile::Field> RsyncDestination::unsafeFields(const QString &address,
                                                          const QString &user)
{
    QList<SettingsFile::Field> fields;
    if (changesRsyncMode(address))
        fields.append(SettingsFile::Field::Address);
    if (changesRsyncMode(user))
        fields.append(SettingsFile::Field::User);
    return fields;
}

bool RsyncDestination::changesRsyncMode(const QString &value)
{
    // "-" counts only at the start: "my-host" passes.
    return value.startsWith(u'-') || value.contains(u':') || value.contains(u'/');
}
