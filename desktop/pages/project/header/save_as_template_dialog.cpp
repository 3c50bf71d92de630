/*
 * Builds the dialog that saves a project as a template, together with the fixed list of items a
 * template can include and the rules for choosing among them. A press on a row or a quick-select
 * button changes one selection map, and refresh() then redraws the boxes, counts, footer, error
 * line and buttons from that map and the dialog's other state. Saving checks the name, turns the
 * selection into three lists of keys with on or off, and sends them through a coroutine that does
 * not touch the dialog. Locked items count as on whatever the map holds, so code that needs an
 * item's state asks saveTemplateItemOn() and not the map.
 */
#include "desktop/pages/project/header/save_as_template_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/utils/desk_toggle_row.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_detail.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kNameMaxLength = 50;
// Upper limit of the dialog's content width, and the width used when there is no window to
// measure.
constexpr int kWideContent = 880;
// From this content width on, the three groups stand side by side; below it they are stacked.
constexpr int kColumnsFrom = 720;

// The group names do more than sort the items: the settings and task names are also the prefixes
// of item ids, and quickTemplateSelection() spells such ids out as literals, so a changed name has
// to change there too.
const QString kProjectGroup = QStringLiteral("project");
const QString kSettingsGroup = QStringLiteral("settings");
const QString kTaskGroup = QStringLiteral("task");

// The group is tested first because keys repeat between groups: "labels" is one item of the
// project and another of the tasks, with different texts. The last return of each group serves the
// one key not tested above it (customColumns, budget, billable), so a new key without its own line
// would silently take that label.
QString templateItemLabel(const AppLocalizations& l10n, const SaveTemplateItem& item) {
    const QString& k = item.key;
    if (item.group == kProjectGroup) {
        if (k == u"statuses") return l10n.deskTemplateStatusesTitle();
        if (k == u"phases") return l10n.deskTemplatePhasesTitle();
        if (k == u"labels") return l10n.deskLabels();
        return l10n.satOptCustomColumns();
    }
    if (item.group == kSettingsGroup) {
        if (k == u"category") return l10n.deskColCategory();
        if (k == u"projectManager") return l10n.satOptProjectManager();
        if (k == u"estimatedWorkingDays") return l10n.lptWorkingDays();
        if (k == u"estimatedManDays") return l10n.lptManDays();
        if (k == u"hoursPerDay") return l10n.lptHoursPerDay();
        if (k == u"advanced") return l10n.lptAdvanced();
        return l10n.satOptBudget();
    }
    if (k == u"name") return l10n.columnNameLabel();
    if (k == u"priority") return l10n.priority();
    if (k == u"status") return l10n.status();
    if (k == u"phase") return l10n.phase();
    if (k == u"labels") return l10n.satOptTaskLabel();
    if (k == u"estimation") return l10n.satOptTimeEstimate();
    if (k == u"description") return l10n.deskColDescription();
    if (k == u"subtasks") return l10n.satOptSubTasks();
    if (k == u"assignees") return l10n.satOptAssignees();
    if (k == u"recurrence") return l10n.satOptRecurrence();
    if (k == u"dependencies") return l10n.satOptDependencies();
    return l10n.satOptBillable();
}

// Branches as templateItemLabel() does, with the same last-return cases; a new item needs a line
// in both functions.
QString templateItemDescription(const AppLocalizations& l10n, const SaveTemplateItem& item) {
    const QString& k = item.key;
    if (item.group == kProjectGroup) {
        if (k == u"statuses") return l10n.satOptStatusesDesc();
        if (k == u"phases") return l10n.satOptPhasesDesc();
        if (k == u"labels") return l10n.satOptLabelsDesc();
        return l10n.satOptCustomColumnsDesc();
    }
    if (item.group == kSettingsGroup) {
        if (k == u"category") return l10n.satOptCategoryDesc();
        if (k == u"projectManager") return l10n.satOptProjectManagerDesc();
        if (k == u"estimatedWorkingDays") return l10n.satOptWorkingDaysDesc();
        if (k == u"estimatedManDays") return l10n.satOptManDaysDesc();
        if (k == u"hoursPerDay") return l10n.satOptHoursPerDayDesc();
        if (k == u"advanced") return l10n.satOptAdvancedDesc();
        return l10n.satOptBudgetDesc();
    }
    if (k == u"name") return l10n.satOptTaskNameDesc();
    if (k == u"priority") return l10n.satOptTaskPriorityDesc();
    if (k == u"status") return l10n.satOptTaskStatusDesc();
    if (k == u"phase") return l10n.satOptTaskPhaseDesc();
    if (k == u"labels") return l10n.satOptTaskLabelDesc();
    if (k == u"estimation") return l10n.satOptTimeEstimateDesc();
    if (k == u"description") return l10n.satOptDescriptionDesc();
    if (k == u"subtasks") return l10n.satOptSubTasksDesc();
    if (k == u"assignees") return l10n.satOptAssigneesDesc();
    if (k == u"recurrence") return l10n.satOptRecurrenceDesc();
    if (k == u"dependencies") return l10n.satOptDependenciesDesc();
    return l10n.satOptBillableDesc();
}

