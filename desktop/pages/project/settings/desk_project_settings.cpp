/*
 * Shows a project's settings one section at a time and keeps its edits until Save. The loaded
 * project gives two copies of the form, the last saved one and the one being edited; while they
 * differ, Reset and Save are on offer and the router's leave guard asks before the page goes.
 * Provider changes enter through rebuild(), and only the first load makes the fields, the header
 * and the navigation, so later loads leave typed edits alone. Edits pass through setForm(), which
 * refreshes the header and then either the parts that follow the texts or the whole section.
 */
#include "desktop/pages/project/settings/desk_project_settings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "desktop/pages/project/settings/desk_delivery_confidence.h"
#include "desktop/pages/project/settings/desk_estimation_section.h"
#include "desktop/pages/project/settings/desk_github_panel.h"
#include "desktop/pages/project/settings/desk_phases_section.h"
#include "desktop/pages/project/settings/desk_task_export_section.h"
#include "desktop/pages/project/settings/project_settings_form.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "desktop/utils/desk_texts.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/presentation/delete_project_dialog.h"
#include "features/tasks/application/project_updates.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The order here is both the navigation's order from top to bottom and the order the arrow keys
// step through. The project type changes only the fourth entry, so the list has nine sections
// either way.
QList<DeskPsSection> deskPsSections(bool software) {
    using S = DeskPsSection;
    QList<S> list{S::general, S::advanced, S::privacy};
    list.append(software ? S::estimation : S::phases);
    list.append({S::statuses, S::customColumns, S::integrations, S::taskExport, S::danger});
    return list;
}

// With a maximum of 24, "7" gives 7, "250" gives 24 and an empty text gives 0. Text that does not
// parse also gives the maximum, so callers have to keep other characters out, as numberField does
// with its validator.
int deskPsClampNumber(const QString& text, int maximum) {
    const QString digits = text.trimmed();
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // More digits than a number holds are past every maximum.
    if (!ok) return maximum;
    // The value is clamped as a 64-bit number before it is narrowed to int. 3000000000 therefore
    // becomes the maximum instead of wrapping round to some other int.
    return int(std::clamp<qlonglong>(value, 0, maximum));
}

namespace {

// The switch has no default case, so a compiler that warns about unhandled enum values can point
// at a section added without a label. The empty return below serves only values outside the enum.
QString sectionLabel(const AppLocalizations& l10n, DeskPsSection section) {
    switch (section) {
    case DeskPsSection::general: return l10n.deskPsGeneral();
    case DeskPsSection::advanced: return l10n.deskPsAdvanced();
    case DeskPsSection::privacy: return l10n.deskPsPrivacy();
    case DeskPsSection::estimation: return l10n.psEstimationTitle();
    case DeskPsSection::phases: return l10n.deskTemplatePhasesTitle();
    case DeskPsSection::statuses: return l10n.deskTemplateStatusesTitle();
    case DeskPsSection::customColumns: return l10n.pdCustomColumnsSectionTitle();
    case DeskPsSection::integrations: return l10n.deskIntegrations();
    case DeskPsSection::taskExport: return l10n.ptxTaskExportTab();
    case DeskPsSection::danger: return l10n.deskPsDanger();
    }
    return {};
}

TlIcon sectionIcon(DeskPsSection section) {
    switch (section) {
    case DeskPsSection::general: return psicon::tune;
    case DeskPsSection::advanced: return psicon::advanced;
    case DeskPsSection::privacy: return psicon::lock;
    case DeskPsSection::estimation: return psicon::ruler;
    case DeskPsSection::phases: return psicon::flag;
    case DeskPsSection::statuses: return psicon::columns;
    case DeskPsSection::customColumns: return psicon::table;
    case DeskPsSection::integrations: return psicon::puzzle;
    case DeskPsSection::taskExport: return psicon::download;
    case DeskPsSection::danger: return psicon::warning;
    }
    return {};
}

QString decimalText(int value) {
    return QString::number(value);
}

// The field whose text only digits may change; each change reports the number held to 0..maximum, and a
// number past the maximum is written back as the maximum, so the field always shows what Save sends.
TlTextField* numberField(const QString& label, int maximum, std::function<void(int)> change) {
    // The field is returned without a parent, so the caller must place it somewhere that owns it.
    auto* field = new TlTextField(QString());
    field->setAccessibleName(label);
    field->setFixedWidth(150);
    field->setInputHints(Qt::ImhDigitsOnly);
    field->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field->lineEdit()));
    QObject::connect(field, &TlTextField::edited, field, [field, maximum, change](const QString& text) {
        const int value = deskPsClampNumber(text, maximum);
        // The comparison is with the number's plain form, so "250" under a maximum of 24 is
        // rewritten as "24" and "07" as "7". An empty text is left as it is, so the user can clear
        // the field and type afresh; the form holds 0 meanwhile.
        if (!text.trimmed().isEmpty() && text.trimmed() != QString::number(value)) field->setText(QString::number(value));
        change(value);
    });
    return field;
}

}  // namespace

