/*
 * Lets a member edit a project template in memory and sends the whole definition on save, either
 * back to a library template or as a copy of a built-in one. The dialog loads and owns the
 * definition and shows a skeleton, an error or the form in the same place. The form and its rows
 * write straight into that object by reference. Edits that other widgets depend on go through
 * edited(), which syncs the widgets from the definition and then emits changed(). Rows keep an
 * item's key and look the item up at each use, because adding and removing items moves the lists'
 * elements.
 */
#include "desktop/pages/projects/desk_project_template_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/network/app_exception_text.h"
#include "core/utils/colour_codes.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_templates_api.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAdd{0xe145};
constexpr TlIcon kDelete{0xe872};
// The ellipsis counts towards this length: a 41-character name becomes its first 39 characters
// plus "…", 40 in all, while a name of exactly 40 stays whole.
constexpr int kParentNameMost = 40;

// The trimmed, non-blank names of a list, in order.
template <class Item>
QStringList names(const QList<Item>& items) {
    // Duplicates are kept. These names are the options of a task's status and phase, so an item
    // whose name is still blank cannot be chosen there.
    QStringList out;
    for (const Item& item : items) {
        const QString name = item.name.trimmed();
        if (!name.isEmpty()) out << name;
    }
    return out;
}

// A single-line field: its caption is the hint and the name for assistive technology; its object name is
// its key.
QLineEdit* lineField(const QString& key, const QString& caption, const QString& value) {
    auto* edit = new QLineEdit(value);
    edit->setObjectName(key);
    edit->setPlaceholderText(caption);
    edit->setAccessibleName(caption);
    edit->setMinimumHeight(32);
    return edit;
}

// Sets the text only when it differs, so a field being typed in keeps its cursor.
void keepText(QLineEdit* edit, const QString& text) {
    // setText() moves the cursor to the end and clears the undo history, so calling it after each
    // keystroke would disturb typing. It does not emit textEdited, the signal the fields are
    // connected to, so a sync that writes here cannot lead back into edited().
    if (edit->text() != text) edit->setText(text);
}

TlLabel* caption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    return label;
}

// A colour swatch: a small rounded square in the colour; its menu offers the current colour and the palette.
class Swatch : public QAbstractButton {
public:
    // Choosing a colour does not change the swatch by itself. The callback stores the colour in
    // the definition, and the sync that follows brings it back through setColor().
    Swatch(QString color, QString tooltip, std::function<void(const QString&)> chosen)
        : m_color(std::move(color)), m_chosen(std::move(chosen)) {
        setObjectName(QStringLiteral("swatch"));
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
        connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
    }
    void setColor(const QString& color) {
        if (color == m_color) return;
        m_color = color;
        update();
    }
    QString color() const { return m_color; }
    QWidget* openMenu() {
        auto* menu = new TlPopoverMenu(160);
        menu->setObjectName(QStringLiteral("swatchMenu"));
        // The current colour comes first, so a stored colour outside the palette stays on offer.
        // Palette entries that differ from it only in letter case are left out: with "#AABBCC"
        // stored and "#aabbcc" in the palette, the menu has one entry for both, spelled as stored.
        // The check mark below can therefore compare the text exactly.
        QStringList entries{m_color};
        for (const QString& c : projectColourCodes()) {
            if (!entries.contains(c, Qt::CaseInsensitive)) entries << c;
        }
        for (const QString& c : entries) {
            TlPopoverItem* item = menu->addItem(TlIcon(), c, [this, c] { m_chosen(c); });
            item->setSwatch(colorFromHex(c));
            if (c == m_color) item->setKeyHint(QStringLiteral("✓"));
        }
        // The answer is the new menu only when the popover now holds it. It is null when the
        // toggle gives no popover or one with other content.
        TlPopover* popover = TlPopover::toggle(this, menu, QPoint(0, 4));
        return popover && popover->content() == menu ? menu : nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The button is 32 pixels square but the inset of 6 on each side paints a square of 20,
        // which leaves a larger area to click and room for the focus mark around the colour.
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        p.setPen(QPen(TlContext::tl(this).border, 1));
        p.setBrush(isEnabled() ? colorFromHex(m_color) : TlContext::tl(this).surface2);
        p.drawRoundedRect(box, 5, 5);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 7));
    }

private:
    QString m_color;
    std::function<void(const QString&)> m_chosen;
};

// A choice among names: a chip showing the value (when it is among the options) or the caption. Its entries
// are asked for when it opens, so long lists cost nothing until then.
class Pick : public DeskMenuChip {
public:
    // Qt emits pressed before clicked, so the entries are built anew at each press from the
    // definition as it stands then. The base class starts with no entries at all.
    Pick(const QString& key, const QString& caption, std::function<QList<DeskChoice>()> entries)
        : DeskMenuChip(caption, TlIcon(), false, {}), m_caption(caption), m_entries(std::move(entries)) {
        setObjectName(key);
        setAccessibleName(caption);
        connect(this, &QAbstractButton::pressed, this, [this] { setChildren(m_entries()); });
    }
    // Shows `value`, or the caption when it is empty.
    void showValue(const QString& value) {
        const QString label = value.isEmpty() ? m_caption : value;
        // Each edited() syncs the rows, so most calls bring the label already shown and stop here
        // without touching the chip.
        if (label == m_shown) return;
        m_shown = label;
        setLabel(label);
        setActive(!value.isEmpty());
    }
    QList<DeskChoice> entries() const { return m_entries(); }

private:
    QString m_caption;
    QString m_shown;
    std::function<QList<DeskChoice>()> m_entries;
};

