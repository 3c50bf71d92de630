/*
 * Lets the user put a custom report together in a dialog: five numbered steps edit the definition,
 * the visual and the visibility, and a preview under them shows the outcome. A menu choice calls a
 * setter, which stores the value and has rebuildMenus refill the menus from the rules of the
 * current source. Except for the visibility, the setter then reruns the watcher, whose callback
 * rebuildPreview watches the preview data of the current definition and swaps in a new view. The
 * constructor therefore fills the menus and creates the watcher before a choice can be made.
 * save() sends the same definition with the trimmed name, and the refresh of the report list hangs
 * on that write, not on the dialog's result.
 */
#include "desktop/pages/project/reports/desk_custom_reports.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/reports/custom_report_parts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A step's number in a small filled circle.
class CrStepBadge : public QWidget {
public:
    // The fixed square keeps the ellipse drawn into the widget's rectangle a true circle, whatever
    // the row's height.
    explicit CrStepBadge(int number) : m_number(number) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colours are fetched on each paint, so the badge holds no copy that a theme change
        // could leave stale.
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft);
        p.drawEllipse(QRectF(rect()));
        tlDrawTextLine(p, QRectF(rect()), crStyle(tlTextRoles().captionStrong), QString::number(m_number), Qt::AlignHCenter, c.primaryText);
    }

private:
    int m_number;
};

}  // namespace

// ---- the builder ----