QString groupTitle(const AppLocalizations& l10n, const QString& group) {
    if (group == kProjectGroup) return l10n.satProjectElements();
    if (group == kSettingsGroup) return l10n.lptReview();
    return l10n.satTaskElements();
}

// Counts the locked items too. It is the second number of a group's count: 4 for the project, 7
// for the settings and 12 for the tasks.
int groupSize(const QString& group) {
    int size = 0;
    for (const SaveTemplateItem& item : saveTemplateItems()) size += item.group == group ? 1 : 0;
    return size;
}

// The texts and lists are taken by value so that the coroutine owns them across the wait, even if
// the dialog that started it is gone. The container is only referenced and has to outlive the
// request.
QCoro::Task<> saveProjectTemplate(Container& container, QString name, QString projectId, SaveTemplateIncludes includes) {
    const auto api = container.read(projectTemplatesApiProvider);
    co_await api->createFromProject(std::move(name), std::move(projectId), std::move(includes.project),
                                    std::move(includes.settings), std::move(includes.task));
    // Reached only when the request succeeded; an exception from the wait leaves the cached
    // library as it was.
    container.invalidate(libraryTemplatesProvider);
}

// One item: its box, label and description; a click or Space toggles an item that is not locked.
class TemplateItemRow : public DeskToggleRow {
public:
    // `toggled` receives the new state after a press by the user. setOn() does not call it, so a
    // refresh can set each row without coming back into the selection.
    TemplateItemRow(const AppLocalizations& l10n, const SaveTemplateItem& item, std::function<void(bool)> toggled)
        : m_locked(item.locked), m_toggled(std::move(toggled)) {
        const QString label = templateItemLabel(l10n, item);
        setAccessibleName(label);
        setAccessibleDescription(templateItemDescription(l10n, item));
        // A locked row gets neither focus nor the hand cursor, so Tab passes over it.
        if (!m_locked) {
            setFocusPolicy(Qt::StrongFocus);
            setCursor(Qt::PointingHandCursor);
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 5, 4, 5);
        row->setSpacing(10);
        m_box = new TlCheckBox(true);
        m_box->setAccessibleName(label);
        m_box->setEnabled(!m_locked);
        // The row itself takes the focus; a box that took it as well would make two Tab stops of
        // one item.
        m_box->setFocusPolicy(Qt::NoFocus);
        row->addWidget(m_box, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 2, 0, 0);
        texts->setSpacing(2);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(6);
        auto* title = new TlLabel(label);
        title->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        titleLine->addWidget(title);
        if (m_locked) {
            auto* always = new TlLabel(l10n.satAlways());
            always->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            always->setToolTip(l10n.satRequiredTip());
            titleLine->addWidget(always);
        }
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        auto* description = new TlLabel(templateItemDescription(l10n, item));
        description->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        description->setWrapping(true);
        texts->addWidget(description);
        row->addLayout(texts, 1);
    }
    void setOn(bool on) { m_box->setChecked(on); }
    bool isOn() const { return m_box->isChecked(); }
    bool isLocked() const { return m_locked; }
    // The box changes first, so the callback reports the state now shown. The lock is tested here
    // too, whatever way the call came.
    void toggle() override {
        if (m_locked) return;
        m_box->setChecked(!m_box->isChecked());
        m_toggled(m_box->isChecked());
    }

private:
    bool m_locked;
    std::function<void(bool)> m_toggled;
    TlCheckBox* m_box;
};