QString shortened(const QString& name) {
    return name.size() > kParentNameMost ? name.left(kParentNameMost - 1) + QStringLiteral("…") : name;
}

TlIconButton* deleteButton(const QString& tooltip) {
    auto* button = new TlIconButton(kDelete, tooltip, 30);
    button->setObjectName(QStringLiteral("delete"));
    return button;
}

// A built-in id means a copy, and the flag passed to definition() is then false; otherwise the
// library id is read with the flag true. The arguments are taken by value so that they live in the
// coroutine across both awaits, while the container is only referenced and has to outlive the
// load. An exception from either await ends the load, so the form is not shown without the
// categories having been asked for.
QCoro::Task<TemplateDefinition> loadDefinition(Container& container, ProjectTemplateDialogArgs args) {
    const auto api = container.read(projectTemplatesApiProvider);
    const bool copy = args.builtInId.has_value();
    // Named before the await: GCC 12 destroys a text made by a conditional inside a co_await twice.
    QString id = copy ? *args.builtInId : args.libraryId.value_or(QString());
    TemplateDefinition definition = co_await api->definition(std::move(id), !copy);
    if (copy) {
        // A definition whose name is blank takes the source name of the arguments as the base of
        // its copy name. The existing names go along so that the new name can be chosen with them
        // in view.
        const QString base = definition.name.trimmed().isEmpty() ? args.sourceName : definition.name;
        definition.name = allocateCopyName(base, args.existingNames);
    }
    const QList<StatusCategory> categories = co_await container.future(statusCategoriesProvider);
    // The first category's id is handed over for statuses that lack one. With an empty category
    // list the definition stays as it was loaded.
    if (!categories.isEmpty()) definition.fillMissingCategories(categories.first()->id);
    co_return definition;
}

// The definition is a copy owned by the coroutine, so the write does not depend on the dialog or
// its form still being there. The built-in id decides the request, as in loadDefinition(): when it
// is set the library id is not looked at.
QCoro::Task<> saveDefinition(Container& container, ProjectTemplateDialogArgs args, TemplateDefinition definition) {
    const auto api = container.read(projectTemplatesApiProvider);
    if (args.builtInId) {
        co_await api->copyFromTallowen(*args.builtInId, std::move(definition));
    } else {
        QString id = args.libraryId.value_or(QString());
        co_await api->updateDefinition(std::move(id), std::move(definition));
    }
}

}  // namespace

qint64 templateEstimateMinutes(const QString& text) {
    // Anything that is not a whole number gives 0: " 90 " gives 90, while "", "1.5" and "2h" give
    // 0, and so does a number too large for 64 bits, because toLongLong() then reports failure.
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok);
    return ok ? minutes : 0;
}

// ---------------------------------------------------------------------------------------------------------
// The form's sections and rows.

class TemplateDefinitionForm::Section : public QWidget {
public:
    // A section knows nothing about its items. The add callback only appends to the definition and
    // calls edited(); the row appears when the sync that follows finds a key it has no row for.
    Section(const QString& key, const QString& title, const QString& empty, const QString& add,
            std::function<void()> onAdd)
        : m_title(title) {
        setObjectName(key);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(8);
        m_heading = new TlLabel;
        m_heading->setObjectName(QStringLiteral("sectionTitle"));
        m_heading->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        tlSetAccessibleRole(m_heading, QAccessible::Heading);
        column->addWidget(m_heading);
        m_empty = new TlLabel(empty);
        m_empty->setObjectName(QStringLiteral("emptyText"));
        m_empty->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        column->addWidget(m_empty);
        // The rows get a layout of their own between the empty text and the add button, so a row
        // made later still stands above the button.
        auto* rows = new QVBoxLayout;
        rows->setSpacing(8);
        column->addLayout(rows);
        m_rows = new TlKeyedChildren(rows);
        m_add = new TlButton(add, TlButtonVariant::ghost);
        m_add->setObjectName(QStringLiteral("add"));
        m_add->setCompact(true);
        m_add->setLeadingIcon(kAdd);
        connect(m_add, &TlButton::clicked, this, [onAdd = std::move(onAdd)] { onAdd(); });
        column->addWidget(m_add, 0, Qt::AlignLeft);
    }
    // The title carries the count, so "Phases" with three items reads "Phases (3)". At zero the
    // title reads "Phases (0)" and the empty text shows in place of rows.
    void setCount(qsizetype count) {
        m_heading->setText(m_title + QStringLiteral(" (") + QString::number(count) + u')');
        m_empty->setVisible(count == 0);
    }
    // The section's rows, kept by their item's key.
    TlKeyedChildren* rows() const { return m_rows; }
    TlButton* addButton() const { return m_add; }
    TlLabel* heading() const { return m_heading; }

private:
    QString m_title;
    TlLabel* m_heading;
    TlLabel* m_empty;
    TlKeyedChildren* m_rows;
    TlButton* m_add;
};

