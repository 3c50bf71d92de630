/*
 * Runs a choice field made of a line edit and a popup list, where the list holds indices into the
 * field's options. Typed text goes through filterTo() to showList(), which finds the matches and
 * hands them to the list; a click, key or assistive press there comes back through choose(), which
 * stores the value and emits `changed`. While the popup is open it passes typing on to the line
 * edit, so filtering continues. When the focus leaves, typed text is resolved to an option or
 * replaced by the current label, except with free text, where the text itself is the value.
 */
#include "core/widgets/tl_combo_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kRowHeight = 36;
constexpr int kPadding = 6;
constexpr int kMostRows = 8;
constexpr int kDenseHeight = 32;
const TlTextStyle kRowStyle = tlTextRoles().bodyEmphasis;
const TlTextStyle kDenseText = tlTextRoles().caption;

// Tells the accents that decomposition splits off their letters, so that folded() can drop them.
bool isMark(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

}  // namespace

// ---- the field ----

TlComboField::TlComboField(const QString& label, const QList<TlComboOption>& options, const QString& current,
                           Density density, QWidget* parent)
    : QWidget(parent), m_options(options), m_current(current), m_label(label), m_density(density) {
    tlEnsureAccessibility();
    m_arrow = new TlIconButton(TlIcons::expandMore, QString(), density == Density::form ? 36 : 24);
    m_arrow->setStyle(TlIconButtonStyle::ghost);
    m_arrow->setIconSize(density == Density::form ? 22 : 16);
    m_arrow->setIconColorRole(&TlColors::text3);
    m_arrow->setFocusPolicy(Qt::NoFocus);  // the field itself opens the list from the keyboard
    m_arrow->setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (density == Density::form) {
        m_field = new TlTextField(label);
        m_edit = m_field->lineEdit();
        // The cast relies on the field box being laid out by a QHBoxLayout; the arrow goes in as
        // its last item.
        auto* box = static_cast<QHBoxLayout*>(m_field->fieldBox()->layout());
        box->addWidget(m_arrow);
        box->setContentsMargins(16, 0, 8, 0);
        column->addWidget(m_field);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        m_edit = new QLineEdit;
        m_edit->setFrame(false);
        m_edit->setFont(kDenseText.font());
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 0, 4, 0);
        row->setSpacing(0);
        row->addWidget(m_edit, 1);
        row->addWidget(m_arrow);
        column->addLayout(row);
        setFixedHeight(qMax(kDenseHeight, int(std::ceil(kDenseText.lineHeight())) + 8));  // as the chips
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    m_edit->setAccessibleName(label);
    // Keys, focus changes and presses of the edit are handled in eventFilter(); through the proxy,
    // focus given to this widget ends up there too.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    m_edit->setText(labelOf(current));
    m_edit->setCursorPosition(0);
    // textEdited comes from the user's edits and not from setText(), so labels can be written into
    // the edit without filtering the list.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { filterTo(text); });
    connect(m_arrow, &QAbstractButton::clicked, this, [this] {
        if (isListOpen()) {
            closeList();
            return;
        }
        // The mouse reason keeps eventFilter() from selecting the text, which it does for focus by
        // Tab or shortcut.
        m_edit->setFocus(Qt::MouseFocusReason);
        openList();
    });
    applyColors();
}

TlComboField::~TlComboField() = default;

QString TlComboField::folded(const QString& text) {
    // Compatibility decomposition splits "É" into "E" and an accent; with the accent dropped and
    // the case folded, "É", "e" and "E" compare equal.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (!isMark(c)) plain.append(c);
    return plain.toCaseFolded();
}

QList<int> TlComboField::matches(const QList<TlComboOption>& options, const QString& text) {
    // Blank text matches all options. Otherwise the text may stand anywhere in a label: " caf"
    // finds "Café" and "Internet cafe". The result holds option indices in option order.
    const QString needle = folded(text.trimmed());
    QList<int> found;
    for (int i = 0; i < options.size(); ++i)
        if (needle.isEmpty() || folded(options.at(i).label).contains(needle)) found.append(i);
    return found;
}

QString TlComboField::labelOf(const QString& value) const {
    for (const TlComboOption& option : m_options)
        if (option.value == value) return option.label;
    // A value that no option has shows as an empty field.
    return QString();
}

void TlComboField::setOptions(const QList<TlComboOption>& options) {
    // An equal list changes nothing, so an open list keeps its mark and scroll position.
    if (options == m_options) return;
    m_options = options;
    // An open list is filtered again with the last filter, as its indices refer to the old
    // options. A closed field takes the new label unless the user is in the middle of typing.
    if (isListOpen()) showList(m_filter);
    else if (!m_edit->hasFocus() || m_edit->text().isEmpty()) restoreText();
}

