/*
 * Shows a project's custom reports as a card with a table, and a single report in a dialog. Each
 * of the two widgets has a state watcher that runs its rebuild(), which reads the providers and
 * replaces the whole body with a loading, error or content view. Nothing edits a view in place:
 * deleting or retrying only invalidates a provider, and the watch brings the new state. Exports
 * and deletions run asynchronously, so what they need after a wait is captured by value or checked
 * again.
 */
#include "desktop/pages/project/reports/desk_custom_reports.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/reports/custom_report_parts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A small rounded label of the report dialog's tags.
class CrTag : public QWidget {
public:
    explicit CrTag(QString text) : m_text(std::move(text)) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The text is painted 8 pixels in from either side, and the seventeenth pixel makes up for the
    // fraction cut off by int. A text 40.6 wide gives 57, which leaves 41 for it.
    QSize sizeHint() const override { return QSize(int(tlTextWidth(crStyle(tlTextRoles().captionEmphasis), m_text)) + 17, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 6), c.surface2);
        tlDrawTextLine(p, QRectF(rect()).adjusted(8, 0, -8, 0), crStyle(tlTextRoles().captionEmphasis), m_text, Qt::AlignLeft, c.text2);
    }

private:
    QString m_text;
};

// A report's name that opens it: a click, Return or Space.
class CrLink : public TlLabel {
public:
    CrLink(const QString& text, std::function<void()> onOpen) : TlLabel(text), m_open(std::move(onOpen)) {
        setFixedStyle(crStyle(tlTextRoles().bodyStrong), &TlColors::text);
        // The name's own width is ignored, so a long name cannot push the fixed columns aside, and
        // the label fills the cell it is given.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_open) m_open();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Other keys go on to the label, and so do these three when there is no callback to run.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_open) {
            m_open();
            return;
        }
        TlLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        TlLabel::paintEvent(event);
        // Drawn after the label's own paint so that it lies on top, and one pixel inside the edge
        // so that it is not cut off.
        if (hasFocus()) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 4));
        }
    }

private:
    std::function<void()> m_open;
};

}  // namespace

// ---- the card ----

