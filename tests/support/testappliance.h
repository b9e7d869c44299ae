#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// The stand-in Vesk appliance (tests/appliance/vesk-appliance) on a loopback address of the
// test's own, in a temporary folder: the rsync service with the module "agent" on port 873 and
// the web server with mkpc.php and slog.php on port 80. Stopped at the latest on destruction.
class TestAppliance
{
public:
    // One request that reached mkpc.php or slog.php, its query as it travelled, still encoded.
    struct Request
    {
        QString page;
        QString query;
        friend bool operator==(const Request &, const Request &) = default;
    };

    explicit TestAppliance(QString address, QString user = QStringLiteral("vesk"),
                           QString password = QStringLiteral("vesk"));
    ~TestAppliance();
    TestAppliance(const TestAppliance &) = delete;
    TestAppliance &operator=(const TestAppliance &) = delete;

    // Returns once both services answer; false, with the script's output in errorString(),
    // when they do not.
    bool start();
    void stop();
    QString errorString() const { return m_error; }

    QString address() const { return m_address; }
    // The folder of the module "agent", without a final "/".
    QString moduleFolder() const;

    // Every request so far, oldest first.
    QList<Request> requests() const;
    void clearRequests();
    // Waits until at least count requests have arrived, at most timeoutMs.
    bool waitForRequests(qsizetype count, int timeoutMs) const;

private:
    bool runScript(const QStringList &arguments);

    QString m_address;
    QString m_user;
    QString m_password;
    QTemporaryDir m_dir;
    bool m_started = false;
    QString m_error;
};

char *toString(const TestAppliance::Request &request);
