/*
 * Reads the about box's four texts from the application settings, each falling back to a built-in
 * default, and builds the version label from the product title.
 */
#include "terminal/sessions/about_box_texts.h"

#include "terminal/shell/program_version.h"

#include <QSettings>

namespace marvane {

AboutBoxTexts AboutBoxTexts::fromSettings()
{
    const QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
    // Looks up "About/" plus the key, and a missing key yields the fallback decoded as UTF-8.
    const auto text = [&settings](const char *key, const char *fallback) {
        return settings.value(QLatin1String("About/") + QLatin1String(key), QString::fromUtf8(fallback)).toString();
    };
    return {
        text("ProductTitle", "Multi-Account Trading Terminal"),
        text("DistributorAddress", "https://www.example.com/"),
        text("Note", "This terminal places orders for many client accounts at once. Trading on margin "
                     "carries a high level of risk and may not suit every investor: the losses of "
                     "an account can exceed its deposits."),
        text("Website", "Visit the distributor's website"),
    };
}

QString aboutVersionText(const QString &productTitle)
{
    // For a title T this gives "T (name version)", with the name and version being the program's
    // own.
    return productTitle + QStringLiteral(" (") + programName() + u' ' + programVersion() + u')';
}

} // namespace marvane