DeskCustomReports::DeskCustomReports(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new TlOutlineBox(14);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    // Title and subtitle start empty. rebuild() sets their texts each time, which also covers a
    // change of language.
    m_title = crText(QString(), crStyle(tlTextRoles().heading), &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 1);
    m_subtitle = crText(QString(), crStyle(tlTextRoles().caption), &TlColors::text3);
    m_subtitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(m_subtitle);
    column->addLayout(header);
    // Holds one body at a time. showBody() is the only place that fills it.
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Comes last because rebuild() uses the title, the subtitle, the body layout and m_watcher,
    // which must all exist by its first call. Going through the watcher keeps its watches in step
    // with the rebuild.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskCustomReports::~DeskCustomReports() = default;

// Takes over the new body: the layout makes it a child of the card. The old one is deleted later
// and not at once, since the call can come from a click on one of its own buttons, which is then
// still being handled.
void DeskCustomReports::showBody(QWidget* body) {
    if (m_body) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    m_bodyLayout->addWidget(body);
}

void DeskCustomReports::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskCrTitle());
    m_subtitle->setText(l10n.deskCrSubtitle());
    // Both providers are watched before any return, so a change of either runs this again. The
    // user matters because the delete buttons depend on who is signed in.
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const AsyncValue<QList<CustomReport>> reports = m_watcher->watch(customReportsProvider(m_projectId));
    // Emptied in every state, so that it names only reports whose delete button is in the body now
    // shown. The loop below fills it again.
    m_deletable.clear();
    // A value is asked for first: a state that has both a value and an error shows the reports,
    // not the error.
    if (!reports.hasValue()) {
        if (reports.hasError()) {
            auto* error = new TlErrorState(reports.error(), true);
            // The retry only drops the provider's state. The new body comes from the watch above.
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*customReportsProvider(m_projectId)); });
            showBody(error);
        } else {
            showBody(new TlSkeletonList(3));
        }
        return;
    }
    if (reports.value().isEmpty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(6);
        auto* title = crText(l10n.deskCrEmptyTitle(), crStyle(tlTextRoles().heading), &TlColors::text);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* hint = crText(l10n.deskCrEmptyHint(), crStyle(tlTextRoles().body), &TlColors::text3);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWrapping(true);
        column->addWidget(hint);
        auto* create = new TlButton(l10n.deskCrCreate(), TlButtonVariant::secondary);
        create->setCompact(true);
        create->setLeadingIcon(TlIcons::add);
        // Nothing happens here when the builder closes. This card changes only when the watched
        // provider does.
        connect(create, &TlButton::clicked, this,
                [this] { runFor(this, showCustomReportBuilder(this, m_container, m_projectId), [] {}); });
        column->addSpacing(6);
        column->addWidget(create, 0, Qt::AlignHCenter);
        showBody(empty);
        return;
    }
    auto* table = new QWidget;
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Head and rows go through the same function, so their columns line up. It takes at most four
    // further cells, one for each width. These add up to 680, with four gaps of 8 to 712, and the
    // first cell gets the rest: 256 pixels in a card 1000 wide with its margins of 16.
    auto addLine = [rows](QWidget* first, QList<QWidget*> rest, bool header) {
        auto* line = new QWidget;
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, header ? 4 : 8, 0, header ? 4 : 8);
        cells->setSpacing(8);
        cells->addWidget(first, 1);
        const int widths[] = {190, 150, 140, 200};
        for (int i = 0; i < rest.size(); ++i) {
            rest[i]->setFixedWidth(widths[i]);
            // The fixed width is repeated in the policy, while each cell's vertical behaviour is
            // kept.
            rest[i]->setSizePolicy(QSizePolicy::Fixed, rest[i]->sizePolicy().verticalPolicy());
            cells->addWidget(rest[i]);
        }
        rows->addWidget(line);
        rows->addWidget(new TlDivider);
    };
    auto head = [](const QString& text) { return crText(text, crStyle(tlTextRoles().captionStrong), &TlColors::text3); };
    // The last head is an empty text that holds the place of the column of buttons.
    addLine(head(l10n.deskCrColName()), {head(l10n.deskCrMetric()), head(l10n.deskTeGroupBy()), head(l10n.deskCrVisual()), head(QString())},
            true);
    for (const CustomReport& report : reports.value()) {
        auto* nameCell = new QWidget;
        auto* nameLines = new QVBoxLayout(nameCell);
        nameLines->setContentsMargins(0, 0, 0, 0);
        nameLines->setSpacing(0);
        // The report is captured by value here and in the button handlers below, as the list it
        // comes from is gone by the time of a click.
        auto* nameLabel = new CrLink(report.name, [this, report] { open(report); });
        nameLines->addWidget(nameLabel);
        nameLines->addWidget(crText(l10n.deskCrVisibilityNote(crVisibilityName(l10n, report.visibility)), crStyle(tlTextRoles().micro),
                                    &TlColors::text3));
        const CustomReportDefinition& d = report.definition;
        auto* actions = new QWidget;
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(4);
        // Pushes the buttons to the right, so the last one ends at the cell's edge whether or not
        // there is a delete button.
        buttons->addStretch(1);
        auto* openButton = new TlButton(l10n.deskCrOpen(), TlButtonVariant::secondary);
        openButton->setCompact(true);
        openButton->setAccessibleDescription(report.name);  // which report, for assistive technology
        connect(openButton, &TlButton::clicked, this, [this, report] { open(report); });
        buttons->addWidget(openButton);
        auto* exportButton = new TlIconButton(TlIcons::download, l10n.deskAxExport(), 30);
        exportButton->setIconSize(18);
        exportButton->setAccessibleDescription(report.name);
        connect(exportButton, &TlIconButton::clicked, this, [this, report] { exportReport(report); });
        buttons->addWidget(exportButton);
        // The id is noted together with the button, so m_deletable and the visible delete buttons
        // always agree.
        if (mayDeleteCustomReport(user, report)) {
            m_deletable.append(report.id);
            auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.delete_(), 30);
            remove->setIconSize(18);
            remove->setIconColorRole(&TlColors::redText);
            remove->setAccessibleDescription(report.name);
            connect(remove, &TlIconButton::clicked, this, [this, report] { deleteReport(report); });
            buttons->addWidget(remove);
        }
        addLine(nameCell,
                {crText(crMetricName(l10n, d.metric, d.source), crStyle(tlTextRoles().body), &TlColors::text),
                 crText(crGroupName(l10n, d.group), crStyle(tlTextRoles().body), &TlColors::text2),
                 crText(crVisualName(l10n, report.visual), crStyle(tlTextRoles().body), &TlColors::text), actions},
                false);
    }
    showBody(table);
}

