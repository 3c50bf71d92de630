#pragma once
// Addresses fixed when the program is built (the CMake settings TALLOWEN_BASE_URL, TALLOWEN_WEB_URL and
// TALLOWEN_SITE_URL). They live in one generated source, so that a build for another address recompiles
// that file alone.
#include <QString>

namespace tallowen::build_settings {

// The service's base address.
QString serviceBaseUrl();
// The web application's base address, for "Open on the web".
QString webAppUrl();
// The service's public web site, whose "/terms" and "/privacy" pages the sign-up form links to.
QString publicSiteUrl();

}  // namespace tallowen::build_settings
