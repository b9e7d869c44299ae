/*
 * Downloads the rsync program into the base folder when it is not there, and keeps the download
 * only if its SHA-256 matches the installation settings. Module1::BinPath must be set beforehand,
 * since both the lookup and the commands use it.
 */
#include "engine/rsyncfetch.h"

#include "engine/installationsettings.h"
#include "engine/module1.h"
#include "platform/browseropener.h"
#include "platform/commandrunner.h"
#include "platform/messagebox.h"
#include "platform/pathlookup.h"
#include "platform/platform.h"

#include <QCryptographicHash>
#include <QFile>

using namespace Qt::StringLiterals;

QString RsyncFetch::programPath()
{
    return Module1::BinPath + u"rsync"_s;
}

void RsyncFetch::fetchIfMissing()
{
    if (PathLookup::exists(programPath()))
        return;
    const InstallationSettings &installation = InstallationSettings::current();

    Platform::messageBox().show(
        u"L'intefaccia di gestione VeskAgent necessita del file binario Rsync \r"
        u"Premere ok per scaricarlo ora\r"
        u"Nel Frattempo verrà visualizzata la licenza di Rsync"_s);
    Platform::browser().open(installation.rsyncLicenceUrl());
    // -q, first or curl ignores it: the user's curl settings must not steer the download.
    CommandRunner::run(
        { u"curl"_s, { u"-q"_s, u"-O"_s, installation.rsyncUrl() }, Module1::BinPath, {} });

    // The file becomes executable only after its digest matches. A mismatch removes it, because a
    // leftover would make the next call return at the existence check and never fetch again.
    if (hasDigest(programPath(), installation.rsyncSha256()))
        CommandRunner::run({ u"chmod"_s, { u"755"_s, u"./rsync"_s }, Module1::BinPath, {} });
    else if (PathLookup::exists(programPath()))
        PathLookup::remove(programPath());
}

bool RsyncFetch::hasDigest(const QString &path, const QString &sha256Hex)
{
    QFile file(path);
    // A download that left no file ends here as a mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    // Case is ignored because toHex gives lowercase digits, while the expected digest may be
    // written in capitals.
    return QString::fromLatin1(hash.result().toHex()).compare(sha256Hex, Qt::CaseInsensitive) == 0;
}
