/*
 * Walks the user through importing a CSV file as tasks: pick a file and map its columns, match
 * status values, give people's email addresses, review, then run. The dialog's members hold the
 * state, and the setters change it and then call refresh(), which builds the current step's page
 * if needed and hands it the values. What the table and the column mapping imply (status values,
 * people) is worked out in derive(), and those two lists decide which steps exist. Steps change
 * through go(), which prepares the data of the step it enters. runImport() copies the state into
 * one request, so the run does not read the dialog's fields.
 */
#include "desktop/widgets/imports/import_tasks_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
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
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/widgets/imports/import_wizard_frame.h"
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
constexpr TlIcon kImportChevronIcon{0xe5cc};  // chevron_right
constexpr int kWizardWidth = 640;
// Used both for the drop-downs and for the heading above them in the file step, so that the
// heading lines up with its column.
constexpr int kDropDownWidth = 240;
constexpr int kEmailWidth = 260;
// Cells have a fixed width so that the rows, each a separate layout, line up. Three mapped columns
// take 3 * 180 + 2 * 12 = 564 pixels; a fourth makes it 756, wider than the 640 of the dialog,
// which is why the preview scrolls sideways.
constexpr int kPreviewCellWidth = 180;
constexpr int kPreviewRows = 5;

TlLabel* wizardText(const QString& text, TlColorRole colour, const TlTextStyle& style = tlTextRoles().body, bool wrap = true) {
    return importWizardText(text, colour, style, wrap);
}

// Starts with no options and no selection; the row's update step fills in both, since the choices
// depend on state that changes while the page is kept.
TlComboField* wizardDropDown(const QString& name, int width) {
    auto* box = new TlComboField(name, {}, QString(), TlComboField::Density::dense);
    box->setFixedWidth(width);
    return box;
}

// The choice of the new-status dialog, as the overlay carries it: category id, name.
QStringList newStatusValue(const QString& categoryId, const QString& name) { return {categoryId, name}; }

// Asks for the name and category of a status to be created. It stores nothing itself: the answer
// leaves through the overlay route as a list of category id and name, and a cancel leaves as an
// empty QVariant, which askNewStatus() tells apart.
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
        QList<TlComboOption> options;
        for (const StatusCategory& category : categories) options.append({category->id, category->name});
        // The first category is preselected. With an empty list nothing is selected, and save_()
        // then does nothing until the dialog is cancelled.
        m_category = new TlComboField(l10n.imwNewStatusCategory(), options,
                                      categories.isEmpty() ? QString() : categories.first()->id);
        m_category->setObjectName(QStringLiteral("statusCategory"));
        column->addWidget(m_category);
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
        cancel->setCompact(true);
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* save = new TlButton(l10n.save(), TlButtonVariant::primary);
        save->setObjectName(QStringLiteral("save"));
        save->setCompact(true);
        connect(save, &TlButton::clicked, this, [this] { save_(); });
        connect(m_name, &TlTextField::submitted, this, [this] { save_(); });
        // The title reuses the text of the drop-down entry, without its leading plus and its
        // ellipsis: a text like "+ New status…" becomes "New status".
        QString title = l10n.imwNewStatus();
        title.remove(QStringLiteral("+ ")).remove(QChar(0x2026));
        auto* frame = new TaskDialogFrame(title.trimmed(), content, {cancel, save}, 400);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    }

private:
    // Reached from the button and from submitting the name field. A blank name or a missing
    // category leaves the dialog open; the name goes out trimmed.
    void save_() {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty() || m_category->current().isEmpty()) return;
        TlOverlayRoute::of(this)->close(newStatusValue(m_category->current(), name));
    }

    TlTextField* m_name;
    TlComboField* m_category;
};

}  // namespace