// The dialog gets its own copy of the report and loads the data itself. Its result is not used.
void DeskCustomReports::open(const CustomReport& report) {
    runFor(this, showDeskDialog<bool>(this, new DeskCustomReportView(m_container, m_projectId, report)),
           [](const std::optional<bool>&) {});
}

// The data is fetched only when the export runs, as the card holds no more than the reports'
// definitions.
void DeskCustomReports::exportReport(const CustomReport& report) {
    const auto api = m_container.read(softwareReportsApiProvider);
    // The card can be closed while the data is on its way. The pointer then becomes null, where a
    // captured this would dangle.
    QPointer<DeskCustomReports> self(this);
    const QString projectId = m_projectId;
    // The captures live in the lambda and not in the running coroutine, so the lambda has to exist
    // until the task ends. That is why it is moved into deskExport() and not called here.
    DeskBuildAction build = [api, self, projectId, report]() -> QCoro::Task<QByteArray> {
        const CustomReportData data = co_await api->customReportData(projectId, report.id);
        // Checked after the wait, not before it. A card that is gone or hidden by then yields
        // empty bytes, and the catalogue below is only asked for with a living widget.
        if (!self || !self->isVisible()) co_return QByteArray();
        co_return customReportCsv(tlCatalogue(self), report, data);
    };
    runFor(this, deskExport(this, std::move(build), crSlug(report.name), DeskExportFlags{.csv = true}), [] {});
}

void DeskCustomReports::deleteReport(const CustomReport& report) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Messenger, container and project id are taken as values now, so that the announcement after
    // the deletion needs nothing from the card.
    const TlMessenger messenger = TlMessenger::of(this);
    Container* container = &m_container;
    const QString projectId = m_projectId;
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskCrDeleteConfirm(),
                             {.message = report.name, .icon = TlIcons::deleteIcon, .destructive = true});
    // Nothing is sent before the answer. Declining leaves the list and the report as they are.
    runFor(this, std::move(ask), [this, container, projectId, messenger, report](bool confirmed) {
        if (!confirmed) return;
        // Read before the request starts, while the card is certainly there to give its catalogue.
        const QString done = tlCatalogue(this).deskCrDeleted();
        // Invalidating the provider is what removes the row: the card watches it and rebuilds. The
        // line itself is never taken out by hand.
        const auto announce = [container, projectId, messenger, done] {
            container->invalidate(*customReportsProvider(projectId));
            messenger.success(done);
        };
        // The announcement is tied to the request, not to the callback of runFor(), which is empty
        // here. An error goes to the same messenger.
        runFor(this, followedBy(container->read(softwareReportsApiProvider)->deleteCustomReport(projectId, report.id), announce),
               [] {}, [messenger](const AppException& error) { messenger.error(error); });
    });
}

