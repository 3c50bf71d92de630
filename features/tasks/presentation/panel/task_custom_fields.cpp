/*
 * Shows the custom column values of a task and writes edits back through the task detail notifier.
 * The block watches the project's columns, their order and its members, picks the columns to show
 * and keeps one row with one editor for each. An editor displays its value by column type and,
 * when editing is allowed, offers a text field, a menu or a date sheet. New task data comes in
 * through setTask, which rebuilds the block and passes the values down to the editors; edits go
 * the other way, from the editor straight to the notifier.
 */
#include "features/tasks/presentation/panel/task_custom_fields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_columns_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_field_logic.h"
#include "features/tasks/presentation/panel/task_field_values.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_run_write.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The number of columns shown while the block is folded; the "show more" count is reckoned from it
// as well.
constexpr int kFoldedColumns = 4;

// The people avatars of a value: the members found, and the ids without a member as a "+n" count.
QWidget* peopleStack(const QList<TaskMember>& found, int unknown) {
    auto* stack = new TlAvatarStack(22, qMax(1, int(found.size())));
    QList<TlPerson> people;
    for (const TaskMember& m : found) people.append({m->name, m->avatarUrl.value_or(QString())});
    for (int i = 0; i < unknown; ++i) people.append({QString(), QString()});
    // The limit equals the number of members found, and these come first in the list, so exactly
    // the unknown ones fall beyond it. Two found and three unknown make a list of five with a
    // limit of two, which leaves three for the count; with nobody found the limit is 0 and all go
    // into the count.
    stack->setMax(found.isEmpty() ? 0 : int(found.size()));
    stack->setPeople(people);
    return stack;
}

}  // namespace

// ---- one value ----

CustomValueEditor::CustomValueEditor(Container& container, TaskKey key, const CustomColumn& column, const QVariant& value,
                                     bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_column(column), m_value(value), m_canEdit(canEdit),
      m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Built in the language of the place it lands in, and again only when that language changes.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        if (m_shown && l10n.localeName() == m_language) return;
        m_language = l10n.localeName();
        rebuild();
    });
}

// The types that are edited as typed text; the others are edited through a menu or a sheet, or not
// at all.
bool CustomValueEditor::isTextual() const {
    const CustomFieldType type = m_column.type();
    return type == CustomFieldType::text || type == CustomFieldType::number;
}

void CustomValueEditor::setValue(const CustomColumn& column, const QVariant& value, bool canEdit) {
    const bool changed = value != m_value;
    // Only an existing text field whose column and edit right are unchanged is kept. All other
    // editors are built again even when the value is the same, since what they show can also
    // depend on the project's members.
    const bool rebuildNeeded = column != m_column || canEdit != m_canEdit || !isTextual() || !m_edit;
    m_column = column;
    m_canEdit = canEdit;
    if (changed) {
        m_value = value;
        // The remembered commit belongs to the value it was made against, so a different value
        // makes it void.
        m_last.reset();
    }
    if (rebuildNeeded) {
        rebuild();
        return;
    }
    // A field with the keyboard focus keeps what the user is typing. The new value is already
    // stored, so the next commit is compared with it and not with the old one.
    if (changed && m_edit && !m_edit->hasFocus())
        m_edit->setText(customTextForm(m_column.type() == CustomFieldType::number, m_value));
}

void CustomValueEditor::save(QVariant value) {
    runWrite(this, m_container.notifier(taskDetailProvider(TaskDetailKey{m_key.projectId, m_key.taskId}))
                            .setCustomValue(m_column->key, std::move(value)));
}