void TlComboField::setCurrent(const QString& value) {
    // Setting the value from code emits no `changed`.
    m_current = value;
    if (m_freeText) {
        // Writing the same text again would move the cursor, which matters when a caller hands
        // each typed value straight back.
        if (m_edit->text() != value) m_edit->setText(value);
        return;
    }
    // With the list open the user may be typing, so the text is left alone; leave() or Escape
    // brings the label up to date.
    if (!isListOpen()) restoreText();
}

void TlComboField::setTypeable(bool typeable) {
    m_typeable = typeable;
    // A read-only edit still takes the focus and key presses, so eventFilter() can open the list
    // for it.
    m_edit->setReadOnly(!typeable);
}

void TlComboField::setFreeText(bool freeText) {
    m_freeText = freeText;
    if (freeText && m_edit->text() != m_current) m_edit->setText(m_current);
}

void TlComboField::setLabel(const QString& label) {
    m_label = label;
    if (m_field) m_field->setLabel(label);
    m_edit->setAccessibleName(label);
    m_arrow->setAccessibleName(label);
}

void TlComboField::setAccessibleLabel(const QString& label) {
    // Changes what is read out; unlike setLabel() it leaves the text field's visible label as it
    // is.
    m_label = label;
    m_edit->setAccessibleName(label);
    m_arrow->setAccessibleName(label);
}

void TlComboField::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
}

void TlComboField::setEmptyText(const QString& text) {
    m_emptyText = text;
    if (m_list) m_list->update();
}

void TlComboField::setError(const QString& error) {
    if (m_field) {
        // The validator ignores the text and returns the captured message, so the error stands
        // whatever is typed, until the next call replaces it. An empty message clears it.
        m_field->setValidator([error](const QString&) -> std::optional<QString> {
            return error.isEmpty() ? std::nullopt : std::optional<QString>(error);
        });
        m_field->validate();
    } else {
        // The dense form has no text field to show a message, so the error goes into the tooltip,
        // the accessible description and the painted box.
        setToolTip(error);
        m_edit->setAccessibleDescription(error);
        m_hasError = !error.isEmpty();
        update();
    }
}

bool TlComboField::isListOpen() const {
    return m_list && m_list->isVisible();
}

void TlComboField::openList() {
    // A choice field opens with all its options, whatever its text says; free text filters them by
    // what is typed.
    showList(m_freeText ? m_edit->text() : QString());
}

void TlComboField::closeList() {
    if (m_list) m_list->hide();
}

void TlComboField::showList(const QString& filter) {
    m_filter = filter;
    const QList<int> shown = matches(m_options, filter);
    if (m_freeText && shown.isEmpty()) {
        closeList();  // suggestions only: what is typed stands as it is
        return;
    }
    // Free text marks no row, so Return submits what was typed. A filtered choice list marks its
    // first match, ready for Return.
    int marked = shown.isEmpty() || m_freeText ? -1 : 0;
    // An unfiltered list marks the current value, or no row when the value is not among the
    // options.
    if (filter.trimmed().isEmpty() && !m_freeText) {
        marked = -1;
        for (int row = 0; row < shown.size(); ++row)
            if (m_options.at(shown.at(row)).value == m_current) marked = row;
    }
    // Read before the list is shown: refiltering an open list must not announce it as expanded
    // again.
    const bool opening = !isListOpen();
    if (!m_list) m_list = new TlComboList(this);
    // The rows are set before placing, because place() takes the height from their number.
    m_list->setShown(shown, marked);
    m_list->place();
    if (opening) {
        m_list->show();
        QAccessible::State expanded;
        expanded.expanded = true;
        tlNotifyStateChanged(this, expanded);
        update();
    }
}

void TlComboField::filterTo(const QString& text) {
    // For free text an edit is already a new value. In a choice field typing only filters, and the
    // value waits for choose() or leave().
    if (m_freeText && text != m_current) {
        m_current = text;
        emit changed(text);
    }
    showList(text);
}

void TlComboField::choose(int index) {
    // The index counts in m_options, not in the rows shown; one out of range is ignored.
    if (index < 0 || index >= m_options.size()) return;
    // A copy, because a listener to `changed` may replace m_options while the option is still in
    // use.
    const TlComboOption option = m_options.at(index);
    closeList();
    m_edit->setText(option.label);
    if (m_freeText) {
        m_edit->setCursorPosition(int(option.label.size()));  // typing goes on after the suggestion
        // Here the value is the visible label, not the option's own value.
        if (option.label == m_current) return;
        m_current = option.label;
        emit changed(option.label);
        return;
    }
    m_edit->setCursorPosition(0);
    // Picking the current option again restores its label but emits nothing.
    if (option.value == m_current) return;
    m_current = option.value;
    emit changed(option.value);
}

