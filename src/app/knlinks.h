#pragma once

#include <QUrl>

// The web pages the program links to, in one place. Every address is built in: none comes
// from a package or the settings.
namespace KNLinks {

enum Link {
    LINK_FORUM,
    LINK_PRODUCT_SOCIAL_PAGE,
    LINK_MAKER_VIDEO_CHANNEL,
    LINK_MAKER_SOCIAL_PAGE,
    LINK_DONATION,
    LINK_DONATION_FR,
    LINK_WEB_SITE
};

QUrl url(Link link);
// The donation page in the interface language (French, or the English page).
QUrl donationUrl();
// Hands the page to the desktop's browser.
bool open(Link link);

} // namespace KNLinks
