#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <optional>

// curl settings of the user's own, for as long as the object lives: HOME points at a temporary
// folder whose .curlrc holds the given text, and CURL_HOME and XDG_CONFIG_HOME, where curl would
// look first, are unset. All three are restored on destruction.
class UserCurlSettings
{
public:
    explicit UserCurlSettings(const QByteArray &curlrc)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (qEnvironmentVariableIsSet(names[i]))
                m_saved[i] = qgetenv(names[i]);
        }
        QFile file(m_home.filePath(QStringLiteral(".curlrc")));
        m_valid = m_home.isValid() && file.open(QIODevice::WriteOnly)
            && file.write(curlrc) == curlrc.size() && file.flush();
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qunsetenv("CURL_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~UserCurlSettings()
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (m_saved[i])
                qputenv(names[i], *m_saved[i]);
            else
                qunsetenv(names[i]);
        }
    }
    UserCurlSettings(const UserCurlSettings &) = delete;
    UserCurlSettings &operator=(const UserCurlSettings &) = delete;

    bool isValid() const { return m_valid; }

private:
    static constexpr std::array<const char *, 3> names { "HOME", "CURL_HOME", "XDG_CONFIG_HOME" };

    std::array<std::optional<QByteArray>, 3> m_saved;
    QTemporaryDir m_home;
    bool m_valid = false;
};
