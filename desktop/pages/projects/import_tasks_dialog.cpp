/*
 * Imports a CSV file into a new or an existing project through a dialog with steps for the file
 * and its columns, the statuses, the people and a review. All input lives in the dialog's members;
 * each change updates them and rebuildStep() then draws the current step anew from them, so its
 * widgets hold nothing that must last. A chosen file goes from pick() to takeFile(), and derive()
 * must follow every change of table or columns because the list of steps depends on its results.
 * go() prepares the data of the step it enters, and runImport() copies the members into one
 * request whose run can outlive the dialog.
 */
#include "desktop/pages/projects/import_tasks_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/file_picker.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/task_dialog_frame.h"
#include "desktop/pages/projects/import_wizard_frame.h"
#include "features/imports/application/csv_import_run.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/task_options.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

#include <QFileDialog>

namespace tallowen {

namespace {

constexpr TlIcon kUploadIcon{0xe2c6};   // upload
constexpr TlIcon kChevronIcon{0xe5cc};  // chevron_right
constexpr TlIcon kArrowIcon{0xe5c8};    // arrow_forward
constexpr int kWizardWidth = 640;
constexpr int kDropDownWidth = 240;
constexpr int kEmailWidth = 260;
constexpr int kPreviewCellWidth = 180;
constexpr int kPreviewRows = 5;

// Makes the overlay measure the dialog again after its content changed size. The direct child
// frames and the dialog's own layout drop their cached hints first, then the route gets a posted
// LayoutRequest, so it lays out once control is back in the event loop and not in the middle of a
// rebuild. The event queue owns and deletes the posted event. A dialog without a route only has
// its hints refreshed.
void relayoutOverlay(QWidget* dialog) {
    for (QWidget* frame : dialog->findChildren<TaskDialogFrame*>(Qt::FindDirectChildrenOnly)) frame->updateGeometry();
    if (dialog->layout()) dialog->layout()->invalidate();
    dialog->updateGeometry();
    if (TlOverlayRoute* route = TlOverlayRoute::of(dialog)) QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
}

// The caller gets a label without a parent, so it must be put into a layout. Pass wrap = false for
// table cells, headings and row labels that are to stay on one line.
TlLabel* wizardText(const QString& text, TlColorRole colour, qreal size = 13.5, int weight = 400, bool wrap = true) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(TlTextStyle{size, weight, 1.35, 0, {}, false}, colour);
    if (wrap) label->setWrapping(true);
    return label;
}

// The name is read out by assistive tools, since the visible text beside the box is a separate
// label. With this size policy the hint does not follow the longest item, so a long status name
// cannot widen the row.
QComboBox* wizardDropDown(const QString& name, int width) {
    auto* box = new QComboBox;
    box->setAccessibleName(name);
    box->setFixedWidth(width);
    box->setMinimumHeight(34);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// The choice of the new-status dialog, as the overlay carries it: category id, name.
QStringList newStatusValue(const QString& categoryId, const QString& name) { return {categoryId, name}; }

// Asks for the name and category of a status to be created. It closes its overlay with the two
// strings of newStatusValue(), or with an empty QVariant on cancel; askNewStatus() reads the pair
// in the same order, so both must change together.
class NewStatusDialog : public QWidget {
public:
    NewStatusDialog(const AppLocalizations& l10n, const QList<StatusCategory>& categories) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_name = new TlTextField(l10n.imwStatusName());
        m_name->setObjectName(QStringLiteral("statusName"));
        m_name->setAutofocus(true);
        column->addWidget(m_name);
        m_category = wizardDropDown(l10n.imwNewStatusCategory(), 360);
        m_category->setObjectName(QStringLiteral("statusCategory"));
        for (const StatusCategory& category : categories) m_category->addItem(category->name, category->id);
        // Without categories the index is -1, and save_() then does nothing.
        m_category->setCurrentIndex(categories.isEmpty() ? -1 : 0);
        auto* categoryRow = new QVBoxLayout;
        categoryRow->setSpacing(6);
        categoryRow->addWidget(wizardText(l10n.imwNewStatusCategory(), &TlColors::text2, 12.5, 600, false));
        categoryRow->addWidget(m_category);
        column->addLayout(categoryRow);
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
        cancel->setCompact(true);
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* save = new TlButton(l10n.save(), TlButtonVariant::primary);
        save->setObjectName(QStringLiteral("save"));
        save->setCompact(true);
        connect(save, &TlButton::clicked, this, [this] { save_(); });
        connect(m_name, &TlTextField::submitted, this, [this] { save_(); });
        // The title reuses the text of the drop-down entry without its decoration: a label such as
        // "+ New status…" becomes "New status".
        QString title = l10n.imwNewStatus();
        title.remove(QStringLiteral("+ ")).remove(QChar(0x2026));
        auto* frame = new TaskDialogFrame(title.trimmed(), content, {cancel, save}, 400);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    }

private:
    // Reached from the Save button and from submitting the name field, so the check is made here.
    // A blank name or a missing category leaves the dialog open.
    void save_() {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty() || m_category->currentIndex() < 0) return;
        TlOverlayRoute::of(this)->close(newStatusValue(m_category->currentData().toString(), name));
    }

