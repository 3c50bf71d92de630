/*
 * Carries the old session and language preferences over to the session store and the `locale` key,
 * then deletes the old keys. The flag is written last, so a run cut short before it starts again
 * with the keys that remain.
 */
#include "core/storage/legacy_migration.h"

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/storage/preferences.h"
#include "core/storage/session_store.h"

namespace tallowen {

std::optional<QString> LegacyMigration::decodeLegacyValue(const std::optional<QString>& stored) {
    if (!stored) return std::nullopt;
    try {
        const JsonDocument document = JsonDocument::parse(stored->toUtf8());
        const JsonValue root = document.root();
        // Text stored as "abc" with its JSON quotes yields abc, and valid JSON that is no string,
        // such as null, yields nothing. Bare abc fails to parse and comes back unchanged from the
        // catch.
        if (root.isString() && !root.toStringView().empty()) return root.toString();
        return std::nullopt;
    } catch (const JsonError&) {
        // Not JSON at all: the raw text.
        if (stored->isEmpty()) return std::nullopt;
        return stored;
    }
}

QCoro::Task<> LegacyMigration::run(std::shared_ptr<Preferences> preferences,
                                   std::shared_ptr<SessionStore> sessionStore) {
    const QString migratedKey = QStringLiteral("v2_migrated");
    if (preferences->getBool(migratedKey) == true) co_return;

    const std::optional<QString> id = decodeLegacyValue(preferences->getString(QStringLiteral("sessionId")));
    const std::optional<QString> name =
        decodeLegacyValue(preferences->getString(QStringLiteral("sessionName")));
    // Needs both values, and leaves an existing session as it is.
    if (id && name && !sessionStore->session()) co_await sessionStore->saveSession(*id, *name);

    const std::optional<QString> language = preferences->getString(QStringLiteral("selected_language"));
    if (language && !preferences->getString(QStringLiteral("locale"))) {
        // Keeps the part before the first underscore: en_US becomes en.
        co_await preferences->setString(QStringLiteral("locale"), language->section(QLatin1Char('_'), 0, 0));
    }

    // Removed only after the saves above, since these keys are their source.
    for (const char* key : {"sessionId", "sessionName", "csrf_token", "selected_language"}) {
        co_await preferences->remove(QString::fromLatin1(key));
    }
    co_await preferences->setBool(migratedKey, true);
}

}  // namespace tallowen
