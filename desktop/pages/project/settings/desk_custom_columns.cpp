/*
 * Lists a project's custom columns in a settings section and edits one column, new or existing, in
 * a dialog. Both widgets watch the project's customColumnsProvider and refresh when it changes.
 * The dialog holds the choices in its members: a pick changes a member and then runs
 * rebuildForm(), which refills widgets that are mostly made once. Saving gathers the members into
 * a CustomColumnForm, asks first when an existing column changes its type, and hands the write to
 * runWrite(). Options are tied to their lines and handlers by id, so a handler looks its option up
 * instead of relying on an old copy.
 */
#include "desktop/pages/project/settings/desk_custom_columns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/network/app_exception_text.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/project_permissions.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace icon {
constexpr TlIcon tree{0xe97a};
constexpr TlIcon warning{0xe002};
constexpr TlIcon moveGroup{0xe8d4};
}  // namespace icon

// Shared by the dialog frame and the type button, so the button fills the content's width.
constexpr int kContentWidth = 520;

TlLabel* mutedText(const QString& text, bool wrap = true) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    label->setWrapping(wrap);
    return label;
}

TlLabel* headingText(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    label->setWrapping(true);
    return label;
}

// One line of a selectButton() list. A selected entry shows a check in place of its own icon, and
// `pick` runs when the line is chosen.
struct SelectEntry {
    TlIcon icon;
    QString label;
    bool selected = false;
    std::function<void()> pick;
};

// A button that shows the current choice and opens the list of choices under itself; the choices are
// asked for when it opens, so a kept button offers what the form holds now.
TlButton* selectButton(std::function<QList<SelectEntry>()> entries, int width) {
    auto* button = new TlButton(QString(), TlButtonVariant::outline);
    button->setCompact(true);
    button->setTrailingIcon(TlIcons::expandMore);
    button->setFixedWidth(width);
    // The button is also the connection's context, so the handler and the `entries` it holds go
    // away with the button.
    QObject::connect(button, &TlButton::clicked, button, [button, entries = std::move(entries), width] {
        auto* menu = new TlPopoverMenu(width);
        for (const SelectEntry& entry : entries()) {
            TlPopoverItem* item = menu->addItem(entry.selected ? TlIcons::check : entry.icon, entry.label, entry.pick);
            item->setAccessibleName(entry.label);
        }
        TlPopover::toggle(button, menu);
    });
    return button;
}

// A field's caption above it, kept with the field: setCaption changes both.
class Captioned : public QWidget {
public:
    // Adding the field to the layout makes this widget its parent, so the stored pointer stays
    // good as long as the two stay together.
    explicit Captioned(QWidget* field) : m_field(field) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        m_title = new TlLabel;
        m_title->setStyleRole(&TlTextTheme::labelMedium, &TlColors::text2);
        column->addWidget(m_title);
        column->addWidget(field);
    }
    void setCaption(const QString& caption) {
        m_title->setText(caption);
        m_field->setAccessibleName(caption);
        m_field->setAccessibleDescription(caption);  // a select button names itself by its value; the caption says what it sets
    }

private:
    QWidget* m_field;
    TlLabel* m_title;
};

// A filled circle in an option's colour, opening the palette.
class OptionColorButton : public TlButtonBase {
public:
    explicit OptionColorButton(const QColor& color) : TlButtonBase(0.92), m_color(color) {
        setFixedSize(28, 28);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(const QColor& color) {
        // showOption() passes the colour on each refresh of a kept line; an unchanged one costs no
        // repaint.
        if (color == m_color) return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath circle = [&] {
            QPainterPath path;
            // In the 28 px button the inset of 5 leaves a circle 18 px across, and the focus ring
            // at an inset of 1 stays clear of it.
            path.addEllipse(QRectF(rect()).adjusted(5, 5, -5, -5));
            return path;
        }();
        p.fillPath(circle, m_color);
        if (hasFocus()) {
            QPainterPath ring;
            ring.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            tlPaintFocusMark(p, this, ring);
        }
    }

private:
    QColor m_color;
};

// One square of the palette; the current colour wears a ring in the accent colour.
class PaletteSquare : public TlButtonBase {
public:
    PaletteSquare(const QString& hex, bool current) : TlButtonBase(0.92), m_color(colorFromHex(hex)), m_current(current) {
        setFixedSize(22, 22);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The code serves as the accessible name, since a bare colour gives a screen reader
        // nothing to say.
        setAccessibleName(hex);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath square = tlRoundedPath(QRectF(rect()).adjusted(2, 2, -2, -2), 5);
        p.fillPath(square, m_color);
        if (m_current) {
            p.setPen(QPen(TlContext::tl(this).primary, 2));
            p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
        }
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 6));
    }

private:
    QColor m_color;
    bool m_current;
};

QWidget* paletteBlock(const QString& current, std::function<void(const QString&)> pick) {
    auto* block = new QWidget;
    // Seven squares of 22 px, six gaps of 6 and the margins of 4 come to 198 px, which fits this
    // width. Changing one of these numbers means checking the others.
    block->setFixedWidth(200);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(6);
    const QStringList& palette = optionColourCodes();
    for (int i = 0; i < palette.size(); ++i) {
        const QString hex = palette.at(i);
        // The comparison ignores case, so a stored "#ff0000" still marks "#FF0000" in the palette.
        auto* square = new PaletteSquare(hex, hex.compare(current, Qt::CaseInsensitive) == 0);
        QObject::connect(square, &TlButtonBase::clicked, square, [square, hex, pick] {
            // The popover is closed before `pick` runs, because the pick can rebuild the form that
            // the popover was opened from.
            if (TlPopover* popover = TlPopover::of(square)) popover->close();
            pick(hex);
        });
        // Fills rows of seven: index 9 goes to row 1, column 2.
        grid->addWidget(square, i / 7, i % 7);
    }
    return block;
}