// A row of a named item (a phase, status or label): its name field, what the item shows besides, and its
// remove button. Each row holds its item's key and reads the item from the definition by that key when it is
// synced.
template <class Item>
class TemplateDefinitionForm::ItemRow : public QWidget {
public:
    // Where the item stands in the definition, and how renaming and removing it are done there (a phase's and
    // a status's name is also what the tasks refer to it by).
    struct Edits {
        // The member pointer tells the shared row code which list to search. The two operations
        // are plain function pointers, so the lambdas given for them cannot capture anything and
        // get the definition as an argument instead.
        QList<Item> TemplateDefinition::*list;
        void (*rename)(TemplateDefinition&, Item&, const QString&);
        void (*remove)(TemplateDefinition&, const Item&);
    };

protected:
    // This places only the name field. A derived row then makes its own widget, which may need
    // m_key and m_form set here, and calls finish() once to add it and the remove button. The name
    // field's object name is the bare key, which is how the form's input() finds it.
    ItemRow(TemplateDefinitionForm* form, const Item& item, Edits edits, const QString& nameCaption)
        : m_form(form), m_key(item.key), m_edits(edits) {
        m_line = new QHBoxLayout(this);
        m_line->setContentsMargins(0, 0, 0, 0);
        m_line->setSpacing(8);
        m_name = lineField(m_key, nameCaption, item.name);
        connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (Item* found = find()) m_edits.rename(m_form->m_definition, *found, text);
            m_form->edited();
        });
        m_line->addWidget(m_name, 1);
    }
    // Puts what the row shows besides the name after it, then the remove button.
    void finish(QWidget* besides, const QString& removeTip) {
        m_line->addWidget(besides);
        auto* remove = deleteButton(removeTip);
        connect(remove, &QAbstractButton::clicked, this, [this] {
            // The pointer is not used after the removal, since it refers to an element of the list
            // that has just changed. The sync started by edited() then sees a key list without
            // this row.
            if (Item* found = find()) m_edits.remove(m_form->m_definition, *found);
            m_form->edited();
        });
        m_line->addWidget(remove);
    }
    void syncName(const Item& item) { keepText(m_name, item.name); }
    // The search returns the first item with the key, so keys must be unique within a list for an
    // edit to reach the right item. The pointer holds only until the list next changes, and null
    // means the item is gone. The expression reads as (m_form->m_definition).*(m_edits.list),
    // because .* binds more loosely than the member accesses around it.
    Item* find() {
        for (Item& each : m_form->m_definition.*m_edits.list)
            if (each.key == m_key) return &each;
        return nullptr;
    }

    TemplateDefinitionForm* m_form;
    QString m_key;

private:
    Edits m_edits;
    QHBoxLayout* m_line;
    QLineEdit* m_name;
};

// A phase's or a label's row: the name and a colour swatch.
template <class Item>
class TemplateDefinitionForm::ColouredRow : public ItemRow<Item> {
public:
    void sync(const Item& item) {
        // The base class depends on Item, so its members are found only through this-> here and in
        // the constructor below.
        this->syncName(item);
        m_swatch->setColor(item.colorCode);
    }

protected:
    ColouredRow(TemplateDefinitionForm* form, const Item& item, typename ItemRow<Item>::Edits edits,
                const QString& nameCaption, const QString& removeTip)
        : ItemRow<Item>(form, item, edits, nameCaption) {
        m_swatch = new Swatch(item.colorCode, tlCatalogue(form).ptdDefinitionColor(), [this](const QString& color) {
            if (Item* found = this->find()) found->colorCode = color;
            this->m_form->edited();
        });
        this->finish(m_swatch, removeTip);
    }

private:
    Swatch* m_swatch;
};

class TemplateDefinitionForm::PhaseRow : public ColouredRow<TemplatePhase> {
public:
    PhaseRow(TemplateDefinitionForm* form, const TemplatePhase& phase)
        : ColouredRow(form, phase,
                      {&TemplateDefinition::phases,
                       [](TemplateDefinition& definition, TemplatePhase& item, const QString& name) {
                           // Tasks store a phase by name, and TaskRow matches that name against
                           // the current phases. Assigning the new name here directly would leave
                           // the tasks with the old one, and their phase picks would fall back to
                           // the caption.
                           definition.renamePhase(item, name);
                       },
                       [](TemplateDefinition& definition, const TemplatePhase& item) { definition.removePhase(item); }},
                      tlCatalogue(form).ptdDefinitionPhaseName(), tlCatalogue(form).ptdDefinitionRemovePhase()) {}
};

class TemplateDefinitionForm::LabelRow : public ColouredRow<TemplateLabel> {
public:
    LabelRow(TemplateDefinitionForm* form, const TemplateLabel& label)
        : ColouredRow(form, label,
                      {&TemplateDefinition::labels,
                       [](TemplateDefinition&, TemplateLabel& item, const QString& name) { item.name = name; },
                       [](TemplateDefinition& definition, const TemplateLabel& item) {
                           // The item is a reference into the very list being changed. removeIf()
                           // moves elements while it runs, so comparing with item.key could read
                           // another label's key halfway through; the copy stays fixed.
                           const QString key = item.key;
                           definition.labels.removeIf([&key](const TemplateLabel& each) { return each.key == key; });
                       }},
                      tlCatalogue(form).ptdDefinitionLabelName(), tlCatalogue(form).ptdDefinitionRemoveLabel()) {}
};