    TlTextField* m_name;
    QComboBox* m_category;
};

// The run as the dialog starts it: it goes on when the dialog is dismissed meanwhile, and its notice is
// shown either way.
QCoro::Task<QString> importAndTell(Container& container, CsvImportRequest request,
                                   std::shared_ptr<CsvCreatedStatuses> remembered, TlMessenger messenger,
                                   QString started) {
    // The parameters are taken by value, apart from the container, so that the coroutine keeps its
    // own request, status record and messenger when the dialog is destroyed during this wait.
    const QString target = co_await runCsvImport(container, std::move(request), std::move(remembered));
    messenger.success(started);
    co_return target;
}

}  // namespace

// The order matters: the error label must exist before the body that takes it in, and the column,
// buttons and frame before the watcher's first pass, because rebuild() uses them all. Without a
// projectId the import makes a new project.
ImportTasksDialog::ImportTasksDialog(Container& container, std::optional<QString> projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)),
      m_created(std::make_shared<CsvCreatedStatuses>()) {
    setObjectName(QStringLiteral("importTasksDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    m_errorLabel = wizardText(QString(), &TlColors::redText);
    const ImportWizardBody body = importWizardBody(m_errorLabel);
    m_column = body.column;

    m_cancel = importWizardButton(l10n.cancel(), TlButtonVariant::outline, QStringLiteral("cancel"));
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    m_back = importWizardButton(l10n.back(), TlButtonVariant::outline, QStringLiteral("back"));
    connect(m_back, &TlButton::clicked, this, [this] { go(-1); });
    m_primary = importWizardButton(l10n.imwNext(), TlButtonVariant::primary, QStringLiteral("primary"));
    m_primary->setMinimumButtonHeight(36);
    // One button serves all steps, so what it does is decided by the step at the time of the
    // click. updateButtons() changes its text to match.
    connect(m_primary, &TlButton::clicked, this, [this] {
        if (m_step == csvStepReview) runImport();
        else next();
    });
    m_frame = new TaskDialogFrame(l10n.deskImOpenFromConfig(), body.content, {m_cancel, m_back, m_primary}, kWizardWidth);
    fillImportDialog(this, m_frame);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first drawing goes through the watcher and not straight to rebuildStep(), so that the
    // providers are being watched from the start.
    m_watcher->rebuild();
}

ImportTasksDialog::~ImportTasksDialog() = default;

// The list is worked out on each call and can change while the user maps columns: whether there
// are status values and people decides which steps csvImportSteps() gives.
QList<int> ImportTasksDialog::steps() const {
    return csvImportSteps(!m_statusValues.isEmpty(), !m_people.isEmpty());
}

QString ImportTasksDialog::projectName() const { return m_name; }

// Refreshes what follows from the table and the column mapping. Call it after changing either and
// before drawing, or the stepper and the later steps would show the values of the former mapping.
void ImportTasksDialog::derive() {
    const CsvTable* table = m_table ? &*m_table : nullptr;
    m_statusValues = csvStatusValues(table, m_columns);
    m_people = csvPeople(table, m_columns);
}

// The status names a CSV value can be mapped to. A new project has no statuses to read yet, so
// three fixed names stand for it. For an existing project the list is empty until its statuses
// have loaded; rebuild() watches them, so the step is drawn again when they arrive.
QStringList ImportTasksDialog::statusChoices() {
    if (!m_projectId) return {QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Done")};
    const AsyncValue<QList<StatusOption>> statuses = m_container.read(taskStatusesProvider(*m_projectId));
    QStringList names;
    if (statuses.hasValue()) {
        for (const StatusOption& status : statuses.value()) names.append(status->name);
    }
    return names;
}

void ImportTasksDialog::rebuild() {
    // The watcher's pass: what the steps read of the project is watched here.
    if (m_projectId) {
        m_watcher->watch(taskStatusesProvider(*m_projectId));
        m_watcher->watch(projectDetailProvider(*m_projectId));
    }
    // Categories are needed only by the new-status dialog, which opens from this step. Watching
    // them here lets askNewStatus() simply read the current value.
    if (m_step == csvStepStatuses) m_watcher->watch(statusCategoriesProvider);
    rebuildStep();
}

// Replaces the whole step with widgets built from the members. Whatever the user entered must be
// in a member by then, or it is lost. Setters call this directly; a change of step goes through
// the watcher instead, because another step may need other providers.
void ImportTasksDialog::rebuildStep() {
    QWidget* focused = focusWidget();
    // The name has to be taken before the layout is cleared. The focused widget itself does not
    // survive, but its successor in the new page carries the same object name.
    const QString focusName = focused ? focused->objectName() : QString();
    tlClearLayout(m_column);
    m_column->addWidget(stepper());
    QWidget* page = m_step == csvStepStatuses ? statusesStep()
                    : m_step == csvStepPeople ? peopleStep()
                    : m_step == csvStepReview ? reviewStep()
                                              : fileStep();
    m_column->addWidget(page);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    updateButtons();
    // Keeps keyboard use going across a rebuild: after a choice in "column2" the focus goes to the
    // new "column2". Widgets without an object name, or disabled in the new page, do not get it
    // back.
    if (!focusName.isEmpty()) {
        if (QWidget* again = page->findChild<QWidget*>(focusName); again && again->isEnabled()) again->setFocus();
    }
    relayoutOverlay(this);
}

// Brings the footer in line with the step and with a running import. The primary button stays
// disabled until a file has been read, so the later steps can count on a table.
void ImportTasksDialog::updateButtons() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_cancel->setEnabled(!m_busy);
    m_back->setVisible(m_step != csvStepFile);
    m_back->setEnabled(!m_busy);
    m_primary->setText(m_step == csvStepReview ? l10n.impwImport() : l10n.imwNext());
    m_primary->setLoading(m_busy && m_step == csvStepReview);
    m_primary->setEnabled(!m_busy && m_table.has_value());
}

// Shows only the steps that apply now, with a chevron between each two and the current one in
// bold.
QWidget* ImportTasksDialog::stepper() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("stepper"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(6);
    bool first = true;
    for (int step : steps()) {
        if (!first) row->addWidget(new TlGlyph(kChevronIcon, 14, &TlColors::text3));
        first = false;
        const QString label = step == csvStepFile       ? l10n.imwStepFile()
                              : step == csvStepStatuses ? l10n.imwStepStatuses()
                              : step == csvStepPeople   ? l10n.imwStepUsers()
                                                        : l10n.imwStepReview();
        const bool current = step == m_step;
        row->addWidget(wizardText(label, current ? &TlColors::text : &TlColors::text3, 13, current ? 800 : 500, false));
    }
    row->addStretch(1);
    return bar;
}

// Before a file is read the page ends after the file button. With a table it goes on with the
// counts, the project name for a new project, and one drop-down per CSV column.
QWidget* ImportTasksDialog::fileStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(wizardText(l10n.deskImIntro(), &TlColors::text2));

    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(12);
    auto* choose = new TlButton(m_table ? l10n.deskImChange() : l10n.deskImChoose(), TlButtonVariant::outline);
    choose->setObjectName(QStringLiteral("chooseFile"));
    choose->setLeadingIcon(kUploadIcon);
    choose->setMinimumButtonHeight(40);
    choose->setEnabled(!m_busy && !m_reading);
    connect(choose, &TlButton::clicked, this, [this] { pick(); });
    pickRow->addWidget(choose);
    if (m_table && m_fileName) {
        auto* name = wizardText(*m_fileName, &TlColors::text, 13.5, 600, false);
        name->setObjectName(QStringLiteral("fileName"));
        pickRow->addWidget(name, 1);
    } else {
        pickRow->addStretch(1);
    }
    column->addLayout(pickRow);
    if (!m_table) return page;

    auto* found = wizardText(l10n.deskImFound(m_table->rows.size(), m_table->headers.size()), &TlColors::text3, 12);
    found->setObjectName(QStringLiteral("found"));
    column->addWidget(found);
    if (!m_projectId) {
        auto* name = new TlTextField(l10n.deskImProjectName());
        name->setObjectName(QStringLiteral("projectName"));
        name->lineEdit()->setObjectName(QStringLiteral("projectNameEdit"));
        name->setText(m_name);
        name->setEnabled(!m_busy);
        // Typing only stores the text. A rebuild here would replace the field under the cursor at
        // each key press.
        connect(name, &TlTextField::edited, this, [this](const QString& text) { m_name = text; });
        column->addWidget(name);
    }
    column->addWidget(wizardText(l10n.deskImMapTitle(), &TlColors::text, 15, 700, false));
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(wizardText(l10n.deskImColumn(), &TlColors::text3, 12, 600, false), 1);
    auto* becomes = wizardText(l10n.deskImField(), &TlColors::text3, 12, 600, false);
    becomes->setFixedWidth(kDropDownWidth);
    head->addWidget(becomes);
    column->addLayout(head);
    for (int i = 0; i < m_table->headers.size(); ++i) {
        const QString header = m_table->headers.at(i);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(wizardText(header, &TlColors::text, 13.5, 500, false), 1);
        auto* box = wizardDropDown(header, kDropDownWidth);
        box->setObjectName(QStringLiteral("column%1").arg(i));
        // The skip entry carries an empty string, which setColumnField() takes as removing the
        // column from the mapping.
        box->addItem(l10n.deskImSkip(), QString());
        // The offered fields are worked out from the whole mapping, so a choice in one row can
        // change the lists of the others. That is why setColumnField() draws the step again.
        for (const QString& field : csvOfferedFields(m_columns, header)) box->addItem(importFieldName(l10n, field), field);
        // findData() gives -1 for a value that is not in the list; the maximum with 0 turns that
        // into the skip entry.
        box->setCurrentIndex(std::max(0, box->findData(m_columns.value(header))));
        box->setEnabled(!m_busy);
        // The activated signal comes only from a choice by the user, so setting the index in code
        // above does not run the handler.
        connect(box, &QComboBox::activated, this, [this, box, header](int index) {
            setColumnField(header, box->itemData(index).toString());
        });
        row->addWidget(box);
        column->addLayout(row);
    }
    return page;
}

// One row per distinct target choice: the CSV value on the left, and on the right no status, an
// existing status, a status already planned for this value, or the entry that asks for a new one.
QWidget* ImportTasksDialog::statusesStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QStringList choices = statusChoices();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(wizardText(l10n.imwStatusesIntro(), &TlColors::text2));
    for (int i = 0; i < m_statusValues.size(); ++i) {
        const QString value = m_statusValues.at(i);
        const QString target = m_statusMapping.value(value);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(wizardText(value, &TlColors::text, 13.5, 500, false), 1);
        row->addWidget(new TlGlyph(kArrowIcon, 16, &TlColors::text3));
        auto* box = wizardDropDown(value, kDropDownWidth);
        box->setObjectName(QStringLiteral("status%1").arg(i));
        box->addItem(l10n.imwNoStatus(), QString());
        for (const QString& choice : choices) box->addItem(choice, choice);
        // A planned status is not among the project's choices. Without an entry of its own,
        // findData() would miss it and the box would fall back to "no status" although the mapping
        // holds a target.
        if (isCsvNewStatusTarget(target)) box->addItem(csvStatusTargetLabel(target, m_newStatusOrder), target);
        // This entry carries a marker and not a status. The handler below catches it, so it never
        // gets into the mapping.
        box->addItem(l10n.imwNewStatus(), QString::fromUtf16(kCsvAskNewStatus));
        box->setCurrentIndex(std::max(0, box->findData(target)));
        box->setEnabled(!m_busy);
        connect(box, &QComboBox::activated, this, [this, box, value](int index) {
            const QString chosen = box->itemData(index).toString();
            if (chosen == QString::fromUtf16(kCsvAskNewStatus)) {
                // Puts the box back to the stored target before asking. If the dialog is then
                // cancelled nothing is redrawn, and the box would otherwise go on showing the "new
                // status" entry as if it were chosen.
                box->setCurrentIndex(std::max(0, box->findData(m_statusMapping.value(value))));
                askNewStatus(value);
                return;
            }
            setStatusTarget(value, chosen);
        });
        row->addWidget(box);
        column->addLayout(row);
    }
    return page;
}

