#pragma once

#include <QLockFile>
#include <QString>

// One agent per base folder. A second agent there would run every due job a second time, and
// its start-up clean-up would take the first one's save in progress for an interrupted one. The
// lock is the file "vesk.lock" beside the executable, held from before anything reads "conf/"
// until the agent ends; a lock left by an agent that was killed names a process that is gone
// (or a boot that is over), and the next start takes it over.
class AgentLock
{
public:
    static constexpr auto fileName = "vesk.lock";

    enum class Result {
        Taken,
        // Another agent runs from this base folder.
        HeldByAnother,
        // The lock file could not be created (no right to write the base folder, say).
        Failed,
    };

    // baseFolder ends in "/".
    explicit AgentLock(const QString &baseFolder);

    Result take();
    QString path() const { return m_file.fileName(); }

private:
    QLockFile m_file;
};