// A status's row: the name and its category.
class TemplateDefinitionForm::StatusRow : public ItemRow<TemplateStatus> {
public:
    StatusRow(TemplateDefinitionForm* form, const TemplateStatus& status)
        : ItemRow(form, status,
                  {&TemplateDefinition::statuses,
                   [](TemplateDefinition& definition, TemplateStatus& item, const QString& name) {
                       definition.renameStatus(item, name);
                   },
                   [](TemplateDefinition& definition, const TemplateStatus& item) { definition.removeStatus(item); }},
                  tlCatalogue(form).ptdDefinitionStatusName()) {
        m_category = new Pick(m_key + QStringLiteral("-category"), tlCatalogue(form).ptdDefinitionCategory(), [this] {
            QList<DeskChoice> choices;
            // The status is looked up when the list is built, so the mark follows the category
            // stored at that moment. Choosing an entry looks it up again, since the status may
            // have been removed in between.
            const TemplateStatus* item = find();
            for (const auto& [id, name] : m_form->m_categories) {
                // The id is copied into the callback, because the binding refers to an entry of
                // m_categories, which setCategories() can replace while the callback is still
                // held.
                choices.append({name, item && item->categoryId == id, [this, id = id] {
                                    if (TemplateStatus* each = find()) each->categoryId = id;
                                    m_form->edited();
                                }});
            }
            return choices;
        });
        finish(m_category, tlCatalogue(form).ptdDefinitionRemoveStatus());
    }
    void sync(const TemplateStatus& status) {
        syncName(status);
        // A category id that is not in the list, or a list that is still empty, leaves the text
        // empty and the pick shows its caption. The stored id is not changed, so the name appears
        // once setCategories() brings a match.
        QString shown;
        for (const auto& [id, name] : m_form->m_categories) {
            if (id == status.categoryId) shown = name;
        }
        m_category->showValue(shown);
    }

private:
    Pick* m_category;
};

// A task's row: the name with its remove button, and below it a wrapping line with status,
// priority, phase, parent and estimate. Each control's object name is the task's key with a
// suffix, so a task with key "t1" has "t1-name", "t1-status" and "t1-min". The status and phase
// options and the parent list come from other items of the definition, which is why sync() has to
// run after edits to other rows too.
class TemplateDefinitionForm::TaskRow : public QWidget {
public:
    TaskRow(TemplateDefinitionForm* form, const TemplateDefTask& task) : m_form(form), m_key(task.key) {
        const AppLocalizations& l10n = tlCatalogue(form);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 2, 0, 6);
        column->setSpacing(6);
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        m_name = lineField(m_key + QStringLiteral("-name"), l10n.ptdDefinitionTaskName(), task.name);
        connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (TemplateDefTask* item = find()) item->name = text;
            m_form->edited();
        });
        first->addWidget(m_name, 1);
        auto* remove = deleteButton(l10n.ptdDefinitionRemoveTask());
        connect(remove, &QAbstractButton::clicked, this, [this] {
            if (TemplateDefTask* item = find()) m_form->m_definition.removeTask(*item);
            m_form->edited();
        });
        first->addWidget(remove);
        column->addLayout(first);

        auto* second = new QWidget;
        auto* wrap = new TlWrapLayout(second, 8, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        // The options are passed as functions, not lists, so a status or phase added or renamed
        // after the row was made is there the next time the pick is pressed.
        m_status = namePick(QStringLiteral("-status"), l10n.ptdDefinitionStatus(), &TemplateDefTask::statusName,
                            [form] { return names(form->m_definition.statuses); });
        m_priority = namePick(QStringLiteral("-priority"), l10n.ptdDefinitionPriority(), &TemplateDefTask::priorityName,
                              [form] { return form->m_priorities; });
        m_phase = namePick(QStringLiteral("-phase"), l10n.ptdDefinitionPhase(), &TemplateDefTask::phaseName,
                           [form] { return names(form->m_definition.phases); });
        m_parent = new Pick(m_key + QStringLiteral("-parent"), l10n.ptdDefinitionTaskParent(),
                            [this] { return parentEntries(); });
        for (QWidget* pick : {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_priority),
                              static_cast<QWidget*>(m_phase), static_cast<QWidget*>(m_parent)})
            wrap->addWidget(pick);
        auto* estimate = new QWidget;
        auto* estimateLine = new QHBoxLayout(estimate);
        estimateLine->setContentsMargins(0, 0, 0, 0);
        estimateLine->setSpacing(6);
        // An estimate of 0 shows as an empty field with its hint. The value is put in only here:
        // sync() does not write this field.
        m_minutes = lineField(m_key + QStringLiteral("-min"), l10n.ptdDefinitionTaskEstimate(),
                              task.totalMinutes != 0 ? QString::number(task.totalMinutes) : QString());
        m_minutes->setInputMethodHints(Qt::ImhDigitsOnly);
        m_minutes->setFixedWidth(150);
        // The estimate only stores its value: nothing else on the form depends on it.
        connect(m_minutes, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (TemplateDefTask* item = find()) item->totalMinutes = templateEstimateMinutes(text);
        });
        estimateLine->addWidget(m_minutes);
        auto* unit = new TlLabel(l10n.ptdDefinitionMinutes());
        unit->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        estimateLine->addWidget(unit);
        wrap->addWidget(estimate);
        column->addWidget(second);
    }

    // The picks are matched against the present names each time, so renaming or removing a status,
    // phase or parent task shows on this row as well. The estimate is left out.
    void sync(const TemplateDefTask& task) {
        keepText(m_name, task.name);
        showPick(m_status, task.statusName, names(m_form->m_definition.statuses));
        showPick(m_priority, task.priorityName, m_form->m_priorities);
        showPick(m_phase, task.phaseName, names(m_form->m_definition.phases));
        QString parent;
        // The parent is stored by key and shown by name. A parent that is missing or has a blank
        // name leaves the text empty, so the pick shows its caption while the key stays stored.
        if (task.parentKey) {
            for (const TemplateDefTask& each : m_form->m_definition.tasks) {
                if (each.key == *task.parentKey && !each.name.trimmed().isEmpty()) parent = shortened(each.name.trimmed());
            }
        }
        m_parent->showValue(parent);
    }

    QStringList parentChoices() const {
        QStringList out;
        for (const DeskChoice& choice : parentEntries()) out << choice.label;
        return out;
    }
    Pick* parentPick() const { return m_parent; }

