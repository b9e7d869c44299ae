/*
 * Writes content to a randomly named file beside the target, syncs it and renames it over the
 * target. write() must succeed before commit(). Both work with discard() and the destructor
 * through m_stagingPath, which is empty whenever this object has no temporary file to look after.
 */
#include "platform/stagedfile.h"

#include "platform/pathlookup.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr QStringView temporaryPrefix = u".vesk~";
constexpr qsizetype randomLength = 8;
constexpr QStringView randomCharacters = u"0123456789abcdefghijklmnopqrstuvwxyz";

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

StagedFile::StagedFile(QString path, QFileDevice::Permissions permissions)
    : m_path(std::move(path))
    , m_permissions(permissions)
{
}

StagedFile::~StagedFile()
{
    discard();
}

QString StagedFile::temporaryPathFor(const QString &path)
{
    // The folder part is kept as given, so the name stays relative to any folder above it.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    // "conf/a.conf" becomes "conf/.vesk~a.conf." plus eight random characters; without a slash,
    // nameStart is 0 and the folder part is empty.
    QString name = path.left(nameStart) + temporaryPrefix.toString() + path.mid(nameStart) + u'.';
    for (qsizetype i = 0; i < randomLength; ++i)
        name += randomCharacters.at(
            QRandomGenerator::global()->bounded(static_cast<int>(randomCharacters.size())));
    return name;
}

bool StagedFile::isTemporaryName(const QString &fileName)
{
    // In ".vesk~a.conf.0123abcd", 21 characters long, randomStart is 13 and the dot before it is
    // at 12. The lower bound of 7 also keeps the index of that dot valid for short names.
    const qsizetype randomStart = fileName.size() - randomLength;
    if (!fileName.startsWith(temporaryPrefix) || randomStart < temporaryPrefix.size() + 1
        || fileName.at(randomStart - 1) != u'.')
        return false;
    for (qsizetype i = randomStart; i < fileName.size(); ++i) {
        if (!randomCharacters.contains(fileName.at(i)))
            return false;
    }
    return true;
}

bool StagedFile::isTemporaryNameOf(const QString &fileName, const QString &target)
{
    // The size is compared before sliced(), which requires its range to lie within the name.
    return isTemporaryName(fileName)
        && fileName.size() == temporaryPrefix.size() + target.size() + 1 + randomLength
        && QStringView(fileName).sliced(temporaryPrefix.size(), target.size()) == target;
}

bool StagedFile::write(const QByteArray &content)
{
    // A second write() drops the file staged by the first, so at most one is pending.
    discard();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = temporaryPathFor(m_path);
        QFile file(candidate);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, m_permissions)) {
            // NewOnly refuses a name that is already taken; only then is another random name worth
            // trying. Any other failure ends the write.
            if (file.error() == QFileDevice::OpenError && QFile::exists(candidate))
                continue;
            m_error = file.errorString();
            return false;
        }
        // Recorded only once the open has succeeded, so that discard() cannot delete a file that
        // something else created under that name.
        m_stagingPath = candidate;
        if (file.write(content) != content.size() || !file.flush()) {
            m_error = file.errorString();
            file.close();
            discard();
            return false;
        }
        // fsync() covers only what the kernel has received, hence the flush() of QFile's own
        // buffer before it.
        if (::fsync(file.handle()) != 0) {
            // errno is turned into text before close() and discard(), which may change it.
            m_error = systemError();
            file.close();
            discard();
            return false;
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            m_error = file.errorString();
            discard();
            return false;
        }
        return true;
    }
    m_error = QStringLiteral("no free temporary name next to %1").arg(m_path);
    return false;
}

bool StagedFile::commit()
{
    if (m_stagingPath.isEmpty())
        return false;
    if (!PathLookup::rename(m_stagingPath, m_path)) {
        m_error = systemError();
        discard();
        return false;
    }
    // The temporary name is gone after the rename. Clearing it here also means that a failed
    // folder sync leaves nothing for the destructor to remove.
    m_stagingPath.clear();
    // The new name lasts only once the folder that holds it is on the disk.
    if (!PathLookup::syncFolder(QFileInfo(m_path).absolutePath())) {
        m_error = systemError();
        return false;
    }
    return true;
}

void StagedFile::discard()
{
    if (!m_stagingPath.isEmpty())
        QFile::remove(m_stagingPath);
    m_stagingPath.clear();
}