void TlComboField::restoreText() {
    if (m_freeText) return;  // the text is the value
    const QString label = labelOf(m_current);
    if (m_edit->text() != label) {
        m_edit->setText(label);
        // Shows a long label from its beginning.
        m_edit->setCursorPosition(0);
    }
}

void TlComboField::leave() {
    closeList();
    if (m_freeText) return;
    // Typed out in full: that option, even when the list was not used.
    const QString typed = folded(m_edit->text().trimmed());
    int exact = -1;
    int count = 0;
    if (!typed.isEmpty()) {
        for (int i = 0; i < m_options.size(); ++i) {
            if (folded(m_options.at(i).label) == typed) {
                exact = i;
                ++count;
            }
        }
    }
    // The match has to be the only one: with "Cafe" and "Café" both offered, typing "cafe" counts
    // 2 and the old label returns. An emptied field returns to its label as well.
    if (count == 1 && m_options.at(exact).value != m_current) choose(exact);
    else restoreText();
}

void TlComboField::accessibleState(QAccessible::State& state) const {
    state.expandable = true;
    state.expanded = isListOpen();
    state.hasPopup = true;
}

QSize TlComboField::sizeHint() const {
    if (m_field) return QWidget::sizeHint();
    return QSize(200, height());
}

bool TlComboField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key combinations such as Ctrl+A go on to the edit untouched. Shift is not among these
        // modifiers.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
        // An edit that takes no typing has no other use for Space and Return, so they open the
        // list.
        const bool opens = !m_typeable && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                                           key->key() == Qt::Key_Enter);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || opens) {
            if (!isListOpen()) openList();
            // The key is swallowed. One that opens the list does not also move its mark.
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && isListOpen() && m_list->markedOption() >= 0) {
            choose(m_list->markedOption());  // as in the list: Tab takes the marked entry and moves on
            // Leaving the switch instead of returning true lets the edit handle the Tab and move
            // the focus.
            break;
        }
        // Escape is used up only when there is typed text to undo; otherwise it goes on to the
        // edit.
        if (key->key() == Qt::Key_Escape && !m_freeText && m_edit->text() != labelOf(m_current)) {
            restoreText();
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The filter sees the event before the edit does, so selecting waits until the edit has
        // handled its focus. With the edit as context, the timer is dropped if the edit is
        // deleted.
        if (m_typeable &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });  // typing replaces the label
        update();
        break;
    }
    case QEvent::FocusOut:
        // Opening a popup takes the focus with this reason; treating that as leaving would close
        // the list as it opens.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) leave();
        update();
        break;
    case QEvent::MouseButtonPress:
        // The press has not reached the edit yet, so opening waits a turn of the event loop. Both
        // conditions are checked again then, as the focus or the list may have changed.
        if (!isListOpen()) QTimer::singleShot(0, this, [this] {
            if (m_edit->hasFocus() && !isListOpen()) openList();
        });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TlComboField::applyColors() {
    if (m_field) return;  // the text field colours its own line
    tlStyleEditor(m_edit, TlTheme::of(this).colors());
}

bool TlComboField::event(QEvent* event) {
    // Shown also counts: a field made before its page was put into a window takes that window's theme then.
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::Show)
        applyColors();
    return QWidget::event(event);
}

void TlComboField::paintEvent(QPaintEvent*) {
    if (m_field) return;
    QPainter p(this);
    // An open list counts as focus, so the box keeps its focused look while the popup is up.
    const bool focused = m_edit->hasFocus() || isListOpen();
    tlPaintInputBox(p, this, QRectF(rect()),
                    {.focus = focused ? 1.0 : 0.0, .error = m_hasError, .dense = true, .enabled = isEnabled()});
}

// ---- the list ----

TlComboList::TlComboList(TlComboField* field)
    : QWidget(field, Qt::Popup | Qt::FramelessWindowHint), m_field(field) {
    tlEnsureAccessibility();
    setFocusPolicy(Qt::NoFocus);
    // Needed to receive composed input, which inputMethodEvent() hands to the edit.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets the mark follow the pointer without a button held.
    setMouseTracking(true);
}

void TlComboList::setShown(const QList<int>& shown, int marked) {
    m_shown = shown;
    m_marked = marked;
    m_scroll = 0;
    reveal();
    update();
}

