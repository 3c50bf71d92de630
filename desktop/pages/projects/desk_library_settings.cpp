/*
 * Shows the project settings chosen by `included` as an editable form and reports each edit
 * through a callback. The constructor builds the controls once; rebuild() then fills the two menus
 * and the check boxes from m_form, and runs through the StateWatcher so that the lists it watches
 * can trigger it again. User edits go through change(), which stores an edited copy of the form,
 * calls the callback and refreshes. setForm() takes a form from outside without that callback.
 * Text fields are not touched by rebuild(), so a refresh does not disturb typing.
 */
#include "desktop/pages/projects/desk_library_settings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/field_numbers.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_list_state.h"
#include "features/teams/data/team_members_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Keys of the form's `advanced` map. The order has to match the cases in flagLabel, and the loop
// in the constructor counts to 6, so a new flag needs a change in all three places.
const char* const kFlags[] = {"use_manual_progress",      "use_weighted_progress",  "use_time_progress",
                              "auto_assign_task_creator", "restrict_task_creation", "phase_assignees_enabled"};

// Every member of the team, while the manager menu is shown.
const FutureProvider<QList<TeamMemberRow>> libraryMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<TeamMemberRow>> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->all();
    },
    ProviderOptions{.name = "libraryMembersProvider"});

// `index` is a position in kFlags; the default case serves the last one, 5.
QString flagLabel(const AppLocalizations& l10n, int index) {
    switch (index) {
        case 0: return l10n.lptManualProgress();
        case 1: return l10n.lptWeightedProgress();
        case 2: return l10n.lptTimeProgress();
        case 3: return l10n.lptAutoAssign();
        case 4: return l10n.lptRestrict();
        default: return l10n.lptPhaseAssignees();
    }
}

TlLabel* settingsCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    return label;
}

// Runs `left` when the watched line edit loses focus.
class FocusLeave : public QObject {
public:
    FocusLeave(QObject* parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}

protected:
    // Passes the event on to the base filter, which returns false, so the line edit still handles
    // its own loss of focus. Returning true would swallow the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) m_left();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

// A check box in front of its label; the whole row toggles.
class FlagRow : public QWidget {
public:
    // The row's handlers do not move the tick themselves. They pass the opposite value to `set`,
    // and the tick follows when rebuild() calls setOn with what the form holds.
    FlagRow(const QString& label, bool on, std::function<void(bool)> set) : m_set(std::move(set)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        m_box = new TlCheckBox(on);
        m_box->setAccessibleName(label);
        auto* text = new TlLabel(label);
        text->setStyleRole(&TlTextTheme::body, &TlColors::text);
        row->addWidget(m_box);
        row->addWidget(text, 1);
    }
    void setOn(bool on) { m_box->setChecked(on); }
    bool isOn() const { return m_box->isChecked(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_set(!m_box->isChecked());
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Space does the same as a click. Other keys go to QWidget, which leaves them unhandled so
        // that the parent can have them.
        if (event->key() == Qt::Key_Space) return m_set(!m_box->isChecked());
        QWidget::keyPressEvent(event);
    }

private:
    TlCheckBox* m_box;
    std::function<void(bool)> m_set;
};

}  // namespace

// Text that does not parse gives no value. Without a minimum the lower limit is 0, so -3 becomes
// 0. With limits 1 and 24, "0.5" gives 1, "30" gives 24 and 8 stays as it is.
std::optional<double> libraryNumber(const QString& text, const QLocale& locale, std::optional<double> min,
                                    std::optional<double> max) {
    const std::optional<double> value = parseLocaleNumber(text, locale);
    if (!value) return std::nullopt;
    if (*value < min.value_or(0)) return min.value_or(0);
    if (max && *value > *max) return *max;
    return value;
}

// No value gives an empty text, which keeps an unset field apart from one that holds 0. Day counts
// use the precision of hours too, the same one the input filter gets.
QString libraryNumberText(const std::optional<double>& value, const QLocale& locale) {
    return value ? fieldNumberText(*value, fieldDecimals(NumberKind::hours), locale) : QString();
}

// Controls of a group that is left out are not created: their pointers stay null and their lists
// have no entry, which rebuild() and numberField() rely on.
DeskLibrarySettings::DeskLibrarySettings(Container& container, TextSet included, LibrarySettingsForm form,
                                         Changed changed, QWidget* parent)
    : QWidget(parent), m_container(container), m_included(std::move(included)), m_form(std::move(form)),
      m_changed(std::move(changed)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const AuthUser user = container.read(currentUserProvider);
    // The manager menu and the budget need this in addition to being included. The user is read
    // once, so the choice holds for the life of the widget.
    const bool manager = user->owner || user->isAdmin;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TlDivider);
    auto* title = new TlLabel(l10n.lptReview());
    title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    auto* hint = new TlLabel(l10n.lptReviewHint());
    hint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    hint->setWrapping(true);
    column->addWidget(title);
    column->addWidget(hint);

