#include "platform/hiddenwebview.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

HiddenWebView::HiddenWebView(QObject *parent)
    : QObject(parent)
{
}

HiddenWebView::~HiddenWebView()
{
    // Requests still on their way when the agent closes are given up.
    for (QProcess *request : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        request->disconnect(this);
        request->kill();
        request->waitForFinished(1000);
    }
}

void HiddenWebView::load(const QString &url)
{
    auto *request = new QProcess(this);
    request->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    request->setStandardOutputFile(QProcess::nullDevice());
    request->setStandardInputFile(QProcess::nullDevice());
    connect(request, &QProcess::finished, request, &QObject::deleteLater);
    connect(request, &QProcess::errorOccurred, request, [request](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            request->deleteLater();
    });
    // The appliance is on the local network: a proxy set for the internet must not see the
    // request. -g keeps brackets and braces of the address from being read as curl patterns.
    // -q, first or curl ignores it: the user's curl settings must not steer the agent's requests.
    request->start(QStringLiteral("curl"),
                   { QStringLiteral("-q"), QStringLiteral("--silent"), QStringLiteral("--globoff"),
                     QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("--max-time"),
                     QString::number(requestTimeoutSeconds), QStringLiteral("--output"),
                     QProcess::nullDevice(), url });
    m_last = request;
}

bool HiddenWebView::waitForLoad(int timeoutMs)
{
    if (!m_last || m_last->state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    connect(m_last.data(), &QProcess::finished, &loop, &QEventLoop::quit);
    connect(m_last.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !m_last || m_last->state() == QProcess::NotRunning;
}