// The tinted box that warns of the data a type change deletes.
class TypeWarning : public QWidget {
public:
    TypeWarning(const QString& title, const QString& body) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(4);
        auto* heading = new TlLabel(title);
        heading->setStyleRole(&TlTextTheme::heading, &TlColors::redText);
        heading->setWrapping(true);
        auto* text = new TlLabel(body);
        text->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
        text->setWrapping(true);
        column->addWidget(heading);
        column->addWidget(text);
        // The role presents the box to assistive tools as an alert rather than as an ordinary
        // container.
        tlSetAccessibleRole(this, QAccessible::AlertMessage);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = TlContext::tl(this).red;
        // The alpha is set on a local copy of the theme's red, so other users of that colour keep
        // it opaque.
        tint.setAlphaF(0.1);
        p.fillPath(tlRoundedPath(QRectF(rect()), 10), tint);
    }
};

QString numberFormatName(const AppLocalizations& l10n, CustomNumberFormat format) {
    // There is no default label, so a compiler that checks enum switches can point at a format
    // missing here. The empty text below only serves a value outside the enum.
    switch (format) {
        case CustomNumberFormat::plain: return l10n.ccFieldTypeFormsNumberTypeOptionsUnformatted();
        case CustomNumberFormat::formatted: return l10n.ccFieldTypeFormsNumberTypeOptionsFormatted();
        case CustomNumberFormat::percentage: return l10n.ccFieldTypeFormsNumberTypeOptionsPercentage();
        case CustomNumberFormat::withLabel: return l10n.ccFieldTypeFormsNumberTypeOptionsWithLabel();
    }
    return {};
}

// The type chip of a section row: the type's name on a filled, rounded tile.
class TypeChip : public TlLabel {
public:
    explicit TypeChip(const QString& text) : TlLabel(text) {
        setStyleRole(&TlTextTheme::labelSmall, &TlColors::text2);
        // The margins make room for the tile, which paintEvent() fills over the whole widget,
        // around the text.
        setContentsMargins(8, 3, 8, 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // This painter lives in its own block so that it ends before the label paints its
            // text. Qt does not allow two active painters on one widget.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(tlRoundedPath(QRectF(rect()), 6), TlContext::tl(this).surface2);
        }
        TlLabel::paintEvent(event);
    }
};

// The 1 px line between two rows of the section's list.
class RowDivider : public QWidget {
public:
    RowDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlContext::tl(this).border);
    }
};

// The section's list: a 1 px border in the divider colour with rounded corners.
class ColumnsBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TlContext::tl(this).border, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 px pen on a row of pixels, so the straight edges are
        // drawn sharp instead of smeared over two rows.
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10));
    }
};

}  // namespace

QString customFieldTypeName(const AppLocalizations& l10n, CustomFieldType type) {
    switch (type) {
        case CustomFieldType::people: return l10n.ccFieldTypesPeople();
        case CustomFieldType::date: return l10n.logDate();
        case CustomFieldType::number: return l10n.ccFieldTypesNumber();
        case CustomFieldType::text: return l10n.ccFieldTypesText();
        case CustomFieldType::selection: return l10n.ccFieldTypesSelection();
        // A type this program can't edit still has a name, so its row in the section shows a chip
        // like the others.
        case CustomFieldType::unsupported: return l10n.ccUnsupportedField();
    }
    return {};
}

// ---- dialog ----

