#include "platform/stagedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

StagedFile::StagedFile(QString path, QFileDevice::Permissions permissions)
    : m_path(std::move(path))
    , m_permissions(permissions)
{
}

StagedFile::~StagedFile()
{
    discard();
}

bool StagedFile::write(const QByteArray &content)
{
    discard();
    const QFileInfo target(m_path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A hidden name that no reader of the folder takes for one of the agent's files.
        const QString candidate = target.absolutePath() + QStringLiteral("/.") + target.fileName()
            + u'.' + QString::number(QRandomGenerator::global()->generate(), 36)
            + QStringLiteral(".tmp");
        QFile file(candidate);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, m_permissions)) {
            if (file.error() == QFileDevice::OpenError && QFile::exists(candidate))
                continue;
            m_error = file.errorString();
            return false;
        }
        m_stagingPath = candidate;
        if (file.write(content) != content.size() || !file.flush()) {
            m_error = file.errorString();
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
    // rename(2) replaces an existing file in one step, which QFile::rename() refuses to do.
    if (std::rename(QFile::encodeName(m_stagingPath).constData(),
                    QFile::encodeName(m_path).constData())
        != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    m_stagingPath.clear();
    return true;
}

void StagedFile::discard()
{
    if (!m_stagingPath.isEmpty())
        QFile::remove(m_stagingPath);
    m_stagingPath.clear();
}
