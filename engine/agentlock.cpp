#include "engine/agentlock.h"

AgentLock::AgentLock(const QString &baseFolder)
    : m_file(baseFolder + QString::fromLatin1(fileName))
{
    // An agent holds its lock for days: only a lock whose process is gone is stale, never one
    // that is merely old.
    m_file.setStaleLockTime(0);
}

AgentLock::Result AgentLock::take()
{
    if (m_file.tryLock(0))
        return Result::Taken;
    return m_file.error() == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Failed;
}