private:
    // One builder serves status, priority and phase: the member pointer says which text of the
    // task to read and write. The stored name is trimmed before it is compared, because the
    // options are trimmed, and choosing an entry stores the trimmed form.
    Pick* namePick(const QString& suffix, const QString& caption, QString TemplateDefTask::*field,
                   std::function<QStringList()> options) {
        return new Pick(m_key + suffix, caption, [this, field, options = std::move(options)] {
            QList<DeskChoice> choices;
            const TemplateDefTask* item = find();
            for (const QString& name : options()) {
                choices.append({name, item && (item->*field).trimmed() == name, [this, field, name] {
                                    if (TemplateDefTask* each = find()) each->*field = name;
                                    m_form->edited();
                                }});
            }
            return choices;
        });
    }
    // A stored name that no option matches shows the caption but stays stored.
    static void showPick(Pick* pick, const QString& value, const QStringList& options) {
        // The match is exact after trimming: a stored " Done " shows as "Done" when that option
        // exists, while "done" does not match and shows the caption.
        pick->showValue(options.contains(value.trimmed()) && !value.trimmed().isEmpty() ? value.trimmed() : QString());
    }
    // "—" (no parent), then every named task but this one and the tasks below it, so no cycle can be chosen.
    QList<DeskChoice> parentEntries() const {
        QList<DeskChoice> choices;
        const TemplateDefTask* self = find();
        // When this is true, self is set and its parentKey holds a value, so the entries below can
        // read *self->parentKey after testing this alone.
        const bool hasParent = self && self->parentKey;
        choices.append({QStringLiteral("—"), !hasParent, [this] {
                            if (TemplateDefTask* each = find()) each->parentKey.reset();
                            m_form->edited();
                        }});
        for (const TemplateDefTask* other : m_form->m_definition.parentChoices(m_key)) {
            // The key is copied for the callback, because the task pointer may no longer be valid
            // by the time the entry is chosen. The label may be shortened, so two long names can
            // look alike, but the key still tells them apart.
            const QString key = other->key;
            choices.append({shortened(other->name.trimmed()), hasParent && *self->parentKey == key, [this, key] {
                                if (TemplateDefTask* each = find()) each->parentKey = key;
                                m_form->edited();
                            }});
        }
        return choices;
    }
    // This can hand out a changeable task from a const method because the form is held by pointer,
    // and the row's constness does not reach through it. As in ItemRow, the pointer must not be
    // kept across a change to the task list.
    TemplateDefTask* find() const {
        for (TemplateDefTask& each : m_form->m_definition.tasks)
            if (each.key == m_key) return &each;
        return nullptr;
    }
    TemplateDefinitionForm* m_form;
    QString m_key;
    QLineEdit* m_name;
    Pick* m_status;
    Pick* m_priority;
    Pick* m_phase;
    Pick* m_parent;
    QLineEdit* m_minutes;
};

// ---------------------------------------------------------------------------------------------------------
// The form.

TemplateDefinitionForm::TemplateDefinitionForm(TemplateDefinition& definition, bool isCopy, const QString& sourceName,
                                               QWidget* parent)
    : QWidget(parent), m_definition(definition) {
    // The fields have to exist before the first sync, which takes them from m_fixed without
    // testing for null. That sync also makes the first rows. The form keeps a reference to the
    // definition, so the definition must outlive it.
    setObjectName(QStringLiteral("templateForm"));
    build(isCopy, sourceName);
    sync();
}

TemplateDefinitionForm::~TemplateDefinitionForm() = default;

