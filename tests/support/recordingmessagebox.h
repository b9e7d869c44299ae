#pragma once

#include "platform/messagebox.h"

#include <QStringList>
#include <functional>

// Records every message the agent shows and closes it at once, as a user pressing its button.
class RecordingMessageBox : public MessageBox
{
public:
    void show(const QString &text) override
    {
        m_texts.append(text);
        if (m_onShow)
            m_onShow(text);
    }

    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }
    // Runs while the message is open, before the user closes it.
    void setOnShow(std::function<void(const QString &)> onShow) { m_onShow = std::move(onShow); }

private:
    QStringList m_texts;
    std::function<void(const QString &)> m_onShow;
};
