/*
 * Lets the keyboard walk a list of suggestion buttons while the focus stays in a text field. An
 * event filter on the field turns key presses into moves of m_current or into the picked and
 * dismissed signals, which the owner acts on. setRows and the arrow keys both go through
 * setCurrent, which moves the painted mark and tells assistive technology. With no rows set, the
 * filter leaves the keys to the field.
 */
#include "core/widgets/tl_suggestion_keys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QWidget>

#include "core/widgets/tl_accessible.h"

namespace tallowen {

namespace {

const char kCurrentProperty[] = "tlCurrentSuggestion";

}  // namespace

TlSuggestionKeys::TlSuggestionKeys(QWidget* field, QObject* parent) : QObject(parent), m_field(field) {
    tlEnsureAccessibility();
    field->installEventFilter(this);
}

void TlSuggestionKeys::setRows(const QList<QAbstractButton*>& rows) {
    // A marked row still offered (a list kept by key) stays marked; else the mark keeps its place.
    QAbstractButton* marked = currentRow();
    const bool sameCount = rows.size() == m_rows.size();
    m_rows.clear();
    for (QAbstractButton* row : rows) m_rows.append(row);
    const int markedAt = marked ? int(rows.indexOf(marked)) : -1;
    const int keep = markedAt >= 0 ? markedAt : sameCount ? m_current : 0;
    // Reset so that setCurrent counts even the same index as a move and announces the row, which
    // may now show another name.
    m_current = -1;
    setCurrent(m_rows.isEmpty() ? -1 : qBound(0, keep, int(m_rows.size()) - 1));
}

QAbstractButton* TlSuggestionKeys::currentRow() const {
    // The rows are held by QPointer, so one deleted by its owner reads as null.
    return m_current >= 0 && m_current < m_rows.size() ? m_rows.at(m_current).data() : nullptr;
}

void TlSuggestionKeys::setCurrent(int index) {
    if (QAbstractButton* before = currentRow()) {
        before->setProperty(kCurrentProperty, false);
        before->update();
    }
    const bool moved = index != m_current;
    m_current = index;
    QAbstractButton* now = currentRow();
    if (!now) return;
    now->setProperty(kCurrentProperty, true);
    now->update();
    if (!moved) return;
    // Announced as the list's focused item while the keyboard focus stays in the field.
    QAccessibleEvent focused(now, QAccessible::Focus);
    tlNotifyAccessible(&focused);
}

bool TlSuggestionKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::KeyPress) return false;
    // The owner hands no rows while the list is hidden.
    if (!currentRow()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Return and other combinations stay with the field.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier)) return false;
    const int count = int(m_rows.size());
    switch (key->key()) {
    case Qt::Key_Down:
        setCurrent((m_current + 1) % count);
        return true;
    case Qt::Key_Up:
        // Adding count keeps the remainder from going negative: with 3 rows, Up from 0 gives (0 -
        // 1 + 3) % 3 = 2, the last row.
        setCurrent((m_current - 1 + count) % count);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Nothing here reads the rows after the signal, as its handler may call setRows.
        emit picked(m_current);
        return true;
    case Qt::Key_Escape:
        emit dismissed();
        return true;
    default:
        return false;
    }
}

bool tlIsCurrentSuggestion(const QWidget* row) {
    return row && row->property(kCurrentProperty).toBool();
}

}  // namespace tallowen
