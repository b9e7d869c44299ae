/*
 * Supplies the computer's current local time through the Clock interface.
 */
#pragma once

#include "platform/clock.h"

class SystemClock : public Clock
{
public:
    LocalTime now() const override;
};