int TlComboList::markedOption() const {
    // Turns a row into an option index: with options 2, 5 and 7 shown and row 1 marked, the result
    // is 5. No valid mark gives -1.
    return m_marked >= 0 && m_marked < m_shown.size() ? m_shown.at(m_marked) : -1;
}

int TlComboList::visibleRows() const {
    return qMax(1, (height() - 2 * kPadding) / kRowHeight);
}

QRect TlComboList::rowRect(int row) const {
    return QRect(kPadding, kPadding + row * kRowHeight - m_scroll, width() - 2 * kPadding, kRowHeight);
}

QSize TlComboList::sizeHint() const {
    // An empty result still takes one row, for its message. Eight rows or more give 8 * 36 + 12 =
    // 300 pixels.
    const int rows = qBound(1, int(m_shown.size()), kMostRows);
    return QSize(240, rows * kRowHeight + 2 * kPadding);
}

void TlComboList::place() {
    // In the form density the list lines up with the input box inside the text field, not with the
    // whole field.
    QWidget* box = m_field->textField() ? m_field->textField()->fieldBox() : static_cast<QWidget*>(m_field);
    const QSize size(qMax(box->width(), 160), sizeHint().height());
    setGeometry(tlMenuGeometry(box, size));
    // setShown() revealed the mark using the height the list had before, so this is done again for
    // the new one.
    reveal();
}

void TlComboList::mark(int row) {
    if (m_shown.isEmpty()) return;
    // The mark stops at the first and last row and does not wrap round.
    m_marked = qBound(0, row, int(m_shown.size()) - 1);
    reveal();
    update();
    // The keyboard focus itself does not move, so the marked row is reported as the focused child.
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(m_marked);
    tlNotifyAccessible(&focused);
}

void TlComboList::reveal() {
    if (m_marked < 0) return;
    const int top = m_marked * kRowHeight;
    const int room = height() - 2 * kPadding;
    // With row 9 of 10 marked and 288 pixels of room, the row ends at 360, so the scroll becomes
    // 360 - 288 = 72.
    if (top < m_scroll) m_scroll = top;
    else if (top + kRowHeight > m_scroll + room) m_scroll = top + kRowHeight - room;
    m_scroll = qBound(0, m_scroll, qMax(0, int(m_shown.size()) * kRowHeight - room));
}

int TlComboList::rowAt(const QPoint& pos) const {
    // Rows scrolled out of sight have rectangles outside the widget, so a position out there must
    // not find one.
    if (!rect().contains(pos)) return -1;
    for (int row = 0; row < m_shown.size(); ++row)
        if (rowRect(row).contains(pos)) return row;
    return -1;
}

int TlComboList::accessibleItemCount() const {
    // An empty result counts as one item, so its message can be read out as static text.
    return m_shown.isEmpty() ? 1 : int(m_shown.size());
}

QAccessible::Role TlComboList::accessibleItemRole(int) const {
    return m_shown.isEmpty() ? QAccessible::StaticText : QAccessible::ListItem;
}

QString TlComboList::accessibleItemName(int index) const {
    if (m_shown.isEmpty()) {
        return m_field->m_emptyText.isEmpty() ? tlCatalogue(m_field).emptySearchTitle() : m_field->m_emptyText;
    }
    // An index out of range becomes -1, which yields a default option and so an empty name.
    return m_field->options().value(m_shown.value(index, -1)).label;
}

void TlComboList::accessibleItemState(int index, QAccessible::State& state) const {
    if (m_shown.isEmpty()) return;
    state.selectable = true;
    // `selected` is the field's value, `focused` below the marked row; they differ as soon as the
    // mark moves.
    state.selected = m_field->options().value(m_shown.value(index, -1)).value == m_field->current();
    state.focusable = true;
    state.focused = index == m_marked;
}

void TlComboList::pressAccessibleItem(int index) {
    if (index >= 0 && index < m_shown.size()) m_field->choose(m_shown.at(index));
}