DeskCustomReportBuilder::DeskCustomReportBuilder(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Adds a numbered heading to the column; the controls of the step have to be added right after
    // it, since the column's order is the only link between them.
    auto step = [&](int number, const QString& title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new CrStepBadge(number));
        auto* label = crText(title, crStyle(tlTextRoles().heading), &TlColors::text);
        row->addWidget(label, 1);
        column->addSpacing(4);
        column->addLayout(row);
    };
    // Puts two controls side by side at equal width, both with stretch 1. The row has no parent
    // until the caller hands it to addLayout.
    auto pair = [](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // Top-aligned: a hint under one side must not push the other side's control down.
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        return row;
    };
    // The chip starts without label or choices; rebuildMenus supplies both, so a new menu has to
    // be filled there too.
    auto menu = [] {
        auto* chip = new DeskMenuChip(QString(), TlIcon{}, false, {});
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return chip;
    };

    step(1, l10n.deskCrName());
    m_name = new TlTextField(QString());
    m_name->setAccessibleName(l10n.deskCrName());
    m_name->setText(l10n.deskCrDefaultName());
    m_name->setAutofocus(true);
    // The limit is set after the default name, and a line edit cuts text that is already too long,
    // so it holds for the default as well as for typed or pasted names.
    m_name->lineEdit()->setMaxLength(100);
    // Blanks alone count as empty, which matches the trimmed test in save(). The message is looked
    // up when the check runs, from the catalogue in force at that time.
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return tlCatalogue(this).deskCrNameRequired();
        return std::nullopt;
    });
    // Typing while the error shows takes it away.
    connect(m_name, &TlTextField::edited, this, [this] {
        // Validates only while an error stands, so clearing the field in mid-edit does not bring
        // up an error from here; save() does that.
        if (!m_name->errorText().isEmpty()) m_name->validate();
    });
    column->addWidget(m_name);

    step(2, l10n.deskCrSource());
    m_sourceMenu = menu();
    m_sourceMenu->setAccessibleName(l10n.deskCrSource());
    column->addWidget(m_sourceMenu);

    step(3, l10n.deskCrMeasure());
    m_metricMenu = menu();
    m_groupMenu = menu();
    column->addLayout(pair(planningLabelled(l10n.deskCrMetric(), m_metricMenu),
                           planningLabelled(l10n.deskTeGroupBy(), m_groupMenu)));
    m_metricMenu->setAccessibleName(l10n.deskCrMetric());
    m_groupMenu->setAccessibleName(l10n.deskTeGroupBy());

    step(4, l10n.deskCrFilter());
    m_filterMenu = menu();
    m_filterMenu->setAccessibleName(l10n.deskCrFilter());
    column->addWidget(m_filterMenu);
    // Explains a disabled filter menu; rebuildMenus shows it just for the sources that cannot be
    // filtered.
    m_filterNote = crText(l10n.deskCrFilterUnavailable(), crStyle(tlTextRoles().caption), &TlColors::text3);
    column->addWidget(m_filterNote);

    step(5, l10n.deskCrDisplay());
    m_visualMenu = menu();
    m_visibilityMenu = menu();
    auto* visibility = planningLabelled(l10n.deskCrVisibility(), m_visibilityMenu);
    auto* hint = crText(l10n.deskCrVisibilityHint(), crStyle(tlTextRoles().caption), &TlColors::text3);
    hint->setWrapping(true);
    // The hint goes inside the labelled block, so that it stays under its own menu. This relies on
    // planningLabelled returning a widget that has a layout.
    visibility->layout()->addWidget(hint);
    column->addLayout(pair(planningLabelled(l10n.deskCrVisual(), m_visualMenu), visibility));
    m_visualMenu->setAccessibleName(l10n.deskCrVisual());
    m_visibilityMenu->setAccessibleName(l10n.deskCrVisibility());

    column->addSpacing(8);
    auto* preview = new TlOutlineBox(12);
    preview->setAccessibleName(l10n.deskCrPreview());
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(14, 12, 14, 12);
    previewColumn->setSpacing(4);
    previewColumn->addWidget(crText(l10n.deskCrPreview(), crStyle(tlTextRoles().heading), &TlColors::text));
    m_summary = crText(QString(), crStyle(tlTextRoles().caption), &TlColors::text3);
    previewColumn->addWidget(m_summary);
    m_previewArea = new QWidget;
    // The fixed height keeps the dialog from jumping when spinner, chart and error text replace
    // one another. The top margin of 8 leaves 232 of the 240 for the view.
    m_previewArea->setFixedHeight(240);
    m_previewLayout = new QVBoxLayout(m_previewArea);
    m_previewLayout->setContentsMargins(0, 8, 0, 0);
    previewColumn->addWidget(m_previewArea);
    column->addWidget(preview);

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    cancel->setCompact(true);
    // Closes with an empty value, so nothing is saved.
    connect(cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_save = new TlButton(l10n.deskCrSave(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(l10n.deskCrBuilderTitle(), content, {cancel, m_save}, 712);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setMaximumHeight(820);

    // Needs no watcher, so it can run first; it also writes the summary line above the preview,
    // which was created empty.
    rebuildMenus();
    m_watcher = new StateWatcher(container, this, [this] { rebuildPreview(); });
    // The first run is a call of its own because rebuildPreview goes through m_watcher, which is
    // assigned only once the watcher's constructor has returned.
    m_watcher->rebuild();
}

DeskCustomReportBuilder::~DeskCustomReportBuilder() = default;

// Refills all the menus on every change, since they depend on each other: the source decides the
// metrics, the groups and whether a filter applies, and even the name of a metric changes with it.
// Each choice carries its text, whether it is the current one, and the setter to call.
void DeskCustomReportBuilder::rebuildMenus() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const CustomReportSourceRules rules = customReportRules(m_definition.source);
    // The callbacks capture the loop value by copy, because they run long after the loop has
    // ended.
    QList<DeskChoice> sources;
    for (const auto s : {CustomReportSource::items, CustomReportSource::sprints, CustomReportSource::releases,
                         CustomReportSource::time})
        sources.append({crSourceName(l10n, s), s == m_definition.source, [this, s] { setSource(s); }});
    m_sourceMenu->setLabel(crSourceName(l10n, m_definition.source));
    m_sourceMenu->setChildren(sources);
    QList<DeskChoice> metrics;
    for (const auto m : rules.metrics)
        metrics.append({crMetricName(l10n, m, m_definition.source), m == m_definition.metric, [this, m] { setMetric(m); }});
    m_metricMenu->setLabel(crMetricName(l10n, m_definition.metric, m_definition.source));
    m_metricMenu->setChildren(metrics);
    QList<DeskChoice> groups;
    for (const auto g : rules.groups)
        groups.append({crGroupName(l10n, g), g == m_definition.group, [this, g] { setGroup(g); }});
    m_groupMenu->setLabel(crGroupName(l10n, m_definition.group));
    m_groupMenu->setChildren(groups);
    // Sprints and releases can be grouped in one way only, so their menu shows that group but
    // cannot be opened for a choice.
    m_groupMenu->setEnabled(rules.groups.size() > 1);
    QList<DeskChoice> filters;
    for (const auto f : {CustomReportFilter::all, CustomReportFilter::active, CustomReportFilter::bugs,
                         CustomReportFilter::blocked})
        filters.append({crFilterName(l10n, f), f == m_definition.filter, [this, f] { setFilter(f); }});
    m_filterMenu->setLabel(crFilterName(l10n, m_definition.filter));
    m_filterMenu->setChildren(filters);
    // The disabled menu still reads "all", because customReportWithSource resets the filter when
    // the source does not support one.
    m_filterMenu->setEnabled(rules.filterable);
    m_filterNote->setVisible(!rules.filterable);
    QList<DeskChoice> visuals;
    for (const auto v : {CustomReportVisual::bar, CustomReportVisual::line, CustomReportVisual::donut,
                         CustomReportVisual::table, CustomReportVisual::kpi})
        visuals.append({crVisualName(l10n, v), v == m_visual, [this, v] { setVisual(v); }});
    m_visualMenu->setLabel(crVisualName(l10n, m_visual));
    m_visualMenu->setChildren(visuals);
    QList<DeskChoice> visibilities;
    for (const auto v : {CustomReportVisibility::project, CustomReportVisibility::privateReport})
        visibilities.append({crVisibilityName(l10n, v), v == m_visibility, [this, v] { setVisibility(v); }});
    m_visibilityMenu->setLabel(crVisibilityName(l10n, m_visibility));
    m_visibilityMenu->setChildren(visibilities);
    // The group name is lowercased because it stands inside a sentence here, not as a label.
    m_summary->setText(l10n.deskCrPreviewSummary(crMetricName(l10n, m_definition.metric, m_definition.source),
                                                 crGroupName(l10n, m_definition.group).toLower()));
}

// Changing the source can change the metric, group and filter too. From items with cycle by
// assignee and the bugs filter, switching to sprints gives points by sprint with the filter "all",
// as cycle and assignee are not in the sprint rules.
void DeskCustomReportBuilder::setSource(CustomReportSource source) {
    m_definition = customReportWithSource(m_definition, source);
    rebuildMenus();
    m_watcher->rebuild();
}

// Makes no check against the rules: the menu offers only metrics that the current source allows. A
// caller from elsewhere has to keep to customReportRules itself.
void DeskCustomReportBuilder::setMetric(CustomReportMetric metric) {
    m_definition.metric = metric;
    rebuildMenus();
    m_watcher->rebuild();
}

void DeskCustomReportBuilder::setGroup(CustomReportGroup group) {
    m_definition.group = group;
    rebuildMenus();
    m_watcher->rebuild();
}

void DeskCustomReportBuilder::setFilter(CustomReportFilter filter) {
    m_definition.filter = filter;
    rebuildMenus();
    m_watcher->rebuild();
}

// The visual is not part of the preview key, so the rerun watches the same data as before and only
// the drawing differs.
void DeskCustomReportBuilder::setVisual(CustomReportVisual visual) {
    m_visual = visual;
    rebuildMenus();
    m_watcher->rebuild();
}

// Who may see the report has no effect on its figures, so the preview is left alone.
void DeskCustomReportBuilder::setVisibility(CustomReportVisibility visibility) {
    m_visibility = visibility;
    rebuildMenus();
}

// Has to run through the watcher's rebuild(), as it does in the constructor and the setters,
// because it watches a provider while it runs.
void DeskCustomReportBuilder::rebuildPreview() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The key holds the project and the whole definition, so a change of source, metric, group or
    // filter asks for different data.
    const AsyncValue<CustomReportData> data =
        m_watcher->watch(customReportPreviewProvider(CustomReportPreviewKey{m_projectId, m_definition}));
    if (m_previewView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_previewView->hide();
        m_previewView->deleteLater();
    }
    QWidget* view = nullptr;
    // A value is tested before an error, so data that has both is drawn. With neither, the data is
    // still on its way and the spinner shows.
    if (data.hasValue()) {
        view = new CustomReportVisualView(data.value(), m_definition, m_visual);
    } else if (data.hasError()) {
        view = crCentredText(l10n.deskCrPreviewError(), &TlColors::redText);
    } else {
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
        view = holder;
    }
    // Remembered so that the next run can remove it; the area shows one view at a time.
    m_previewView = view;
    m_previewLayout->addWidget(view);
}