CustomColumnDialog::CustomColumnDialog(Container& container, QString projectId, std::optional<CustomColumn> column,
                                       QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_original(std::move(column)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The label a new column starts with. A stored column without a label starts with it too.
    QString label = QStringLiteral("LKR");
    if (m_original) {
        const CustomColumnConfig& config = (*m_original)->config;
        const CustomFieldType stored = config.type();
        // A column of an unsupported type opens as text. That already counts as a type change, so
        // the warning shows from the start and saving asks for confirmation.
        m_choice = CustomTypeChoice{config->parentColumnId,
                                    stored == CustomFieldType::unsupported ? CustomFieldType::text : stored};
        m_format = config.numberFormat();
        m_decimals = config->decimals;
        if (config->label) label = *config->label;
        m_labelPosition = config->labelPosition.value_or(QStringLiteral("left"));
        // The dialog edits its own list of options; the stored column changes only when the form
        // is saved.
        m_options = config->selectionsList;
    }

    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_title = new TlTextField(l10n.ccModalFieldTitle());
    m_title->setHint(l10n.ccModalColumnTitlePlaceholder());
    if (m_original) m_title->setText((*m_original)->name);
    m_title->setAutofocus(!m_original);
    connect(m_title, &TlTextField::edited, this, [this](const QString&) {
        // save() installs a validator that returns its message whatever the text is. Removing it
        // on the first edit and validating again clears the error while the user types.
        if (!m_title->errorText().isEmpty()) {
            m_title->setValidator({});
            m_title->validate();
        }
    });
    connect(m_title, &TlTextField::submitted, this, [this](const QString&) { save(); });
    rows->addWidget(m_title);
    m_label = new TlTextField(l10n.ccFieldTypeFormsLabel());
    m_label->setText(label);
    // The check is needed because numberForm() makes the preview later than this field.
    connect(m_label, &TlTextField::edited, this, [this](const QString&) {
        if (m_preview) m_preview->setText(previewText());
    });
    m_typeHint = mutedText(QString());
    m_warning = new TypeWarning(l10n.ccModalChangeTypeWarningTitle(), l10n.ccModalChangeTypeWarningDesc());
    m_form = new QWidget;
    m_formLayout = new QVBoxLayout(m_form);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(14);
    {
        auto* typeBox = new QWidget;
        auto* typeColumn = new QVBoxLayout(typeBox);
        typeColumn->setContentsMargins(0, 0, 0, 0);
        typeColumn->setSpacing(6);
        m_typeSelect = selectButton([this] {
            QList<SelectEntry> types;
            for (const auto& entry : typeEntries()) {
                // The choice is copied into the handler, since the list from typeEntries() is gone
                // by the time the user picks.
                const CustomTypeChoice choice = entry.first;
                types.append({choice.parentId ? icon::tree : TlIcon(), entry.second, choice == m_choice, [this, choice] { pick(choice); }});
            }
            return types;
        }, kContentWidth);
        m_typeButton = m_typeSelect;
        m_typeBox = new Captioned(m_typeSelect);
        typeColumn->addWidget(m_typeBox);
        typeColumn->addWidget(m_typeHint);
        m_formLayout->addWidget(typeBox);
    }
    m_formLayout->addWidget(m_warning);
    // numberForm() puts m_label into its own row, so the field has to exist by now.
    m_numberForm = numberForm();
    m_formLayout->addWidget(m_numberForm);
    m_selectionForm = new QWidget;
    auto* selection = new QVBoxLayout(m_selectionForm);
    selection->setContentsMargins(0, 0, 0, 0);
    selection->setSpacing(8);
    // Manages the lines of this layout by key: selectionParts() describes what should stand here,
    // and setParts() receives the new description on each rebuild.
    m_selectionParts = new TlKeyedChildren(selection, 0, Qt::Alignment());
    m_formLayout->addWidget(m_selectionForm);
    rows->addWidget(m_form);
    rows->addStretch(1);

    QList<QWidget*> actions;
    // A new column has nothing to delete, so m_delete stays null for it and later code checks the
    // pointer before use.
    if (m_original) {
        m_delete = new TlButton(l10n.delete_(), TlButtonVariant::ghost);
        m_delete->setCompact(true);
        m_delete->setLeadingIcon(TlIcons::deleteIcon);
        m_delete->setForegroundRole(&TlColors::red);
        connect(m_delete, &TlButton::clicked, this, [this] { remove(); });
        actions.append(m_delete);
    }
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { closeDialog(); });
    m_primary = new TlButton(m_original ? l10n.update() : l10n.create(), TlButtonVariant::primary);
    m_primary->setCompact(true);
    connect(m_primary, &TlButton::clicked, this, [this] { save(); });
    actions.append(m_cancel);
    actions.append(m_primary);
    auto* frame = new TaskDialogFrame(m_original ? l10n.ccModalEditFieldTitle() : l10n.ccModalAddFieldTitle(), content,
                                      {m_cancel, m_primary}, kContentWidth);
    if (m_delete) {
        // Delete stands at the start of the row, apart from Cancel and the primary button.
        auto* row = static_cast<QHBoxLayout*>(frame->actionRow()->layout());
        row->insertWidget(0, m_delete);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // The watcher comes last because its callback runs rebuild(), which reaches into the widgets
    // made above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    rebuild();
}

void CustomColumnDialog::rebuild() {
    // Only the list of columns is refreshed here. m_original stays as it was when the dialog
    // opened and the edited members are left alone, so a change from elsewhere does not overwrite
    // what the user has entered.
    const AsyncValue<QList<CustomColumn>> columns = m_watcher->watch(customColumnsProvider(m_projectId));
    // Until there is a value the list is empty, so no dependents and no possible parents are
    // found; the watcher calls again when the columns arrive.
    m_columns = columns.hasValue() ? columns.value() : QList<CustomColumn>();
    rebuildForm();
}

QStringList CustomColumnDialog::dependentNames() const {
    QStringList names;
    // A new column can't have dependents yet. A non-empty answer locks the type, disables Delete
    // and drops the choice of a new parent.
    if (!m_original) return names;
    for (const CustomColumn& c : dependentsOf(m_columns, *m_original)) names << c->name;
    return names;
}

bool CustomColumnDialog::typeChanged() const {
    // Only the type counts. A selection column that gets another parent is still a selection
    // column, so neither the warning nor the confirmation appears.
    return m_original && (*m_original)->config.type() != m_choice.type;
}

std::optional<CustomColumn> CustomColumnDialog::parentColumn() const {
    // None has several meanings: the type takes no parent, none is chosen, the choice is the
    // marker kNewParentChoice, or the chosen id is not in the list. selectionParts() tells the
    // last two apart by looking at m_choice itself.
    if (m_choice.type != CustomFieldType::selection || !m_choice.parentId || *m_choice.parentId == kNewParentChoice)
        return std::nullopt;
    for (const CustomColumn& c : m_columns)
        if (c->id == *m_choice.parentId) return c;
    return std::nullopt;
}

QList<std::pair<CustomTypeChoice, QString>> CustomColumnDialog::typeEntries() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<std::pair<CustomTypeChoice, QString>> entries;
    // These entries carry no parent. A dependent selection has the same type as the plain one and
    // differs only in its parentId, which is why choices are compared as a whole.
    for (const CustomFieldType type : {CustomFieldType::people, CustomFieldType::date, CustomFieldType::number,
                                       CustomFieldType::text, CustomFieldType::selection})
        entries.append({CustomTypeChoice{std::nullopt, type}, customFieldTypeName(l10n, type)});
    const std::optional<QString> ownId = m_original ? std::optional<QString>((*m_original)->id) : std::nullopt;
    for (const CustomColumn& parent : eligibleParents(m_columns, ownId)) {
        QString name = QStringLiteral("—");
        for (const CustomColumn& c : m_columns)
            if (c->id == parent->id) name = c->name;
        entries.append({CustomTypeChoice{parent->id, CustomFieldType::selection},
                        l10n.ccDependentSelectionDependsOn() + QStringLiteral(": ") + name});
    }
    // A column that others depend on is not offered a new parent of its own.
    if (dependentNames().isEmpty())
        entries.append({CustomTypeChoice{kNewParentChoice, CustomFieldType::selection},
                        l10n.ccwCustomColumnsDependentSelectionCreateNewParent()});
    return entries;
}

void CustomColumnDialog::pick(const CustomTypeChoice& choice) {
    // Options point at options of the old parent, and those ids mean nothing under another one. A
    // switch between choices without a parent, say selection to text and back, leaves the options
    // as they are.
    if (choice.parentId != m_choice.parentId) {
        // Another parent: every option leaves its group.
        for (CustomOption& option : m_options)
            option = option.copyWith([](CustomOptionFields& f) { f.parentId = std::nullopt; });
    }
    m_choice = choice;
    rebuildForm();
}

// Like the other setters below that refresh the form, it stores the value first and then rebuilds,
// since the form is drawn from the members.
void CustomColumnDialog::setFormat(CustomNumberFormat format) {
    m_format = format;
    rebuildForm();
}

void CustomColumnDialog::setDecimals(int decimals) {
    m_decimals = decimals;
    rebuildForm();
}

void CustomColumnDialog::setLabelPosition(const QString& position) {
    m_labelPosition = position;
    rebuildForm();
}

