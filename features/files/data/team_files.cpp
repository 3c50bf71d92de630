/*
 * Builds the request parameters for file listings and turns their JSON entries into records. The
 * entry readers check for a map first and then read field by field through shared helpers, so both
 * kinds of listing end up as the same TeamFile. The rest derives the list of possible uploaders
 * from the members and completes and checks web addresses.
 */
#include "features/files/data/team_files.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

std::optional<QDateTime> timeOf(const JsonValue& value) {
    return LooseDate::readText(record_json::textFormOf(value));
}

}  // namespace

QString pathSegment(TeamFilesKind kind) {
    switch (kind) {
        case TeamFilesKind::project:
            return QStringLiteral("project-files");
        case TeamFilesKind::task:
            return QStringLiteral("all-attachments");
        case TeamFilesKind::links:
            return QStringLiteral("links");
    }
    // Reached only when the kind holds a number outside the enum.
    return {};
}

// Page and size are sent in every case, the filters only when set. Page 2 with the search "  plan
// " gives page=2, size=20 and search=plan, and a search of blanks is left out. The kind is not a
// parameter; pathSegment names it.
QList<std::pair<QString, QString>> TeamFilesQuery::params() const {
    QList<std::pair<QString, QString>> out{{QStringLiteral("page"), QString::number(page)},
                                           {QStringLiteral("size"), QString::number(size)}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) out.push_back({QStringLiteral("search"), trimmed});
    if (projectId) out.push_back({QStringLiteral("project_id"), *projectId});
    // A file type left over from another kind is not sent for links, yet it still takes part in
    // comparing and hashing queries, so two link queries that differ only there count as
    // different.
    if (fileType && kind != TeamFilesKind::links) out.push_back({QStringLiteral("file_type"), *fileType});
    if (uploadedBy) out.push_back({QStringLiteral("uploaded_by"), *uploadedBy});
    return out;
}

// Sort and order always go along, and the sort name is passed on unchecked. projectId is not among
// the parameters.
QList<std::pair<QString, QString>> ProjectFilesQuery::params() const {
    QList<std::pair<QString, QString>> out{{QStringLiteral("page"), QString::number(page)},
                                           {QStringLiteral("size"), QString::number(size)},
                                           {QStringLiteral("sort"), sort},
                                           {QStringLiteral("order"), isAscending ? QStringLiteral("asc") : QStringLiteral("desc")}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) out.push_back({QStringLiteral("search"), trimmed});
    return out;
}

TeamFile TeamFile::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // Designated initialisers must follow the order in which the fields are declared, so a new
    // field goes in the same place here, in the struct and in fromProjectJson.
    return TeamFile{.id = planning_json::idText(json["id"]),
                    .name = planning_json::nameText(json["name"]),
                    .size = LooseInt::read(json["size"]),
                    .type = planning_json::nameText(json["type"]),
                    .createdAt = timeOf(json["created_at"]),
                    .projectId = planning_json::idText(json["project_id"]),
                    .projectName = planning_json::nameText(json["project_name"]),
                    .projectColor = planning_json::optionalText(json["project_color"]),
                    .uploadedBy = planning_json::optionalText(json["uploaded_by"]),
                    .taskId = planning_json::optionalText(json["task_id"]),
                    .taskKey = planning_json::optionalText(json["task_key"]),
                    .taskName = planning_json::optionalText(json["task_name"])};
}

// Project and task keys in the entry are not read. The project's name and colour stay empty, so
// code that shows them for these files has to get them elsewhere.
TeamFile TeamFile::fromProjectJson(const JsonValue& json, const QString& projectId) {
    record_json::requireMap(json);
    return TeamFile{.id = planning_json::idText(json["id"]),
                    .name = planning_json::nameText(json["name"]),
                    .size = LooseInt::read(json["size"]),
                    .type = planning_json::nameText(json["type"]),
                    .createdAt = timeOf(json["created_at"]),
                    .projectId = projectId,
                    .projectName = QString(),
                    .projectColor = std::nullopt,
                    .uploadedBy = planning_json::nonEmptyText(json["uploaded_by"]),
                    .taskId = std::nullopt,
                    .taskKey = std::nullopt,
                    .taskName = std::nullopt};
}

TeamLink TeamLink::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue source = json["source_type"];
    // Only a null or missing source_type makes a link "manual"; an empty string does not trigger
    // the default.
    return TeamLink{
        .id = planning_json::idText(json["id"]),
        .title = planning_json::nameText(json["title"]),
        .url = planning_json::nameText(json["url"]),
        .description = planning_json::optionalText(json["description"]),
        .sourceType = source.isNullOrAbsent() ? QStringLiteral("manual") : planning_json::nameText(source),
        .sourceTaskId = planning_json::optionalText(json["source_task_id"]),
        .sourceTaskKey = planning_json::optionalText(json["source_task_key"]),
        .sourceTaskName = planning_json::optionalText(json["source_task_name"]),
        .projectId = planning_json::idText(json["project_id"]),
        .projectName = planning_json::nameText(json["project_name"]),
        .projectColor = planning_json::optionalText(json["project_color"]),
        .addedBy = planning_json::optionalText(json["added_by_name"]),
        .createdAt = timeOf(json["created_at"])};
}

// Keeps the order of the members. As the first entry wins, a later one for the same user does not
// improve its name.
QList<Uploader> uploadersOf(const std::vector<JsonValue>& members) {
    QList<Uploader> out;
    QSet<QString> seen;
    for (const JsonValue& member : members) {
        // Guests are skipped before their id is noted, so a guest entry does not hide a later
        // regular entry of the same user.
        if (planning_json::flag(member["is_guest"])) continue;
        const JsonValue userId = member["user_id"];
        if (userId.isNullOrAbsent()) continue;
        // Ids are compared in their text form, the same form the Uploader keeps.
        const QString id = record_json::textFormOf(userId);
        if (id.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        const JsonValue name = member["name"];
        // The email stands in only when the name is null or missing, not when it is an empty
        // string.
        out.push_back(Uploader{.userId = id,
                               .name = name.isNullOrAbsent() ? planning_json::nameText(member["email"])
                                                             : planning_json::nameText(name)});
    }
    return out;
}

QString normalizeUrl(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || scheme.match(trimmed).hasMatch()) return trimmed;
    return QStringLiteral("https://") + trimmed;
}

// The check applies to the completed address, so a bare host name passes; a caller that goes on to
// use the address needs normalizeUrl's result, not the raw text. Strict parsing refuses characters
// such as a space inside the address, and empty text is not valid.
bool isHttpUrl(const QString& text) {
    const QUrl url(normalizeUrl(text), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    // QUrl lowercases the scheme, so capitals in the input still match. The host test turns away
    // an address that is nothing but a scheme.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace tallowen