class SaveAsTemplateDialog : public QWidget {
public:
    SaveAsTemplateDialog(Container& container, QString projectId, int contentWidth)
        : m_container(container), m_projectId(std::move(projectId)) {
        setObjectName(QStringLiteral("saveAsTemplateDialog"));
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<ProjectDetail> detail = container.read(projectDetailProvider(m_projectId));
        // The detail is read once, without waiting. If it has no value yet, the name is empty and
        // the suggested template name holds just the day.
        const QString projectName = detail.hasValue() ? detail.value()->name : QString();
        // Has to be filled before the refresh() at the end of the constructor, which sets the
        // boxes from it; the rows are all created checked.
        m_selection = initialTemplateSelection();

        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);

        column->addWidget(makeNameField(l10n, projectName));
        column->addWidget(makeQuickSelect(l10n));
        column->addWidget(makeGroups(l10n, contentWidth));

        m_errorLine = new TlLabel;
        m_errorLine->setObjectName(QStringLiteral("templateError"));
        m_errorLine->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::red);
        m_errorLine->setWrapping(true);
        column->addWidget(m_errorLine);

        m_footer = new TlLabel;
        m_footer->setObjectName(QStringLiteral("templateFooter"));
        m_footer->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        m_cancel->setCompact(true);
        connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
        m_save->setObjectName(QStringLiteral("save"));
        m_save->setCompact(true);
        m_save->setMinimumButtonHeight(36);
        connect(m_save, &TlButton::clicked, this, [this] { save(); });

        auto* frame = new TaskDialogFrame(l10n.anSaveAsTemplate(), content, {m_footer, m_cancel, m_save}, contentWidth);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        // Comes last because refresh() uses every label, button and row made above.
        refresh();
    }

    // Checks the name, then starts the write. A second press while one is running does nothing, so
    // one press cannot make two templates.
    void save() {
        if (m_saving) return;
        const AppLocalizations& l10n = tlCatalogue(this);
        // A refused name sends nothing: the reason goes to the error line and the dialog stays
        // open for a correction.
        if (const std::optional<QString> invalid = validateTemplateName(l10n, m_name->text())) {
            m_error = *invalid;
            refresh();
            return;
        }
        m_error.clear();
        // The template is made whatever becomes of the dialog meanwhile; the library is read again then.
        runDialogWrite<void>(
            this, saveProjectTemplate(m_container, m_name->text(), m_projectId, saveTemplateIncludes(m_selection)),
            {.busy =
                 [this](bool busy) {
                     // The flag is set before the redraw because refresh() derives the buttons'
                     // state and the save button's text from it.
                     m_saving = busy;
                     refresh();
                 },
             .notice = [](const AppLocalizations& texts) { return texts.satCreated(); },
             .failed =
                 [this](const AppException& error) {
                     const AppLocalizations& texts = tlCatalogue(this);
                     // Only stores the text; the next refresh() puts it on the error line.
                     m_error = texts.satCreateFailed() + QStringLiteral(": ") + errorMessage(texts, error);
                 },
             .closeWith = QVariant()});
    }

