#pragma once

#include "platform/clock.h"

// A local clock that stands still at the time a test sets.
class SettableClock : public Clock
{
public:
    LocalTime now() const override { return m_now; }
    void set(int weekday, int hour, int minute) { m_now = { weekday, hour, minute }; }

private:
    LocalTime m_now;
};
