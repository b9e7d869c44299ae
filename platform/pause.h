#pragma once

// Holds the agent for a while as a blocking sleep would, but lets the windows paint meanwhile;
// user input waits until the pause is over.
class Pause
{
public:
    static void sleepMs(int milliseconds);
};
