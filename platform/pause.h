#pragma once

// Holds the agent for a while, as a sleep of its thread would; tests put a pause of their own in
// its place.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void sleepMs(int milliseconds) = 0;
};
