#pragma once

#include "platform/pause.h"

#include <QList>

// Stands in for the pause: records each duration asked for and returns at once, so that a run
// takes no longer than its programs.
class RecordingPause : public Pause
{
public:
    void sleepMs(int milliseconds) override { m_requestedMs.append(milliseconds); }

    QList<int> requestedMs() const { return m_requestedMs; }
    void clear() { m_requestedMs.clear(); }

private:
    QList<int> m_requestedMs;
};