void CustomColumnDialog::addOption(const std::optional<QString>& parentOptionId, const std::optional<QString>& color) {
    const QStringList& palette = optionColourCodes();
    const QString id = CustomColumnsController::newKey();
    m_options.append(CustomOption({.id = id,
                                   .name = QString(),
                                   .color = color ? *color : palette.at(int(m_options.size() % palette.size())),
                                   .parentId = parentOptionId}));
    // Set before the rebuild, because optionRow() reads it while making the new line and then
    // gives that line the focus.
    m_focusOption = id;
    rebuildForm();
}

// There is no rebuild here: the field already shows what was typed, and the text shows nowhere
// else in the form.
void CustomColumnDialog::setOptionName(QString id, const QString& name) {
    for (CustomOption& option : m_options)
        if (option->id == id) option = option.copyWith([&](CustomOptionFields& f) { f.name = name; });
}

void CustomColumnDialog::setOptionColor(QString id, const QString& color) {
    for (CustomOption& option : m_options)
        if (option->id == id) option = option.copyWith([&](CustomOptionFields& f) { f.color = color; });
    rebuildForm();
}

// Only the parent id changes. The rebuild then lists the option under its new group, where its key
// stays the same, so the line can be kept.
void CustomColumnDialog::setOptionParent(QString id, const QString& parentOptionId) {
    for (CustomOption& option : m_options)
        if (option->id == id) option = option.copyWith([&](CustomOptionFields& f) { f.parentId = parentOptionId; });
    rebuildForm();
}

// The id is a copy, so it stays valid even if the rebuild takes away the line whose button called
// this.
void CustomColumnDialog::removeOption(QString id) {
    m_options.removeIf([&](const CustomOption& option) { return option->id == id; });
    rebuildForm();
}

CustomColumnForm CustomColumnDialog::draft() const {
    CustomColumnForm form;
    // The name goes out as typed, while the label is trimmed. save() has already made sure that
    // the name is more than spaces.
    form.name = m_title->text();
    form.type = m_choice.type;
    // Number settings and options are filled in whatever the type is, so the receiver has to go by
    // `form.type`.
    form.numberFormat = m_format;
    form.decimals = m_decimals;
    form.label = m_label->text().trimmed();
    form.labelPosition = m_labelPosition;
    form.options = m_options;
    // kNewParentChoice is a marker within this dialog, not a column id. With it the form goes out
    // as a selection column without a parent.
    if (m_choice.type == CustomFieldType::selection && m_choice.parentId != kNewParentChoice)
        form.parentColumnId = m_choice.parentId;
    return form;
}

QString CustomColumnDialog::previewText() const {
    // A throwaway config made from the form's present state lets the preview use the same
    // formatNumber() as a real column, with 100 as the sample.
    const CustomColumnConfig config({.numberType = toWire(m_format),
                                     .decimals = m_decimals,
                                     .label = m_label->text().trimmed(),
                                     .labelPosition = m_labelPosition});
    return tlCatalogue(this).preview() + QStringLiteral(": ") + config.formatNumber(100, tlLocale(this));
}

// The number form is made once and keeps the label field; a choice hands it the new format.
QWidget* CustomColumnDialog::numberForm() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    m_formatButton = selectButton([this] {
        const AppLocalizations& l10n = tlCatalogue(this);
        QList<SelectEntry> formats;
        for (const CustomNumberFormat f : {CustomNumberFormat::plain, CustomNumberFormat::formatted,
                                           CustomNumberFormat::percentage, CustomNumberFormat::withLabel})
            formats.append({{}, numberFormatName(l10n, f), f == m_format, [this, f] { setFormat(f); }});
        return formats;
    }, 240);
    m_formatBox = new Captioned(m_formatButton);
    first->addWidget(m_formatBox);
    m_decimalsButton = selectButton([this] {
        // A stored value outside the list is shown as the nearest entry, so 8 ticks 6. m_decimals
        // itself changes only when an entry is picked.
        const int shown = std::clamp(m_decimals, 0, 6);
        QList<SelectEntry> decimals;
        for (int d = 0; d <= 6; ++d) decimals.append({{}, QString::number(d), d == shown, [this, d] { setDecimals(d); }});
        return decimals;
    }, 120);
    m_decimalsBox = new Captioned(m_decimalsButton);
    first->addWidget(m_decimalsBox);
    first->addStretch(1);
    column->addLayout(first);
    m_labelRow = new QWidget;
    auto* second = new QHBoxLayout(m_labelRow);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(12);
    // The field was made in the constructor and takes its place here, next to its position.
    second->addWidget(m_label, 1);
    m_positionButton = selectButton([this] {
        const AppLocalizations& l10n = tlCatalogue(this);
        // Any value other than "right" counts as left, here and in showNumberForm().
        const bool right = m_labelPosition == QLatin1String("right");
        return QList<SelectEntry>{
            {{}, l10n.ccFieldTypeFormsLeft(), !right, [this] { setLabelPosition(QStringLiteral("left")); }},
            {{}, l10n.ccFieldTypeFormsRight(), right, [this] { setLabelPosition(QStringLiteral("right")); }}};
    }, 140);
    m_positionBox = new Captioned(m_positionButton);
    // Aligned at the bottom so that the button, which has a caption above it, lines up with the
    // label field.
    second->addWidget(m_positionBox, 0, Qt::AlignBottom);
    column->addWidget(m_labelRow);
    m_preview = mutedText(QString(), false);
    m_preview->setObjectName(QStringLiteral("customColumnPreview"));
    column->addWidget(m_preview);
    return box;
}

void CustomColumnDialog::showNumberForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The casts hold because numberForm() made these boxes as Captioned; anything else put there
    // would break them.
    static_cast<Captioned*>(m_formatBox)->setCaption(l10n.ccFieldTypeFormsNumberType());
    m_formatButton->setText(numberFormatName(l10n, m_format));
    static_cast<Captioned*>(m_decimalsBox)->setCaption(l10n.ccFieldTypeFormsDecimals());
    m_decimalsButton->setText(QString::number(std::clamp(m_decimals, 0, 6)));
    // A plain number has no decimals to choose. The box is only hidden, so the value is still
    // there when the format changes back.
    m_decimalsBox->setVisible(m_format != CustomNumberFormat::plain);
    static_cast<Captioned*>(m_positionBox)->setCaption(l10n.columnPosition());
    const bool right = m_labelPosition == QLatin1String("right");
    m_positionButton->setText(right ? l10n.ccFieldTypeFormsRight() : l10n.ccFieldTypeFormsLeft());
    // The label and its position belong to the labelled format alone, while the preview below
    // stays visible for each format.
    m_labelRow->setVisible(m_format == CustomNumberFormat::withLabel);
    m_preview->setText(previewText());
}

