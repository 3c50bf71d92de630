/*
 * Shows a dialog in which each source column of an import gets a target field and an include
 * switch, and hands the edited list back once it is stored. The working copy is m_rows, and the
 * widget at index i always shows the mapping at index i. A click in a row goes to a dialog method,
 * which changes m_rows and calls refresh(), and refresh() writes the state back into the widgets.
 * Search and the included-only filter just hide rows. A save locks the rows, sends a copy and puts
 * it in a shared holder when it lands, from which showImportFieldMapping() reads the result.
 */
#include "desktop/widgets/imports/import_field_mapping.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/imports/application/csv_import_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kContentWidth = 720;
constexpr int kContentHeight = 520;
constexpr int kSearchWidth = 240;
// The column heads and the rows are separate layouts that line up because both use this width, the
// two stretches below, side margins of 12 and a spacing of 12. In a row 720 wide, 720 - 24 - 24 -
// 120 leaves 552, which 4:5 splits into about 245 and 307. Change these for both or the heads
// drift off their columns.
constexpr int kIncludeColumn = 120;
constexpr int kSourceStretch = 4;
constexpr int kTargetStretch = 5;
constexpr int kMenuMaxHeight = 420;
constexpr int kWillCreateWidth = 140;
// Both sizeHint() and paintEvent() of the target button use this style, so the width that is
// measured belongs to the text that is drawn.
const TlTextStyle kButtonStyle = tlTextRoles().bodyEmphasis;

// The style's line height is replaced by 1.35 for each text made here, and the colour is passed as
// a role such as &TlColors::text3 rather than as a finished colour.
TlLabel* mappingText(const QString& text, TlColorRole colour, const TlTextStyle& style, bool wrap = false) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.35), colour);
    if (wrap) label->setWrapping(true);
    return label;
}

// The target of a row: an outline button with the field's name (cut with an ellipsis) and a chevron.
class TargetButton : public TlButtonBase {
public:
    TargetButton() : TlButtonBase(1) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(120);
    }
    void setLabel(const QString& label) {
        // refresh() sets the label of every row after any change, so a button whose text stays the
        // same skips the repaint.
        if (label == text()) return;
        setText(label);
        update();
    }
    QSize sizeHint() const override {
        // Left margin 12, text, gap 6, chevron 16, right margin 10: a text 80 wide gives 124.
        // paintEvent() uses the same numbers, so a change here must be made there too.
        return QSize(int(std::ceil(12 + tlTextWidth(kButtonStyle, text()) + 6 + 16 + 10)), 34);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.hasPopup = true;
        state.expandable = true;
        // The open state is asked from the popover anchored to this button, so there is no flag
        // here that could go stale when the menu closes by itself.
        state.expanded = TlPopover::openFor(this) != nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const QPainterPath shape = tlRoundedPath(box, 8);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the path moves in by half a pixel to keep the
        // whole border inside the widget, and the radius shrinks with it from 8 to 7.5.
        p.drawPath(tlRoundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
        tlPaintInk(p, this, shape, inkState());
        const QColor ink = isEnabled() ? c.text : c.text3;
        // At a width of 200 the chevron starts at 174 and the text gets 156, from 12 to 168, which
        // leaves the gap of 6 between them.
        const qreal arrowX = width() - 10 - 16;
        tlDrawTextLine(p, QRectF(12, 0, arrowX - 6 - 12, height()), kButtonStyle.withColor(ink), text());
        TlIcons::expandMore.paint(p, QRectF(arrowX, (height() - 16) / 2.0, 16, 16), 16, isEnabled() ? c.text2 : c.text3);
    }
};

