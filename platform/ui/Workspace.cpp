#include "Workspace.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> installed;
    return installed;
}
}  // namespace

namespace Workspace {

bool isOpenableWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openURL(const QUrl &url)
{
    if (!isOpenableWebAddress(url))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setURLOpener(std::function<bool(const QUrl &)> open)
{
    opener() = std::move(open);
}

} // namespace Workspace