// Builds the frame that all steps share: error line, stepper, step area and buttons. The pages
// themselves are made later, when refresh() first shows them. m_created is shared because the
// import run also holds it and may outlive the dialog.
ImportTasksDialog::ImportTasksDialog(Container& container, std::optional<QString> projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)),
      m_created(std::make_shared<CsvCreatedStatuses>()) {
    setObjectName(QStringLiteral("importTasksDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    m_errorLabel = wizardText(QString(), &TlColors::redText);
    const ImportWizardBody body = importWizardBody(m_errorLabel);
    m_stepper = new QWidget;
    m_stepper->setObjectName(QStringLiteral("stepper"));
    auto* stepperRow = new QHBoxLayout(m_stepper);
    stepperRow->setContentsMargins(0, 0, 0, 4);
    stepperRow->setSpacing(6);
    body.column->addWidget(m_stepper);
    m_steps = new ImportWizardSteps(this, body.column);

    m_cancel = importWizardButton(l10n.cancel(), TlButtonVariant::outline, QStringLiteral("cancel"));
    // An empty QVariant carries no result, which showImportTasksDialog() turns into false.
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    m_back = importWizardButton(l10n.back(), TlButtonVariant::outline, QStringLiteral("back"));
    connect(m_back, &TlButton::clicked, this, [this] { go(-1); });
    m_primary = importWizardButton(l10n.imwNext(), TlButtonVariant::primary, QStringLiteral("primary"));
    m_primary->setMinimumButtonHeight(36);
    // One button serves all steps, so the action is chosen at the click from the current step, not
    // when the button is connected.
    connect(m_primary, &TlButton::clicked, this, [this] {
        if (m_step == csvStepReview) runImport();
        else next();
    });
    m_frame = new TaskDialogFrame(l10n.deskImOpenFromConfig(), body.content, {m_cancel, m_back, m_primary}, kWizardWidth);
    fillImportDialog(this, m_frame);
    // Comes last because the first pass runs through rebuild() and refresh(), which use the error
    // label, the stepper, the step area and the buttons made above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

ImportTasksDialog::~ImportTasksDialog() = default;

// Worked out afresh on each call, so the list follows the column mapping: the statuses and people
// steps depend on whether derive() found any values for them.
QList<int> ImportTasksDialog::steps() const {
    return csvImportSteps(!m_statusValues.isEmpty(), !m_people.isEmpty());
}

// The text as typed; the check in fileStepReady(), the review and the request trim it themselves.
QString ImportTasksDialog::projectName() const { return m_name; }

// Must run after any change to m_table or m_columns, since steps(), the status and people pages
// and the request read these two lists rather than the table. Without a table the helpers are
// handed a null pointer.
void ImportTasksDialog::derive() {
    const CsvTable* table = m_table ? &*m_table : nullptr;
    m_statusValues = csvStatusValues(table, m_columns);
    m_people = csvPeople(table, m_columns);
}

// The existing statuses a value can be mapped to, by name. A project still to be created has none
// to read, so three fixed names stand in. For an existing project the list is empty until its
// statuses have loaded; rebuild() watches the same provider, so the drop-downs are filled again
// when they arrive.
QStringList ImportTasksDialog::statusChoices() {
    if (!m_projectId) return {QStringLiteral("To Do"), QStringLiteral("Doing"), QStringLiteral("Done")};
    const AsyncValue<QList<StatusOption>> statuses = m_container.read(taskStatusesProvider(*m_projectId));
    QStringList names;
    if (statuses.hasValue()) {
        for (const StatusOption& status : statuses.value()) names.append(status->name);
    }
    return names;
}

// Differs from refresh() in that it also registers what to watch. Setters that change just the
// dialog's own values call refresh(); a step change has to come through here, because the status
// categories are watched on the statuses step alone.
void ImportTasksDialog::rebuild() {
    // The watcher's pass: what the steps read of the project is watched here.
    if (m_projectId) {
        m_watcher->watch(taskStatusesProvider(*m_projectId));
        m_watcher->watch(projectDetailProvider(*m_projectId));
    }
    if (m_step == csvStepStatuses) m_watcher->watch(statusCategoriesProvider);
    refresh();
}

// Brings the visible step in line with the members. Each show() call comes before its matching
// show...() method, because the page builder it is given sets the widgets that method fills, such
// as m_statusRows or m_summary.
void ImportTasksDialog::refresh() {
    m_steps->pass(
        [this] {
            showStepper();
            if (m_step == csvStepStatuses) {
                m_steps->show(QStringLiteral("statuses"), [this] { return statusesStep(); });
                showStatuses();
            } else if (m_step == csvStepPeople) {
                m_steps->show(QStringLiteral("people"), [this] { return peopleStep(); });
                showPeople();
            } else if (m_step == csvStepReview) {
                m_steps->show(QStringLiteral("review"), [this] { return reviewStep(); });
                showReview();
            } else {
                m_steps->show(QStringLiteral("file"), [this] { return fileStep(); });
                showFile();
            }
            m_errorLabel->setText(m_error.value_or(QString()));
            m_errorLabel->setVisible(m_error.has_value());
            updateButtons();
        },
        m_primary);
}

// While an import is running none of the three buttons can be pressed. The primary button also
// needs a table, so the file step cannot be left before a file was read successfully.
void ImportTasksDialog::updateButtons() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_cancel->setEnabled(!m_busy);
    m_back->setVisible(m_step != csvStepFile);
    m_back->setEnabled(!m_busy);
    m_primary->setText(m_step == csvStepReview ? l10n.impwImport() : l10n.imwNext());
    m_primary->setLoading(m_busy && m_step == csvStepReview);
    m_primary->setEnabled(!m_busy && m_table.has_value());
}

// The stepper holds no input: its names are laid out again when the steps or the current one change.
void ImportTasksDialog::showStepper() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<int> list = steps();
    // The current step is appended to the list to form one value to compare. With steps {a, b, c},
    // going from a to b changes it from {a, b, c, a} to {a, b, c, b}, so the names are laid out
    // again although the steps are the same.
    const QList<int> shown = list + QList<int>{m_step};
    if (shown == m_stepperShown) return;
    m_stepperShown = shown;
    auto* row = static_cast<QHBoxLayout*>(m_stepper->layout());
    tlClearLayout(row);
    bool first = true;
    for (int step : list) {
        if (!first) row->addWidget(new TlGlyph(kImportChevronIcon, 14, &TlColors::text3));
        first = false;
        const QString label = step == csvStepFile       ? l10n.imwStepFile()
                              : step == csvStepStatuses ? l10n.imwStepStatuses()
                              : step == csvStepPeople   ? l10n.imwStepUsers()
                                                        : l10n.imwStepReview();
        const bool current = step == m_step;
        row->addWidget(wizardText(label, current ? &TlColors::text : &TlColors::text3, (current ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis), false));
    }
    row->addStretch(1);
}

// Builds the page once; showFile() fills it. The part below the file button is a page of its own
// so that it can be hidden as a whole until there is a table.
QWidget* ImportTasksDialog::fileStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(12);
    step.column->addWidget(wizardText(l10n.deskImIntro(), &TlColors::text2));

    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(12);
    m_choose = new TlButton(l10n.deskImChoose(), TlButtonVariant::outline);
    m_choose->setObjectName(QStringLiteral("chooseFile"));
    m_choose->setLeadingIcon(kUploadIcon);
    m_choose->setMinimumButtonHeight(40);
    connect(m_choose, &TlButton::clicked, this, [this] { pick(); });
    pickRow->addWidget(m_choose);
    m_fileLabel = wizardText(QString(), &TlColors::text, tlTextRoles().bodyStrong, false);
    m_fileLabel->setObjectName(QStringLiteral("fileName"));
    pickRow->addWidget(m_fileLabel, 1);
    pickRow->addStretch(0);
    step.column->addLayout(pickRow);

    // What shows once a file was read: its size, the new project's name and the column mapping.
    const ImportStepPage mapping = importStepPage(12);
    m_mapping = mapping.page;
    QVBoxLayout* column = mapping.column;
    m_found = wizardText(QString(), &TlColors::text3, tlTextRoles().caption);
    m_found->setObjectName(QStringLiteral("found"));
    column->addWidget(m_found);
    // An existing project keeps its name, so the field is made for a new project alone; showFile()
    // tests the pointer for that reason.
    if (!m_projectId) {
        m_nameField = new TlTextField(l10n.deskImProjectName());
        m_nameField->setObjectName(QStringLiteral("projectName"));
        m_nameField->lineEdit()->setObjectName(QStringLiteral("projectNameEdit"));
        // Stores the text without a refresh: the field already shows it, and nothing else on this
        // step depends on the name.
        connect(m_nameField, &TlTextField::edited, this, [this](const QString& text) { m_name = text; });
        column->addWidget(m_nameField);
    }
    column->addWidget(wizardText(l10n.deskImMapTitle(), &TlColors::text, tlTextRoles().section, false));
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(wizardText(l10n.deskImColumn(), &TlColors::text3, tlTextRoles().captionStrong, false), 1);
    auto* becomes = wizardText(l10n.deskImField(), &TlColors::text3, tlTextRoles().captionStrong, false);
    becomes->setFixedWidth(kDropDownWidth);
    head->addWidget(becomes);
    column->addLayout(head);
    // One row per CSV header, keyed by the header text. The first function makes the row and its
    // connection; the second runs on later passes and reads the current mapping, so a row must not
    // keep a copy of it.
    m_columnRows = new TlKeyedList<QString, ImportMappingRow>(
        column, [](const QString& header) { return header; },
        [this](const QString& header) {
            auto* box = wizardDropDown(header, kDropDownWidth);
            connect(box, &TlComboField::changed, this,
                    [this, header](const QString& field) { setColumnField(header, field); });
            return new ImportMappingRow(header, box, false, 12);
        },
        [this](ImportMappingRow* row, const QString& header) {
            const AppLocalizations& texts = tlCatalogue(this);
            // The skip entry has an empty id, which setColumnField() takes as a request to remove
            // the mapping. The other entries depend on the whole mapping and not just on this
            // header, so a change in one row can alter what the others offer.
            QList<ImportChoice> choices{{texts.deskImSkip(), QString()}};
            for (const QString& field : csvOfferedFields(m_columns, header)) choices.append({importFieldName(texts, field), field});
            auto* box = row->control<TlComboField>();
            importSetChoices(box, choices, m_columns.value(header), 0);
            box->setEnabled(!m_busy);
        },
        int(column->count()));
    step.column->addWidget(m_mapping);
    return step.page;
}