// "REQUIRED": 10-point bold primary text on the soft primary colour.
class RequiredBadge : public QWidget {
public:
    explicit RequiredBadge(const QString& text) : m_text(text) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The text is painted by hand, not held by a label, so a screen reader learns it only
        // through this name.
        setAccessibleName(text);
    }
    QSize sizeHint() const override {
        // The 12 is the inset of 6 on each side that paintEvent() applies: a text 51.3 wide rounds
        // up to 52 and gives 64. Rounding up keeps the last letter from being cut.
        return QSize(int(std::ceil(tlTextWidth(style(), m_text))) + 12, int(std::ceil(style().lineHeight())) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 6), c.primarySoft);
        tlDrawTextLine(p, QRectF(rect()).adjusted(6, 0, -6, 0), style().withColor(c.primaryText), m_text);
    }

private:
    // Hides QWidget::style() inside this class: style() here is the text style, shared by
    // measuring and painting.
    static TlTextStyle style() { return tlTextRoles().overline; }
    QString m_text;
};

// The line under the column heads.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().border);
    }
};

// A heading of the target menu that cannot be chosen.
QWidget* menuHeading(const QString& text) {
    // The heading is a bare widget with a label, without a callback, unlike the entries that
    // openMenu() adds with addItem().
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(12, 8, 12, 4);
    layout->addWidget(mappingText(text, &TlColors::text3, tlTextRoles().captionStrong));
    return holder;
}

}  // namespace

// ---- a row ----

class ImportFieldMappingDialog::Row : public QWidget {
public:
    // The position is the row's index in the dialog's m_rows and stays fixed for the life of the
    // widget. That holds because rows are hidden by the filters, never removed or reordered. Texts
    // and switch values are left blank here and come from display().
    Row(ImportFieldMappingDialog* dialog, int position, const AppLocalizations& l10n)
        : m_dialog(dialog), m_position(position) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 7, 12, 7);
        layout->setSpacing(12);
        m_source = mappingText(QString(), &TlColors::text, tlTextRoles().bodyStrong);
        // Ignored keeps the length of the name out of the layout's sums, so the stretch alone sets
        // the column width. With a normal policy a long source name could widen its own row and
        // break the line with the heads.
        m_source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(m_source, kSourceStretch);

        auto* target = new QWidget;
        target->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* targetRow = new QHBoxLayout(target);
        targetRow->setContentsMargins(0, 0, 0, 0);
        targetRow->setSpacing(8);
        m_button = new TargetButton;
        m_button->setAccessibleDescription(l10n.ifmTallowen());
        // Only the position is captured, so the menu is built from the mapping as it stands at the
        // click, not as it was when the row was made.
        connect(m_button, &QAbstractButton::clicked, this, [this] { m_dialog->openMenu(m_position); });
        targetRow->addWidget(m_button, 1);
        // Two short lines at most beside the button, so the button keeps a readable width in every language.
        m_willCreate = mappingText(l10n.ifmWillCreate(), &TlColors::primaryText, tlTextRoles().caption, true);
        m_willCreate->setWrapping(true, 2);
        m_willCreate->setMaximumWidth(kWillCreateWidth);
        targetRow->addWidget(m_willCreate);
        m_badge = new RequiredBadge(l10n.ifmRequired().toUpper());
        targetRow->addWidget(m_badge);
        layout->addWidget(target, kTargetStretch);

        auto* includeCell = new QWidget;
        includeCell->setFixedWidth(kIncludeColumn);
        auto* includeRow = new QHBoxLayout(includeCell);
        includeRow->setContentsMargins(0, 0, 0, 0);
        m_switch = new TlSwitch;
        m_switch->setAccessibleName(l10n.ifmInclude());
        connect(m_switch, &TlSwitch::changeRequested, this, [this](bool on) { m_dialog->setInclude(m_position, on); });
        includeRow->addWidget(m_switch, 0, Qt::AlignCenter);
        layout->addWidget(includeCell);
    }

    // Brings the widgets in line with one mapping and changes no mapping itself. It must set
    // everything that can differ between two states, since the same widgets are reused after each
    // edit, reset and save.
    void display(const ImportFieldMapping& row, const AppLocalizations& l10n, bool locked) {
        m_source->setText(row.source);
        // An empty target means that no field is chosen and shows as a dash; otherwise the key is
        // turned into its name in the user's language.
        m_button->setLabel(row.target.isEmpty() ? QStringLiteral("—") : importFieldName(l10n, row.target));
        // The button's visible text is the target, so the source name is given as its accessible
        // name to tell which column it belongs to.
        m_button->setAccessibleName(row.source);
        m_button->setEnabled(!locked);
        m_willCreate->setVisible(isImportCustomTarget(row.target));
        m_badge->setVisible(row.isRequired);
        m_switch->setValue(importRowIncluded(row));
        m_switch->setAccessibleDescription(row.source);
        // A required row is always imported: its switch shows on and takes no change.
        m_switch->setEnabled(!row.isRequired && !locked);
    }

    TargetButton* button() const { return m_button; }
    TlSwitch* includeSwitch() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent*) override {
        // Positions count from 0, so rows 1, 3 and 5 are tinted. The position is the place in
        // m_rows, so a row keeps its tint while a search hides its neighbours.
        if (m_position % 2 == 0) return;
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().surface2);
    }

