#pragma once

// A reading of the local clock, as the scheduler and the per-weekday archives number it.
struct LocalTime
{
    int weekday = 1; // 1 Sunday, 2 Monday, ... 7 Saturday
    int hour = 0; // 0 to 23
    int minute = 0; // 0 to 59
};

// The local clock; tests put a clock of their own in its place.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};
