#pragma once
// The badge of the application's launcher icon, through the com.canonical.Unity.LauncherEntry signal that
// docks and task bars of the Linux desktop listen to.

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace tallowen {

class LauncherBadge {
public:
    // `desktopId` is the name of the application's .desktop file, e.g. "tallowen.desktop".
    LauncherBadge(QDBusConnection bus, QString desktopId);

    // Shows the label, or removes the badge when there is none or it is empty. Launchers show numbers
    // only: a label of digits is shown as its number, "99+" as 100 (launchers cap large counts
    // themselves); other texts remove the badge.
    void setLabel(const std::optional<QString>& label);
    const std::optional<QString>& label() const { return label_; }

    // The count a label is shown as; none removes the badge.
    static std::optional<qint64> countOf(const std::optional<QString>& label);

    static constexpr char kInterface[] = "com.canonical.Unity.LauncherEntry";
    static constexpr char kPath[] = "/com/canonical/unity/launcherentry/tallowen";

private:
    QDBusConnection bus_;
    QString appUri_;
    std::optional<QString> label_;
};

}  // namespace tallowen
