#pragma once
// Hands a file to the desktop's mail program as the attachment of a new message. Behind this
// interface so that tests answer with a fake and never start a program. done runs exactly once, on
// the main thread, now or later: ok when the mail program took the file, else false and the reason.
#include <QString>

#include <functional>

class VLMailLauncher
{
public:
    virtual ~VLMailLauncher() = default;
    virtual void composeMessage(const QString &attachmentPath,
                                std::function<void(bool ok, const QString &error)> done) = 0;
};
