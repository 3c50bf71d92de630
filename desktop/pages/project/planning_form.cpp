/*
 * Supplies the pieces the planning dialogs are put together from: a choice drop-down, a check row,
 * and helpers for captions, error lines, text limits and closing. The drop-down gives the combo
 * field list positions as values and translates between them and the optional ids. The check row
 * keeps its state in its inner box, and toggled is emitted from toggle() alone, so setting it from
 * code stays silent. The helpers keep no state of their own between calls.
 */
#include "desktop/pages/project/planning_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

PlanningChoiceBox::PlanningChoiceBox(const QString& accessibleName, QWidget* parent)
    : TlComboField(accessibleName, {}, QString(), Density::dense, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An entry's value is its place in the list: the ids may be none, and two entries may share one.
    connect(this, &TlComboField::changed, this, [this](const QString& value) {
        const int index = value.toInt();
        // A value outside the present list is dropped, so m_choices.at() is never called out of
        // range.
        if (index < 0 || index >= m_choices.size()) return;
        emit chosen(m_choices.at(index).id);
    });
}

void PlanningChoiceBox::setChoices(const QList<PlanningChoice>& choices, const std::optional<QString>& shown) {
    // Stored first, because showId() below searches m_choices and the values "0", "1" and so on
    // index it.
    m_choices = choices;
    QList<TlComboOption> options;
    for (int i = 0; i < choices.size(); ++i) options.append({QString::number(i), choices.at(i).label});
    setOptions(options);
    showId(shown);
    // sizeHint() depends on the longest label, so new entries make the layout ask again.
    updateGeometry();
}

int PlanningChoiceBox::currentIndex() const {
    bool ok = false;
    const int index = current().toInt(&ok);
    // Testing ok matters: an empty value converts to 0 and would pass for the first entry.
    return ok && index >= 0 && index < m_choices.size() ? index : -1;
}

void PlanningChoiceBox::setCurrentIndex(int index) {
    // An index out of range, such as -1, clears the field.
    setCurrent(index >= 0 && index < m_choices.size() ? QString::number(index) : QString());
}

QString PlanningChoiceBox::currentText() const {
    const int index = currentIndex();
    return index < 0 ? QString() : m_choices.at(index).label;
}

std::optional<QString> PlanningChoiceBox::currentId() const {
    const int index = currentIndex();
    if (index < 0) return std::nullopt;
    return m_choices.at(index).id;
}

bool PlanningChoiceBox::showId(const std::optional<QString>& id) {
    for (int i = 0; i < m_choices.size(); ++i) {
        // Optionals compare as a whole, so an empty id finds the entry without one, and of two
        // entries sharing an id the first wins. With the ids none, "a" and "b", asking for "b"
        // sets the value "2" and returns true; asking for "z" shows the first entry and returns
        // false.
        if (m_choices.at(i).id == id) {
            setCurrent(QString::number(i));
            return true;
        }
    }
    setCurrent(m_choices.isEmpty() ? QString() : QStringLiteral("0"));
    return false;
}

// Wide enough for the longest entry (as a list sized to its contents), at least a short word's room.
QSize PlanningChoiceBox::sizeHint() const {
    const QFontMetrics metrics(lineEdit()->font());
    int widest = metrics.horizontalAdvance(QString(8, u'x'));
    for (const PlanningChoice& choice : m_choices) widest = qMax(widest, metrics.horizontalAdvance(choice.label));
    // Adds 46 to the widest text and stops at 360: a label 200 wide gives 246, and from 314
    // upwards the hint no longer grows.
    return QSize(qMin(widest + 10 + 4 + 24 + 8, 360), TlComboField::sizeHint().height());
}

QWidget* planningLabelled(const QString& caption, QWidget* control) {
    // Returned without a parent; the layout the caller puts it in takes it over, together with the
    // control.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new TlLabel(caption);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    label->setBuddy(control);
    column->addWidget(label);
    column->addWidget(control);
    return box;
}

PlanningCheckRow::PlanningCheckRow(const QString& label, QWidget* parent) : DeskToggleRow(parent) {
    tlEnsureAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(10);
    m_box = new TlCheckBox(false);
    m_box->setAccessibleName(label);
    auto* text = new TlLabel(label);
    text->setStyleRole(&TlTextTheme::bodyMedium);
    row->addWidget(m_box);
    row->addWidget(text, 1);
}

bool PlanningCheckRow::isChecked() const {
    return m_box->isChecked();
}

void PlanningCheckRow::setChecked(bool checked) {
    // An unchanged value ends here, so assistive technology hears about real changes only.
    if (checked == m_box->isChecked()) return;
    m_box->setChecked(checked);
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
}

void PlanningCheckRow::toggle() {
    // The assistive action calls this directly, without a click or a key, so the disabled state
    // has to be tested here.
    if (!isEnabled()) return;
    setChecked(!m_box->isChecked());
    emit toggled(m_box->isChecked());
}

void PlanningCheckRow::accessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = isChecked();
}

QStringList PlanningCheckRow::accessibleActions() const {
    return {QAccessibleActionInterface::toggleAction()};
}

void PlanningCheckRow::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::toggleAction()) toggle();
}

void PlanningCheckRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::changeEvent(event);
}

TlLabel* planningErrorLine() {
    auto* line = new TlLabel;
    line->setStyleRole(&TlTextTheme::bodySmall, &TlColors::redText);
    line->setWrapping(true);
    line->hide();
    return line;
}

void setPlanningError(TlLabel* line, const std::optional<QString>& error) {
    line->setText(error.value_or(QString()));
    // Visibility follows whether there is an error, not whether its text is empty.
    line->setVisible(error.has_value());
}

}  // namespace tallowen

#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/widgets/tl_text_area.h"

namespace tallowen {

void planningLimitText(TlTextArea* area, std::function<int()> limit) {
    QPlainTextEdit* editor = area->editor();
    QObject::connect(editor, &QPlainTextEdit::textChanged, area, [editor, limit = std::move(limit)] {
        // Asked again at each edit, which is how a changed limit takes hold.
        const int most = limit();
        const QString text = editor->toPlainText();
        if (text.size() <= most) return;
        // setPlainText() emits textChanged itself and would call this handler again from within.
        const QSignalBlocker quiet(editor);
        // With a limit of 1000, a paste that makes 1003 keeps the first 1000. Replacing the text
        // sends the cursor to the start, hence the move to the end afterwards.
        editor->setPlainText(text.left(most));
        editor->moveCursor(QTextCursor::End);
    });
}

}  // namespace tallowen

#include "core/widgets/tl_overlay.h"

namespace tallowen {

void planningClose(QWidget* dialog, const QVariant& result) {
    // The result travels through the overlay's route; a plain close has nobody to give it to.
    if (TlOverlayRoute* route = TlOverlayRoute::of(dialog)) route->close(result);
    else dialog->close();
}

}  // namespace tallowen

#include "moc_planning_form.cpp"
