/*
 * Shows one PsFormState as cards of controls and turns each user action into a small edit function
 * passed to PsFormActions; the sections keep copies of the form for display only. Constructors
 * build the controls with placeholder values, connect them and end with setState, which fills in
 * the real values and is called again for later states. The edit flag seen at construction decides
 * whether swatches, switches, date buttons and progress rows get handlers at all, so a change of
 * rights needs a new section. Typed text takes a shorter path through textsChanged, which setState
 * also ends with.
 */
#include "desktop/pages/project/settings/project_settings_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/settings/desk_delivery_confidence.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "desktop/utils/desk_texts.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Lays the items out in a row that can break onto further lines. The layout moves the items under
// the new row, which has no parent of its own until the caller places it.
QWidget* wrapRow(const QList<QWidget*>& items) {
    auto* row = new QWidget;
    auto* wrap = new TlWrapLayout(row, 16, 14);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) wrap->addWidget(item);
    return row;
}

// Installs the section's layout, so it is called once for a section: a widget can hold only one
// layout.
QVBoxLayout* sectionColumn(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return column;
}

// The upper-casing is for display only and leaves the form's key as typed: "web" reads as WEB in
// the hint. An empty key falls back to MA, so the hint is not left with a gap.
QString keyHintText(const AppLocalizations& l10n, const ProjectForm& form) {
    const QString key = form->key.toUpper();
    return l10n.projectKeyHint(key.isEmpty() ? QStringLiteral("MA") : key);
}

// The choices of one of the form's pick lists and the text of the chosen one (`none` while nothing is).
struct PickShown {
    QString text;
    QList<DeskChoice> choices;
};

// Works for any item type whose id and name are reached with `->`. When the chosen id is not in
// the list, the text stays at `none` and no choice is marked: with items a1 and b2 and the id x7
// chosen, both entries are off. `nameOf` changes the shown name only; the id handed to `choose`
// stays as it is.
template <class Item>
PickShown pickOf(const QList<Item>& items, const std::optional<QString>& chosen, const QString& none,
                 const std::function<void(std::optional<QString>)>& choose, bool offerNone,
                 const std::function<QString(const QString&)>& nameOf = {}) {
    PickShown shown{none, {}};
    // This entry is marked only while nothing is chosen, and picking it stores an empty optional
    // instead of an empty string.
    if (offerNone) shown.choices.append({none, !chosen, [choose] { choose(std::nullopt); }});
    for (const Item& item : items) {
        // An empty optional is unequal to every string, so no item is on while the choice is
        // unset.
        const bool on = chosen == item->id;
        const QString name = nameOf ? nameOf(item->name) : item->name;
        if (on) shown.text = name;
        // The id is captured by value because the choice is run later, when the loop's item
        // reference no longer exists.
        shown.choices.append({name, on, [choose, id = item->id] { choose(id); }});
    }
    return shown;
}

}  // namespace

// Equal dates count as in order: 5 May to 5 May gives true, 5 May to 4 May gives false. In this
// section the result only drives the warning line under the dates; it does not hold back an edit.
bool deskPsDatesInOrder(const ProjectForm& form) {
    return !(form->startDate && form->endDate && *form->endDate < *form->startDate);
}

// Looks in three places in order: no manager id, the members, the raw project. A member whose name
// is empty is passed over, so the raw name still gets its turn. An id for which no name is found
// gives an empty string, not the "no manager" text.
QString deskPsManagerName(const ProjectForm& form, const QList<ProjectMember>& members, const JsonMap& raw,
                          const QString& noManager) {
    if (!form->managerId) return noManager;
    for (const ProjectMember& member : members)
        if (member->teamMemberId == *form->managerId && !member->name.isEmpty()) return member->name;
    const QVariant manager = raw.value(QStringLiteral("project_manager"));
    // A missing or null entry is not a map either, so both end here.
    if (manager.typeId() != QMetaType::QVariantMap) return QString();
    const QVariant name = manager.toMap().value(QStringLiteral("name"));
    return isJsonNull(name) ? QString() : name.toString();
}