void TemplateDefinitionForm::build(bool isCopy, const QString& sourceName) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 12, 8);
    column->setSpacing(10);
    if (isCopy && !sourceName.isEmpty()) {
        auto* source = new TlLabel(l10n.ptdCopyCustomizeSource(sourceName));
        source->setObjectName(QStringLiteral("source"));
        source->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        source->setWrapping(true);
        column->addWidget(source);
    }
    column->addWidget(caption(l10n.ptdDefinitionTemplateName()));
    auto* name = lineField(QStringLiteral("name"), l10n.ptdDefinitionTemplateName(), m_definition.name);
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_definition.name = text;
        edited();
    });
    // sync() and input() find the fixed fields by these keys, and sync() casts them without a
    // check. The widget stored under a key must therefore keep the type that sync() expects: a
    // line edit for "name" and "phaseLabel", a Swatch for "color".
    m_fixed.insert(QStringLiteral("name"), name);
    column->addWidget(name);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(16);
    auto* phaseLabelColumn = new QVBoxLayout;
    phaseLabelColumn->setSpacing(6);
    phaseLabelColumn->addWidget(caption(l10n.ptdDefinitionPhaseLabel()));
    auto* phaseLabel = lineField(QStringLiteral("phaseLabel"), l10n.ptdDefinitionPhaseLabel(), m_definition.phaseLabel);
    connect(phaseLabel, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_definition.phaseLabel = text;
        edited();
    });
    m_fixed.insert(QStringLiteral("phaseLabel"), phaseLabel);
    phaseLabelColumn->addWidget(phaseLabel);
    pair->addLayout(phaseLabelColumn, 1);
    auto* colorColumn = new QVBoxLayout;
    colorColumn->setSpacing(6);
    TlLabel* colorCaption = caption(l10n.ptdDefinitionColor());
    // The phase label column takes all the stretch, so the colour column is held at least as wide
    // as its caption.
    colorCaption->setMinimumWidth(colorCaption->sizeHint().width());
    colorColumn->addWidget(colorCaption);
    auto* swatch = new Swatch(m_definition.colorCode, l10n.ptdDefinitionColor(), [this](const QString& color) {
        m_definition.colorCode = color;
        edited();
    });
    m_fixed.insert(QStringLiteral("color"), swatch);
    colorColumn->addWidget(swatch);
    pair->addLayout(colorColumn);
    column->addLayout(pair);

    column->addWidget(caption(l10n.ptdDefinitionNotes()));
    auto* notes = new QPlainTextEdit(m_definition.notes);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setAccessibleName(l10n.ptdDefinitionNotes());
    notes->setPlaceholderText(l10n.ptdDefinitionNotes());
    // Without this, Tab would insert a tab character into the notes and keyboard users could not
    // move on to the sections below.
    notes->setTabChangesFocus(true);
    // The field stands between two and four lines high, with 14 pixels added for its frame and
    // margins. At a line spacing of 18 that is 50 to 86 pixels.
    const int line = notes->fontMetrics().lineSpacing();
    notes->setMinimumHeight(2 * line + 14);
    notes->setMaximumHeight(4 * line + 14);
    // Notes only store their value.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_definition.notes = notes->toPlainText(); });
    m_fixed.insert(QStringLiteral("notes"), notes);
    column->addWidget(notes);

    m_phases = new Section(QStringLiteral("phases"), l10n.ptdDefinitionPhases(), l10n.ptdDefinitionNoPhases(),
                           l10n.ptdDefinitionAddPhase(), [this] {
                               m_definition.phases.append(m_definition.newPhase());
                               edited();
                           });
    m_statuses = new Section(QStringLiteral("statuses"), l10n.ptdDefinitionStatuses(), l10n.ptdDefinitionNoStatuses(),
                             l10n.ptdDefinitionAddStatus(), [this] {
                                 // A new status starts with the first category, so the member need
                                 // not choose one. While no categories are loaded it starts with
                                 // an empty id.
                                 m_definition.statuses.append(m_definition.newStatus(
                                     m_categories.isEmpty() ? QString() : m_categories.first().first));
                                 edited();
                             });
    m_labels = new Section(QStringLiteral("labels"), l10n.ptdDefinitionLabels(), l10n.ptdDefinitionNoLabels(),
                           l10n.ptdDefinitionAddLabel(), [this] {
                               m_definition.labels.append(m_definition.newLabel());
                               edited();
                           });
    m_tasks = new Section(QStringLiteral("tasks"), l10n.ptdDefinitionTasks(), l10n.ptdDefinitionNoTasks(),
                          l10n.ptdDefinitionAddTask(), [this] {
                              m_definition.tasks.append(
                                  m_definition.newTask(m_priorities.isEmpty() ? QString() : m_priorities.first()));
                              edited();
                          });
    for (Section* section : {m_phases, m_statuses, m_labels, m_tasks}) column->addWidget(section);
    auto* hint = new TlLabel(l10n.ptdDefinitionTasksHint());
    hint->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    hint->setWrapping(true);
    column->addWidget(hint);
    column->addStretch(1);
}

// The sync comes first, so whoever listens to changed() finds the rows and counts already matching
// the definition. This runs at each keystroke in a name field, which works because kept rows are
// reused and keepText() leaves the field being typed in alone.
void TemplateDefinitionForm::edited() {
    sync();
    emit changed();
}

void TemplateDefinitionForm::setPriorities(const QStringList& names) {
    QStringList trimmed;
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty()) trimmed << name.trimmed();
    }
    // The trimmed list is compared, so a change in surrounding spaces alone does not cause a sync.
    // Only the choices change here and the definition does not, so changed() is not emitted.
    if (trimmed == m_priorities) return;
    m_priorities = trimmed;
    sync();
}

void TemplateDefinitionForm::setCategories(const QList<std::pair<QString, QString>>& categories) {
    if (categories == m_categories) return;
    m_categories = categories;
    sync();
}

void TemplateDefinitionForm::setDisabled(bool disabled) {
    m_disabled = disabled;
    setEnabled(!disabled);
}

template <class Item, class RowType>
void TemplateDefinitionForm::syncSection(Section* section, const QList<Item>& items) {
    // Rows in the items' order: a kept row stays with what it holds and is synced, only a new key makes one.
    TlKeyedChildren* rows = section->rows();
    QStringList keys;
    for (const Item& item : items) keys.append(item.key);
    // The comparison has to come before rows->sync(), because afterwards the two key lists agree.
    // It catches added, removed and reordered items, and a plain edit leaves the Tab order as it
    // is.
    if (keys != rows->keys()) m_tabOrderStale = true;
    // Only rows made by this call are added to the total: with the counter at 3 before and 4
    // after, m_rowsMade grows by 1. Typing into an existing row adds nothing.
    const int made = rows->madeCount();
    rows->sync(
        keys, [&](qsizetype i) -> QWidget* { return new RowType(this, items.at(i)); },
        [&](QWidget* row, qsizetype i) { static_cast<RowType*>(row)->sync(items.at(i)); });
    m_rowsMade += rows->madeCount() - made;
    section->setCount(items.size());
}

QWidget* TemplateDefinitionForm::row(const QString& key) const {
    // The sections are searched in screen order and the first match wins. The test for null covers
    // a call made before the sections are built.
    for (Section* each : {m_phases, m_statuses, m_labels, m_tasks})
        if (QWidget* found = each ? each->rows()->child(key) : nullptr) return found;
    return nullptr;
}