// An option's line: its colour, its name and, under a parent, the button that moves it to another group.
// It reads the option from the form when a button is pressed, so a kept line acts on what it shows now.
QWidget* CustomColumnDialog::optionRow(const CustomOption& option, bool dependent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("option:") + option->id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const QString id = option->id;
    auto* color = new OptionColorButton(colorFromHex(option->color.value_or(QString())));
    // showOption() and its searches depend on the object names "color", "name" and "move". If one
    // is renamed here alone, that part of a kept line quietly stops being updated.
    color->setObjectName(QStringLiteral("color"));
    const QString colorTip = dependent ? l10n.ccDependentSelectionOptionColorLabel() : l10n.ccFieldTypeFormsSelectionNameLabel();
    color->setToolTip(colorTip);
    color->setAccessibleName(colorTip);
    connect(color, &TlButtonBase::clicked, this, [this, color, id] {
        // The colour is looked up at the click, so the palette rings the present one even if it
        // changed after this line was made.
        QString current;
        for (const CustomOption& o : std::as_const(m_options))
            if (o->id == id) current = o->color.value_or(QString());
        TlPopover::toggle(color, paletteBlock(current, [this, id](const QString& hex) { setOptionColor(id, hex); }));
    });
    line->addWidget(color);
    auto* name = new TlTextField(QString());
    name->setObjectName(QStringLiteral("name"));
    name->setLabel(QString());
    name->setText(option->name);
    name->setHint(dependent ? l10n.ccDependentSelectionOptionPlaceholder() : l10n.ccFieldTypeFormsSelectionPlaceholder());
    // The field has no visible label, so its placeholder also serves as its name for assistive
    // tools.
    name->setAccessibleName(name->lineEdit()->placeholderText());
    name->lineEdit()->setAccessibleName(name->lineEdit()->placeholderText());  // the line takes the focus
    connect(name, &TlTextField::edited, this, [this, id](const QString& text) { setOptionName(id, text); });
    if (m_focusOption == id) {
        name->setAutofocus(true);
        // Used up once, so that another line made later doesn't pull the focus away from where the
        // user is typing.
        m_focusOption.reset();
    }
    line->addWidget(name, 1);
    if (dependent) {
        // It gets no tooltip here: the text names the parent column, which can change, so
        // showOption() sets it.
        auto* move = new TlIconButton(icon::moveGroup, QString(), 32);
        move->setObjectName(QStringLiteral("move"));
        connect(move, &TlIconButton::clicked, this, [this, move, id] {
            const std::optional<CustomColumn> parent = parentColumn();
            // The parent may have gone from the list since the line was made; then no menu opens.
            if (!parent) return;
            // Stays empty for an option without a group, and then no entry gets the check mark.
            std::optional<QString> in;
            for (const CustomOption& o : std::as_const(m_options))
                if (o->id == id) in = o->parentId;
            auto* menu = new TlPopoverMenu(200);
            for (const CustomOption& group : (*parent)->config->selectionsList) {
                TlPopoverItem* item = menu->addItem({}, group->name, [this, id, groupId = group->id] { setOptionParent(id, groupId); });
                item->setSwatch(colorFromHex(group->color.value_or(QString())));
                if (in == group->id) item->setKeyHint(QStringLiteral("✓"));
            }
            TlPopover::toggle(move, menu);
        });
        line->addWidget(move);
    }
    auto* removeButton = new TlIconButton(TlIcons::close, l10n.ccDependentSelectionRemoveOption(), 32);
    connect(removeButton, &TlIconButton::clicked, this, [this, id] { removeOption(id); });
    line->addWidget(removeButton);
    return row;
}

namespace {

// Hands a kept option line what the form holds for its option.
void showOption(QWidget* row, const CustomOption& option, const std::optional<CustomColumn>& parent,
                const AppLocalizations& l10n) {
    // OptionColorButton has no Q_OBJECT of its own, so findChild() can't look for it directly. The
    // search goes by the base class and the cast does the rest.
    if (auto* color = dynamic_cast<OptionColorButton*>(row->findChild<TlButtonBase*>(QStringLiteral("color"))))
        color->setColor(colorFromHex(option->color.value_or(QString())));
    // The text is set only when it differs, because setting it again could move the cursor in the
    // field being typed in.
    if (auto* name = row->findChild<TlTextField*>(QStringLiteral("name")); name && name->text() != option->name)
        name->setText(option->name);
    // Only lines made for a dependent column have this button, and its texts need the parent's
    // name.
    if (auto* move = row->findChild<TlIconButton*>(QStringLiteral("move")); move && parent) {
        const QString tip = l10n.ccDependentSelectionMoveToLabel((*parent)->name);
        move->setToolTip(tip);
        move->setAccessibleName(tip);
    }
}

// Describes a label line as a key, a way to make it and a way to fill it. `make` must return a
// TlLabel, as the update casts to that without checking.
TlKeyedPart textPart(const QString& key, std::function<TlLabel*()> make, const QString& text) {
    return {key, [make = std::move(make)] { return make(); },
            [text](QWidget* w) { static_cast<TlLabel*>(w)->setText(text); }};
}

// The heading of a group of a dependent column's options: the parent option's colour, name and count.
QWidget* optionGroupHeader() {
    auto* header = new QWidget;
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 6, 0, 0);
    headerLine->setSpacing(8);
    // The colour button serves as a mere dot here: it takes neither focus nor mouse. At 18 px its
    // inset of 5 leaves a circle 8 px across. Colour, title and count are filled in by the part
    // that uses this header.
    auto* dot = new OptionColorButton(QColor());
    dot->setObjectName(QStringLiteral("color"));
    dot->setFocusPolicy(Qt::NoFocus);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->setFixedSize(18, 18);
    headerLine->addWidget(dot);
    auto* title = headingText(QString());
    title->setObjectName(QStringLiteral("title"));
    title->setWrapping(false);
    headerLine->addWidget(title);
    auto* counted = mutedText(QString(), false);
    counted->setObjectName(QStringLiteral("count"));
    headerLine->addWidget(counted);
    headerLine->addStretch(1);
    return header;
}

}  // namespace

