#include "TempHome.h"

#include "UserDefaults.h"

#include <QDir>

namespace {
const char *const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR", "TMPDIR"};
}

TempHome::TempHome() : m_dir(QDir::tempPath() + QStringLiteral("/albumora-test-home-XXXXXX"))
{
    const QString root = m_dir.path();
    for (const char *name : kVariables)
        m_saved[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    const std::pair<const char *, QString> folders[] = {
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", root + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", root + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", root + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", root + QStringLiteral("/.runtime")},
        {"XDG_DOCUMENTS_DIR", root + QStringLiteral("/Documents")},
        // Private temporary folders are named per user, not per process: test programs running side
        // by side would otherwise share them and see each other's files.
        {"TMPDIR", root + QStringLiteral("/tmp")},
    };
    for (const auto &[name, folder] : folders) {
        QDir().mkpath(folder);
        qputenv(name, folder.toLocal8Bit());
    }
    QFile::setPermissions(root + QStringLiteral("/.runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The shared defaults were opened under the previous home; the next use opens this one.
    UserDefaults::resetStandardUserDefaults();
}

TempHome::~TempHome()
{
    // Written and closed while this home still exists.
    UserDefaults::resetStandardUserDefaults();
    for (const auto &[name, saved] : m_saved) {
        if (saved.first)
            qputenv(name.constData(), saved.second);
        else
            qunsetenv(name.constData());
    }
}

void TempHomeTest::SetUp()
{
    m_home = std::make_unique<TempHome>();
    ASSERT_TRUE(m_home->isValid());
}

void TempHomeTest::TearDown()
{
    m_home.reset();
}

QString testDataPath(const QString &name)
{
    const QString root = QStringLiteral(ALBUMORA_TEST_DATA);
    return name.isEmpty() ? root : root + QLatin1Char('/') + name;
}
