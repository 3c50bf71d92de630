/*
 * Lets a user edit a text in place by swapping a label for a line edit and back. A click, or
 * Return, Enter or Space on the focused widget, starts editing; the event filter on the field
 * sends Return and Enter to commitEditing, and Escape or lost focus to cancelEditing. Committing
 * hands the typed text to the callback but leaves m_value alone, so the old text shows until
 * setValue brings a new one. Without a callback no field is made and m_field stays null.
 */
#include "desktop/pages/team/inline_text.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

InlineText::InlineText(const QString& value, const QString& label, const TlTextStyle& style, Commit commit,
                       QWidget* parent)
    : QWidget(parent), m_value(value), m_label(label), m_commit(std::move(commit)), m_text(new TlLabel(value)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_text->setFixedStyle(style);
    // An ignored width lets the layout squeeze a long text instead of widening the cell.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicks pass through the label to mousePressEvent of this widget.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1);
    if (!m_commit) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        return;
    }
    setMinimumSize(40, 20);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setFont(style.font());
    m_field->setAccessibleName(label);
    m_field->installEventFilter(this);
    m_field->hide();
    row->addWidget(m_field, 1);
    updateName();
}

void InlineText::setValue(const QString& value) {
    if (value == m_value) return;
    m_value = value;
    m_text->setText(value);
    // Text being typed is not overwritten; startEditing fills the field from m_value the next
    // time.
    if (m_field && !isEditing()) m_field->setText(value);
    updateName();
}

bool InlineText::isEditing() const {
    return m_field && m_field->isVisible();
}

void InlineText::updateName() {
    if (!m_commit) return;
    setAccessibleName(m_label + QStringLiteral(": ") + m_value);
}

void InlineText::startEditing() {
    if (!m_field || isEditing()) return;
    m_field->setText(m_value);
    m_text->hide();
    m_field->show();
    m_field->selectAll();
    m_field->setFocus(Qt::MouseFocusReason);
}

void InlineText::commitEditing() {
    if (!isEditing()) return;
    const QString typed = m_field->text();
    // Editing ends before the callback runs, so a setValue from inside it also reaches the field.
    // With the value "Lead", typing " Lead " ends without a call, while "Lead 2 " is passed on
    // untrimmed.
    cancelEditing();
    if (typed.trimmed() != m_value.trimmed() && m_commit) m_commit(typed);
}

void InlineText::cancelEditing() {
    if (!isEditing()) return;
    // Focus returns to this widget only if the field still had it, as after Escape; when a click
    // elsewhere ended the editing, the focus stays there.
    const bool hadFocus = m_field->hasFocus();
    m_field->hide();
    m_text->show();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    update();
}

QSize InlineText::sizeHint() const {
    return {qMax(40, m_text->sizeHint().width()), qMax(20, m_text->sizeHint().height())};
}

void InlineText::mousePressEvent(QMouseEvent* event) {
    if (!m_commit) return QWidget::mousePressEvent(event);
    startEditing();
    event->accept();
}

void InlineText::keyPressEvent(QKeyEvent* event) {
    if (m_commit && !isEditing() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        startEditing();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool InlineText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commitEditing();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                cancelEditing();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup (the field's own menu) keeps editing; anything else ends it without a change.
            if (reason != Qt::PopupFocusReason) cancelEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InlineText::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_commit) return;
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    // The line sits 1.5 px below the centred text: at height 30 and a text height of 16, y is 15 +
    // 8 + 1.5 = 24.5.
    const qreal y = height() / 2.0 + m_text->sizeHint().height() / 2.0 + 1.5;
    if (isEditing()) {
        p.setPen(QPen(c.primary, 1.5));
        p.drawLine(QPointF(0, y), QPointF(width(), y));
        return;
    }
    const qreal textWidth = qMin<qreal>(width(), qMax(40, m_text->sizeHint().width()));
    p.setPen(QPen(hasFocus() ? c.primary : c.border, hasFocus() ? 1.5 : 1, hasFocus() ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(QPointF(0, y), QPointF(textWidth, y));
}

}  // namespace tallowen

#include "moc_inline_text.cpp"