// Opens the dialog with the categories loaded so far, or with none. The mapping changes only when
// a full pair comes back; a cancel leaves it as it was.
void ImportTasksDialog::askNewStatus(const QString& value) {
    const AsyncValue<QList<StatusCategory>> categories = m_container.read(statusCategoriesProvider);
    auto* dialog = new NewStatusDialog(tlCatalogue(this), categories.hasValue() ? categories.value() : QList<StatusCategory>());
    runFor(this, showDeskDialog<QStringList>(this, dialog), [this, value](const std::optional<QStringList>& pair) {
        if (!pair || pair->size() != 2) return;
        chooseNewStatus(value, CsvNewStatus{pair->at(0), pair->at(1)});
    });
}

// Records the new status for the request, for the labels and as the target of the value. The order
// list must be filled before setStatusTarget(), because that call draws the step and
// statusesStep() takes the label of the target from this list.
void ImportTasksDialog::chooseNewStatus(const QString& value, const CsvNewStatus& status) {
    m_newStatuses.insert(value, status);
    m_newStatusOrder.append({value, status});
    setStatusTarget(value, csvNewStatusTarget(status.name));
}

// One email field per person named in the file. Turning the switch off disables the fields but
// keeps their addresses in m_emails, so they are there again when it is turned back on.
QWidget* ImportTasksDialog::peopleStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(wizardText(l10n.imwUsersIntro(), &TlColors::text2));
    auto* add = new TlSwitchRow(l10n.imwAddPeople(), QString());
    add->setObjectName(QStringLiteral("add-people"));
    add->setValue(m_addPeople);
    add->setInteractive(!m_busy);
    connect(add, &TlSwitchRow::changed, this, [this](bool on) { setAddPeople(on); });
    column->addWidget(add);
    for (int i = 0; i < m_people.size(); ++i) {
        const QString person = m_people.at(i);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(wizardText(person, &TlColors::text, 13.5, 500, false), 1);
        row->addWidget(new TlGlyph(kArrowIcon, 16, &TlColors::text3));
        auto* email = new TlTextField(QString());
        email->setObjectName(QStringLiteral("email%1").arg(i));
        email->setHint(l10n.impwEmail());
        email->lineEdit()->setPlaceholderText(l10n.impwEmail());
        email->lineEdit()->setAccessibleName(person);
        email->setInputHints(Qt::ImhEmailCharactersOnly);
        email->setFixedWidth(kEmailWidth);
        email->setText(m_emails.value(person));
        email->setEnabled(m_addPeople && !m_busy);
        // Stores without a rebuild, so the field keeps its cursor while the user types.
        connect(email, &TlTextField::edited, this, [this, person](const QString& text) { m_emails.insert(person, text); });
        row->addWidget(email);
        column->addLayout(row);
    }
    return page;
}