void CustomValueEditor::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        // Deleted later because a rebuild can be set off from a signal or event of this very
        // widget. With m_edit cleared below, a focus loss of the old field on its way out no
        // longer commits its text.
        m_shown->deleteLater();
    }
    m_shown = nullptr;
    m_area = nullptr;
    m_edit = nullptr;
    const CustomFieldType type = m_column.type();
    const bool number = type == CustomFieldType::number;
    const QString empty = l10n.deskEmptyValue();
    const bool isNull = !m_value.isValid() || m_value.isNull();

    if (isTextual() && m_canEdit) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(empty);
        edit->setAccessibleName(m_column->name);
        edit->setMinimumHeight(30);
        if (number) {
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        edit->setText(customTextForm(number, m_value));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this] { commitText(); });
        m_edit = edit;
        m_shown = edit;
        m_layout->addWidget(edit);
        // The text field is its own control, so it needs none of the pressable wrapping that
        // follows for menus and dates.
        return;
    }

    QWidget* shown = nullptr;
    switch (type) {
        case CustomFieldType::text:
        case CustomFieldType::number: {
            QString text;
            if (!isNull) {
                const std::optional<double> read = number ? customNumber(m_value) : std::nullopt;
                // A value from which no number can be read is shown as its plain text, not hidden.
                text = read ? m_column->config.formatNumber(*read, tlLocale(this)) : m_value.toString();
            }
            shown = panelValueText(isNull ? empty : text, isNull);
            break;
        }
        case CustomFieldType::selection: {
            const QString name = isNull ? QString() : m_value.toString();
            const CustomOption* option = nullptr;
            for (const CustomOption& o : m_column->config->selectionsList)
                if (!option && o->name == name && !isNull) option = &o;
            if (option) {
                auto* holder = new QWidget;
                auto* row = new QHBoxLayout(holder);
                row->setContentsMargins(0, 0, 0, 0);
                auto* tag = new TlTag((*option)->name, TlTone::gray);
                tag->setColor(colorFromHex((*option)->color.value_or(QString())));
                row->addWidget(tag);
                row->addStretch(1);
                shown = holder;
            } else {
                // A name that is no longer among the column's options still shows, as plain text
                // without a colour.
                shown = panelValueText(isNull ? empty : name, isNull);
            }
            break;
        }
        case CustomFieldType::people: {
            const QStringList ids = customPeopleIds(m_value);
            if (ids.isEmpty()) {
                shown = panelValueText(empty, true);
                break;
            }
            const AsyncValue<QList<TaskMember>> members = m_container.read(projectMembersProvider(m_key.projectId));
            // Until the members have loaded the list is empty and every id counts as unknown, so a
            // value with three people shows as a count of three.
            const QList<TaskMember> all = members.valueOrNull() ? *members.valueOrNull() : QList<TaskMember>{};
            QList<TaskMember> found;
            int unknown = 0;
            for (const QString& id : ids) {
                const TaskMember* match = nullptr;
                for (const TaskMember& m : all)
                    if (!match && m->teamMemberId == id) match = &m;
                if (match)
                    found.append(*match);
                else
                    ++unknown;
            }
            auto* holder = new QWidget;
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(peopleStack(found, unknown));
            row->addStretch(1);
            shown = holder;
            break;
        }
        case CustomFieldType::date: {
            const std::optional<QDateTime> date = customDateValue(m_value);
            // A value that does not read as a date looks the same as an empty one.
            shown = panelValueText(date ? formatSkeleton(*date, "yMMMd", QLocale(l10n.localeName())) : empty, !date);
            break;
        }
        // PanelCustomFields leaves these columns out, so an editor for one shows only the empty
        // text and gets no control.
        case CustomFieldType::unsupported: shown = panelValueText(empty, true); break;
    }

    // Here the display widget built above is wrapped in a pressable field; without the right to
    // edit it goes into the layout bare.
    if (m_canEdit && (type == CustomFieldType::selection || type == CustomFieldType::people)) {
        auto* area = new PanelMenuField(m_column->name, shown, true, [this](TlPopoverMenu* menu) { fillMenu(menu); });
        m_area = area;
        m_shown = area;
    } else if (m_canEdit && type == CustomFieldType::date) {
        auto* area = new PanelMenuField(m_column->name, shown, true, [](TlPopoverMenu*) {});
        // The date opens a sheet, not a menu.
        disconnect(area, &TlButtonBase::clicked, nullptr, nullptr);
        // This has to follow the disconnect, which removes every receiver of the signal and would
        // take this one too.
        connect(area, &TlButtonBase::clicked, this, [this] { pickDate(); });
        m_area = area;
        m_shown = area;
    } else {
        m_shown = shown;
    }
    m_layout->addWidget(m_shown);
}

// Runs on Return and again when the focus leaves the field, so the same text can come twice;
// m_last gives commitCustomText the last commit to compare with. The result can put another text
// into the field, send a value, do both or do neither.
void CustomValueEditor::commitText() {
    if (!m_edit) return;
    const bool number = m_column.type() == CustomFieldType::number;
    const CustomTextCommit result = commitCustomText(m_edit->text(), number, m_value, m_last);
    if (result.reset) m_edit->setText(*result.reset);
    if (!result.send) return;
    // Remembered before the write starts, so a focus loss during the write already finds it.
    m_last = result.lastCommitted;
    save(*result.send);
}

