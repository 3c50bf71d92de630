#pragma once
// A release of the service with its notes in Markdown, as "What's new" shows it.
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

struct ReleaseFields {
    QString id;
    QString title;
    QString bodyMarkdown;
    std::optional<QDateTime> publishedAt;
    std::optional<QString> changelogUrl;

    bool operator==(const ReleaseFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("title", title), visit("bodyMarkdown", bodyMarkdown);
        visit("publishedAt", publishedAt), visit("changelogUrl", changelogUrl);
    }
};

// Given by GET /api/v1/whats-new/current and /api/v1/whats-new/releases/<id>.
class Release : public Record<Release, ReleaseFields> {
public:
    static constexpr const char* kTypeName = "Release";
    using Record::Record;

    // None for a value that is not a map, or a map without "id" or with a null one. "id", "title" and
    // "body_markdown" are read in their text form; "published_at" leniently; "changelog_url" must be a text
    // or null, anything else throws JsonError.
    static std::optional<Release> fromJson(const JsonValue& json);

    // The changelog address when it is an http or https address, else none.
    std::optional<QString> usableChangelog() const;
};

}  // namespace tallowen