// ---- page ----

DeskProjectSettings::DeskProjectSettings(Container& container, QString projectId, DeskStatusesListBuilder statuses,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_statuses(std::move(statuses)) {
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // rebuild() reads m_watcher itself, so the pointer has to be assigned before the first run,
    // which is started at the end of the constructor.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) {
        // Before the first load there is no header, navigation or section to put into another
        // language, so a language change has nothing to do then.
        if (m_body) {
            refreshHeader();
            rebuildNav();
            rebuildContent();
        }
    });
    // The router holds this function beyond the constructor. Through the QPointer it finds out
    // that the page has gone, and then it lets the navigation go ahead instead of calling into a
    // deleted object.
    QPointer<DeskProjectSettings> self(this);
    container.read(deskRouterProvider)->setLeaveGuard(this, [self](std::function<void()> proceed) {
        return !self || self->askBeforeLeaving(std::move(proceed));
    });
    m_watcher->rebuild();
}

// Takes back the guard registered in the constructor, under the same key, this page.
DeskProjectSettings::~DeskProjectSettings() {
    m_container.read(deskRouterProvider)->clearLeaveGuard(this);
}

// The comparison is with the last saved form, so an edit undone by hand leaves nothing to save.
// Before the first load there are no forms to compare, and the page counts as unchanged.
bool DeskProjectSettings::isDirty() const {
    return m_loaded && !(m_form == m_initial);
}

// All three providers are watched before any branch, so each run depends on the same ones whether
// the project is loading, failed or loaded.
void DeskProjectSettings::rebuild() {
    const AsyncValue<JsonMap> raw = m_watcher->watch(rawProjectProvider(m_projectId));
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    // The rights and the project type are stored before showLoaded() runs, because the header, the
    // navigation and the section's key are all worked out from these members.
    m_canManage = permissions->canManageSettings;
    m_canDelete = permissions->canDelete;
    m_canAssignPm = permissions->canAssignPm;
    // Until the detail has arrived the project counts as not being software, so the navigation
    // first offers phases. The run that follows the detail's arrival puts estimation in its place
    // if needed.
    m_software = detail.hasValue() && detail.value()->projectType == QStringLiteral("software");
    if (raw.hasValue()) {
        showLoaded(raw.value());
        return;
    }
    // The deletion is deferred because this run may have been set off by the error view's own
    // retry signal, and that view must live until its signal has returned.
    if (m_state) m_state->deleteLater();
    if (raw.hasError()) {
        auto* error = new TlErrorState(raw.error(), true);
        // The raw project is watched above, so making it invalid starts a new load whose progress
        // comes back through rebuild().
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(*rawProjectProvider(m_projectId)); });
        m_state = error;
    } else {
        m_state = new TlSkeletonList(6);
    }
    m_outer->addWidget(m_state);
}

void DeskProjectSettings::showLoaded(const JsonMap& raw) {
    // The raw data is renewed on every load, even when the form is not, since save() and the
    // sections are handed the latest m_raw along with the form.
    m_raw = raw;
    if (m_state) {
        m_state->deleteLater();
        m_state = nullptr;
    }
    // Only the first load fills the form. A later one, for instance after a change of rights,
    // leaves m_initial and m_form alone, so edits not yet saved survive it.
    if (!m_loaded) {
        m_loaded = true;
        m_initial = ProjectForm::fromRaw(raw);
        m_form = m_initial;
        makeFields();
        // m_body is still null here, so reset() only writes the loaded values into the new fields
        // and stops before it touches a header or section that does not exist yet.
        reset();

        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(makeHeader());
        column->addWidget(new TlDivider);
        column->addLayout(makeSections(), 1);
        m_outer->addWidget(m_body);
    }
    // These run on every load, not only the first, since the rights and the project type may have
    // changed with it.
    refreshHeader();
    rebuildNav();
    rebuildContent();
}