// Data flows one way here, from the definition to the widgets. The notes and the tasks' estimates
// are not written, because their fields are the only place where those values are edited.
void TemplateDefinitionForm::sync() {
    keepText(static_cast<QLineEdit*>(m_fixed.value(QStringLiteral("name"))), m_definition.name);
    keepText(static_cast<QLineEdit*>(m_fixed.value(QStringLiteral("phaseLabel"))), m_definition.phaseLabel);
    static_cast<Swatch*>(m_fixed.value(QStringLiteral("color")))->setColor(m_definition.colorCode);
    syncSection<TemplatePhase, PhaseRow>(m_phases, m_definition.phases);
    syncSection<TemplateStatus, StatusRow>(m_statuses, m_definition.statuses);
    syncSection<TemplateLabel, LabelRow>(m_labels, m_definition.labels);
    syncSection<TemplateDefTask, TaskRow>(m_tasks, m_definition.tasks);
    // Rows made later join the end of the Tab chain: put the form back in reading order (each section's rows
    // before its add button), only when a row came or moved.
    if (m_tabOrderStale) {
        m_tabOrderStale = false;
        tlChainTabStops(nullptr, {this});
    }
}

QWidget* TemplateDefinitionForm::input(const QString& key) const {
    // The fixed fields are tried first, then any line edit below the form with that object name:
    // an item's key for a phase, status or label, and the key with "-name" or "-min" for a task.
    // An unknown key gives null.
    if (QWidget* fixed = m_fixed.value(key)) return fixed;
    return findChild<QLineEdit*>(key);
}

QStringList TemplateDefinitionForm::parentChoices(const QString& taskKey) const {
    // An unknown task has no row, so the cast gives null and the answer is an empty list. A known
    // task has at least the "—" entry.
    const auto* row = dynamic_cast<const TaskRow*>(m_tasks->rows()->child(taskKey));
    return row ? row->parentChoices() : QStringList();
}

TlButton* TemplateDefinitionForm::addButton(const QString& section) const {
    for (Section* each : {m_phases, m_statuses, m_labels, m_tasks})
        if (each->objectName() == section) return each->addButton();
    return nullptr;
}

TlLabel* TemplateDefinitionForm::sectionTitle(const QString& section) const {
    for (Section* each : {m_phases, m_statuses, m_labels, m_tasks})
        if (each->objectName() == section) return each->heading();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The dialog.

DeskProjectTemplateDialog::DeskProjectTemplateDialog(Container& container, ProjectTemplateDialogArgs args,
                                                     QWidget* parent)
    : QWidget(parent), m_container(container), m_args(std::move(args)) {
    setObjectName(QStringLiteral("projectTemplateDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(14);
    m_title = new TlLabel(isCopy() ? l10n.ptdCopyCustomizeTitle() : l10n.ptdEditProjectTemplateTitle());
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);

    auto* area = new QWidget;
    // The fixed size keeps the dialog from jumping when the skeleton, the error and the form
    // replace each other. A longer form scrolls inside it, and the save error takes its height
    // from this area as well.
    area->setFixedSize(760, 560);
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(8);
    auto* mainHolder = new QWidget;
    m_main = new QVBoxLayout(mainHolder);
    m_main->setContentsMargins(0, 0, 0, 0);
    areaColumn->addWidget(mainHolder, 1);
    m_saveError = new TlLabel;
    m_saveError->setObjectName(QStringLiteral("saveError"));
    m_saveError->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
    m_saveError->setWrapping(true);
    m_saveError->hide();
    areaColumn->addWidget(m_saveError);
    column->addWidget(area);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Outside an overlay route there is nothing to close and the button does nothing. The
        // empty value means that the dialog closes without a result.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant());
    });
    m_save = new TlButton(isCopy() ? l10n.ptdSaveAsCopy() : l10n.save(), TlButtonVariant::primary);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);

    // The watcher and both buttons have to exist before the next two calls: showBody() updates the
    // buttons each time and runs the watcher again once there is a form.
    m_watcher = new StateWatcher(container, this, [this] { optionsChanged(); });
    showBody();
    load();
}

DeskProjectTemplateDialog::~DeskProjectTemplateDialog() = default;

QSize DeskProjectTemplateDialog::sizeHint() const {
    return layout()->sizeHint();
}

void DeskProjectTemplateDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

void DeskProjectTemplateDialog::optionsChanged() {
    // While the lists load or after they failed the form offers no choices.
    QStringList priorities;
    // Both lists are watched before m_form is tested, so they are already being followed while the
    // definition is still loading.
    const auto loaded0 = m_watcher->watch(taskPrioritiesProvider);
    if (const auto* list = loaded0.valueOrNull()) {
        for (const PriorityOption& p : *list) priorities << p->name;
    }
    QList<std::pair<QString, QString>> categories;
    const auto loaded1 = m_watcher->watch(statusCategoriesProvider);
    if (const auto* list = loaded1.valueOrNull()) {
        for (const StatusCategory& c : *list) categories.append({c->id, c->name});
    }
    if (m_form) {
        m_form->setPriorities(priorities);
        m_form->setCategories(categories);
    }
}