// Without a table the rows are emptied and the rest is left alone, since the found line and the
// rows need the table's contents.
void ImportTasksDialog::showFile() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_choose->setText(m_table ? l10n.deskImChange() : l10n.deskImChoose());
    m_choose->setEnabled(!m_busy && !m_reading);
    m_fileLabel->setText(m_fileName.value_or(QString()));
    m_fileLabel->setVisible(m_table && m_fileName);
    m_mapping->setVisible(m_table.has_value());
    if (!m_table) {
        m_columnRows->setValues({});
        return;
    }
    m_found->setText(l10n.deskImFound(m_table->rows.size(), m_table->headers.size()));
    if (m_nameField) importShowText(m_nameField, m_name, !m_busy);
    m_columnRows->setValues(m_table->headers);
}

// One row per distinct key in m_statusValues, with a drop-down whose entries come from
// statusEntries(). The rows capture the value and look up its target on each pass.
QWidget* ImportTasksDialog::statusesStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(10);
    step.column->addWidget(wizardText(l10n.imwStatusesIntro(), &TlColors::text2));
    m_statusRows = new TlKeyedList<QString, ImportMappingRow>(
        step.column, [](const QString& value) { return value; },
        [this](const QString& value) {
            auto* box = wizardDropDown(value, kDropDownWidth);
            connect(box, &TlComboField::changed, this, [this, box, value](const QString& chosen) {
                // This id is a command and not a target. Returning before setStatusTarget() keeps
                // it out of m_statusMapping, and a cancelled question therefore leaves the earlier
                // choice in place.
                if (chosen == QString::fromUtf16(kCsvAskNewStatus)) {
                    // The entry asks for a new status: the drop-down shows the mapping in force meanwhile.
                    const QList<ImportChoice> entries = statusEntries(value);
                    importSetChoices(box, entries, m_statusMapping.value(value), 0);
                    askNewStatus(value);
                    return;
                }
                setStatusTarget(value, chosen);
            });
            return new ImportMappingRow(value, box, true, 10);
        },
        [this](ImportMappingRow* row, const QString& value) {
            auto* box = row->control<TlComboField>();
            importSetChoices(box, statusEntries(value), m_statusMapping.value(value), 0);
            box->setEnabled(!m_busy);
        },
        int(step.column->count()));
    return step.page;
}