private:
    // The template's name, with its count of characters, filled with the project's name and the day.
    TlTextField* makeNameField(const AppLocalizations& l10n, const QString& projectName) {
        m_name = new TlTextField(l10n.ttdTemplateNameText() + QStringLiteral(" *"));
        m_name->setObjectName(QStringLiteral("templateName"));
        m_name->setHint(l10n.satNameHint());
        m_name->lineEdit()->setMaxLength(kNameMaxLength);
        m_counter = new TlLabel;
        m_counter->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
        m_name->setLabelTrailing(m_counter);
        m_name->setText(defaultTemplateName(projectName, m_container.read(clockProvider)->now()));
        // Connected after the text is filled in: the handler calls refresh(), which needs labels
        // and buttons that the constructor has not made yet at this point. An edit also drops the
        // last error, since it spoke of the earlier text or attempt.
        connect(m_name, &TlTextField::edited, this, [this] {
            m_error.clear();
            refresh();
        });
        return m_name;
    }

    // Select all, Essential only and Clear all.
    QWidget* makeQuickSelect(const AppLocalizations& l10n) {
        auto* quick = new QWidget;
        auto* quickRow = new TlWrapLayout(quick, 6, 4);
        auto* quickLabel = new TlLabel(l10n.satQuickSelect());
        quickLabel->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        quickRow->addWidget(quickLabel);
        const auto quickButton = [&](const QString& text, const QString& name, TemplateQuickSelect rule) {
            auto* button = new TlButton(text, TlButtonVariant::ghost);
            button->setObjectName(name);
            button->setCompact(true);
            connect(button, &TlButton::clicked, this, [this, rule] {
                // Replaces the whole selection, so choices made row by row before the press are
                // lost.
                m_selection = quickTemplateSelection(rule);
                refresh();
            });
            quickRow->addWidget(button);
        };
        quickButton(l10n.satSelectAll(), QStringLiteral("selectAll"), TemplateQuickSelect::all);
        quickButton(l10n.satEssentialOnly(), QStringLiteral("essentialOnly"), TemplateQuickSelect::essential);
        quickButton(l10n.satClearAll(), QStringLiteral("clearAll"), TemplateQuickSelect::none);
        return quick;
    }

    // The project's, the settings' and the tasks' items, in columns where the dialog is wide enough.
    QWidget* makeGroups(const AppLocalizations& l10n, int contentWidth) {
        const bool columns = contentWidth >= kColumnsFrom;
        auto* groups = new QWidget;
        QGridLayout* grid = new QGridLayout(groups);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(16);
        // The group's index: the grid column when side by side, the grid row when stacked.
        int place = 0;
        for (const QString& group : {kProjectGroup, kSettingsGroup, kTaskGroup}) {
            auto* box = new QWidget;
            auto* boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(0, 0, 0, 0);
            boxColumn->setSpacing(2);
            auto* header = new QHBoxLayout;
            auto* title = new TlLabel(groupTitle(l10n, group));
            title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
            title->setWrapping(true);
            header->addWidget(title, 1);
            auto* count = new TlLabel;
            count->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
            header->addWidget(count, 0, Qt::AlignTop);
            // Kept with the group's name so that refresh() can count that group again for this
            // label.
            m_counts.append({group, count});
            boxColumn->addLayout(header);
            boxColumn->addSpacing(4);
            for (const SaveTemplateItem& item : saveTemplateItems()) {
                if (item.group != group) continue;
                const QString id = item.id();
                // The id is captured by value because the loop variable is gone by the time the
                // row is pressed. The refresh that follows updates the group's count and the
                // footer as well as the box.
                auto* row = new TemplateItemRow(l10n, item, [this, id](bool on) {
                    m_selection[id] = on;
                    refresh();
                });
                row->setObjectName(QStringLiteral("item:") + id);
                m_rows.append({item, row});
                boxColumn->addWidget(row);
            }
            boxColumn->addStretch(1);
            if (columns) {
                // Aligned to the top because the groups differ in length, 4, 7 and 12 rows; the
                // equal stretch below shares spare width evenly among the columns.
                grid->addWidget(box, 0, place, Qt::AlignTop);
                grid->setColumnStretch(place, 1);
            } else {
                grid->addWidget(box, place, 0);
            }
            ++place;
        }
        return groups;
    }

    // The one place that brings the widgets in line with the selection, the name, the error and
    // the saving flag; handlers change the state and then call it. The widget pointers have no
    // initial value, so it must not run before the constructor has made them all.
    void refresh() {
        const AppLocalizations& l10n = tlCatalogue(this);
        for (const auto& [item, row] : std::as_const(m_rows)) row->setOn(saveTemplateItemOn(item, m_selection));
        // With the initial selection the counts are 3/4, 5/7 and 11/12, and the footer's total is
        // 19.
        for (const auto& [group, label] : std::as_const(m_counts))
            label->setText(QStringLiteral("%1/%2 ").arg(templateItemsOn(m_selection, group)).arg(groupSize(group)) +
                           l10n.satSelected());
        m_counter->setText(QStringLiteral("%1/%2").arg(m_name->text().size()).arg(kNameMaxLength));
        QString footer = QString::number(templateItemsOn(m_selection)) + u' ' + l10n.satItemsSelected();
        // The name is checked again on each redraw just for this hint. While the user types, a bad
        // name only removes the hint; its reason appears on the error line after a press on save.
        if (!validateTemplateName(l10n, m_name->text())) footer += QStringLiteral(" · ") + l10n.satReady();
        m_footer->setText(footer);
        m_errorLine->setText(m_error);
        // True when the line is shown without an error or hidden with one, so the layout work
        // below runs only on a change. isVisibleTo() is asked because isVisible() is false for
        // every child until the dialog itself is shown.
        if (m_errorLine->isVisibleTo(this) == m_error.isEmpty()) {
            m_errorLine->setVisible(!m_error.isEmpty());
            // The overlay sizes the dialog to its content: the line that came or went changes its height.
            for (QWidget* frame : findChildren<TaskDialogFrame*>(Qt::FindDirectChildrenOnly)) frame->updateGeometry();
            if (layout()) layout()->invalidate();
            updateGeometry();
            // The route can be null, as this also runs from the constructor, before the dialog has
            // been placed in an overlay. The event is posted, not sent, so the overlay lays out
            // after this redraw is finished; the event queue then owns the event.
            if (TlOverlayRoute* route = TlOverlayRoute::of(this))
                QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
        }
        // Both buttons are disabled during the write, and the save button's text says that it is
        // running.
        m_cancel->setEnabled(!m_saving);
        m_save->setEnabled(!m_saving);
        m_save->setLoading(m_saving);
        m_save->setText(m_saving ? l10n.satCreating() : l10n.save());
    }

    // A reference only: the container has to outlive the dialog.
    Container& m_container;
    QString m_projectId;
    // On or off by item id. Locked items are on regardless of their entry.
    SaveTemplateSelection m_selection;
    // The text of the error line; empty means that the line is hidden.
    QString m_error;
    bool m_saving = false;
    TlTextField* m_name;
    TlLabel* m_counter;
    TlLabel* m_errorLine;
    TlLabel* m_footer;
    TlButton* m_cancel;
    TlButton* m_save;
    QList<std::pair<SaveTemplateItem, TemplateItemRow*>> m_rows;
    QList<std::pair<QString, TlLabel*>> m_counts;
};

}  // namespace

