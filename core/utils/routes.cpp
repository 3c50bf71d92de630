/*
 * Builds location paths from checked ids and decides which location a sign-in state leads to. The
 * path builders pass their ids through segment, which throws before an unacceptable id reaches a
 * path. authRedirect is a chain of early returns, so the order of its tests is part of the rule.
 */
#include "core/utils/routes.h"

#include <QUrl>

namespace tallowen {

namespace {

constexpr qsizetype kMaxIdLength = 128;

bool isSafeIdChar(QChar c) {
    // Compares against ASCII ranges because QChar's own letter and digit tests would also admit
    // other scripts.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u == '.' || u == '~';
}

}  // namespace

InvalidPathIdError::InvalidPathIdError(const QString& id)
    : std::invalid_argument("invalid id for a path: \"" + id.left(40).toStdString() + "\"") {}

bool Routes::isSafeId(QStringView id) {
    if (id.isEmpty() || id.size() > kMaxIdLength || id == u"." || id == u"..") return false;
    for (QChar c : id) {
        if (!isSafeIdChar(c)) return false;
    }
    return true;
}

QString Routes::segment(const QString& id) {
    if (!isSafeId(id)) throw InvalidPathIdError(id);
    // The safe set is unreserved, so this changes nothing today; it keeps the segment encoded should
    // the set ever grow.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString Routes::project(const QString& projectId) {
    return QStringLiteral("/projects/") + segment(projectId);
}

QString Routes::task(const QString& projectId, const QString& taskId) {
    return project(projectId) + QStringLiteral("/tasks/") + segment(taskId);
}

QString Routes::projectSettings(const QString& projectId) {
    return project(projectId) + QStringLiteral("/settings");
}

bool isPublicLocation(const QString& location) {
    return location == u"/splash" || location == u"/welcome" || location == u"/login" ||
           location == u"/signup" || location == u"/forgot-password";
}

std::optional<QString> authRedirect(const AuthSnapshot& auth, bool introPending, const QString& location) {
    const QString splash = QStringLiteral("/splash");
    // Nothing is known yet, so "/login" gives "/splash", while "/splash" itself gives none and the
    // redirect settles.
    if (auth.loading && !auth.hasValue) {
        if (location == splash) return std::nullopt;
        return splash;
    }
    if (auth.error && !auth.hasValue) return splash;
    if (introPending && location == splash) return std::nullopt;
    // From here a kept value counts like a fresh one, so a background reload does not move the user.
    if (!auth.signedIn) {
        // The splash is public but excluded here, so a signed-out user moves on from it once no
        // intro is pending.
        if (isPublicLocation(location) && location != splash) return std::nullopt;
        return QStringLiteral("/login");
    }
    // A signed-in user goes from "/login" or "/splash" to "/home"; "/projects/42" stays.
    if (isPublicLocation(location)) return QStringLiteral("/home");
    return std::nullopt;
}

}  // namespace tallowen