void ImportTasksDialog::showStatuses() { m_statusRows->setValues(m_statusValues); }

// Builds the entries of one value's drop-down: no status (empty id), the existing statuses, the
// new status chosen for this value if there is one, and last the entry that asks for a new one.
QList<ImportChoice> ImportTasksDialog::statusEntries(const QString& value) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString target = m_statusMapping.value(value);
    QList<ImportChoice> entries{{l10n.imwNoStatus(), QString()}};
    for (const QString& choice : statusChoices()) entries.append({choice, choice});
    // A status yet to be created is not among statusChoices(), so without this entry the drop-down
    // would have nothing to show for its own current target.
    if (isCsvNewStatusTarget(target)) entries.append({csvStatusTargetLabel(target, m_newStatusOrder), target});
    entries.append({l10n.imwNewStatus(), QString::fromUtf16(kCsvAskNewStatus)});
    return entries;
}

// The answer comes back after the question has closed, so the value is captured by copy. The
// categories are read once, at opening; if they have not loaded, the question opens with none.
void ImportTasksDialog::askNewStatus(const QString& value) {
    const AsyncValue<QList<StatusCategory>> categories = m_container.read(statusCategoriesProvider);
    auto* dialog = new NewStatusDialog(tlCatalogue(this), categories.hasValue() ? categories.value() : QList<StatusCategory>());
    runFor(this, showDeskDialog<QStringList>(this, dialog), [this, value](const std::optional<QStringList>& pair) {
        // No pair means the question was cancelled. The order of the two parts is the one
        // newStatusValue() writes: category id, then name.
        if (!pair || pair->size() != 2) return;
        chooseNewStatus(value, CsvNewStatus{pair->at(0), pair->at(1)});
    });
}

