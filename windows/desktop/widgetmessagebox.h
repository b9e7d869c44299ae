#pragma once

#include "platform/messagebox.h"

class WidgetMessageBox : public MessageBox
{
public:
    void show(const QString &text) override;
};