bool deskPsFinanceAccessSaved(const JsonMap& raw) {
    const QVariant manager = raw.value(QStringLiteral("project_manager"));
    if (manager.typeId() != QMetaType::QVariantMap) return true;
    const QVariant access = manager.toMap().value(QStringLiteral("finance_access"));
    // Only a real boolean counts. A missing value, a null or a string such as "false" falls
    // through to true.
    if (access.typeId() == QMetaType::Bool) return access.toBool();
    return true;
}

QStringList deskPsColorChoices(const QString& loadedColor) {
    QStringList list{QStringLiteral("#3B7AD4"), QStringLiteral("#9877CA"), QStringLiteral("#EE87C5"),
                     QStringLiteral("#75C9C0"), QStringLiteral("#75C997"), QStringLiteral("#CBBC78"),
                     QStringLiteral("#FF9C3C"), QStringLiteral("#F37070"), QStringLiteral("#767676")};
    // A loaded "#112233" makes a list of ten with itself at the end, while a loaded "#F37070"
    // leaves the nine as they are.
    if (!list.contains(loadedColor)) list.append(loadedColor);
    return list;
}

// The right to edit is fixed when the row is made: a disabled row gets no connection, so enabling
// it later would not make it report changes.
TlSwitchRow* psSwitchRow(const QString& title, const QString& hint, bool value, bool enabled,
                         std::function<void(bool)> change) {
    auto* row = new TlSwitchRow(title, hint);
    // The value is set before the connection is made, so the starting value cannot arrive at
    // `change` as if a person had switched it.
    row->setValue(value);
    row->setInteractive(enabled);
    row->setEnabled(enabled);
    // The row is also the context object, so the connection and its copy of `change` go away with
    // the row.
    if (enabled) QObject::connect(row, &TlSwitchRow::changed, row, [change](bool on) { change(on); });
    return row;
}

// ---- general ----