void DeskProjectTemplateDialog::showBody() {
    // takeAt() hands the layout item over, so it is deleted here, but the item does not own its
    // widget. The widget goes through deleteLater() because this can run inside the retry signal
    // of the very error view being removed, which must survive until its signal returns.
    while (QLayoutItem* item = m_main->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // The old form may live on until the event loop deletes it, so the pointer is cleared at once
    // to keep updateButtons() and optionsChanged() away from it.
    m_form = nullptr;
    if (m_loadError) {
        auto* error = new TlErrorState(m_loadError, true);
        connect(error, &TlErrorState::retry, this, [this] { load(); });
        m_main->addWidget(error);
    } else if (!m_definition) {
        m_main->addWidget(new TlSkeletonList(4));
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("formScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the fields, which it scrolls into view
        m_form = new TemplateDefinitionForm(*m_definition, isCopy(), m_args.sourceName);
        // setWidget() takes ownership of the form and switches its background filling on, so the
        // call that switches it off again has to come after this one.
        scroll->setWidget(m_form);
        // The form stands on the dialog's own surface.
        m_form->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        m_main->addWidget(scroll);
        // A new form starts without priorities and categories. Running the watcher again passes it
        // the lists that are already loaded, which would otherwise wait for the next change.
        m_watcher->rebuild();
        // The form comes after the buttons (once loaded): Tab goes through it first, and the focus that the
        // dialog gave its first button while loading moves to the name.
        tlChainTabStops(nullptr, {this});
        // The focus moves only when it is inside the dialog but outside the form, for instance on
        // Cancel. Focus in another window or an open popover elsewhere is not taken away.
        QWidget* focused = QApplication::focusWidget();
        if (focused && isAncestorOf(focused) && !m_form->isAncestorOf(focused))
            if (QWidget* name = m_form->input(QStringLiteral("name"))) name->setFocus(Qt::OtherFocusReason);
    }
    updateButtons();
}

// This is called by the constructor and by the retry of the error view. Neither has a form on
// screen, so resetting the definition leaves no form with a reference to it. Clearing both the
// error and the definition is what makes showBody() choose the skeleton.
void DeskProjectTemplateDialog::load() {
    m_loadError = nullptr;
    m_definition.reset();
    showBody();
    runFor(
        this, loadDefinition(m_container, m_args),
        [this](TemplateDefinition definition) {
            // The definition sits on the heap behind m_definition, so its address stays the same
            // while the form refers to it. It has to be stored before showBody(), which builds the
            // form from it.
            m_definition = std::make_unique<TemplateDefinition>(std::move(definition));
            showBody();
        },
        [this](const AppException& error) {
            m_loadError = error.toExceptionPtr();
            showBody();
        });
}

void DeskProjectTemplateDialog::setSaveError(const QString& text) {
    m_saveErrorText = text;
    m_saveError->setText(text);
    m_saveError->setVisible(!text.isEmpty());
}

// While a save runs, Cancel and the form are disabled and Save shows its loading state. Since this
// reads only m_definition and m_saving, it can be called after any change of either.
void DeskProjectTemplateDialog::updateButtons() {
    m_cancel->setEnabled(!m_saving);
    m_save->setLoading(m_saving);
    m_save->setEnabled(m_definition != nullptr);
    if (m_form) m_form->setDisabled(m_saving);
}

void DeskProjectTemplateDialog::save() {
    // Save stays enabled while it is loading, so this test for m_saving is what stops a second
    // click from sending the definition twice.
    if (!m_definition || m_saving) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The definition is checked before anything is sent: each problem puts its text in the error
    // line and returns, leaving the member's edits in place. There is no default case, so a
    // compiler that warns about unhandled enum values points here when a new problem is added.
    switch (m_definition->problem()) {
    case TemplateDefinition::Problem::nameRequired:
        setSaveError(l10n.ptdDefinitionNameRequired());
        return;
    case TemplateDefinition::Problem::statusCategoryRequired:
        setSaveError(l10n.ptdDefinitionStatusCategoryRequired());
        return;
    case TemplateDefinition::Problem::parentCycle:
        setSaveError(l10n.ptdDefinitionParentCycle());
        return;
    case TemplateDefinition::Problem::none:
        break;
    }
    // The error of an earlier attempt is cleared only once the checks have passed, so it does not
    // stand beside the running save.
    setSaveError(QString());
    // The library's refresh, the page's follow-up and the notice follow the write, also when the dialog was
    // dismissed meanwhile.
    Container* container = &m_container;
    // The container pointer, this flag and onSaved are captured by value, because the landed and
    // notice callbacks must work without the dialog. The busy and failed callbacks change the
    // dialog's own widgets and capture this. The definition is copied into the write, so its
    // content is fixed from this moment.
    const bool copy = isCopy();
    runDialogWrite<void>(this, saveDefinition(m_container, m_args, *m_definition),
                         {.busy =
                              [this](bool busy) {
                                  m_saving = busy;
                                  updateButtons();
                              },
                          .landed =
                              [container, copy, saved = m_args.onSaved] {
                                  // Both kinds of save change what the library lists. The template
                                  // details are invalidated only after an edit, since a copy adds
                                  // a template and leaves the existing ones as they were. onSaved
                                  // is optional and runs last, after the lists are marked stale.
                                  container->invalidate(libraryTemplatesProvider);
                                  if (!copy) container->invalidateFamily(&templateDetailProvider);
                                  if (saved) saved();
                              },
                          .notice = [copy](const AppLocalizations& l10n) {
                              return copy ? l10n.ptdDefinitionCopySuccess() : l10n.ptdDefinitionUpdateSuccess();
                          },
                          .failed = [this](const AppException& error) {
                              setSaveError(errorMessage(tlCatalogue(this), error));
                          }});
}

QCoro::Task<> showProjectTemplateDialog(QWidget* context, Container& container, ProjectTemplateDialogArgs args) {
    // The wait ends when the dialog closes, and its result is dropped: a caller that needs to know
    // about a save passes onSaved in the arguments. The container is held by reference and must
    // outlive the dialog.
    co_await showDeskDialog<bool>(context, new DeskProjectTemplateDialog(container, std::move(args)));
}

}  // namespace tallowen

#include "moc_desk_project_template_dialog.cpp"
