#pragma once
// The desktop's mail program through xdg-email: "xdg-email --attach PATH", started as a program with
// an argument list (no shell, so no character of the path is ever read as a command). Success is
// xdg-email ending with status 0; not starting (not installed), ending otherwise, or not ending
// within TimeoutMs is a failure with a reason the user can act on.
#include "VLMailLauncher.h"

#include <QObject>

class VLXdgEmailLauncher : public QObject, public VLMailLauncher
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 30000;

    explicit VLXdgEmailLauncher(QObject *parent = nullptr, const QString &program = QStringLiteral("xdg-email"));
    void composeMessage(const QString &attachmentPath, std::function<void(bool ok, const QString &error)> done) override;

private:
    QString m_program;
};
