#pragma once

#include <QTimer>
#include <QWidget>

// A spinning progress indicator: a ring of spokes whose bright spoke goes round while the wheel
// is shown and enabled. It turns on the agent's timers, which keep firing while a run waits for
// its child programs.
class ProgressWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spokes = 12;
    static constexpr int stepMs = 80;

    explicit ProgressWheel(QWidget *parent = nullptr);

    // Steps taken so far; it grows only while the wheel turns.
    int steps() const { return m_steps; }
    bool isTurning() const { return m_turner.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followState();
    void step();

    QTimer m_turner;
    int m_steps = 0;
};