// The form is kept: the type's box, the warning and the number form are made once, the selection form's
// lines are kept by what they show (an option's line by its id), so a choice, a new colour or a new option
// leaves the field being typed in, its focus and the other lines where they are.
void CustomColumnDialog::rebuildForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Worked out once and used twice, so the lock on the type and the lock on Delete follow the
    // same list.
    const QStringList dependents = dependentNames();
    showTypeMenu(l10n, dependents);

    const bool number = m_choice.type == CustomFieldType::number;
    // The number form is hidden rather than removed, so its settings survive a change to another
    // type and back.
    m_numberForm->setVisible(number);
    if (number) showNumberForm();

    // Other types get an empty list, which leaves no selection lines. The options stay in
    // m_options and show again when the type returns to selection.
    const QList<TlKeyedPart> parts =
        m_choice.type == CustomFieldType::selection ? selectionParts(l10n) : QList<TlKeyedPart>();
    m_selectionParts->setParts(parts);
    m_selectionForm->setVisible(!parts.isEmpty());

    // The overlay fits the dialog to what it now holds, once the new rows show (on the next turn).
    QTimer::singleShot(0, this, [this] {
        // With `this` as the timer's context nothing runs if the dialog is deleted first. The
        // inner frame is refreshed before the dialog, whose size is worked out from it.
        if (QWidget* frame = findChild<TaskDialogFrame*>()) frame->updateGeometry();
        layout()->invalidate();
        updateGeometry();
    });
    if (m_delete) {
        // m_busy counts here too, since a change of the columns can rebuild the form during a
        // write and would otherwise enable Delete again.
        m_delete->setEnabled(!m_busy && dependents.isEmpty());
        m_delete->setToolTip(dependents.isEmpty() ? QString()
                                                  : l10n.ccDependentSelectionDeleteBlocked(dependents.join(QStringLiteral(", "))));
    }
}

// The type's box: the current type, locked while other columns depend on this one, and the warning of a change.
void CustomColumnDialog::showTypeMenu(const AppLocalizations& l10n, const QStringList& dependents) {
    QString current;
    // When the choice matches no entry, for example because its parent is not in the list, the
    // button's text is empty.
    for (const auto& entry : typeEntries())
        if (entry.first == m_choice) current = entry.second;
    static_cast<Captioned*>(m_typeBox)->setCaption(l10n.deskCpaColType());
    m_typeSelect->setText(current);
    m_typeSelect->setEnabled(dependents.isEmpty());
    m_typeHint->setText(dependents.isEmpty() ? QString()
                                             : l10n.ccDependentSelectionHasDependentsTypeHint(dependents.join(QStringLiteral(", "))));
    m_typeHint->setVisible(!dependents.isEmpty());
    m_warning->setVisible(typeChanged());
}

// The selection form's lines: a note that the parent column is gone, a plain selection column's options, or a
// dependent column's options grouped under its parent's.
QList<TlKeyedPart> CustomColumnDialog::selectionParts(const AppLocalizations& l10n) {
    QList<TlKeyedPart> parts;
    // The makers return empty labels; the text comes with the update, so a kept line can get a new
    // one.
    const auto muted = [] { return mutedText(QString()); };
    const auto heading = [] { return headingText(QString()); };
    const std::optional<CustomColumn> parent = parentColumn();
    if (parent) return dependentOptionParts(l10n, *parent);
    // The parent wasn't found above, so a real id here means that its column is not in the list.
    // Only the note is shown then, and the options stay in the form without lines.
    const bool hasParent = m_choice.parentId && *m_choice.parentId != kNewParentChoice;
    if (hasParent) {
        parts.append({QStringLiteral("missing"),
                      [] {
                          auto* missing = new TlLabel;
                          missing->setStyleRole(&TlTextTheme::bodySmall, &TlColors::redText);
                          missing->setWrapping(true);
                          return missing;
                      },
                      [&l10n](QWidget* w) { static_cast<TlLabel*>(w)->setText(l10n.ccDependentSelectionParentMissing()); }});
    } else {
        // A new parent has no options to group by yet, so the options are listed plainly beneath
        // the hint.
        if (m_choice.parentId == kNewParentChoice)
            parts.append(textPart(QStringLiteral("new-parent"), muted, l10n.ccwCustomColumnsDependentSelectionNewParentOnlyHint()));
        parts.append(textPart(QStringLiteral("heading"), heading, l10n.ccFieldTypeFormsSelections()));
        for (const CustomOption& option : std::as_const(m_options)) parts.append(optionPart(option, false, std::nullopt, l10n));
        parts.append({QStringLiteral("add"),
                      [this] {
                          auto* add = new TlButton(QString(), TlButtonVariant::ghost);
                          add->setCompact(true);
                          // Called without a group or colour, so the option has no parent and
                          // takes its colour from the palette.
                          connect(add, &TlButton::clicked, this, [this] { addOption(); });
                          return add;
                      },
                      [&l10n](QWidget* w) { static_cast<TlButton*>(w)->setText(l10n.ccFieldTypeFormsAddSelection()); }});
    }
    return parts;
}

