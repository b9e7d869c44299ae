#pragma once

#include <QString>

// A modal message with a single button: show() returns once the user has closed it. Lines of
// the text are separated by carriage returns.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString &text) = 0;
};
