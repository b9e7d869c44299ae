#pragma once

#include <QString>

// Hands an address to the user's default web browser; whether it opens is not examined.
class BrowserOpener
{
public:
    virtual ~BrowserOpener() = default;
    virtual void open(const QString &url) = 0;
};
