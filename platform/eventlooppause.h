#pragma once

#include "platform/pause.h"

// Holds the agent for a while as a blocking sleep would, but lets the windows paint meanwhile;
// user input waits until the pause is over. It never ends early: the appliance counts on the
// full time.
class EventLoopPause : public Pause
{
public:
    void sleepMs(int milliseconds) override;
};