private:
    ImportFieldMappingDialog* m_dialog;
    int m_position;
    TlLabel* m_source;
    TargetButton* m_button;
    TlLabel* m_willCreate;
    RequiredBadge* m_badge;
    TlSwitch* m_switch;
};

// ---- the dialog ----

ImportFieldMappingDialog::ImportFieldMappingDialog(QList<ImportFieldMapping> mappings, QString sourceName,
                                                   ImportMappingSave saveAction, QWidget* parent)
    : QWidget(parent),
      m_rows(std::move(mappings)),
      m_sourceName(std::move(sourceName)),
      m_saveAction(std::move(saveAction)),
      m_saved(std::make_shared<std::optional<QList<ImportFieldMapping>>>()) {
    setObjectName(QStringLiteral("importFieldMapping"));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    // With a fixed height the dialog does not jump when a search hides rows or the error line
    // appears; the list, which has the stretch, gives or takes the room.
    content->setFixedHeight(kContentHeight);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(mappingText(l10n.ifmBody(m_sourceName), &TlColors::text3, tlTextRoles().caption, true));

    auto* tools = new QWidget;
    auto* toolRow = new TlWrapLayout(tools, 16, 8);
    m_search = new DeskSearchField(l10n.ifmSearch(), QString(), kSearchWidth);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->lineEdit()->setAccessibleName(l10n.ifmSearch());
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setQuery(text); });
    toolRow->addWidget(m_search);
    auto* includedOnly = new QWidget;
    auto* includedRow = new QHBoxLayout(includedOnly);
    includedRow->setContentsMargins(0, 0, 0, 0);
    includedRow->setSpacing(8);
    m_includedOnlySwitch = new TlSwitch;
    m_includedOnlySwitch->setObjectName(QStringLiteral("includedOnly"));
    m_includedOnlySwitch->setAccessibleName(l10n.ifmIncludedOnly());
    connect(m_includedOnlySwitch, &TlSwitch::changeRequested, this, [this](bool on) { setIncludedOnly(on); });
    includedRow->addWidget(m_includedOnlySwitch);
    includedRow->addWidget(mappingText(l10n.ifmIncludedOnly(), &TlColors::text2, tlTextRoles().bodyEmphasis));
    toolRow->addWidget(includedOnly);
    m_reset = new TlButton(l10n.ifmReset(), TlButtonVariant::ghost);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setCompact(true);
    connect(m_reset, &TlButton::clicked, this, [this] { resetToRecommended(); });
    toolRow->addWidget(m_reset);
    column->addWidget(tools);

    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    // Same side margins and spacing as in a Row; the right margin is adjusted further down when
    // the scroll bar shows.
    headRow->setContentsMargins(12, 0, 12, 0);
    headRow->setSpacing(12);
    auto headText = [](const QString& text) {
        TlLabel* label = mappingText(text, &TlColors::text3, tlTextRoles().captionStrong);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    headRow->addWidget(headText(l10n.ifmSource(m_sourceName)), kSourceStretch);
    headRow->addWidget(headText(l10n.ifmTallowen()), kTargetStretch);
    auto* includeCell = new QWidget;
    includeCell->setFixedWidth(kIncludeColumn);
    auto* includeCellRow = new QHBoxLayout(includeCell);
    includeCellRow->setContentsMargins(0, 0, 0, 0);
    TlLabel* includeHead = mappingText(l10n.ifmInclude(), &TlColors::text3, tlTextRoles().captionStrong, true);
    includeHead->setAlignment(Qt::AlignCenter);
    includeCellRow->addWidget(includeHead);
    headRow->addWidget(includeCell);
    column->addWidget(head);
    column->addWidget(new Divider);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // One widget per mapping, made once and in list order. Later code indexes m_rows and
    // m_rowWidgets with the same number, so the two must keep the same length.
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* row = new Row(this, i, l10n);
        m_rowWidgets.append(row);
        listColumn->addWidget(row);
    }
    // Takes up the spare height, so that a few remaining rows stay together at the top.
    listColumn->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rows"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area itself is no stop for the Tab key; the focus moves between the controls in
    // the rows.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // The heads keep to the columns of the rows when the list shows its scroll bar.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, headRow, [headRow, bar](int, int max) {
        // A maximum of 0 means that the rows fit and no bar is needed. With a bar 14 wide the
        // right margin goes from 12 to 26, and back to 12 when a search shortens the list enough.
        headRow->setContentsMargins(12, 0, 12 + (max > 0 ? bar->sizeHint().width() : 0), 0);
    });
    // The row that takes the focus by keyboard scrolls into view.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, list](QWidget*, QWidget* now) {
        // The signal reports focus changes of the whole application: the new widget is null when
        // the focus leaves it, and may lie in another window or outside the list. The 8 keeps some
        // space above and below the control.
        if (now && list->isAncestorOf(now)) scroll->ensureWidgetVisible(now, 0, 8);
    });
    m_empty = mappingText(l10n.ifmEmpty(), &TlColors::text3, tlTextRoles().body, true);
    m_empty->setObjectName(QStringLiteral("empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);
    m_errorLabel = mappingText(QString(), &TlColors::redText, tlTextRoles().body, true);
    m_errorLabel->setObjectName(QStringLiteral("errorLine"));
    column->addWidget(m_errorLabel);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // The flag is tested here as well as in the button's enabled state, so that no cancel gets
        // through during a save. The empty value makes showImportFieldMapping() return nothing.
        if (!m_saving) TlOverlayRoute::of(this)->close(QVariant());
    });
    m_saveButton = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_saveButton->setObjectName(QStringLiteral("save"));
    m_saveButton->setCompact(true);
    connect(m_saveButton, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(l10n.ifmTitle(), content, {m_cancel, m_saveButton}, kContentWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Must come after all widgets exist, as it touches the rows, the empty and error lines and the
    // buttons. It gives the rows their first content and hides the error line.
    refresh();
}

ImportFieldMappingDialog::~ImportFieldMappingDialog() = default;

// The result holds positions in m_rows, not places on the screen: if just the second and fourth
// rows match, it is 1 and 3. refresh() uses them directly as indexes.
QList<int> ImportFieldMappingDialog::listed() const {
    return importListedRows(tlCatalogue(this), m_rows, m_query, m_includedOnly);
}

QWidget* ImportFieldMappingDialog::rowWidget(int position) const {
    // QList::value() gives a null pointer for a position outside the list, so callers may pass any
    // number but must check the result.
    return m_rowWidgets.value(position);
}

TlSwitch* ImportFieldMappingDialog::includeSwitch(int position) const {
    const Row* row = m_rowWidgets.value(position);
    return row ? row->includeSwitch() : nullptr;
}

TlButtonBase* ImportFieldMappingDialog::targetButton(int position) const {
    const Row* row = m_rowWidgets.value(position);
    return row ? row->button() : nullptr;
}

// setTarget() and setInclude() both end here, so the lock during a save and the redraw apply to
// either. A late call, such as a choice from a menu opened before the save began, is dropped
// without effect.
void ImportFieldMappingDialog::replace(int position, const ImportFieldMapping& row) {
    // The rows are locked while a save runs: what is saved is what the dialog gives back.
    if (m_saving || position < 0 || position >= m_rows.size()) return;
    m_rows[position] = row;
    refresh();
}

void ImportFieldMappingDialog::setTarget(int position, const QString& target) {
    // replace() checks the range too, but m_rows.at(position) is evaluated before replace() runs
    // and must not see a position outside the list.
    if (position < 0 || position >= m_rows.size()) return;
    replace(position, importWithTarget(m_rows.at(position), target));
}

void ImportFieldMappingDialog::setInclude(int position, bool include) {
    // Guards the rule for required rows in the data as well, for calls that do not come through
    // the disabled switch.
    if (position < 0 || position >= m_rows.size() || m_rows.at(position).isRequired) return;
    replace(position, importWithInclude(m_rows.at(position), include));
}

void ImportFieldMappingDialog::resetToRecommended() {
    // The whole list is assigned without going through replace(), so the lock has to be tested
    // here.
    if (m_saving) return;
    // The new list must have as many rows as the old one, in the same order: the row widgets are
    // not rebuilt and refresh() reads one mapping for each. The search text and the filter stay as
    // they are.
    m_rows = importResetToRecommended(m_rows);
    refresh();
}

void ImportFieldMappingDialog::setQuery(const QString& query) {
    if (query == m_query) return;
    m_query = query;
    refresh();
}

void ImportFieldMappingDialog::setIncludedOnly(bool on) {
    if (on == m_includedOnly) return;
    m_includedOnly = on;
    refresh();
}

void ImportFieldMappingDialog::openMenu(int position) {
    if (m_saving || position < 0 || position >= m_rows.size()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // This reference into m_rows serves only while the menu is being built. The entries run later,
    // when the list may have been changed, so they keep the position and the key instead.
    const ImportFieldMapping& row = m_rows.at(position);
    auto* menu = new TlPopoverMenu(260);
    menu->addWidget(menuHeading(l10n.ifmTallowenFields()));
    // The entries hold a guarded pointer, so one that is triggered after the dialog is destroyed
    // does nothing.
    QPointer<ImportFieldMappingDialog> self = this;
    // Makes the callback of one entry. The key is copied into it, because the loop's reference is
    // gone by the time the entry is chosen.
    const auto choose = [self, position](const QString& key) {
        return [self, position, key] {
            if (self) self->setTarget(position, key);
        };
    };
    for (const QString& key : csvImportFieldKeys())
        menu->addItem(key == row.target ? TlIcons::check : TlIcon(), importFieldName(l10n, key), choose(key));
    menu->addDivider();
    menu->addWidget(menuHeading(l10n.ifmCustomFields()));
    // The key is derived from the source name, so this entry carries the check mark when the row
    // already points to the custom field of its own column.
    const QString custom = importCustomFieldKey(row.source);
    menu->addItem(custom == row.target ? TlIcons::check : TlIcon(), l10n.ifmCreateCustom(row.source), choose(custom));
    // The list scrolls when the window is low; the entry with the focus stays in view.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    menu->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setWidget(menu);
    const int menuHeight = menu->sizeHint().height();
    // The menu is at least as wide as its button: a hint of 260 under a button of 307 gives 307.
    // Its height follows the entries up to the limit, so 300 stays 300 while 600 becomes 420 and
    // scrolls.
    scroll->setFixedSize(qMax(menu->sizeHint().width(), m_rowWidgets.at(position)->button()->width()),
                         qMin(menuHeight, kMenuMaxHeight));
    // The scroll area is the context of the connection, so it ends with the popover's content and
    // the captured pointers are not used after that.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, menu](QWidget*, QWidget* now) {
        if (now && menu->isAncestorOf(now)) scroll->ensureWidgetVisible(now, 0, 4);
    });
    // The anchor has to be the row's button itself, since accessibleState() looks up the popover
    // by that widget. The content opens 4 pixels off it.
    TlPopover::toggle(m_rowWidgets.at(position)->button(), scroll, QPoint(0, 4));
}