PsGeneralSection::PsGeneralSection(Container& container, const QString& projectId, const PsFormTexts& texts,
                                   PsFormActions actions, const PsFormState& state, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_actions(std::move(actions)), m_state(state) {
    // The three card methods create the controls that setState writes to, so they have to run
    // before it. They read m_state for the edit flag and the icon, which is why the initializer
    // list already fills it.
    QVBoxLayout* column = sectionColumn(this);
    column->addWidget(basicCard());
    column->addWidget(clientCard());
    column->addWidget(timelineCard());
    column->addSpacing(4);
    // No pointer to this card is kept, so setState does not reach it; it gets its project and the
    // edit flag once, here.
    column->addWidget(new DeskDeliveryConfidence(container, projectId, state.edit));
    setState(state);
}

// Builds name, key, colour, pick lists and notes. The pick lists stay empty and disabled until
// setState gives them choices.
QWidget* PsGeneralSection::basicCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* basic = new PsCard(l10n.deskPsBasic());
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_icon = new TlProjectIcon(m_state.form->name, colorFromHex(m_state.form->colorCode), 44);
    row->addWidget(m_icon, 0, Qt::AlignBottom);
    // Qt keeps an explicitly hidden widget hidden when its new parent is shown. These fields
    // belong to the page and may have been hidden before, so each one is shown by hand when it is
    // placed.
    m_texts.name->show();
    m_texts.key->show();
    // The name has the only stretch factor and takes the spare width. Bottom alignment puts the
    // icon level with the inputs and not with their captions.
    row->addWidget(psField(l10n.projectName(), m_texts.name), 1, Qt::AlignBottom);
    row->addWidget(psField(l10n.projectKey(), m_texts.key), 0, Qt::AlignBottom);
    basic->body()->addLayout(row);
    m_keyHint = psMuted(keyHintText(l10n, m_state.form), tlTextRoles().caption);
    basic->body()->addWidget(m_keyHint);
    basic->body()->addSpacing(14);

    auto* swatches = new QWidget;
    auto* wrap = new TlWrapLayout(swatches, 10, 10);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The key is the code in lower case, so "#EE87C5" and "#ee87c5" stand for the same swatch. The
    // first callback after the key builds a swatch unselected, the second sets its selection from
    // m_state at the time it runs.
    m_swatches = new TlKeyedList<QString, ProjectColorSwatch>(
        wrap, [](const QString& code) { return code.toLower(); },
        [this](const QString& code) {
            // Without the right to edit this stays empty, and the swatch takes an empty tap as a
            // sign to be disabled and out of the focus order.
            std::function<void()> tap;
            if (m_state.edit) tap = [this, code] { m_actions.change([code](ProjectFormFields& f) { f.colorCode = code; }); };
            return new ProjectColorSwatch(colorFromHex(code), false, tap);
        },
        [this](ProjectColorSwatch* swatch, const QString& code) {
            // Case is ignored here as in the key, so a stored "#ee87c5" still marks the swatch
            // made from "#EE87C5".
            swatch->setSelected(code.compare(m_state.form->colorCode, Qt::CaseInsensitive) == 0);
        });
    basic->body()->addWidget(psField(l10n.colour(), swatches));

    // A pick and a date name themselves by their value: they show one before their caption is given.
    auto pick = [&l10n](const QString& name) {
        auto* pick = new PsPick(l10n.notSet(), {}, false);
        pick->setObjectName(name);
        return pick;
    };
    m_status = pick(QStringLiteral("ps-status"));
    m_health = pick(QStringLiteral("ps-health"));
    m_category = pick(QStringLiteral("ps-category"));
    m_priority = pick(QStringLiteral("ps-priority"));
    basic->body()->addWidget(wrapRow({psField(l10n.status(), m_status), psField(l10n.health(), m_health),
                                      psField(l10n.deskColCategory(), m_category),
                                      psField(l10n.priority(), m_priority)}));
    basic->body()->addSpacing(14);
    m_texts.notes->setHint(l10n.projectNotesHint());
    m_texts.notes->show();
    basic->body()->addWidget(psField(l10n.deskCptNotes(), m_texts.notes));
    return basic;
}

QWidget* PsGeneralSection::clientCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* client = new PsCard(l10n.deskPsClientManager());
    m_texts.client->setHint(l10n.clientHint());
    m_texts.client->show();
    client->body()->addWidget(psField(l10n.anBtColClient(), m_texts.client));
    // Starts with a visible text because psField, called next, reads what the control already says
    // about itself to decide between name and description.
    m_manager = new PsPick(l10n.noProjectManager(), {}, false);
    m_manager->setObjectName(QStringLiteral("ps-manager"));
    client->body()->addWidget(psField(l10n.projectManager(), m_manager));
    // The false is a placeholder until setState runs. The edit reaches the form as a function, so
    // it applies to the form as it stands when the switch is flipped.
    m_finance = psSwitchRow(l10n.pdcFinanceAccessLabel(), l10n.pdcFinanceAccessHelp(), false, m_state.edit,
                            [this](bool on) { m_actions.change([on](ProjectFormFields& f) { f.financeAccess = on; }); });
    m_finance->setObjectName(QStringLiteral("finance-access"));
    client->body()->addWidget(m_finance);
    return client;
}

