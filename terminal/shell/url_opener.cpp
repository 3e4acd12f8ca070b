/*
 * Opens only absolute http and https addresses with a host, and logs every address it refuses.
 */
#include "terminal/shell/url_opener.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

namespace marvane {

namespace {
Q_LOGGING_CATEGORY(lcUrls, "marvane.urls")
}

bool isWebAddress(const QString &address)
{
    // Blanks around the address are trimmed here and again where it opens, so the address checked
    // is the address opened.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // The scheme is compared without case, so "HTTPS" passes.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool DesktopUrlOpener::open(const QString &address)
{
    if (!isWebAddress(address)) {
        // An empty address is logged by name, because it has no text to show.
        qCWarning(lcUrls).noquote() << "refused to open" << (address.isEmpty() ? QStringLiteral("an empty address") : address);
        return false;
    }
    return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

} // namespace marvane