// A dependent column's options under the options of its parent column, each group with its add button,
// then the options whose group is gone.
QList<TlKeyedPart> CustomColumnDialog::dependentOptionParts(const AppLocalizations& l10n, const CustomColumn& parent) {
    const auto muted = [] { return mutedText(QString()); };
    const auto heading = [] { return headingText(QString()); };
    QList<TlKeyedPart> parts;
    const QString name = parent->name;
    const QList<CustomOption> groups = parent->config->selectionsList;
    parts.append(textPart(QStringLiteral("dependent-heading"), heading, l10n.ccDependentSelectionTitle(name)));
    parts.append(textPart(QStringLiteral("dependent-hint"), muted, l10n.ccDependentSelectionHint(name)));
    if (groups.isEmpty())
        parts.append(textPart(QStringLiteral("no-groups"), muted, l10n.ccDependentSelectionParentHasNoOptions(name)));
    QSet<QString> groupIds;
    for (const CustomOption& group : groups) {
        groupIds.insert(group->id);
        // Counted before the header is described, because the header shows the number and a count
        // of zero adds the "empty" line below.
        int count = 0;
        for (const CustomOption& o : std::as_const(m_options))
            if (o->parentId == group->id) ++count;
        const QColor color = colorFromHex(group->color.value_or(QString()));
        // The prefixes "group:", "empty:" and "add:" keep the three lines of one group apart, as
        // all of them use the same id.
        parts.append({QStringLiteral("group:") + group->id,
                      optionGroupHeader,
                      [&l10n, color, title = group->name, count](QWidget* w) {
                          if (auto* button = dynamic_cast<OptionColorButton*>(
                                  w->findChild<TlButtonBase*>(QStringLiteral("color"))))
                              button->setColor(color);
                          // The title and the count are used without a check, so they rely on the
                          // object names set in optionGroupHeader().
                          w->findChild<TlLabel*>(QStringLiteral("title"))->setText(title);
                          w->findChild<TlLabel*>(QStringLiteral("count"))->setText(l10n.ccDependentSelectionOptionCount(count));
                      }});
        // Within a group the options keep their order in m_options, so a new one, appended there,
        // comes last in its group.
        for (const CustomOption& o : std::as_const(m_options))
            if (o->parentId == group->id) parts.append(optionPart(o, true, parent, l10n));
        if (count == 0)
            parts.append(textPart(QStringLiteral("empty:") + group->id, muted, l10n.ccDependentSelectionEmptyGroup(name, group->name)));
        parts.append({QStringLiteral("add:") + group->id,
                      [this, groupId = group->id] {
                          auto* add = new TlButton(QString(), TlButtonVariant::ghost);
                          add->setCompact(true);
                          connect(add, &TlButton::clicked, this, [this, groupId] {
                              // A new option takes its group's colour, read at the click so that a
                              // recoloured group counts. If the parent or the group is gone it
                              // stays empty, and addOption() uses the palette.
                              std::optional<QString> color;
                              if (const std::optional<CustomColumn> p = parentColumn())
                                  for (const CustomOption& g : (*p)->config->selectionsList)
                                      if (g->id == groupId) color = g->color;
                              addOption(groupId, color);
                          });
                          return add;
                      },
                      [&l10n, groupName = group->name](QWidget* w) {
                          static_cast<TlButton*>(w)->setText(l10n.ccDependentSelectionAddOption(groupName));
                      }});
    }
    QList<CustomOption> unassigned;
    // Gathers the options without a parent, as pick() leaves them after a change of parent, and
    // those whose group is no longer among the parent's options. This way no option drops out of
    // sight.
    for (const CustomOption& o : std::as_const(m_options))
        if (!o->parentId || !groupIds.contains(*o->parentId)) unassigned.append(o);
    if (!unassigned.isEmpty()) {
        parts.append(textPart(QStringLiteral("unassigned"), heading, l10n.ccDependentSelectionUnassigned()));
        parts.append(textPart(QStringLiteral("unassigned-hint"), muted, l10n.ccDependentSelectionUnassignedHint(name)));
        for (const CustomOption& o : std::as_const(unassigned)) parts.append(optionPart(o, true, parent, l10n));
    }
    return parts;
}

TlKeyedPart CustomColumnDialog::optionPart(const CustomOption& option, bool dependent,
                                           const std::optional<CustomColumn>& parent, const AppLocalizations& l10n) {
    // The key holds `dependent` because the two kinds of line differ: only a dependent one has the
    // move button. Option "a" is "option:a:0" in a plain column and "option:a:1" under a parent,
    // so changing between them makes a new line instead of keeping an unfit one.
    return TlKeyedPart{QStringLiteral("option:%1:%2").arg(option->id).arg(int(dependent)),
                       [this, option, dependent] { return optionRow(option, dependent); },
                       [option, parent, &l10n](QWidget* w) { showOption(w, option, parent, l10n); }};
}

void CustomColumnDialog::setBusy(bool busy) {
    // The flag does more than disable buttons: save() can also be reached with Return in the title
    // field, and it checks the flag.
    m_busy = busy;
    m_primary->setLoading(busy);
    m_cancel->setEnabled(!busy);
    // The end of a write must not unlock Delete while other columns still depend on this one.
    if (m_delete) m_delete->setEnabled(!busy && dependentNames().isEmpty());
}

void CustomColumnDialog::closeDialog() {
    // Outside an overlay there is no route, and nothing happens.
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant());
}

void CustomColumnDialog::runWrite(QCoro::Task<> write, bool removing) {
    // Copied out of the dialog beforehand, so the notice can choose its text without touching
    // `this`, which may be gone by then.
    const bool editing = m_original.has_value();
    // The write and its notice go through whatever becomes of the dialog meanwhile.
    runDialogWrite<void>(this, std::move(write),
                         {.busy = [this](bool busy) { setBusy(busy); },
                          .notice = [removing, editing](const AppLocalizations& l10n) {
                              return removing  ? l10n.ccModalDeleteSuccessMessage()
                                     : editing ? l10n.ccModalUpdateSuccessMessage()
                                               : l10n.ccModalCreateSuccessMessage();
                          },
                          .closeWith = QVariant()});
}

void CustomColumnDialog::save() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // A title of spaces alone counts as empty. The validator shows the message whatever the text
    // is, until the next edit removes it.
    if (m_title->text().trimmed().isEmpty()) {
        const QString message = l10n.ccModalFieldTitleRequired();
        m_title->setValidator([message](const QString&) -> std::optional<QString> { return message; });
        m_title->validate();
        return;
    }
    const auto send = [this] {
        // Checked again because `send` may run only after the confirmation, when another write
        // could have begun.
        if (m_busy) return;
        auto& controller = m_container.notifier(customColumnsProvider(m_projectId));
        // The form is read at the moment of sending, not when the confirmation opened.
        const CustomColumnForm form = draft();
        runWrite(m_original ? controller.save(*m_original, form) : controller.create(form), false);
    };
    // A new column or an unchanged type is sent at once; only a type change can delete data and so
    // has to be confirmed.
    if (!typeChanged()) {
        send();
        return;
    }
    runFor(this,
           showTlConfirm(this, l10n.ccModalUpdateAndDeleteButton(), l10n.ccModalChangeTypeSaveConfirmTitle(),
                         {.message = l10n.ccModalChangeTypeSaveConfirmDescription(), .icon = icon::warning, .destructive = true}),
           [send](bool yes) {
               if (yes) send();
           });
}