// The form's fields, each edit handed to the form.
void DeskProjectSettings::makeFields() {
    // The fields are made once and held as members for the life of the page, because the general
    // section that shows them is destroyed and made again as the user moves about.
    m_name = new TlTextField(QString());
    m_key = new TlTextField(QString());
    m_client = new TlTextField(QString());
    m_notes = new TlTextArea(QString(), 3, 6);
    m_name->setObjectName(QStringLiteral("ps-name"));
    m_key->setObjectName(QStringLiteral("ps-key"));
    m_key->setFixedWidth(130);
    // A key has at most five characters, and the validator lets through only letters and digits.
    // The empty text passes both, so completeness is left to the isValid() check in save().
    m_key->lineEdit()->setMaxLength(5);
    m_key->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), m_key->lineEdit()));
    // Each handler copies the form as it stands at that moment and changes one value in it, so
    // edits to different fields add up. An emptied number field puts 0 into the form.
    m_manDays = numberField(QString(), 100000, [this](int value) {
        setForm(m_form.copyWith([value](ProjectFormFields& f) { f.manDays = value; }));
    });
    m_hours = numberField(QString(), 24, [this](int value) {
        setForm(m_form.copyWith([value](ProjectFormFields& f) { f.hoursPerDay = value; }));
    });
    connect(m_name, &TlTextField::edited, this, [this](const QString& text) {
        setForm(m_form.copyWith([text](ProjectFormFields& f) { f.name = text; }));
    });
    connect(m_key, &TlTextField::edited, this, [this](const QString& text) {
        setForm(m_form.copyWith([text](ProjectFormFields& f) { f.key = text; }));
    });
    connect(m_client, &TlTextField::edited, this, [this](const QString& text) {
        setForm(m_form.copyWith([text](ProjectFormFields& f) { f.clientName = text; }));
    });
    connect(m_notes, &TlTextArea::edited, this, [this](const QString& text) {
        setForm(m_form.copyWith([text](ProjectFormFields& f) { f.notes = text; }));
    });
}

// Back, the title, the unsaved mark, Reset and Save.
QWidget* DeskProjectSettings::makeHeader() {
    // The buttons and labels are made without text. refreshHeader() fills them in, so the first
    // showing and a later change of language take the same path.
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 10);
    row->setSpacing(12);
    m_back = new TlButton(QString(), TlButtonVariant::secondary);
    m_back->setCompact(true);
    m_back->setMinimumButtonHeight(32);
    m_back->setLeadingIcon(psicon::back);
    connect(m_back, &TlButton::clicked, this, &DeskProjectSettings::back);
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    // With its width hint ignored, a long project name cannot widen the header. The title gets
    // whatever room the buttons leave, through its stretch of 1.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_unsaved = psMuted(QString(), tlTextRoles().caption);
    m_unsaved->setWrapping(false);
    m_reset = new TlButton(QString(), TlButtonVariant::secondary);
    m_reset->setCompact(true);
    m_reset->setMinimumButtonHeight(32);
    connect(m_reset, &TlButton::clicked, this, &DeskProjectSettings::reset);
    m_save = new TlButton(QString(), TlButtonVariant::primary);
    m_save->setCompact(true);
    m_save->setMinimumButtonHeight(32);
    connect(m_save, &TlButton::clicked, this, &DeskProjectSettings::save);
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
    row->addWidget(m_unsaved);
    row->addWidget(m_reset);
    row->addWidget(m_save);
    return header;
}