// Records the status before setting the target, because setStatusTarget() refreshes at once and
// statusEntries() needs m_newStatusOrder for the label. The order list grows on each call:
// choosing twice for the value "Later" leaves two entries in it.
void ImportTasksDialog::chooseNewStatus(const QString& value, const CsvNewStatus& status) {
    m_newStatuses.insert(value, status);
    m_newStatusOrder.append({value, status});
    setStatusTarget(value, csvNewStatusTarget(status.name));
}

QWidget* ImportTasksDialog::peopleStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(10);
    step.column->addWidget(wizardText(l10n.imwUsersIntro(), &TlColors::text2));
    m_addPeopleSwitch = new TlSwitchRow(l10n.imwAddPeople(), QString());
    m_addPeopleSwitch->setObjectName(QStringLiteral("add-people"));
    connect(m_addPeopleSwitch, &TlSwitchRow::changed, this, [this](bool on) { setAddPeople(on); });
    step.column->addWidget(m_addPeopleSwitch);
    m_peopleRows = new TlKeyedList<QString, ImportMappingRow>(
        step.column, [](const QString& person) { return person; },
        [this](const QString& person) {
            const AppLocalizations& texts = tlCatalogue(this);
            auto* email = new TlTextField(QString());
            email->setHint(texts.impwEmail());
            email->lineEdit()->setPlaceholderText(texts.impwEmail());
            email->lineEdit()->setAccessibleName(person);
            email->setInputHints(Qt::ImhEmailCharactersOnly);
            email->setFixedWidth(kEmailWidth);
            // Goes straight into m_emails without a refresh, as the field already shows the text;
            // the review and the request read it from there.
            connect(email, &TlTextField::edited, this, [this, person](const QString& text) { m_emails.insert(person, text); });
            return new ImportMappingRow(person, email, true, 10);
        },
        [this](ImportMappingRow* row, const QString& person) {
            // Turning the switch off disables the fields but keeps the addresses, so they are back
            // when it is turned on again.
            importShowText(row->control<TlTextField>(), m_emails.value(person), m_addPeople && !m_busy);
        },
        int(step.column->count()));
    return step.page;
}

void ImportTasksDialog::showPeople() {
    m_addPeopleSwitch->setValue(m_addPeople);
    m_addPeopleSwitch->setInteractive(!m_busy);
    m_peopleRows->setValues(m_people);
}