void CustomColumnDialog::remove() {
    // Besides a running write, this stops a column that was never created, for which `*m_original`
    // would be invalid.
    if (m_busy || !m_original) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.delete_(), l10n.ccModalDeleteConfirmTitle(),
                         {.message = l10n.ccModalDeleteConfirmDescription(), .icon = TlIcons::deleteIcon, .destructive = true}),
           [this](bool yes) {
               // The flag is tested a second time, as the state may have changed while the
               // question was open.
               if (!yes || m_busy) return;
               runWrite(m_container.notifier(customColumnsProvider(m_projectId)).remove(*m_original), true);
           });
}

QCoro::Task<> addCustomColumn(QWidget* context, Container& container, QString projectId) {
    // The project id is a parameter taken by value, so it lives in the coroutine's frame. An empty
    // column makes the dialog create one.
    co_await showDeskDialog<bool>(context, new CustomColumnDialog(container, std::move(projectId), std::nullopt));
}

// ---- section ----

DeskCustomColumnsSection::DeskCustomColumnsSection(Container& container, QString projectId, bool mayManage, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_mayManage(mayManage) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::section, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    auto* description = mutedText(QString());
    texts->addWidget(title);
    texts->addWidget(description);
    header->addLayout(texts, 1);
    m_add = new TlButton(QString(), TlButtonVariant::outline);
    m_add->setCompact(true);
    m_add->setLeadingIcon(TlIcons::add);
    // Without the right to manage, Add stays visible but disabled, while rebuild() leaves the edit
    // buttons out altogether.
    m_add->setEnabled(m_mayManage);
    connect(m_add, &TlButton::clicked, this, [this] {
        launch("tasks", addCustomColumn(this, m_container, m_projectId));
    });
    header->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(header);
    // The body has a layout of its own, so rebuild() can replace it while the header stays in
    // place.
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout);
    // Made before the texts are bound, because the binding's callback uses m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this, title, description](const AppLocalizations& l10n) {
        title->setText(l10n.pdCustomColumnsSectionTitle());
        description->setText(l10n.pdCustomColumnsSectionDescription());
        m_add->setText(l10n.pdAddColumn());
        // The rows' texts are written when rebuild() makes them, so new texts call for a new body
        // as well.
        m_watcher->rebuild();
    });
}

void DeskCustomColumnsSection::setMayManage(bool mayManage) {
    if (m_mayManage == mayManage) return;
    m_mayManage = mayManage;
    m_add->setEnabled(mayManage);
    // The edit buttons exist only in rows made with the right to manage, so a change needs new
    // rows.
    m_watcher->rebuild();
}

void DeskCustomColumnsSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<CustomColumn>> value = m_watcher->watch(customColumnsProvider(m_projectId));
    const QList<CustomColumn> list = value.hasValue() ? value.value() : QList<CustomColumn>();
    // The old body is deleted later rather than at once, since this may run while one of its own
    // widgets is still handling an event.
    if (m_body) m_body->deleteLater();
    QWidget* body = nullptr;
    // The error is shown only when there are no columns at hand. If a refresh fails while a list
    // is still held, the list stays on screen.
    if (value.hasError() && list.isEmpty()) {
        auto* error = new TlLabel(errorMessage(l10n, value.error()));
        error->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::redText);
        error->setWrapping(true);
        body = error;
    } else if (!list.isEmpty()) {
        auto* box = new ColumnsBox;
        auto* rows = new QVBoxLayout(box);
        // The 1 px margin keeps the rows and dividers off the border that ColumnsBox paints along
        // its edge.
        rows->setContentsMargins(1, 1, 1, 1);
        rows->setSpacing(0);
        for (int i = 0; i < list.size(); ++i) {
            const CustomColumn& c = list.at(i);
            if (i > 0) rows->addWidget(new RowDivider);
            auto* row = new QWidget;
            auto* rowLine = new QHBoxLayout(row);
            rowLine->setContentsMargins(14, 10, 10, 10);
            rowLine->setSpacing(10);
            auto* names = new QVBoxLayout;
            names->setSpacing(2);
            auto* name = new TlLabel(c->name);
            name->setStyleRole(&TlTextTheme::leadEmphasis, &TlColors::text);
            names->addWidget(name);
            // The parent is looked up in the same list, and a column without one shows its name
            // alone.
            if (const std::optional<CustomColumn> parent = parentOf(list, c))
                names->addWidget(mutedText(l10n.ccDependentSelectionDependsOn() + QStringLiteral(": ") + (*parent)->name, false));
            rowLine->addLayout(names, 1);
            rowLine->addWidget(new TypeChip(customFieldTypeName(l10n, c.type())), 0, Qt::AlignVCenter);
            if (m_mayManage) {
                auto* edit = new TlIconButton(TlIcons::settings, l10n.edit(), 32);
                connect(edit, &TlIconButton::clicked, this, [this, c] {
                    // This coroutine lambda captures nothing and gets everything as parameters.
                    // The lambda object is gone once the call returns, so captures would be
                    // invalid after the first suspension, while parameters taken by value live on
                    // in the coroutine's frame.
                    launch("tasks", [](QWidget* context, Container& container, QString projectId, CustomColumn column) -> QCoro::Task<> {
                        co_await showDeskDialog<bool>(context, new CustomColumnDialog(container, projectId, column));
                    }(this, m_container, m_projectId, c));
                });
                rowLine->addWidget(edit, 0, Qt::AlignVCenter);
            }
            rows->addWidget(row);
        }
        body = box;
    } else {
        auto* empty = new QWidget;
        auto* centre = new QVBoxLayout(empty);
        centre->setContentsMargins(0, 24, 0, 24);
        // During the first load the area stays blank, so the user isn't told that there are no
        // columns before that is known.
        if (!value.isLoading() || value.hasValue()) {
            auto* text = mutedText(l10n.pdNoCustomColumns(), false);
            text->setAlignment(Qt::AlignCenter);
            centre->addWidget(text);
        }
        body = empty;
    }
    // Remembered so that the next rebuild can remove it.
    m_body = body;
    m_bodyLayout->addWidget(body);
}

}  // namespace tallowen

#include "moc_desk_custom_columns.cpp"