// Sums up what the import will do and shows the first rows as they will be read. Nothing can be
// edited here; corrections are made by going back.
QWidget* ImportTasksDialog::reviewStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wizardText(l10n.imwReviewIntro(), &TlColors::text2));
    QString projectName;
    if (!m_projectId) {
        projectName = m_name.trimmed();
    } else {
        const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(*m_projectId));
        if (detail.hasValue()) projectName = detail.value()->name;
    }
    // The counts come from the same members that runImport() puts into the request, so the summary
    // and the import agree.
    const CsvReviewCounts counts = csvReviewCounts(m_table ? &*m_table : nullptr, m_columns, m_statusValues,
                                                   m_statusMapping, m_people, m_emails, m_addPeople);
    QStringList lines{l10n.imwReviewProject() + QStringLiteral(": ") + projectName,
                      l10n.imwReviewRows(QString::number(counts.rows)),
                      l10n.imwReviewFields(QString::number(counts.fields))};
    // The lines on statuses and people appear only when there is something to count. The summary0,
    // summary1 and later object names number the lines shown, so a name is not tied to one kind of
    // line.
    if (counts.statusValues > 0) lines.append(l10n.imwReviewStatuses(QString::number(counts.mappedStatuses)));
    if (counts.newStatuses > 0) lines.append(l10n.imwReviewNewStatuses(QString::number(counts.newStatuses)));
    if (counts.people > 0)
        lines.append(l10n.imwReviewPeople(QString::number(counts.people), QString::number(counts.peopleAdded)));
    for (int i = 0; i < lines.size(); ++i) {
        auto* line = wizardText(lines.at(i), &TlColors::text, 13.5, 500);
        line->setObjectName(QStringLiteral("summary%1").arg(i));
        column->addWidget(line);
    }
    column->addSpacing(6);
    column->addWidget(wizardText(l10n.imwPreview(), &TlColors::text, 15, 700, false));

    // Going through the table's headers keeps the columns in the order of the file; skipped
    // columns are left out.
    QStringList mapped;
    if (m_table) {
        for (const QString& header : m_table->headers) {
            if (m_columns.contains(header)) mapped.append(header);
        }
    }
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("preview"));
    auto* grid = new QVBoxLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    auto addRow = [&](const QStringList& cells, bool heading) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (const QString& cell : cells) {
            auto* label = wizardText(cell, heading ? &TlColors::text3 : &TlColors::text, heading ? 12 : 13, heading ? 700 : 400, false);
            label->setFixedWidth(kPreviewCellWidth);
            row->addWidget(label);
        }
        row->addStretch(1);
        grid->addLayout(row);
    };
    QStringList heads;
    // The heading shows the field each column becomes, not the header text from the file.
    for (const QString& header : mapped) heads.append(importFieldName(l10n, m_columns.value(header)));
    addRow(heads, true);
    // At most five rows: a file of 3 rows shows 3, one of 200 shows 5.
    const qsizetype shown = m_table ? std::min<qsizetype>(kPreviewRows, m_table->rows.size()) : 0;
    for (qsizetype r = 0; r < shown; ++r) {
        QStringList cells;
        for (const QString& header : mapped) cells.append(m_table->rows.at(r).value(header));
        addRow(cells, false);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(table);
    // The table keeps its natural width and scrolls sideways. Four mapped columns need 4 × 180 + 3
    // × 12 = 756 pixels, more than the 640 of the wizard, and squeezing them would make the cells
    // unreadable.
    scroll->setWidgetResizable(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area does not fit a non-resizable widget to later changes, so the table takes its
    // own size here. The fixed height then follows its rows, which is why no vertical bar is
    // needed.
    table->adjustSize();
    scroll->setFixedHeight(table->sizeHint().height() + 16);
    column->addWidget(scroll);
    return page;
}

// Lets the user choose a file and reads it. m_reading blocks a second start until one of the two
// callbacks clears it; both must do so, or the button would stay disabled.
void ImportTasksDialog::pick() {
    if (m_busy || m_reading) return;
    m_reading = true;
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine's frame,
    // while captures live in the lambda object, which is gone when pick() returns and the read may
    // still be waiting. The QPointer becomes null if the dialog is destroyed.
    auto read = [](QPointer<ImportTasksDialog> self, Container* container) -> QCoro::Task<std::optional<CsvFileRead>> {
        QList<PickedFile> files;
        // A picker supplied by the provider goes first; Qt's own file dialog is used only when
        // there is none.
        if (DesktopFilePicker picker = container->read(desktopFilePickerProvider)) {
            files = co_await picker();
        } else if (self) {
            for (const QString& path : QFileDialog::getOpenFileNames(self, tlCatalogue(self).deskImChoose()))
                files.append(PickedFile{.path = path});
        }
        // A cancelled choice is an empty result and not an error. Of several chosen files only the
        // first is read.
        if (files.isEmpty()) co_return std::nullopt;
        co_return co_await readCsvFile(files.first());
    };
    runFor(this, read(QPointer<ImportTasksDialog>(this), &m_container),
           [this](const std::optional<CsvFileRead>& file) {
               m_reading = false;
               // After a cancel the earlier table stays, and the rebuild is needed just to enable
               // the button again.
               if (file) takeFile(*file);
               else rebuildStep();
           },
           [this](const AppException& error) {
               m_reading = false;
               m_error = errorMessage(tlCatalogue(this), error);
               rebuildStep();
           });
    // Draws the file button disabled while the read goes on.
    rebuildStep();
}

// Takes over a file that was read, or shows why it cannot be used. A refused file sets only the
// error; a table read before it stays in use with its mapping.
void ImportTasksDialog::takeFile(const CsvFileRead& read) {
    const AppLocalizations& l10n = tlCatalogue(this);
    switch (read.outcome) {
    case CsvFileRead::Outcome::notCsv: m_error = l10n.deskImNotCsv(); break;
    case CsvFileRead::Outcome::tooLarge: m_error = l10n.deskImTooLarge(); break;
    case CsvFileRead::Outcome::tooWide: m_error = l10n.deskImTooWide(); break;
    case CsvFileRead::Outcome::empty: m_error = l10n.deskImEmptyFile(); break;
    case CsvFileRead::Outcome::unreadable: m_error = l10n.deskImUnreadable(); break;
    case CsvFileRead::Outcome::ok:
        m_error.reset();
        m_csvText = read.text;
        m_fileName = read.fileName;
        m_table = read.table;
        m_columns = csvAutoColumns(read.table.headers);
        // A name that is already there is kept, so choosing a second file does not overwrite what
        // the user typed. It also means the name taken from the first file stays.
        if (m_name.trimmed().isEmpty()) m_name = csvProjectNameOf(read.fileName);
        // Comes after both the table and the columns are set, since it reads the two together.
        derive();
        break;
    }
    rebuildStep();
}

void ImportTasksDialog::setColumnField(const QString& header, const QString& field) {
    if (field.isEmpty()) m_columns.remove(header);
    else m_columns.set(header, field);
    derive();
    rebuildStep();
}

void ImportTasksDialog::setStatusTarget(const QString& value, const QString& target) {
    m_statusMapping.set(value, target);
    rebuildStep();
}

// Stores without drawing; peopleStep() shows the address the next time it is built.
void ImportTasksDialog::setEmail(const QString& person, const QString& email) { m_emails.insert(person, email); }

// Needs a rebuild because the switch decides whether the email fields are enabled.
void ImportTasksDialog::setAddPeople(bool on) {
    m_addPeople = on;
    rebuildStep();
}

void ImportTasksDialog::setProjectName(const QString& name) {
    m_name = name;
    rebuildStep();
}

// Only the file step has conditions for moving on: a new project needs a name that is not blank,
// and at least one column must be mapped to the field "key". A failed check shows its message and
// stays on the step.
void ImportTasksDialog::next() {
    if (m_step == csvStepFile) {
        const AppLocalizations& l10n = tlCatalogue(this);
        if (!m_projectId && m_name.trimmed().isEmpty()) {
            m_error = l10n.deskImNameRequired();
            rebuildStep();
            return;
        }
        bool hasKey = false;
        for (const QString& header : m_columns.keys()) hasKey = hasKey || m_columns.value(header) == u"key";
        if (!hasKey) {
            m_error = l10n.deskImNeedTitle();
            rebuildStep();
            return;
        }
    }
    go(1);
}

// Moves by the given number of places in the current list of steps, held within its ends: in a
// list of three, position 2 plus 1 is 3 and becomes 2 again. Steps that do not apply are not in
// the list and so are passed over. The data of the new step is prepared before m_step changes,
// because the rebuild at the end reads it.
void ImportTasksDialog::go(int by) {
    const QList<int> list = steps();
    const int position = int(list.indexOf(m_step));
    const int target = list.at(std::clamp(position + by, 0, int(list.size()) - 1));
    m_error.reset();
    // The values or choices may have changed since the last visit, so the mapping is fitted to
    // them on each entry, starting from the earlier one.
    if (target == csvStepStatuses) m_statusMapping = rebuildStatusMapping(m_statusMapping, m_statusValues, statusChoices());
    if (target == csvStepPeople) {
        for (const QString& person : m_people) {
            // Only people without an entry get a prefilled address. An address the user emptied
            // still has its entry, an empty text, and is not filled in again.
            if (!m_emails.contains(person)) m_emails.insert(person, csvPrefilledEmail(person));
        }
    }
    m_step = target;
    // Runs the full watcher pass, since the new step may watch more than the last one;
    // rebuildStep() alone would not register that.
    m_watcher->rebuild();
}

// Checks the input, copies it into a request and starts the run. While m_busy is set the controls
// are disabled and a second call returns at once.
void ImportTasksDialog::runImport() {
    if (m_busy || !m_table || !m_csvText) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The messenger and router are fetched while the dialog is known to be there. The run keeps
    // its own messenger, so its notice does not depend on the dialog.
    const TlMessenger messenger = TlMessenger::of(this);
    const auto router = m_container.read(deskRouterProvider);
    if (!m_projectId && m_name.trimmed().isEmpty()) {
        m_error = l10n.deskImNameRequired();
        rebuildStep();
        return;
    }
    bool hasKey = false;
    for (const QString& header : m_columns.keys()) hasKey = hasKey || m_columns.value(header) == u"key";
    if (!hasKey) {
        m_error = l10n.deskImNeedTitle();
        rebuildStep();
        return;
    }
    CsvImportRequest request;
    request.projectId = m_projectId;
    request.projectName = m_name.trimmed();
    request.noStatusText = l10n.errorGenericBody();
    // The run gets the text of the file as it was read, not the parsed table, which serves the
    // steps and the preview.
    request.csvText = *m_csvText;
    request.fields = csvFieldList(m_columns);
    request.statusMapping = m_statusMapping;
    request.newStatuses = m_newStatuses;
    request.people = csvPersonRecords(m_people, m_emails, m_addPeople);
    request.importMembers = csvImportMembers(m_addPeople, m_people);
    // Set before the rebuild, so that the review is drawn with its buttons disabled and the
    // primary one loading.
    m_busy = true;
    m_error.reset();
    rebuildStep();
    const bool newProject = !m_projectId;
    // m_created is shared with the run and kept by the dialog, so a new try after a failure is
    // handed the same record of statuses as the first.
    runFor(this, importAndTell(m_container, std::move(request), m_created, messenger, l10n.deskImStarted()),
           [this, router, newProject](const QString& target) {
               m_busy = false;
               TlOverlayRoute* route = TlOverlayRoute::of(this);
               // The user may have dismissed the dialog while the import ran. There is then
               // nothing left to close, and the app does not jump to the project.
               if (!route || route->isClosing()) return;
               route->close(true);
               // Only a new project is opened; for an existing one the dialog just closes.
               if (newProject && router) router->go(Routes::project(target));
           },
           [this](const AppException& error) {
               // After a failure the dialog stays on the review with all input kept, and clearing
               // m_busy makes another try possible.
               m_busy = false;
               m_error = errorMessage(tlCatalogue(this), error);
               rebuildStep();
           });
}

// Gives true only when a finished import closed the dialog. Cancelling or dismissing it gives no
// value and so false, even if a run that was already started goes on in the background.
QCoro::Task<bool> showImportTasksDialog(QWidget* context, Container& container, std::optional<QString> projectId) {
    const std::optional<bool> imported =
        co_await showDeskDialog<bool>(context, new ImportTasksDialog(container, std::move(projectId)));
    co_return imported.value_or(false);
}

}  // namespace tallowen