// Lays out the fixed parts and leaves the summary and the preview empty for showReview(). The
// scroll area does not resize its widget, so a wide table keeps its own width and scrolls
// sideways.
QWidget* ImportTasksDialog::reviewStep() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ImportStepPage step = importStepPage(8);
    step.column->addWidget(wizardText(l10n.imwReviewIntro(), &TlColors::text2));
    const ImportStepPage summary = importStepPage(8);
    m_summary = summary.column;
    step.column->addWidget(summary.page);
    step.column->addSpacing(6);
    step.column->addWidget(wizardText(l10n.imwPreview(), &TlColors::text, tlTextRoles().section, false));
    m_preview = new QScrollArea;
    m_preview->setFrameShape(QFrame::NoFrame);
    m_preview->setWidgetResizable(false);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->viewport()->setAutoFillBackground(false);
    step.column->addWidget(m_preview);
    return step.page;
}

// The summary's lines are kept by place and handed their texts; the preview's table is made again only when
// the cells it shows changed, and keeps the place it was scrolled to.
void ImportTasksDialog::showReview() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QString projectName;
    if (!m_projectId) {
        projectName = m_name.trimmed();
    } else {
        const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(*m_projectId));
        if (detail.hasValue()) projectName = detail.value()->name;
    }
    const CsvReviewCounts counts = csvReviewCounts(m_table ? &*m_table : nullptr, m_columns, m_statusValues,
                                                   m_statusMapping, m_people, m_emails, m_addPeople);
    QStringList lines{l10n.imwReviewProject() + QStringLiteral(": ") + projectName,
                      l10n.imwReviewRows(QString::number(counts.rows)),
                      l10n.imwReviewFields(QString::number(counts.fields))};
    // These lines appear only when there is something to count, so the places of later ones shift.
    // The first three are summary0 to summary2; with no status values and no new statuses the
    // people line is summary3, otherwise it comes later. That is why the texts are handed over
    // again on each pass.
    if (counts.statusValues > 0) lines.append(l10n.imwReviewStatuses(QString::number(counts.mappedStatuses)));
    if (counts.newStatuses > 0) lines.append(l10n.imwReviewNewStatuses(QString::number(counts.newStatuses)));
    if (counts.people > 0)
        lines.append(l10n.imwReviewPeople(QString::number(counts.people), QString::number(counts.peopleAdded)));
    // Made on the first pass and not in the constructor, since m_summary exists only once
    // reviewStep() has run.
    if (!m_summaryLines) m_summaryLines = new TlKeyedChildren(m_summary);
    QStringList keys;
    for (int i = 0; i < lines.size(); ++i) keys.append(QStringLiteral("summary%1").arg(i));
    m_summaryLines->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            auto* line = wizardText(QString(), &TlColors::text, tlTextRoles().bodyEmphasis);
            line->setObjectName(keys.at(i));
            return line;
        },
        [&](QWidget* line, qsizetype i) { static_cast<TlLabel*>(line)->setText(lines.at(i)); });

    // Skipped columns are left out, and the others keep the order of the file's headers.
    QStringList mapped;
    if (m_table) {
        for (const QString& header : m_table->headers) {
            if (m_columns.contains(header)) mapped.append(header);
        }
    }
    // Starts with one empty row, which becomes the heading; the loop below adds the data. A file
    // of 12 rows gives 1 + 5 entries, one of 3 rows gives 1 + 3.
    QList<QStringList> cells{{}};
    for (const QString& header : mapped) cells.first().append(importFieldName(l10n, m_columns.value(header)));
    const qsizetype shownRows = m_table ? std::min<qsizetype>(kPreviewRows, m_table->rows.size()) : 0;
    for (qsizetype r = 0; r < shownRows; ++r) {
        QStringList row;
        for (const QString& header : mapped) row.append(m_table->rows.at(r).value(header));
        cells.append(row);
    }
    // Passes also come from changes that do not touch the cells, such as the busy state. The
    // widget test makes sure the first pass builds a table.
    if (m_preview->widget() && cells == m_previewCells) return;
    m_previewCells = cells;
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("preview"));
    auto* grid = new QVBoxLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    auto addRow = [&](const QStringList& cells, bool heading) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (const QString& cell : cells) {
            auto* label = wizardText(cell, heading ? &TlColors::text3 : &TlColors::text, heading ? tlTextRoles().captionStrong : tlTextRoles().body, false);
            label->setFixedWidth(kPreviewCellWidth);
            row->addWidget(label);
        }
        row->addStretch(1);
        grid->addLayout(row);
    };
    for (qsizetype r = 0; r < cells.size(); ++r) addRow(cells.at(r), r == 0);
    // Read before setWidget() replaces the table and set again after the new one has its size, as
    // the bar's range follows the widget.
    const int scrolled = m_preview->horizontalScrollBar()->value();
    m_preview->setWidget(table);  // the table shown before goes with it
    table->adjustSize();
    // The vertical bar is switched off, so the area has to be tall enough for all rows; the height
    // is set again here because the number of rows may have changed.
    m_preview->setFixedHeight(table->sizeHint().height() + 16);
    m_preview->horizontalScrollBar()->setValue(scrolled);
}