void CustomValueEditor::fillMenu(TlPopoverMenu* menu) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The menu's actions can be triggered after the editor is gone, so they go through a guarded
    // pointer.
    QPointer<CustomValueEditor> self(this);
    if (m_column.type() == CustomFieldType::selection) {
        const bool isNull = !m_value.isValid() || m_value.isNull();
        const QString current = isNull ? QString() : m_value.toString();
        for (const CustomOption& option : m_column->config->selectionsList) {
            menu->addItem(!isNull && option->name == current ? TlIcons::check : TlIcon(), option->name,
                          [self, name = option->name] {
                              if (self) self->save(name);
                          });
        }
        // Clearing is offered only when there is something to clear. It saves an invalid variant,
        // the same form that this class reads as "no value".
        if (!isNull) {
            menu->addDivider();
            menu->addItem(TlIcons::close, l10n.deskClearValue(), [self] {
                if (self) self->save(QVariant());
            });
        }
        return;
    }
    // People: tick boxes; the menu stays open while they are toggled.
    const AsyncValue<QList<TaskMember>> members = m_container.read(projectMembersProvider(m_key.projectId));
    const QList<TaskMember> all = members.valueOrNull() ? *members.valueOrNull() : QList<TaskMember>{};
    const QStringList ids = customPeopleIds(m_value);
    for (const TaskMember& member : all) {
        auto* avatar = new TlAvatar(member->name, 24);
        if (member->avatarUrl) avatar->setImageUrl(*member->avatarUrl);
        auto* row = new TaskPickRow(avatar, member->name, QString(), ids.contains(member->teamMemberId));
        connect(row, &TaskPickRow::clicked, this, [self, row, id = member->teamMemberId] {
            if (!self) return;
            // The tick is flipped here by hand, as the row is not built again while the menu is
            // open; the list that is sent comes from m_value, not from the ticks.
            row->setChecked(!row->isChecked());
            self->togglePerson(id);
        });
        menu->addWidget(row);
    }
}

void CustomValueEditor::togglePerson(const QString& memberId) {
    QVariantList ids;
    for (const QString& id : toggledPeople(customPeopleIds(m_value), memberId)) ids.append(id);
    // The next toggle builds on this one even before the service answers.
    m_value = QVariant(ids);
    // With a and b chosen, ticking c and then d quickly sends a list with c and then one with both
    // c and d. Built on the service's old value, the second write would lose c.
    save(QVariant(ids));
}

void CustomValueEditor::pickDate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QDateTime> current = customDateValue(m_value);
    const QDateTime now = m_container.read(clockProvider)->now();
    // The coroutine takes its data as parameters, not captures: parameters are copied into its
    // frame, while captures would die with the temporary lambda at the first suspension.
    runWrite(this, [](QPointer<CustomValueEditor> self, std::optional<QDateTime> date, QDateTime reference,
                           QString title) -> QCoro::Task<> {
        const std::optional<DateSheetResult> result = co_await showDateSheet(self, date, reference, title);
        // No result means the sheet was left without a choice and nothing is written. The editor
        // can also have been destroyed while the sheet was open, so it is tested before its
        // members are used.
        if (!result || !self) co_return;
        // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
        const TaskDetailKey key{self->m_key.projectId, self->m_key.taskId};
        co_await self->m_container.notifier(taskDetailProvider(key))
            .setCustomValue(self->m_column->key, customDateWire(result->date));
    }(QPointer<CustomValueEditor>(this), current, now, m_column->name));
    Q_UNUSED(l10n);
}

bool CustomValueEditor::eventFilter(QObject* watched, QEvent* event) {
    // The commit happens before the field handles the event, and the event is then passed on, so
    // the field still does its own focus work.
    if (watched == m_edit && event->type() == QEvent::FocusOut) commitText();
    return QWidget::eventFilter(watched, event);
}

// ---- the block ----