// Builds the date buttons, the day count, the warning and the estimate line; the texts of all but
// the warning are filled in by setState.
QWidget* PsGeneralSection::timelineCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* timeline = new PsCard(l10n.deskPsTimeline());
    // Left empty without the right to edit, which makes psDateButton return disabled buttons. The
    // flag passed to pickDate is true for the start date and false for the end date.
    std::function<void()> pickStart, pickEnd;
    if (m_state.edit) {
        pickStart = [this] { m_actions.pickDate(true); };
        pickEnd = [this] { m_actions.pickDate(false); };
    }
    m_start = psDateButton(l10n.notSet(), pickStart);
    m_start->setObjectName(QStringLiteral("ps-start"));
    m_end = psDateButton(l10n.notSet(), pickEnd);
    m_end->setObjectName(QStringLiteral("ps-end"));
    m_days = psText(QString(), tlTextRoles().heading);
    // The same 40 as the minimum height of the date buttons, so the number sits level with them in
    // the row.
    m_days->setMinimumHeight(40);
    timeline->body()->addWidget(wrapRow({psField(l10n.fieldStartDate(), m_start), psField(l10n.deskPsEndDate(), m_end),
                                         psField(l10n.deskPsWorkingDays(), m_days)}));
    // The warning and its gap of 8 above live in one widget, so hiding it removes both and leaves
    // no empty space.
    m_dateOrder = new QWidget;
    auto* order = new QVBoxLayout(m_dateOrder);
    order->setContentsMargins(0, 8, 0, 0);
    order->addWidget(psText(l10n.deskPsDateOrder(), tlTextRoles().caption, &TlColors::redText));
    timeline->body()->addWidget(m_dateOrder);
    timeline->body()->addSpacing(14);
    m_texts.manDays->show();
    m_texts.hours->show();
    timeline->body()->addWidget(
        wrapRow({psField(l10n.manDays(), m_texts.manDays), psField(l10n.lptHoursPerDay(), m_texts.hours)}));
    timeline->body()->addSpacing(8);
    m_estimate = psMuted(QString(), tlTextRoles().caption);
    timeline->body()->addWidget(m_estimate);
    return timeline;
}

// Brings the controls in line with the state except for the contents of the text fields: those are
// only enabled or disabled here, so typing is not overwritten.
void PsGeneralSection::setState(const PsFormState& state) {
    // Stored before anything else because the swatches read m_state.form for their selection when
    // setValues runs below.
    m_state = state;
    const AppLocalizations& l10n = tlCatalogue(this);
    const ProjectForm& form = state.form;
    const bool edit = state.edit;
    for (QWidget* text : QList<QWidget*>{m_texts.name, m_texts.key, m_texts.notes, m_texts.client, m_texts.manDays,
                                         m_texts.hours})
        text->setEnabled(edit);
    m_icon->setColor(colorFromHex(form->colorCode));
    // Built from the loaded colour, not the current one, so the palette stays the same while
    // colours are tried out and an unusual loaded colour can be picked again.
    m_swatches->setValues(deskPsColorChoices(state.initial->colorCode));

    // A pointer to member lets one function serve the four pick lists.
    // `choose(&ProjectFormFields::statusId)` returns a callback that takes an id and writes it to
    // statusId alone, leaving edits to other fields intact.
    const auto choose = [this](std::optional<QString> ProjectFormFields::*field) {
        return [this, field](std::optional<QString> id) {
            m_actions.change([field, id](ProjectFormFields& f) { f.*field = id; });
        };
    };
    // The service's fixed statuses and priorities read in the interface language.
    const PickShown status = pickOf(state.statuses, form->statusId, l10n.notSet(), choose(&ProjectFormFields::statusId), false,
                                    [&l10n](const QString& name) { return deskProjectStatusText(l10n, name); });
    m_status->setValue(status.text, status.choices, edit);
    const PickShown health = pickOf(state.healths, form->healthId, l10n.notSet(), choose(&ProjectFormFields::healthId), false,
                                    [&l10n](const QString& name) { return deskProjectHealthText(l10n, name); });
    m_health->setValue(health.text, health.choices, edit);
    // Category and priority can be cleared, so both pass true and get a "none" entry; status and
    // health pass false and can only be swapped for another item. Categories have no `nameOf`, so
    // their names appear as they are stored.
    const PickShown category =
        pickOf(state.categories, form->categoryId, l10n.none(), choose(&ProjectFormFields::categoryId), true);
    m_category->setValue(category.text, category.choices, edit);
    const PickShown priority =
        pickOf(state.priorities, form->priorityId, l10n.none(), choose(&ProjectFormFields::priorityId), true,
               [&l10n](const QString& name) { return priorityLabel(l10n, name); });
    m_priority->setValue(priority.text, priority.choices, edit);

    // Built apart from pickOf because members are identified by teamMemberId and the button's text
    // can come from outside the list. With a manager id that no member has, no entry is marked,
    // yet the button can show the name from the raw project.
    QList<DeskChoice> managers;
    managers.append({l10n.noProjectManager(), !form->managerId,
                     [this] { m_actions.change([](ProjectFormFields& f) { f.managerId = std::nullopt; }); }});
    for (const ProjectMember& member : state.members) {
        const QString id = member->teamMemberId;
        managers.append({member->name, form->managerId == id,
                         [this, id] { m_actions.change([id](ProjectFormFields& f) { f.managerId = id; }); }});
    }
    // Changing the manager takes both rights: with edit but without canAssignPm the name is shown
    // on a disabled button.
    m_manager->setValue(deskPsManagerName(form, state.members, state.raw, l10n.noProjectManager()), managers,
                        edit && state.canAssignPm);
    // The switch is about the chosen manager, so it disappears as soon as the manager is cleared.
    m_finance->setVisible(state.canAssignPm && form->managerId.has_value());
    // The form's own value wins once it is set; until then the saved one shows. Saved false with
    // nothing in the form shows off, and after a person turns it on the form holds true and the
    // saved value no longer matters.
    m_finance->setValue(form->financeAccess.value_or(deskPsFinanceAccessSaved(state.raw)));

    const QLocale locale = tlLocale(this);
    const auto dateText = [&](const std::optional<QDate>& day) {
        // Noon is used because midnight may not exist in local time on the day a time zone moves
        // its clocks forward.
        return day ? formatSkeleton(QDateTime(*day, QTime(12, 0)), "yMMMd", locale) : l10n.notSet();
    };
    m_start->setText(dateText(form->startDate));
    m_end->setText(dateText(form->endDate));
    // An empty optional reads as "not set", whereas a count of 0 is shown as 0.
    const std::optional<int> days = form.workingDays();
    m_days->setText(days ? QString::number(*days) : l10n.notSet());
    m_dateOrder->setVisible(!deskPsDatesInOrder(form));
    // Comes last and shares its code with the typing path, so hint, estimate and icon are worked
    // out in one place.
    textsChanged(form);
}

