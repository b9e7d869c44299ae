/*
 * Declares a clock that reports the current local time on request.
 */
#pragma once

#include "clock.h"

class SystemClock : public Clock
{
public:
    LocalTime now() const override;
};