    if (m_included.contains(QStringLiteral("category"))) {
        column->addWidget(settingsCaption(l10n.deskColCategory()));
        // Starts without label and entries; rebuild() supplies both, as it does for the manager
        // menu.
        m_category = new DeskMenuChip(QString(), TlIcon(), false, {});
        column->addWidget(m_category, 0, Qt::AlignLeft);
    }
    if (m_included.contains(QStringLiteral("projectManager")) && manager) {
        column->addWidget(settingsCaption(l10n.projectManager()));
        m_manager = new DeskMenuChip(QString(), TlIcon(), false, {});
        column->addWidget(m_manager, 0, Qt::AlignLeft);
    }
    // The pointer to member lets one loop read and write three different fields of the form. An
    // empty `min` still means at least 0, because libraryNumber falls back to that.
    struct NumberSpec {
        const char* group;
        QString caption;
        std::optional<double> LibrarySettingsFormFields::*field;
        std::optional<double> min;
        std::optional<double> max;
    };
    const QList<NumberSpec> numbers = {
        {"estimatedWorkingDays", l10n.lptWorkingDays(), &LibrarySettingsFormFields::workingDays, std::nullopt, std::nullopt},
        {"estimatedManDays", l10n.lptManDays(), &LibrarySettingsFormFields::manDays, std::nullopt, std::nullopt},
        {"hoursPerDay", l10n.lptHoursPerDay(), &LibrarySettingsFormFields::hoursPerDay, 1.0, 24.0}};
    QHBoxLayout* numberRow = nullptr;
    for (const NumberSpec& spec : numbers) {
        if (!m_included.contains(QLatin1String(spec.group))) continue;
        // Made by the first field that is included, so a form without number fields gets no empty
        // row.
        if (!numberRow) {
            numberRow = new QHBoxLayout;
            numberRow->setSpacing(10);
            column->addLayout(numberRow);
        }
        auto* field = new TlTextField(spec.caption);
        QLineEdit* edit = field->lineEdit();
        tlNumberFilter(edit, locale, fieldDecimals(NumberKind::hours));
        // Filled before `edited` is connected, so the initial text cannot reach change() as an
        // edit.
        field->setText(libraryNumberText((*m_form).*(spec.field), locale));
        // Copied out of the spec because the handlers outlive the local list.
        const auto value = spec.field;
        const auto min = spec.min;
        const auto max = spec.max;
        connect(field, &TlTextField::edited, this, [this, value, min, max, locale](const QString& text) {
            // Limits apply to the form at each edit while the text stays as typed: entering "30"
            // hours per day stores 3 and then 24.
            change([&](LibrarySettingsFormFields& f) { f.*value = libraryNumber(text, locale, min, max); });
        });
        // Leaving the field shows what is kept: "30" hours per day become "24".
        edit->installEventFilter(new FocusLeave(edit, [this, field, value, locale] {
            const QString kept = libraryNumberText((*m_form).*value, locale);
            if (field->text() != kept) field->setText(kept);
        }));
        numberRow->addWidget(field, 1);
        m_numbers.append({QLatin1String(spec.group), edit});
    }
    if (m_included.contains(QStringLiteral("advanced"))) {
        column->addWidget(settingsCaption(l10n.lptAdvanced()));
        for (int i = 0; i < 6; ++i) {
            const QString flag = QLatin1String(kFlags[i]);
            // A flag that is absent from the map reads as false and shows without a tick.
            auto* row = new FlagRow(flagLabel(l10n, i), m_form->advanced.value(flag).toBool(), [this, flag](bool on) {
                change([&](LibrarySettingsFormFields& f) { f.advanced.insert(flag, on); });
            });
            column->addWidget(row);
            m_flags.append({flag, row});
        }
    }
    if (m_included.contains(QStringLiteral("budget")) && manager) {
        column->addWidget(settingsCaption(l10n.lptBudget()));
        m_budget = new QWidget;
        auto* row = new QHBoxLayout(m_budget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* amount = new TlTextField(QString());
        amount->setHint(l10n.lptAmount());
        amount->lineEdit()->setAccessibleName(l10n.lptAmount());
        // Decided once from the currency in the form at this point, then shared by the first text,
        // the input filter and the comparison in the edit handler.
        const int amountDecimals = fieldDecimals(NumberKind::amount, m_form->budgetCurrency.value_or(QString()));
        amount->setText(m_form->budgetAmount ? fieldNumberText(*m_form->budgetAmount, amountDecimals, locale) : QString());
        tlNumberFilter(amount->lineEdit(), locale, amountDecimals);
        // The amount from before any edit. The handler has to compare with this copy, because
        // m_form changes with each edit. With two decimals, 12.341 shows as 12.34, and typing
        // 12.34 again brings back 12.341.
        const std::optional<double> stored = m_form->budgetAmount;
        connect(amount, &TlTextField::edited, this, [this, locale, amountDecimals, stored](const QString& text) {
            const std::optional<double> typed = parseLocaleNumber(text, locale);
            // The amount as stored while the field shows it (every stored digit kept), else what was typed.
            change([&](LibrarySettingsFormFields& f) { f.budgetAmount = keptFieldNumber(typed, stored, amountDecimals); });
        });
        auto* currency = new TlTextField(QString());
        currency->setHint(l10n.lptCurrency());
        currency->lineEdit()->setAccessibleName(l10n.lptCurrency());
        currency->setText(m_form->budgetCurrency.value_or(QString()));
        currency->lineEdit()->setMaxLength(8);
        currency->setFixedWidth(100);
        connect(currency, &TlTextField::edited, this, [this](const QString& text) {
            const QString trimmed = text.trimmed();
            change([&](LibrarySettingsFormFields& f) {
                // Blank text stores no currency at all, not an empty string.
                f.budgetCurrency = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
            });
        });
        row->addWidget(amount, 1);
        row->addWidget(currency);
        column->addWidget(m_budget);
    }
    // rebuild() uses m_watcher, so the watcher has to be assigned before the first run. That run
    // comes last because it fills the controls built above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskLibrarySettings::~DeskLibrarySettings() = default;

// Null for a group that is not included or has no number field.
QLineEdit* DeskLibrarySettings::numberField(const QString& group) const {
    for (const auto& [name, edit] : m_numbers)
        if (name == group) return edit;
    return nullptr;
}

// Does not call m_changed, since the form comes from the caller and need not be reported back.
void DeskLibrarySettings::setForm(const LibrarySettingsForm& form) {
    m_form = form;
    m_watcher->rebuild();
}

// The edit works on a copy, which is stored before the callback runs, so form() state and the
// reported form agree. The callback may be empty. The refresh comes last and moves ticks and menu
// labels to the new values.
void DeskLibrarySettings::change(const std::function<void(LibrarySettingsFormFields&)>& edit) {
    m_form = m_form.copyWith(edit);
    if (m_changed) m_changed(m_form);
    m_watcher->rebuild();
}

// Has to be started through m_watcher, which ties the watch() calls to this widget. A provider is
// watched only if its menu exists, so a form without that menu does not ask for the list.
void DeskLibrarySettings::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_category) {
        const AsyncValue<QList<ProjectLookup>> value = m_watcher->watch(projectCategoriesProvider);
        // Without a loaded value the menu offers just the entry for none and shows the hint, while
        // a category id already in the form stays there.
        const QList<ProjectLookup> categories = value.hasValue() ? value.value() : QList<ProjectLookup>();
        QString label = l10n.lptCategoryHint();
        QList<DeskChoice> entries{{l10n.none(), !m_form->categoryId,
                                   [this] { change([](LibrarySettingsFormFields& f) { f.categoryId = std::nullopt; }); }}};
        for (const ProjectLookup& c : categories) {
            // Copied for the lambda, which runs when the entry is chosen, after the loop is over.
            const QString id = c->id;
            // An empty optional equals no id, so with no category chosen the hint stays and only
            // the first entry is marked.
            if (m_form->categoryId == id) label = c->name;
            entries.append({c->name, m_form->categoryId == id,
                            [this, id] { change([&](LibrarySettingsFormFields& f) { f.categoryId = id; }); }});
        }
        m_category->setLabel(label);
        m_category->setChildren(entries);
    }
    if (m_manager) {
        const AsyncValue<QList<TeamMemberRow>> value = m_watcher->watch(libraryMembersProvider);
        // Until the members are loaded, the label says that there is no manager even if the form
        // holds an id; the name appears with the rebuild that follows loading.
        const QList<TeamMemberRow> members = value.hasValue() ? value.value() : QList<TeamMemberRow>();
        QString label = l10n.noProjectManager();
        QList<DeskChoice> entries{{l10n.noProjectManager(), !m_form->managerId,
                                   [this] { change([](LibrarySettingsFormFields& f) { f.managerId = std::nullopt; }); }}};
        for (const TeamMemberRow& m : members) {
            const QString id = m->id;
            // The label looks among every member; only active members without a pending invitation are offered.
            if (m_form->managerId == id) label = m->name;
            if (!m->active || m->pendingInvitation) continue;
            entries.append({m->name, m_form->managerId == id,
                            [this, id] { change([&](LibrarySettingsFormFields& f) { f.managerId = id; }); }});
        }
        m_manager->setLabel(label);
        m_manager->setChildren(entries);
    }
    // The cast holds because the constructor puts nothing but FlagRow objects in m_flags. This
    // step is what makes a tick appear after a click.
    for (const auto& [flag, row] : m_flags) static_cast<FlagRow*>(row)->setOn(m_form->advanced.value(flag).toBool());
}

}  // namespace tallowen

#include "moc_desk_library_settings.cpp"
