#pragma once
// The velocity report: committed against completed work of the selected projects' recent sprints or
// phases, with a notice when there are too few, four key figures, the grouped bars with the average line,
// the table of sprints and a CSV built here. Opened from a custom report it starts from that template;
// opened plainly it takes the user's default velocity template once it arrives.
#include <QByteArray>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/reporting/data/analytics_api.h"

namespace tallowen {

template <class T>
class AnalyticsBody;

class AnalyticsReportFilters;
class Container;
class DeskAnalyticsShell;
class DeskBoundaryKey;
class StateWatcher;
template <class T>
class AsyncValueView;

// The CSV of the sprints: an English header, the names guarded and quoted where needed, the numbers in
// their shortest form with one decimal at least ("8.0"), lines joined by a line feed, no mark.
QByteArray velocityCsv(const AnalyticsVelocity& velocity);

class DeskAnVelocityPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnVelocityPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                QWidget* parent = nullptr);
    ~DeskAnVelocityPage() override;

    DeskAnalyticsShell* shell() const { return m_shell; }
    AnalyticsReportFilters* filterState() const { return m_state; }

private:
    void rebuild();
    QWidget* content(const AnalyticsVelocity& velocity, QWidget* shown);

    Container& m_container;
    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsReportFilters* m_state;
    AnalyticsBody<AnalyticsVelocity>* m_body;
    DeskAnalyticsShell* m_shell;
    StateWatcher* m_watcher = nullptr;
};

}  // namespace tallowen