// Replaces the whole stored form, so a swatch updated later compares with the newest one. Pick
// lists, dates and switches are not refreshed; a change to those needs setState.
void PsGeneralSection::textsChanged(const ProjectForm& form) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_state.form = form;
    m_keyHint->setText(keyHintText(l10n, form));
    // A plain product: 12 man-days at 8 hours a day are passed on as 96.
    m_estimate->setText(l10n.estimateTotal(form->manDays * form->hoursPerDay));
    m_icon->setName(form->name);
}

// ---- advanced ----

PsAdvancedSection::PsAdvancedSection(PsFormActions actions, const PsFormState& state, QWidget* parent)
    : QWidget(parent) {
    // No actions are stored in this class: the callbacks below each hold their own copy, which
    // keeps them valid after the constructor returns.
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool edit = state.edit;
    QVBoxLayout* column = sectionColumn(this);
    auto* progress = new PsCard(l10n.deskPsProgress());
    progress->body()->addWidget(psMuted(l10n.deskPsProgressBody(), tlTextRoles().caption));
    progress->body()->addSpacing(6);
    // The order here is the order on the page, and each value stays next to its own texts.
    const struct {
        ProjectProgress value;
        QString title;
        QString hint;
    } choices[] = {{ProjectProgress::tasks, l10n.deskPsProgressTasks(), l10n.deskPsProgressTasksHint()},
                   {ProjectProgress::manual, l10n.kindManual(), l10n.deskPsProgressManualHint()},
                   {ProjectProgress::weighted, l10n.deskPsProgressWeighted(), l10n.deskPsProgressWeightedHint()},
                   {ProjectProgress::time, l10n.deskColTime(), l10n.deskPsProgressTimeHint()}};
    for (const auto& choice : choices) {
        auto* row = new TlOptionRow(nullptr, choice.title, choice.hint, false);
        // The name carries the number of the enum value, so reordering ProjectProgress would
        // rename the rows.
        row->setObjectName(QStringLiteral("ps-progress-%1").arg(int(choice.value)));
        row->setEnabled(edit);
        // Copied out of the loop variable because the click comes long after this local table is
        // gone.
        const ProjectProgress value = choice.value;
        if (edit)
            connect(row, &TlOptionRow::clicked, this,
                    [actions, value] { actions.change([value](ProjectFormFields& f) { f.progress = value; }); });
        progress->body()->addWidget(row);
        // Keeps value and row together so that setState can find the row to select without relying
        // on positions.
        m_progress.append({value, row});
    }
    column->addWidget(progress);

    // The counterpart of `choose` in the general section for plain boolean fields: one function
    // makes the handler of each switch below.
    const auto flag = [actions](bool ProjectFormFields::*field) {
        return [actions, field](bool on) { actions.change([field, on](ProjectFormFields& f) { f.*field = on; }); };
    };
    auto* tasks = new PsCard(l10n.deskInsSegTasks());
    m_autoAssign = psSwitchRow(l10n.deskPsAutoAssign(), l10n.deskPsAutoAssignHint(), false, edit,
                               flag(&ProjectFormFields::autoAssignTaskCreator));
    tasks->body()->addWidget(m_autoAssign);
    m_phaseAssignees = psSwitchRow(l10n.deskPsPhaseAssignees(), l10n.deskPsPhaseAssigneesHint(), false, edit,
                                   flag(&ProjectFormFields::phaseAssigneesEnabled));
    tasks->body()->addWidget(m_phaseAssignees);
    column->addWidget(tasks);

    auto* access = new PsCard(l10n.deskPsAccess());
    m_restrictCreation = psSwitchRow(l10n.deskPsRestrictCreation(), l10n.deskPsRestrictCreationHint(), false, edit,
                                     flag(&ProjectFormFields::restrictTaskCreation));
    access->body()->addWidget(m_restrictCreation);
    column->addWidget(access);
    // Has to stay after the last control is made, since it writes to every one of them; it also
    // replaces the false that the switches started with.
    setState(state);
}