// ---- the report dialog ----

DeskCustomReportView::DeskCustomReportView(Container& container, QString projectId, CustomReport report,
                                           QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_report(std::move(report)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* tags = new QWidget;
    auto* wrap = new TlWrapLayout(tags, 6, 6);
    const CustomReportDefinition& d = m_report.definition;
    // Source, metric and grouping are always tagged, the filter only when it narrows the report,
    // so there are three or four tags. The group's name is lowered because it stands inside a
    // phrase.
    QStringList texts{crSourceName(l10n, d.source), crMetricName(l10n, d.metric, d.source),
                      l10n.deskCrGroupedBy(crGroupName(l10n, d.group).toLower())};
    if (d.filter != CustomReportFilter::all) texts.append(crFilterName(l10n, d.filter));
    for (const QString& text : texts) {
        wrap->addWidget(new CrTag(text));
    }
    column->addWidget(tags);
    auto* area = new QWidget;
    // A fixed height keeps the dialog's size the same when the spinner gives way to a chart, a
    // table or an error.
    area->setFixedHeight(280);
    m_areaLayout = new QVBoxLayout(area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);

    m_export = new TlButton(l10n.deskAxExport(), TlButtonVariant::secondary);
    m_export->setCompact(true);
    m_export->setLeadingIcon(TlIcons::download);
    // Off until rebuild() has found data. The button must exist before the first rebuild, which
    // sets its state.
    m_export->setEnabled(false);
    connect(m_export, &TlButton::clicked, this, [this] {
        if (!m_data) return;
        // Written from the data already loaded, without a second request. The bytes are finished
        // before the export starts, so a rebuild in the meantime cannot change them.
        const QByteArray bytes = customReportCsv(tlCatalogue(this), m_report, *m_data);
        DeskBuildAction build = [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; };
        runFor(this, deskExport(this, std::move(build), crSlug(m_report.name), DeskExportFlags{.csv = true}), [] {});
    });
    auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
    done->setCompact(true);
    // Closes the dialog with true as its result, which the card's open() does not look at.
    connect(done, &TlButton::clicked, this, [this] { planningClose(this, QVariant(true)); });
    auto* frame = new TaskDialogFrame(m_report.name, content, {m_export, done}, 712);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run, started by hand at the very end: it needs the area's layout, the export
    // button and the watcher itself.
    m_watcher->rebuild();
}

DeskCustomReportView::~DeskCustomReportView() = default;

void DeskCustomReportView::rebuild() {
    // The key joins project and report id. The retry below builds the same key again, so that it
    // invalidates exactly the state watched here.
    const AsyncValue<CustomReportData> data =
        m_watcher->watch(customReportDataProvider(CustomReportDataKey{m_projectId, m_report.id}));
    if (m_areaView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_areaView->hide();
        m_areaView->deleteLater();
    }
    QWidget* view = nullptr;
    if (data.hasValue()) {
        // Kept beyond this run. A later state without a value does not clear it.
        m_data = data.value();
        // The visual is not updated but built anew for each state with data, so bars and lines
        // also grow in again.
        view = new CustomReportVisualView(data.value(), m_report.definition, m_report.visual);
    } else if (data.hasError()) {
        auto* error = new TlErrorState(data.error(), true);
        connect(error, &TlErrorState::retry, this, [this] {
            m_container.invalidate(*customReportDataProvider(CustomReportDataKey{m_projectId, m_report.id}));
        });
        view = error;
    } else {
        // The holder fills the area, and its layout keeps the spinner in the middle.
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
        view = holder;
    }
    // Judged by the kept data and not by the current state: once a report has loaded, it can still
    // be exported while it reloads or after a reload has failed, with the figures last received.
    m_export->setEnabled(m_data.has_value());
    m_areaView = view;
    m_areaLayout->addWidget(view);
}

}  // namespace tallowen

#include "moc_desk_custom_reports.cpp"
