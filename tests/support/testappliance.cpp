/*
 * Starts and stops a test server through a bash script and reads back the requests the server
 * logs. Start and stop share one helper, which runs the script to its end and keeps its output as
 * the error text on failure. The temporary folder links the two sides: the script receives its
 * path, and the request log and the module's folder are looked up below it. The log is read afresh
 * for each query, so no copy here can go stale.
 */
#include "tests/support/testappliance.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString scriptPath()
{
    return qEnvironmentVariable("VESK_SOURCE_DIR") + u"/tests/appliance/vesk-appliance"_s;
}

} // namespace

TestAppliance::TestAppliance(QString address, QString user, QString password)
    : m_address(std::move(address))
    , m_user(std::move(user))
    , m_password(std::move(password))
{
}

TestAppliance::~TestAppliance()
{
    stop();
}

bool TestAppliance::start()
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return false;
    }
    m_started = runScript({ u"start"_s, m_address, m_dir.path(), m_user, m_password });
    return m_started;
}

void TestAppliance::stop()
{
    // The flag makes a second stop, such as the destructor's after an explicit one, do nothing.
    if (m_started)
        runScript({ u"stop"_s, m_dir.path() });
    m_started = false;
}

bool TestAppliance::runScript(const QStringList &arguments)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.setStandardInputFile(QProcess::nullDevice());
    script.start(u"bash"_s, QStringList { scriptPath() } + arguments);
    // False after 30 seconds, but also when bash could not be started.
    const bool ended = script.waitForFinished(30000);
    if (ended && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return true;
    if (!ended)
        script.kill();
    m_error = scriptPath() + u": "_s + QString::fromLocal8Bit(script.readAll());
    return false;
}

QString TestAppliance::moduleFolder() const
{
    return m_dir.path() + u"/agent"_s;
}

QList<TestAppliance::Request> TestAppliance::requests() const
{
    QFile log(m_dir.path() + u"/requests.log"_s);
    QList<Request> requests;
    // A log that cannot be opened counts as no requests, so polling can go on until it appears.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // The first blank separates the two parts: "mkpc.php A=b c" gives the page "mkpc.php" and
        // the query "A=b c".
        const qsizetype blank = line.indexOf(' ');
        requests.append({ QString::fromUtf8(line.left(blank)),
                          blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1)) });
    }
    return requests;
}

void TestAppliance::clearRequests()
{
    QFile log(m_dir.path() + u"/requests.log"_s);
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.close();
}

bool TestAppliance::waitForRequests(qsizetype count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return requests().size() >= count; }, timeoutMs);
}

char *toString(const TestAppliance::Request &request)
{
    return QTest::toString(request.page + u' ' + request.query);
}
