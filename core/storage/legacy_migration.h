#pragma once
// Moves state that older versions kept in the preferences store: the session goes to the keychain once,
// the old language preference becomes "locale", and the old keys are removed. Runs at every start until
// it has completed once ("v2_migrated").
#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace tallowen {

class Preferences;
class SessionStore;

struct LegacyMigration {
    static QCoro::Task<> run(std::shared_ptr<Preferences> preferences,
                             std::shared_ptr<SessionStore> sessionStore);

    // A legacy session value: the text inside a JSON string ("\"abc\"" gives abc), a text that is not JSON
    // as it stands; none when absent, empty, or JSON of another kind (null, a number, a map).
    static std::optional<QString> decodeLegacyValue(const std::optional<QString>& stored);
};

}  // namespace tallowen