// Gives the project's items their bare key and the others a prefix: "labels" for the project,
// "task:labels" for the tasks. Without the prefix these two would share one entry in the
// selection, and pressing one would switch both.
QString SaveTemplateItem::id() const {
    return group == kProjectGroup ? key : group + u':' + key;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order here is the order of the rows in the dialog and of the entries sent on saving.
// A new item also needs its label and description, or it shows those of its group's last case.
const QList<SaveTemplateItem>& saveTemplateItems() {
    static const QList<SaveTemplateItem> items = [] {
        QList<SaveTemplateItem> all;
        // `initial` is the state when the dialog opens; `locked` makes the item permanently on.
        const auto add = [&all](const QString& group, const char* key, bool initial, bool locked = false) {
            all.append(SaveTemplateItem{group, QString::fromLatin1(key), initial, locked});
        };
        add(kProjectGroup, "statuses", true, true);
        add(kProjectGroup, "phases", true);
        add(kProjectGroup, "labels", true);
        add(kProjectGroup, "customColumns", false);
        add(kSettingsGroup, "category", true);
        add(kSettingsGroup, "projectManager", false);
        add(kSettingsGroup, "estimatedWorkingDays", true);
        add(kSettingsGroup, "estimatedManDays", true);
        add(kSettingsGroup, "hoursPerDay", true);
        add(kSettingsGroup, "advanced", true);
        add(kSettingsGroup, "budget", false);
        add(kTaskGroup, "name", true, true);
        add(kTaskGroup, "priority", true, true);
        add(kTaskGroup, "status", true, true);
        add(kTaskGroup, "phase", true);
        add(kTaskGroup, "labels", true);
        add(kTaskGroup, "estimation", true);
        add(kTaskGroup, "description", true);
        add(kTaskGroup, "subtasks", true);
        add(kTaskGroup, "assignees", false);
        add(kTaskGroup, "recurrence", true);
        add(kTaskGroup, "dependencies", true);
        add(kTaskGroup, "billable", true);
        return all;
    }();
    return items;
}

// An id that is missing from the selection reads as off, unless its item is locked.
bool saveTemplateItemOn(const SaveTemplateItem& item, const SaveTemplateSelection& selection) {
    return item.locked || selection.value(item.id(), false);
}

// Enters every item, the switched-off ones too. Of the 23 items 19 start on; customColumns,
// projectManager, budget and assignees start off.
SaveTemplateSelection initialTemplateSelection() {
    SaveTemplateSelection selection;
    for (const SaveTemplateItem& item : saveTemplateItems()) selection.insert(item.id(), item.initial);
    return selection;
}

SaveTemplateSelection quickTemplateSelection(TemplateQuickSelect rule) {
    // Written in the form that id() gives: "statuses" belongs to the project and has no prefix,
    // the others belong to the tasks.
    static const QStringList essential{QStringLiteral("statuses"), QStringLiteral("task:name"),
                                       QStringLiteral("task:priority"), QStringLiteral("task:status")};
    SaveTemplateSelection selection;
    for (const SaveTemplateItem& item : saveTemplateItems()) {
        const QString id = item.id();
        bool on = rule == TemplateQuickSelect::all || (rule == TemplateQuickSelect::essential && essential.contains(id));
        // Locked items stay on under every rule, so after Clear all the footer counts 4 items and
        // not 0.
        selection.insert(id, item.locked || on);
    }
    return selection;
}

// An empty group counts the items of all groups, as the footer's total needs. It walks the fixed
// list and not the selection, so an unknown id in the selection adds nothing.
int templateItemsOn(const SaveTemplateSelection& selection, const QString& group) {
    int on = 0;
    for (const SaveTemplateItem& item : saveTemplateItems())
        if ((group.isEmpty() || item.group == group) && saveTemplateItemOn(item, selection)) ++on;
    return on;
}

// Returns the reason why the name is refused, or nothing when it is accepted. Blanks at the ends
// do not count: a name of spaces only is reported as missing, and "  ab  " has length 2 and is too
// short.
std::optional<QString> validateTemplateName(const AppLocalizations& l10n, const QString& name) {
    const QString trimmed = name.trimmed();
    // Counted in characters: a letter outside the basic plane is one, not two.
    const qsizetype length = trimmed.toUcs4().size();
    if (length == 0) return l10n.satNameRequired();
    if (length < 3) return l10n.satNameMin();
    if (length >= kNameMaxLength) return l10n.satNameMax();
    return std::nullopt;
}

QString defaultTemplateName(const QString& projectName, const QDateTime& now) {
    // The locale is fixed to US English, so the day in the name does not follow the app's
    // language.
    const QString day = formatSkeleton(now, "MMMd", QLocale(QLocale::English, QLocale::UnitedStates));
    // A project "Website" on 5 March gives "Website - Mar 5". With an empty project name the trim
    // removes the leading space and "- Mar 5" is left.
    return (projectName + QStringLiteral(" - ") + day).trimmed();
}

// Splits the selection into the three lists of the request. Items that are off are sent as well,
// with false, rather than left out.
SaveTemplateIncludes saveTemplateIncludes(const SaveTemplateSelection& selection) {
    SaveTemplateIncludes includes;
    for (const SaveTemplateItem& item : saveTemplateItems()) {
        const bool on = saveTemplateItemOn(item, selection);
        if (item.group == kProjectGroup) {
            includes.project.append({item.key, on});
        } else if (item.group == kSettingsGroup) {
            includes.settings.append({item.key, on});
        } else if (item.key != u"name" && item.key != u"priority") {
            includes.task.append({item.key, on});
        }
    }
    return includes;
}

QCoro::Task<> showSaveAsTemplateDialog(QWidget* context, Container& container, QString projectId) {
    // Three columns when the window leaves room for them, else one column narrower than the window.
    const int room = context && context->window() ? context->window()->width() - 120 : kWideContent;
    // The lower limit keeps the form usable in a small window: one 400 wide would leave 280 and
    // gets 320.
    const int width = std::clamp(room, 320, kWideContent);
    co_await showDeskDialog<bool>(context, new SaveAsTemplateDialog(container, std::move(projectId), width));
}

}  // namespace tallowen