// The sections' navigation beside the scrolled slot of the section shown.
QHBoxLayout* DeskProjectSettings::makeSections() {
    auto* lower = new QHBoxLayout;
    lower->setSpacing(0);
    m_nav = new QWidget;
    m_nav->setFixedWidth(210);
    auto* navLayout = new QVBoxLayout(m_nav);
    navLayout->setContentsMargins(14, 14, 14, 14);
    navLayout->setSpacing(4);
    navLayout->addStretch(1);
    // Items are known by their section's number. The first function gives that key, the second
    // makes an item for a new key, and the third brings an existing item's label and selection up
    // to date.
    m_navItems = new TlKeyedList<DeskPsSection, PsNavItem>(
        navLayout, [](DeskPsSection section) { return QString::number(int(section)); },
        [this](DeskPsSection section) {
            return new PsNavItem(sectionLabel(tlCatalogue(this), section), sectionIcon(section), section == m_section,
                                 section == DeskPsSection::danger,
                                 [this, section] { selectSection(section); });
        },
        [this](PsNavItem* item, DeskPsSection section) {
            item->setLabel(sectionLabel(tlCatalogue(this), section));
            item->setSelected(section == m_section);
        });
    lower->addWidget(m_nav);
    auto* line = new TlDivider;
    // One pixel wide and free to grow in height, the divider stands as an upright line between the
    // navigation and the section.
    line->setFixedWidth(1);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    lower->addWidget(line);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    holderRow->addStretch(0);
    m_sectionSlot = new TlKeyedChildren(holderRow, 0);
    m_scroll->setWidget(holder);
    lower->addWidget(m_scroll, 1);
    return lower;
}

void DeskProjectSettings::refreshHeader() {
    if (!m_body) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_back->setText(l10n.deskPsBack());
    // The title shows the saved name, not the one being typed, so it changes only once a save has
    // succeeded.
    m_title->setText(l10n.deskSettings() + QStringLiteral(" · ") + m_initial->name);
    m_unsaved->setText(l10n.unsavedChanges());
    m_unsaved->setVisible(isDirty());
    m_reset->setText(l10n.deskCpoReset());
    // Reset is shut while a save runs, as its outcome decides which values count as saved. Save
    // needs the right to manage as well; Reset does not, since it changes nothing outside the
    // page.
    m_reset->setEnabled(isDirty() && !m_saving);
    m_save->setText(l10n.save());
    m_save->setEnabled(isDirty() && m_canManage && !m_saving);
    m_save->setLoading(m_saving);
}

void DeskProjectSettings::rebuildNav() {
    if (!m_navItems) return;
    // The focus is read before the items change, because the focused item may be one that
    // setValues() removes. Afterwards it goes to the selected item, so the arrow keys go on
    // working from there.
    const bool navFocused = tlFocusIn(m_nav) != nullptr;
    m_navItems->setValues(deskPsSections(m_software));
    // There is no such item when m_section is not in the list for this project type; the focus is
    // then left alone.
    PsNavItem* selected = m_navItems->childFor(QString::number(int(m_section)));
    if (navFocused && selected) selected->setFocus(Qt::OtherFocusReason);
}

// Only the section shown changes. The form is not touched, so unsaved edits in one section are
// still there after a visit to another.
void DeskProjectSettings::selectSection(DeskPsSection section) {
    if (section == m_section) return;
    m_section = section;
    rebuildNav();
    rebuildContent();
}

void DeskProjectSettings::keyPressEvent(QKeyEvent* event) {
    // Up and down move through the sections while the navigation has the focus.
    if (m_nav && m_nav->isAncestorOf(focusWidget()) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const QList<DeskPsSection> list = deskPsSections(m_software);
        // A section missing from the current list counts as the first one, so Down then goes to
        // the second entry.
        qsizetype at = list.indexOf(m_section);
        if (at < 0) at = 0;
        // The position stops at both ends rather than wrapping: Up on the first entry gives -1,
        // held to 0, and selectSection() returns at once because nothing has changed.
        at = qBound<qsizetype>(0, at + (event->key() == Qt::Key_Down ? 1 : -1), list.size() - 1);
        selectSection(list.at(at));
        return;
    }
    QWidget::keyPressEvent(event);
}

PsFormState DeskProjectSettings::formState(bool general) {
    // A snapshot of the forms, the raw project and the rights. Sections do not see later changes
    // by themselves; each change has to be handed to them as a new state.
    PsFormState state{m_form, m_initial, m_raw, m_canManage, m_canAssignPm};
    if (!general) return state;
    // The general section's lists: watched while it is shown, so it follows them as they arrive.
    const auto listOf = [](const auto& value) { return value.hasValue() ? value.value() : std::decay_t<decltype(value.value())>(); };
    // A list that is still loading or has failed counts as empty, so the general section can be
    // shown without waiting for all five.
    state.statuses = listOf(m_watcher->watch(projectStatusesProvider));
    state.healths = listOf(m_watcher->watch(projectHealthsProvider));
    state.categories = listOf(m_watcher->watch(projectCategoriesProvider));
    state.priorities = listOf(m_watcher->watch(projectPrioritiesProvider));
    state.members = listOf(m_watcher->watch(projectMemberListProvider(m_projectId)));
    return state;
}

