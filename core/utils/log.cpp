/*
 * Keeps one Qt logging category per area name and writes tagged debug lines through them. logLine
 * gets its category from logCategory, which finds or creates the entry in a shared registry under
 * its mutex; the lock is released before any text is built.
 */
#include "core/utils/log.h"

#include <QDebug>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tallowen {

namespace {

struct Area {
    // name is declared before category so that it is already built when category takes its
    // c_str().
    explicit Area(std::string_view area) : name("tallowen." + std::string(area)), category(name.c_str()) {}
    std::string name;  // QLoggingCategory keeps the pointer: the text lives as long as the category.
    QLoggingCategory category;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Area>, std::less<>> areas;
};

Registry& registry() {
    // Never destroyed: categories stay valid for log calls made during static destruction.
    static Registry* instance = new Registry;
    return *instance;
}

}  // namespace

const QLoggingCategory& logCategory(std::string_view area) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto found = reg.areas.find(area);
    if (found == reg.areas.end()) {
        found = reg.areas.emplace(std::string(area), std::make_unique<Area>(area)).first;
    }
    // The reference outlives the lock because entries are never erased and each Area stays at its
    // heap address.
    return found->second->category;
}

void logLine(std::string_view area, const QString& message) {
    const QLoggingCategory& category = logCategory(area);
    if (!category.isDebugEnabled()) return;
    QString line;
    line.reserve(qsizetype(area.size()) + 3 + message.size());
    line += QLatin1Char('[');
    line += QLatin1String(area.data(), qsizetype(area.size()));
    line += QLatin1String("] ");
    line += message;
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug().noquote() << line;
}

}  // namespace tallowen