// Lets the user pick a file and reads it. m_reading blocks a second pick while one is open, and
// both outcomes have to clear it, or the button would stay disabled.
void ImportTasksDialog::pick() {
    if (m_busy || m_reading) return;
    m_reading = true;
    // The coroutine gets what it needs as parameters, not captures: parameters are copied into its
    // frame, while captures would go with the lambda object when pick() returns. The QPointer
    // tells whether the dialog still exists.
    auto read = [](QPointer<ImportTasksDialog> self, Container* container) -> QCoro::Task<std::optional<CsvFileRead>> {
        QList<PickedFile> files;
        if (DesktopFilePicker picker = container->read(desktopFilePickerProvider)) {
            files = co_await picker();
        } else if (self) {
            for (const QString& path : QFileDialog::getOpenFileNames(self, tlCatalogue(self).deskImChoose()))
                files.append(PickedFile{.path = path});
        }
        // Nothing picked is not an error: the result is empty, and the table read before stays.
        // When several files are picked, the first is read.
        if (files.isEmpty()) co_return std::nullopt;
        co_return co_await readCsvFile(files.first());
    };
    runFor(this, read(QPointer<ImportTasksDialog>(this), &m_container),
           [this](const std::optional<CsvFileRead>& file) {
               m_reading = false;
               if (file) takeFile(*file);
               else refresh();
           },
           [this](const AppException& error) {
               m_reading = false;
               m_error = errorMessage(tlCatalogue(this), error);
               refresh();
           });
    refresh();
}

// Takes over the result of a read. A failed read sets just the error line, so an earlier file
// stays loaded with its mapping and can still be imported.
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
        // The mapping starts afresh for the new headers and has to be set before derive(), which
        // reads it together with the table. The status mapping and the addresses entered earlier
        // are kept.
        m_columns = csvAutoColumns(read.table.headers);
        // Fills in a blank name only. Picking a second file thus keeps the name taken from the
        // first one, just as it keeps a typed one.
        if (m_name.trimmed().isEmpty()) m_name = csvProjectNameOf(read.fileName);
        derive();
        break;
    }
    refresh();
}

// An empty field means the column is skipped. The derive() call can add or take away the statuses
// and people steps, which the refresh then shows in the stepper.
void ImportTasksDialog::setColumnField(const QString& header, const QString& field) {
    if (field.isEmpty()) m_columns.remove(header);
    else m_columns.set(header, field);
    derive();
    refresh();
}

void ImportTasksDialog::setStatusTarget(const QString& value, const QString& target) {
    m_statusMapping.set(value, target);
    refresh();
}

// Stores the address without a refresh, so a page already on screen shows it at its next pass.
void ImportTasksDialog::setEmail(const QString& person, const QString& email) { m_emails.insert(person, email); }

void ImportTasksDialog::setAddPeople(bool on) {
    m_addPeople = on;
    refresh();
}

void ImportTasksDialog::setProjectName(const QString& name) {
    m_name = name;
    refresh();
}