void DeskProjectSettings::rebuildContent() {
    if (!m_sectionSlot) return;
    // A non-software project has no estimation section, so general stands in for it. m_section
    // itself keeps its value, so estimation appears once the detail says the project is software.
    DeskPsSection shown = m_section;
    if (shown == DeskPsSection::estimation && !m_software) shown = DeskPsSection::general;
    // The section is made for its rights and language; after that the form sections are handed every change of
    // the form in place, and the self-saving sections keep their own state.
    const QString key = QString::number(int(shown)) + (m_canManage ? u'm' : u'-') + (m_canDelete ? u'd' : u'-') +
                        tlCatalogue(this).localeName();
    // Both functions given to setParts() below refer to this local, so they may only be called
    // before this method returns.
    const PsFormState state = formState(shown == DeskPsSection::general);
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // The key joins section, rights and locale, so someone who may manage but not delete has a key
    // with "m-" after the section's number. A page with the same key is kept and updated by the
    // second function, which finds the form sections inside it; for the other sections it finds
    // nothing and changes nothing.
    m_sectionSlot->setParts({{key, [this, shown, &state] { return makeSection(shown, state); },
                              [&state](QWidget* page) {
                                  if (auto* general = page->findChild<PsGeneralSection*>()) general->setState(state);
                                  if (auto* advanced = page->findChild<PsAdvancedSection*>()) advanced->setState(state);
                                  if (auto* privacy = page->findChild<PsPrivacySection*>()) privacy->setState(state);
                              }}});
    QWidget* page = m_sectionSlot->child(key);
    // A different page means the section was made anew, so the offset read before the swap is put
    // back, within the scroll bar's range. A page updated in place is not scrolled.
    if (page != m_content.data() && m_scroll->verticalScrollBar()) m_scroll->verticalScrollBar()->setValue(scrolled);
    m_content = page;
}

// Qt deletes a widget's children along with it, so before a new section is built the six fields
// are taken back from the old one and hidden. Without this they would be deleted with the old
// general section, and m_name and the others would dangle.
QWidget* DeskProjectSettings::makeSection(DeskPsSection shown, const PsFormState& state) {
    // The form's text fields outlive the sections that show them.
    for (QWidget* kept : QList<QWidget*>{m_name, m_key, m_client, m_notes, m_manDays, m_hours})
        if (kept) kept->setParent(this), kept->hide();
    const AppLocalizations& l10n = tlCatalogue(this);
    // Sections change the form only through these two functions, so edits made in them go through
    // setForm() just as typed ones do.
    const PsFormActions actions{
        [this](const std::function<void(ProjectFormFields&)>& edit) { setForm(m_form.copyWith(edit)); },
        [this](bool start) { pickDate(start); }};
    auto* page = new QWidget;
    page->setMaximumWidth(760);
    TlPageBuilder builder(page);
    builder.column()->setContentsMargins(20, 20, 20, 20);
    builder.column()->setSpacing(0);
    // Without the right to manage, the section is still built, with this notice above it.
    if (!m_canManage) {
        builder.add(psText(l10n.deskPsNoView(), tlTextRoles().body, &TlColors::text3));
        builder.column()->addSpacing(12);
    }
    switch (shown) {
    case DeskPsSection::general:
        builder.add(new PsGeneralSection(m_container, m_projectId, {m_name, m_key, m_client, m_notes, m_manDays, m_hours},
                                         actions, state));
        break;
    case DeskPsSection::advanced: builder.add(new PsAdvancedSection(actions, state)); break;
    case DeskPsSection::privacy: builder.add(new PsPrivacySection(actions, state)); break;
    case DeskPsSection::danger: builder.add(danger()); break;
    case DeskPsSection::estimation: builder.add(new DeskEstimationSection(m_container, m_projectId, m_canManage)); break;
    case DeskPsSection::phases: builder.add(new DeskPhasesSection(m_container, m_projectId, m_canManage)); break;
    case DeskPsSection::statuses: {
        builder.add(psText(l10n.ppsStatusesHint(), tlTextRoles().caption, &TlColors::text3));
        builder.column()->addSpacing(12);
        // The builder is passed in by whoever makes the page and may be empty; then only the hint
        // is shown.
        if (m_statuses) builder.add(m_statuses(m_container, m_projectId, m_canManage));
        break;
    }
    case DeskPsSection::customColumns:
        builder.add(new DeskCustomColumnsSection(m_container, m_projectId, m_canManage));
        break;
    case DeskPsSection::integrations:
        builder.add(new DeskProjectIntegrationsSection(m_container, m_projectId, m_canManage));
        break;
    case DeskPsSection::taskExport: builder.add(new DeskTaskExportSection(m_container, m_projectId)); break;
    }
    builder.stretch();
    return page;
}