PanelCustomFields::PanelCustomFields(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                                     RowBuilder rows, AddColumn addColumn, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_task(task), m_canEdit(canEdit),
      m_rowBuilder(std::move(rows)), m_addColumn(std::move(addColumn)), m_layout(new QVBoxLayout(this)),
      m_rows(new QVBoxLayout), m_title(new TlLabel), m_hint(new TlLabel), m_add(new TlTextButton(QString(), &TlTextTheme::body)),
      m_more(new TlTextButton(QString(), &TlTextTheme::body)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    m_title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    m_hint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_hint->setWrapping(true);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_hint);
    m_rows->setContentsMargins(0, 6, 0, 0);
    m_rows->setSpacing(2);
    m_layout->addLayout(m_rows);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    buttons->addWidget(m_add);
    buttons->addWidget(m_more);
    buttons->addStretch(1);
    m_layout->addLayout(buttons);
    // The explicit "this" is needed: the constructor's parameter of the same name hides the method
    // here, and it has already been moved from.
    connect(m_add, &TlButtonBase::clicked, this, [this] { this->addColumn(); });
    connect(m_more, &TlButtonBase::clicked, this, [this] { toggleExpanded(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.deskCustomFields());
        m_hint->setText(l10n.deskCustomFieldsHint());
        m_add->setText(QStringLiteral("+ ") + l10n.ccAddCustomColumn());
        m_add->setAccessibleName(l10n.ccAddCustomColumn());
        m_add->updateGeometry();
        // A new language also changes the text of the "more" button, which only rebuild sets. The
        // test covers a call that comes before the watcher is made below.
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first rebuild comes last because it uses the labels, buttons and row layout set up
    // above.
    m_watcher->rebuild();
}

PanelCustomFields::~PanelCustomFields() {
    // The watcher goes before the base class destroys the child widgets, so no change can start a
    // rebuild on a half-destroyed block. The null pointer then stops the callers that test it.
    delete m_watcher;
    m_watcher = nullptr;
}

void PanelCustomFields::setTask(const TaskDetail& task, bool canEdit) {
    // Both values are stored before the rebuild, which reads them to fill the editors.
    m_task = task;
    m_canEdit = canEdit;
    if (m_watcher) m_watcher->rebuild();
}

void PanelCustomFields::addColumn() {
    // Unfolded first, so that a new column placed beyond the fourth is in view once it arrives.
    m_expanded = true;
    if (m_watcher) m_watcher->rebuild();
    if (!m_addColumn) return;
    runFor(this, m_addColumn(this, m_key.projectId), [] {});
}

void PanelCustomFields::toggleExpanded() {
    m_expanded = !m_expanded;
    if (m_watcher) m_watcher->rebuild();
}

void PanelCustomFields::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<CustomColumn>> columnsValue = m_watcher->watch(customColumnsProvider(m_key.projectId));
    const QList<QString> order = m_watcher->watch(taskColumnOrderProvider(m_key.projectId));
    // Watched only for its effect: a change of the members runs this rebuild, while the editors
    // merely read the members and would not notice it themselves.
    m_watcher->watch(projectMembersProvider(m_key.projectId));
    QList<CustomColumn> supported;
    // Without a column list, as during the first load, the block goes on as if the project had no
    // columns.
    if (const auto* all = columnsValue.valueOrNull())
        for (const CustomColumn& c : *all)
            if (c.type() != CustomFieldType::unsupported) supported.append(c);

    // With no columns the block still stands for a user who can edit, since it holds the button
    // that adds one; for others it disappears.
    const bool visible = !supported.isEmpty() || m_canEdit;
    setVisible(visible);

    QList<QString> keys;
    // The prefix gives the keys the form of the ids in the column order; the lookup below must
    // build the id in the same way, or the column is dropped.
    for (const CustomColumn& c : supported) keys.append(QStringLiteral("custom:") + c->key);
    QList<CustomColumn> ordered;
    for (const QString& id : orderedColumnIds(keys, order))
        for (const CustomColumn& c : supported)
            if (QStringLiteral("custom:") + c->key == id) ordered.append(c);
    // With six columns the folded block shows the first four in the project's order. A hidden
    // block takes an empty list, which clears its rows as well.
    m_shownColumns = visible ? (m_expanded ? ordered : ordered.mid(0, kFoldedColumns)) : QList<CustomColumn>{};

    // Rows (and their editors) stay while their column shows, kept by the column (and its name, which the
    // row shows): they are put in order again, never made anew, so a field keeps its text and the keyboard
    // focus while the block follows a change.
    if (!m_rowList)
        m_rowList = new TlKeyedList<CustomColumn, QWidget>(
            m_rows, [](const CustomColumn& column) { return column->key + u'\n' + column->name; },
            [this](const CustomColumn& column) {
                auto* editor = new CustomValueEditor(m_container, m_key, column, m_task->customColumnValues.value(column->key),
                                                     m_canEdit);
                // The builder must place the editor inside the row it returns, because later
                // updates and m_editors find it by searching the row's children.
                return m_rowBuilder(column->name, editor);
            },
            [this](QWidget* row, const CustomColumn& column) {
                if (auto* editor = row->findChild<CustomValueEditor*>())
                    editor->setValue(column, m_task->customColumnValues.value(column->key), m_canEdit);
            });
    m_rowList->setValues(m_shownColumns);
    // Filled anew each time, so it holds no pointer to the editor of a row that has just been
    // dropped. The key used for the lookup must match the one given to the row list above.
    m_editors.clear();
    for (const CustomColumn& column : std::as_const(m_shownColumns))
        if (QWidget* row = m_rowList->child(column->key + u'\n' + column->name))
            m_editors.insert(column->key, row->findChild<CustomValueEditor*>());
    if (!visible) return;

    m_add->setVisible(m_canEdit);
    // Counted from all ordered columns and not from those on show, so it stays above 0 when
    // unfolded and the button can offer to fold again. Six columns give 2 in both states; four or
    // fewer give no button.
    const int hidden = int(ordered.size()) - kFoldedColumns;
    m_more->setVisible(hidden > 0);
    if (hidden > 0) {
        m_more->setText(m_expanded ? l10n.deskHideFields() : l10n.deskShowMoreFields(hidden));
        m_more->updateGeometry();
    }
}

}  // namespace tallowen
