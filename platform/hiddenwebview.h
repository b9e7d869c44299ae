#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;

// The console's hidden web view: loading an address sends one HTTP GET request for it and
// returns at once; what comes back is never shown or read. Each request is made by its own curl
// child, which sends it exactly once, whatever the server does with the connection.
class HiddenWebView : public QObject
{
    Q_OBJECT
public:
    // A request that gets no answer in this time is given up.
    static constexpr int requestTimeoutSeconds = 30;

    explicit HiddenWebView(QObject *parent = nullptr);
    ~HiddenWebView() override;

    void load(const QString &url);

    // Waits until the last loaded request has been answered (or has failed), at most timeoutMs;
    // windows keep painting meanwhile, user input waits. True when it ended in time.
    bool waitForLoad(int timeoutMs);

private:
    QPointer<QProcess> m_last;
};