void DeskProjectSettings::setForm(const ProjectForm& form) {
    // An edit that leaves the form equal ends here, so it causes no refresh and cannot go round in
    // a circle.
    if (form == m_form) return;
    const bool texts = form->name != m_form->name || form->key != m_form->key || form->clientName != m_form->clientName ||
                       form->notes != m_form->notes || form->manDays != m_form->manDays ||
                       form->hoursPerDay != m_form->hoursPerDay;
    // The old form is given the six new text values and compared with the new form. Typing a name
    // makes them equal, so only texts changed; a name changed together with a date leaves them
    // different, and the section gets the whole new state.
    ProjectForm before = m_form;
    m_form = form;
    // A change typed into a text field updates only what follows it, so the field keeps its focus.
    const bool onlyTexts = texts && before.copyWith([&](ProjectFormFields& f) {
        f.name = form->name, f.key = form->key, f.clientName = form->clientName, f.notes = form->notes;
        f.manDays = form->manDays, f.hoursPerDay = form->hoursPerDay;
    }) == form;
    // The header comes first on both paths, because any edit may turn the form from saved to
    // unsaved or back.
    refreshHeader();
    if (onlyTexts) {
        textsChanged();
    } else {
        rebuildContent();
    }
}

// Does nothing while another section is shown, or before there is one, as there is then no general
// section to find.
void DeskProjectSettings::textsChanged() {
    if (m_content)
        if (auto* general = m_content->findChild<PsGeneralSection*>()) general->textsChanged(m_form);
}

void DeskProjectSettings::reset() {
    m_name->setText(m_initial->name);
    m_key->setText(m_initial->key);
    m_client->setText(m_initial->clientName);
    m_notes->setText(m_initial->notes);
    m_manDays->setText(decimalText(m_initial->manDays));
    m_hours->setText(decimalText(m_initial->hoursPerDay));
    if (m_body) {
        // Values without a text field of their own, such as the dates, come back through this
        // assignment and reach the section by way of rebuildContent().
        m_form = m_initial;
        refreshHeader();
        rebuildContent();
    }
}

void DeskProjectSettings::save() {
    // A second call while a save is running is dropped, so one set of edits is not sent twice.
    if (m_saving || !m_loaded) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlMessenger messenger = TlMessenger::of(this);
    if (!m_form.isValid()) {
        messenger.show(l10n.projectFormIncomplete(), TlNoticeOptions{.kind = TlNoticeKind::error});
        return;
    }
    // pickDate() takes either date without looking at the other, so their order is checked here,
    // before anything is sent.
    if (!deskPsDatesInOrder(m_form)) {
        messenger.show(l10n.deskPsDateOrder(), TlNoticeOptions{.kind = TlNoticeKind::error});
        return;
    }
    m_saving = true;
    refreshHeader();
    // The form can still be edited while the save runs, so the copy that was sent is kept. If "A"
    // is sent and the user types on to "AB", success makes "A" the saved name and "AB" still
    // counts as unsaved.
    const ProjectForm sent = m_form;
    auto actions = m_container.read(projectActionsProvider(m_projectId));
    auto l10nHandle = tlCatalogueHandle(this);
    runFor(
        this, actions->save(sent, m_raw),
        [this, sent, messenger, l10nHandle] {
            m_initial = sent;
            m_saving = false;
            refreshHeader();
            rebuildContent();
            messenger.success(l10nHandle->projectSaved());
        },
        [this, messenger](const AppException& error) {
            // m_initial and m_form stay as they were, so the edits still count as unsaved and Save
            // can be pressed again.
            m_saving = false;
            refreshHeader();
            messenger.error(error);
        });
}