void ImportFieldMappingDialog::save() {
    // A second click while a write is running is dropped, so at most one save from this dialog is
    // under way.
    if (m_saving) return;
    // Forgets the message of an earlier failure; the line disappears with the refresh() that the
    // busy callback makes.
    m_error.reset();
    // The rows are locked until the save ends, so the list stored is the list given back.
    QList<ImportFieldMapping> sent = m_rows;
    // The save action is held in the write itself: the write may outlive the dialog that holds it.
    runDialogWrite<void>(this,
                         [](ImportMappingSave save, QList<ImportFieldMapping> rows) -> QCoro::Task<> {
                             // The action and the rows come in as parameters, not captures. A
                             // coroutine copies its parameters into its own frame, while captures
                             // would stay in the lambda object, a temporary that is gone before a
                             // suspended write resumes.
                             co_await save(std::move(rows));
                         }(m_saveAction, sent),
                         {.busy =
                              [this](bool busy) {
                                  // Set before refresh(), which reads it to lock the rows and
                                  // buttons. replace(), resetToRecommended(), openMenu() and the
                                  // cancel button test the same flag.
                                  m_saving = busy;
                                  refresh();
                              },
                          .landed = [saved = m_saved, sent] { *saved = sent; },
                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) { return l10n.ifmSaveFailed(); },
                          .failed = [this](const AppException&) { m_error = tlCatalogue(this).ifmSaveFailed(); }});
}

