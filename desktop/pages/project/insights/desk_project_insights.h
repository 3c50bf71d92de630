#pragma once
// The insights tab of a project: the Overview, Members and Tasks segments over the project's insights,
// the archived-tasks switch and the PDF export of the segment on screen.
#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include "features/insights/data/insights_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskBoundaryKey;
class DeskSegmented;
class StateWatcher;
class TlKeyedChildren;
class TlButton;
class TlSwitch;
class TlTheme;

class DeskProjectInsights : public QWidget {
    Q_OBJECT
public:
    enum class Segment { overview, members, tasks };

    DeskProjectInsights(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskProjectInsights() override;

    Segment segment() const { return m_segment; }
    void setSegment(Segment segment);
    bool archived() const { return m_archived; }
    void setArchived(bool archived);
    bool exporting() const { return m_exporting; }
    const QSet<QString>& expandedMembers() const { return m_expanded; }
    void toggleMember(const QString& memberId);
    InsightsScope scope() const { return InsightsScope{m_archived, m_projectId}; }

    // Runs the export, as the Export button does.
    void exportPdf();
    // The segment's label; the file "<label> yyyy-MM-dd.pdf" and the header "Insights - <project> - <label>".
    QString segmentLabel(Segment segment) const;

private:
    void buildHeader();
    void rebuild();
    QWidget* overviewStats();
    QWidget* overviewBreakdowns();
    QWidget* overviewTables();
    QWidget* memberStats();
    void showMemberTable(QWidget* table);
    QWidget* buildTasks();
    QWidget* buildDeadline();
    QCoro::Task<> runExport();
    void setExporting(bool exporting);

    Container& m_container;
    QString m_projectId;
    Segment m_segment = Segment::overview;
    bool m_archived = false;
    bool m_exporting = false;
    QSet<QString> m_expanded;
    StateWatcher* m_watcher = nullptr;
    DeskSegmented* m_segments = nullptr;
    TlSwitch* m_switch = nullptr;
    TlButton* m_export = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_boundary = nullptr;
    QVBoxLayout* m_boundaryLayout = nullptr;
    TlKeyedChildren* m_parts = nullptr;
    TlTheme* m_lightTheme = nullptr;
    std::shared_ptr<DeskBoundaryKey> m_captureKey;
};

}  // namespace tallowen