// True lets the navigation go on at once. False holds it back, and proceed() is then called later
// if the user agrees to discard the changes.
bool DeskProjectSettings::askBeforeLeaving(std::function<void()> proceed) {
    if (!isDirty()) return true;
    // While the question is open, a further attempt to leave is refused without a second dialog,
    // and its proceed() is dropped.
    if (m_asking) return false;
    m_asking = true;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.discard(), l10n.discardChangesTitle(),
                         {.message = l10n.discardProjectChangesBody(), .destructive = true}),
           [this, proceed](bool yes) {
               // The flag is cleared before proceed(), since leaving may destroy the page and no
               // member should be touched after that.
               m_asking = false;
               if (yes) proceed();
           });
    return false;
}

void DeskProjectSettings::back() {
    QPointer<DeskProjectSettings> self(this);
    const QString target = Routes::project(m_projectId);
    Container* container = &m_container;
    // Leaving replaces the location with the project's; the guard asks first while there are changes.
    container->read(deskRouterProvider)->go(target);
    Q_UNUSED(self);
}

void DeskProjectSettings::pickDate(bool start) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QDate> current = start ? m_form->startDate : m_form->endDate;
    std::optional<QDateTime> at;
    // The sheet takes a point in time, so the day is handed over as its local midnight.
    if (current) at = QDateTime(*current, QTime(0, 0));
    const QDateTime now = m_container.read(clockProvider)->now();
    runFor(this, showDateSheet(this, at, now, start ? l10n.fieldStartDate() : l10n.deskPsEndDate()),
           [this, start](const std::optional<DateSheetResult>& result) {
               // No result means the sheet was closed without a choice, and the form stays as it
               // is. A result without a date is a choice too, and clears the date.
               if (!result) return;
               std::optional<QDate> day;
               // The day is read in local time, matching the local midnight handed in. Two hours
               // ahead of UTC, 22:00 UTC on 9 May is midnight on 10 May, so the form gets the
               // 10th; read in UTC it would be a day early.
               if (result->date) day = result->date->toLocalTime().date();
               setForm(m_form.copyWith([start, day](ProjectFormFields& f) { (start ? f.startDate : f.endDate) = day; }));
           });
}

QWidget* DeskProjectSettings::danger() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* card = new PsCard(l10n.deskPsDanger(), true);
    card->body()->addWidget(psMuted(l10n.deskPsDangerBody(), tlTextRoles().caption));
    card->body()->addSpacing(12);
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(psText(l10n.deskPsDeleteTitle(), tlTextRoles().heading));
    texts->addWidget(psMuted(m_canDelete ? l10n.deskPsDeleteBody() : l10n.deskPsNoDelete(), tlTextRoles().caption));
    row->addLayout(texts, 1);
    // Without the right to delete there is no button, and the text above says so instead. The
    // right is part of the section's key, so the card is made anew when it changes.
    if (m_canDelete) {
        row->addSpacing(16);
        auto* remove = new TlButton(l10n.deleteProject(), TlButtonVariant::danger);
        remove->setCompact(true);
        remove->setMinimumButtonHeight(32);
        remove->setObjectName(QStringLiteral("ps-delete"));
        connect(remove, &TlButton::clicked, this, [this] {
            // navigate may run after this page has been destroyed, so it holds the container by
            // pointer and the page by QPointer instead of going through this.
            Container* container = &m_container;
            QPointer<DeskProjectSettings> self(this);
            auto navigate = [container, self](const QString& location) {
                // The project is gone: nothing is left to keep, so the page lets go before leaving.
                if (self) container->read(deskRouterProvider)->clearLeaveGuard(self);
                container->read(deskRouterProvider)->go(location);
            };
            // The dialog is given the saved name, not one typed but not yet saved. Leaving is done
            // by navigate, so the handler for the finished dialog has nothing to do.
            runFor(this, confirmDeleteProject(this, m_container, m_projectId, m_initial->name, navigate), [] {});
        });
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }
    card->body()->addLayout(row);
    return card;
}

}  // namespace tallowen

#include "moc_desk_project_settings.cpp"