void PsAdvancedSection::setState(const PsFormState& state) {
    // Each row is set, not just the new one, so the earlier choice is switched off too. as_const
    // keeps the loop from detaching the list.
    for (const auto& [value, row] : std::as_const(m_progress)) row->setSelected(state.form->progress == value);
    m_autoAssign->setValue(state.form->autoAssignTaskCreator);
    m_phaseAssignees->setValue(state.form->phaseAssigneesEnabled);
    m_restrictCreation->setValue(state.form->restrictTaskCreation);
}

// ---- privacy ----

PsPrivacySection::PsPrivacySection(PsFormActions actions, const PsFormState& state, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QVBoxLayout* column = sectionColumn(this);
    auto* card = new PsCard(l10n.deskPsPrivacy());
    card->body()->addWidget(psMuted(l10n.deskPsPrivacyBody(), tlTextRoles().caption));
    card->body()->addSpacing(6);
    // The handler owns a copy of the actions, as the section has no member for them.
    m_restrict = psSwitchRow(l10n.deskPsRestrictVisibility(), l10n.deskPsRestrictVisibilityHint(), false, state.edit,
                             [actions](bool on) {
                                 actions.change([on](ProjectFormFields& f) { f.restrictTasksToAssignee = on; });
                             });
    card->body()->addWidget(m_restrict);
    column->addWidget(card);
    setState(state);
}

// Updates the value only; whether the switch can be used was settled when it was made.
void PsPrivacySection::setState(const PsFormState& state) {
    m_restrict->setValue(state.form->restrictTasksToAssignee);
}

}  // namespace tallowen

#include "moc_project_settings_form.cpp"
