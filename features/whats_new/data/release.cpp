/*
 * Reads a release from loosely typed JSON and decides whether its changelog address can be opened.
 * Only a missing id makes a map unusable; the other texts fall back to empty.
 */
#include "features/whats_new/data/release.h"

#include <QUrl>

#include "core/json/record_json.h"
#include "core/network/loose_json.h"

namespace tallowen {

std::optional<Release> Release::fromJson(const JsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const JsonValue id = json["id"];
    if (id.isNullOrAbsent()) return std::nullopt;
    const auto textOrEmpty = [](const JsonValue& value) {
        return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
    };
    ReleaseFields f;
    f.id = record_json::textFormOf(id);
    f.title = textOrEmpty(json["title"]);
    f.bodyMarkdown = textOrEmpty(json["body_markdown"]);
    f.publishedAt = LooseDate::read(json["published_at"]);
    f.changelogUrl = json["changelog_url"].toOptionalString();
    return Release(std::move(f));
}

std::optional<QString> Release::usableChangelog() const {
    const QUrl url((*this)->changelogUrl.value_or(QString()), QUrl::StrictMode);
    // A relative address such as "/changelog" parses as valid but has no host, so it is turned
    // down here.
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    return (*this)->changelogUrl;
}

}  // namespace tallowen
