#pragma once
// The analytics hub: a card per report with its headline figure and a small chart from that report's
// figures for the last 30 days of the whole workspace, and under the cards the saved custom reports with
// their actions (open, rename, set as default, share, delete). Also the page a saved report opens in and
// the two dashboard places, which have nothing to show yet.
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "features/auth/data/auth_user.h"
#include "desktop/pages/reporting/analytics/hub/hub_figure.h"
#include "features/reporting/data/analytics_api.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskReportPreview;
class StateWatcher;
class TlCountUp;
class TlIconButton;
class TlLabel;
class TlTween;

// The figure of `report` over `filters`, watched through `watcher`: none until the report has arrived.
std::optional<AnalyticsHubFigure> analyticsWatchedFigure(StateWatcher* watcher, AnalyticsReport report,
                                                         const AnalyticsFilters& filters,
                                                         const AppLocalizations& l10n, const QLocale& locale);

// The chart heights a card shows before its report arrives, or when the report has no numbers.
QList<double> analyticsHubSample(AnalyticsReport report);
// The report's name and the line on what it answers.
QString analyticsReportTitle(const AppLocalizations& l10n, AnalyticsReport report);
QString analyticsReportDescription(const AppLocalizations& l10n, AnalyticsReport report);

// One report card: a single button that opens the report. It lifts a little and gains a shadow while
// the pointer is over it.
class AnalyticsHubCard : public TlButtonBase {
    Q_OBJECT
public:
    AnalyticsHubCard(Container& container, AnalyticsReport report, const AppLocalizations& l10n,
                     QWidget* parent = nullptr);

    // A figure once the report has arrived; none shows "—" and the sample chart.
    void setFigure(const std::optional<AnalyticsHubFigure>& figure);
    AnalyticsReport report() const { return m_report; }
    QString metricText() const;
    const QList<double>& chartValues() const;
    qreal lift() const;
    // 0 at rest, 1 while the pointer is over the card (eased over 180 ms).
    qreal hoverProgress() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyLift(qreal t);

    Container& m_container;
    AnalyticsReport m_report;
    QWidget* m_face;
    QVBoxLayout* m_column;
    TlCountUp* m_metric;
    DeskReportPreview* m_preview;
    TlTween* m_hover;
    QList<double> m_values;
};

// The cards in columns of equal width, 14 apart: as many as (width + 14) / 234 allows, 1 to the number of
// cards; the cells of a row as high as its tallest card.
class AnalyticsCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsCardGrid(const QList<QWidget*>& cards, QWidget* parent = nullptr);

    static int columnsFor(int width, int count);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rows' heights for `width`, and the cell width.
    QList<int> rowHeights(int width, int* cell) const;
    QList<QWidget*> m_cards;
};

// One saved report: opens with a click or Return; its owner gets a menu (the button at its end, or the
// Menu key) to open, rename, set as default, share and delete it.
class AnalyticsCustomRow : public TlButtonBase {
    Q_OBJECT
public:
    AnalyticsCustomRow(const AnalyticsTemplate& saved, const AuthUser& user, QWidget* parent = nullptr);

    void setTemplate(const AnalyticsTemplate& saved, const AuthUser& user);
    const AnalyticsTemplate& savedTemplate() const { return m_template; }
    QString subtitle() const;
    // The menu's entries for this row and user (empty when the user does not own the template).
    QList<QString> menuLabels() const;
    TlIconButton* menuButton() const { return m_more; }
    void openMenu();

signals:
    void openRequested();
    void renameRequested();
    void defaultRequested();
    void shareRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Entry {
        QString label;
        void (AnalyticsCustomRow::*signal)();
    };
    QList<Entry> entries() const;

    AnalyticsTemplate m_template;
    AuthUser m_user;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    TlIconButton* m_more;
};

class DeskAnAllReportsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnAllReportsPage(Container& container, QWidget* parent = nullptr);
    ~DeskAnAllReportsPage() override;

    // The one filter set the hub's cards read their reports with.
    static AnalyticsFilters hubFilters();

    const QList<AnalyticsHubCard*>& cards() const { return m_cards; }
    AnalyticsCardGrid* grid() const { return m_grid; }
    QList<AnalyticsCustomRow*> customRows() const;
    QWidget* customSection() const { return m_custom; }

    // The row actions, also for tests.
    void renameTemplate(AnalyticsCustomRow* row);
    void deleteTemplate(AnalyticsCustomRow* row);

private:
    void rebuild();
    void showTemplates(const QList<AnalyticsTemplate>& templates);
    void run(QCoro::Task<> action, const QString& success);

    Container& m_container;
    QList<AnalyticsHubCard*> m_cards;
    AnalyticsCardGrid* m_grid;
    QWidget* m_custom;
    QVBoxLayout* m_rows;
    QHash<QString, AnalyticsCustomRow*> m_rowById;
    StateWatcher* m_watcher;
};

// A saved report: the page of its report with the template applied, or "No reports found" for a template
// that is gone or of a kind this client does not know.
class DeskAnCustomReportPage : public QWidget {
    Q_OBJECT
public:
    DeskAnCustomReportPage(Container& container, QString id, QWidget* parent = nullptr);
    ~DeskAnCustomReportPage() override;

    // The report page shown, if any.
    QWidget* reportPage() const { return m_page; }
    // "custom:" and the template id.
    QString pageKey() const { return QStringLiteral("custom:") + m_id; }

private:
    void rebuild();

    Container& m_container;
    QString m_id;
    QVBoxLayout* m_column;
    QWidget* m_shown = nullptr;
    QWidget* m_page = nullptr;
    StateWatcher* m_watcher;
};

class DeskAnDashboardsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnDashboardsPage(Container& container, QWidget* parent = nullptr);
};

class DeskAnDashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnDashboardPage(QWidget* parent = nullptr);
};

}  // namespace tallowen