// Checks what an import cannot do without: a name if the project is new, and a column mapped to
// the "key" field, which holds the title. The name is tested first, so one error shows at a time.
// Failing sets the error line and refreshes; passing changes nothing.
bool ImportTasksDialog::fileStepReady() {
    const AppLocalizations& l10n = tlCatalogue(this);
    bool hasKey = false;
    for (const QString& header : m_columns.keys()) hasKey = hasKey || m_columns.value(header) == u"key";
    if (!m_projectId && m_name.trimmed().isEmpty()) m_error = l10n.deskImNameRequired();
    else if (!hasKey) m_error = l10n.deskImNeedTitle();
    else return true;
    refresh();
    return false;
}

// Just the file step has a condition for going on; the back button calls go() directly and skips
// it.
void ImportTasksDialog::next() {
    if (m_step == csvStepFile && !fileStepReady()) return;
    go(1);
}

// Moves by a number of places in the current list, held within its ends: with three steps, going
// on from place 2 gives clamp(3, 0, 2) = 2. A current step that is no longer in the list has index
// -1, so a move in either direction lands on place 0.
void ImportTasksDialog::go(int by) {
    const QList<int> list = steps();
    const int position = int(list.indexOf(m_step));
    const int target = list.at(std::clamp(position + by, 0, int(list.size()) - 1));
    m_error.reset();
    // Done on each entry to this step, because the columns or the file may have changed since; the
    // mapping so far is handed in along with the values now present.
    if (target == csvStepStatuses) m_statusMapping = rebuildStatusMapping(m_statusMapping, m_statusValues, statusChoices());
    if (target == csvStepPeople) {
        for (const QString& person : m_people) {
            // Tests for the key and not for an empty text, so an address the user cleared is not
            // filled in again when the step is entered once more.
            if (!m_emails.contains(person)) m_emails.insert(person, csvPrefilledEmail(person));
        }
    }
    m_step = target;
    // A plain refresh() would not do here, since entering the statuses step also has to start
    // watching the categories.
    m_watcher->rebuild();
}

// Copies the state into a request and starts the run. The requirements of the file step are
// checked again, and a failure shows its error on the current step.
void ImportTasksDialog::runImport() {
    if (m_busy || !m_table || !m_csvText) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Read up front and captured by value, so that the landed callback can open the new project
    // without touching the dialog, which may be gone by then.
    const auto router = m_container.read(deskRouterProvider);
    if (!fileStepReady()) return;
    CsvImportRequest request;
    request.projectId = m_projectId;
    request.projectName = m_name.trimmed();
    request.noStatusText = l10n.errorGenericBody();
    request.csvText = *m_csvText;
    request.fields = csvFieldList(m_columns);
    request.statusMapping = m_statusMapping;
    request.newStatuses = m_newStatuses;
    request.people = csvPersonRecords(m_people, m_emails, m_addPeople);
    request.importMembers = csvImportMembers(m_addPeople, m_people);
    m_error.reset();
    const bool newProject = !m_projectId;
    // The import runs on whatever becomes of the dialog meanwhile; a project it made opens once it landed.
    runDialogWrite<QString>(this, runCsvImport(m_container, std::move(request), m_created),
                            {.busy =
                                 [this](bool busy) {
                                     m_busy = busy;
                                     refresh();
                                 },
                             .landed =
                                 [router, newProject](const QString& target) {
                                     if (newProject && router && Routes::isSafeId(target)) router->go(Routes::project(target));
                                 },
                             .notice = [](const AppLocalizations& texts, const QString&) { return texts.deskImStarted(); },
                             .failed = [this](const AppException& error) {
                                 m_error = errorMessage(tlCatalogue(this), error);
                                 refresh();
                             }});
}

// Gives the dialog's result to the caller; closing without one, as the cancel button does, counts
// as false.
QCoro::Task<bool> showImportTasksDialog(QWidget* context, Container& container, std::optional<QString> projectId) {
    const std::optional<bool> imported =
        co_await showDeskDialog<bool>(context, new ImportTasksDialog(container, std::move(projectId)));
    co_return imported.value_or(false);
}

}  // namespace tallowen

#include "moc_import_tasks_dialog.cpp"