// The one place where state reaches the widgets. Each method that changes the rows, the filters,
// the error or the saving flag has to be followed by it, or the screen shows old values.
void ImportFieldMappingDialog::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<bool> visible(m_rowWidgets.size(), false);
    // Turns the list of positions into one flag per row: with four rows and positions 0 and 2
    // listed, the flags are true, false, true, false.
    for (int position : listed()) visible[position] = true;
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        Row* row = m_rowWidgets.at(i);
        // Hidden rows are brought up to date as well, so their content is right when a filter
        // shows them again.
        row->display(m_rows.at(i), l10n, m_saving);
        row->setVisible(visible.at(i));
    }
    m_empty->setVisible(m_rows.isEmpty());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // Search and the included-only switch stay usable during a save: they change what is shown,
    // not the rows being stored.
    m_reset->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    m_saveButton->setLoading(m_saving);
}

QCoro::Task<std::optional<QList<ImportFieldMapping>>> showImportFieldMapping(QWidget* context, ImportMappingSave save,
                                                                              QList<ImportFieldMapping> mappings,
                                                                              QString sourceName) {
    auto* dialog = new ImportFieldMappingDialog(std::move(mappings), std::move(sourceName), std::move(save));
    // Taken before the wait, because the dialog may be gone once it has closed. The holder is
    // shared, so it outlives the dialog and can still be read below.
    const auto saved = dialog->savedHolder();
    const std::optional<bool> closed = co_await showDeskDialog<bool>(context, dialog);
    // Anything but a true result, including the empty value sent by cancel, counts as not saved,
    // and the caller gets no list.
    if (!closed.value_or(false)) co_return std::nullopt;
    co_return *saved;
}

}  // namespace tallowen

#include "moc_import_field_mapping.cpp"
