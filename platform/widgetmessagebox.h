/*
 * Shows the agent's messages to the user in a message box.
 */
#pragma once

#include "messagebox.h"

class WidgetMessageBox : public MessageBox
{
public:
    void show(const QString &text) override;
};
