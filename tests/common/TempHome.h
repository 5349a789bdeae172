#pragma once
// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder for the life of the object, so no test
// reads or writes the real home. The shared test main installs one for the whole run; a test that
// needs a pristine home of its own derives its fixture from TempHomeTest.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;  // name → (was set, old value)
};

class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString homePath() const { return m_home ? m_home->path() : QString(); }

private:
    std::unique_ptr<TempHome> m_home;
};

// The folder of small test fixtures (tests/data).
QString testDataPath(const QString &name = {});
