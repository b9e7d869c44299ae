#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

// A window of one size with a title bar and no title-bar button: the console and the settings
// window, which live as long as the agent and are put away only through its own controls.
class FixedWindow : public QWidget
{
    Q_OBJECT

public:
    FixedWindow(const QString &title, QSize size);

protected:
    // A window manager may draw a close button all the same: its request is refused, and the
    // window stays as it is.
    void closeEvent(QCloseEvent *event) override;

    // The one window of class Window: the first call creates it and shows it, and it is
    // released with the agent's other objects when the agent quits.
    template<typename Window> static Window &lastingWindow()
    {
        static QPointer<Window> window;
        if (!window) {
            window = new Window;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             window.data(), &QObject::deleteLater);
            window->show();
        }
        return *window;
    }
};
