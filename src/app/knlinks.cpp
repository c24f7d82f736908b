/*
 * Maps each link id to its built-in address and opens it through the platform layer. The donation
 * page is the one address that depends on the interface language.
 */
#include "knlinks.h"

#include "knplatform.h"
#include "knsettingsmanager.h"

namespace KNLinks {

QUrl url(Link link)
{
    switch (link) {
    case LINK_FORUM:
        return QUrl(QStringLiteral("https://forum.velmora-editor.org/"));
    case LINK_PRODUCT_SOCIAL_PAGE:
        return QUrl(QStringLiteral("https://social.velmora-editor.org/velmora/"));
    case LINK_MAKER_VIDEO_CHANNEL:
        return QUrl(QStringLiteral("https://video.ostravo.org/channel/"));
    case LINK_MAKER_SOCIAL_PAGE:
        return QUrl(QStringLiteral("https://social.ostravo.org/ostravo/"));
    case LINK_DONATION:
        return QUrl(QStringLiteral("https://www.ostravo.org/en/donation/"));
    case LINK_DONATION_FR:
        return QUrl(QStringLiteral("https://www.ostravo.org/donation/"));
    case LINK_WEB_SITE:
        return QUrl(QStringLiteral("https://www.velmora-editor.org/"));
    }
    // Reached by a value outside the enumeration; the caller then gets an empty, invalid URL.
    return QUrl();
}

QUrl donationUrl()
{
    // Every language but French leads to the English page, so a new translation needs no change
    // here.
    const bool french = KNSettingsManager::instance()->language(false) == QLatin1String("fr");
    return url(french ? LINK_DONATION_FR : LINK_DONATION);
}

bool open(Link link)
{
    return KNPlatform::openUrl(url(link));
}

} // namespace KNLinks