void DeskCustomReportBuilder::save() {
    // A second click while a write is running must not create the report twice.
    if (m_saving) return;
    // The trimmed name is what gets sent, so blanks around it are not stored.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->validate();
        return;
    }
    // Container and project id are copied out of the builder because the landed callback may run
    // after the builder is gone. Neither it nor the notice may capture this.
    Container* container = &m_container;
    const QString projectId = m_projectId;
    // The list's refresh and the notice follow the write, also when the builder was dismissed meanwhile.
    runDialogWrite<CustomReport>(
        this, m_container.read(softwareReportsApiProvider)->createCustomReport(projectId, m_definition, name, m_visibility, m_visual),
        {.busy =
             [this](bool busy) {
                 // The flag stops a further save() and the disabled button shows it; both are
                 // undone when busy turns false, so a failed write can be tried again from the
                 // open dialog.
                 m_saving = busy;
                 m_save->setEnabled(!busy);
             },
         .landed = [container, projectId](const CustomReport&) { container->invalidate(*customReportsProvider(projectId)); },
         .notice = [](const AppLocalizations& l10n, const CustomReport& saved) { return l10n.deskCrSaved(saved.name); }});
}

QCoro::Task<> showCustomReportBuilder(QWidget* context, Container& container, QString projectId) {
    // The dialog's result is dropped: a saved report reaches the list through the provider that
    // save() invalidates.
    co_await showDeskDialog<bool>(context, new DeskCustomReportBuilder(container, std::move(projectId)));
}

}  // namespace tallowen