void TlComboList::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(m_field).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintMenuSurface(p, m_field, rect());
    // Keeps rows that are partly scrolled out off the outermost pixel.
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    if (m_shown.isEmpty()) {
        tlDrawTextLine(p, QRectF(rowRect(0)).adjusted(12, 0, -12, 0), kRowStyle.withColor(c.text3),
                       accessibleItemName(0));
        return;
    }
    for (int row = 0; row < m_shown.size(); ++row) {
        const QRectF r = rowRect(row);
        if (r.bottom() < 0 || r.top() > height()) continue;
        // at() needs valid indices: setOptions() refilters an open list, and showList() fills a
        // closed one before showing it.
        const TlComboOption& option = m_field->options().at(m_shown.at(row));
        if (row == m_marked) p.fillPath(tlRoundedPath(r, 8), c.surface2);
        const bool chosen = option.value == m_field->current();
        // All labels end 36 pixels before the row's edge, chosen or not, which leaves room for the
        // 16-pixel tick.
        tlDrawTextLine(p, r.adjusted(12, 0, -12 - 16 - 8, 0), kRowStyle.withColor(c.text), option.label);
        if (chosen) TlIcons::check.paint(p, QRectF(r.right() - 12 - 16, r.center().y() - 8, 16, 16), 16, c.primary);
    }
}

void TlComboList::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A key with Ctrl, Alt or Meta becomes 0 and so takes the default branch, which sends it to
    // the edit.
    switch (plain ? event->key() : 0) {
    case Qt::Key_Down:
        // Without a mark, which is -1, Down goes to the first row, and so does Up below.
        mark(m_marked + 1);
        return;
    case Qt::Key_Up:
        mark(m_marked <= 0 ? 0 : m_marked - 1);
        return;
    case Qt::Key_PageDown:
        mark(m_marked + visibleRows());
        return;
    case Qt::Key_PageUp:
        mark(qMax(0, m_marked - visibleRows()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (markedOption() >= 0) {
            m_field->choose(markedOption());
        } else if (m_field->isFreeText()) {
            hide();  // no suggestion taken: the typed text is submitted as it is
            QCoreApplication::sendEvent(m_field->lineEdit(), event);
        }
        return;
    case Qt::Key_Space:
        if (m_field->isTypeable()) {
            QCoreApplication::sendEvent(m_field->lineEdit(), event);  // a space in what is typed
            return;
        }
        if (markedOption() >= 0) m_field->choose(markedOption());  // a list that is not typed into
        return;
    case Qt::Key_Escape:
        hide();
        m_field->restoreText();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab takes the marked entry, as Return does, and then moves on.
        if (markedOption() >= 0) m_field->choose(markedOption());
        // Closes the list when there was no mark to choose, too. It must be closed before the Tab
        // reaches eventFilter(), which would otherwise choose the marked entry itself.
        hide();
        QCoreApplication::sendEvent(m_field->lineEdit(), event);
        return;
    default:
        // Typing goes on in the field, which filters the list again.
        QCoreApplication::sendEvent(m_field->lineEdit(), event);
        return;
    }
}

void TlComboList::inputMethodEvent(QInputMethodEvent* event) {
    QCoreApplication::sendEvent(m_field->lineEdit(), event);
}

QVariant TlComboList::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The edit answers, so an input method sees the cursor and text of the place where its input
    // lands.
    return m_field->lineEdit()->inputMethodQuery(query);
}

void TlComboList::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) return;  // chosen on release
    // A press on the field closes the list without opening it again.
    const QPoint global = event->globalPosition().toPoint();
    if (QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()).contains(global))
        setAttribute(Qt::WA_NoMouseReplay);
    // The base class closes a popup on a press outside it.
    QWidget::mousePressEvent(event);
}

void TlComboList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && row != m_marked) {
        // Set directly and not through mark(), so hovering neither scrolls the rows under the
        // pointer nor announces each one. Off the rows the last mark stays.
        m_marked = row;
        update();
    }
}

void TlComboList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0) m_field->choose(m_shown.at(row));
}

void TlComboList::wheelEvent(QWheelEvent* event) {
    const int room = height() - 2 * kPadding;
    // One wheel notch is 120 units and moves one row of 36 pixels; ten rows in 288 pixels of room
    // scroll from 0 to 72.
    m_scroll = qBound(0, m_scroll - event->angleDelta().y() * kRowHeight / 120,
                      qMax(0, int(m_shown.size()) * kRowHeight - room));
    update();
    event->accept();
}

void TlComboList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(tlRoundedRegion(rect(), kTlMenuRadius));
    // The room has changed, so the scroll position is worked out afresh from the marked row.
    m_scroll = 0;
    reveal();
}

void TlComboList::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Undoes what a press on the field set, so the next press elsewhere is replayed to the widget
    // under it.
    setAttribute(Qt::WA_NoMouseReplay, false);
    // Hiding passes through here whichever way the list was closed, so the collapse is announced
    // in this one place.
    QAccessible::State expanded;
    expanded.expanded = true;
    tlNotifyStateChanged(m_field, expanded);
    m_field->update();
}

}  // namespace tallowen
