/*
 * Tracks which table columns are hidden and offers them as check entries in a menu. A tap only
 * computes and reports a new hidden set; nothing changes until the owner applies it with
 * setHidden, which also stores it, and hands the updated set back to the chooser, which works on
 * its own copy.
 */
#include "core/widgets/desk_column_chooser.h"

#include <algorithm>

#include "core/storage/preferences.h"
#include "core/utils/async.h"

namespace tallowen {

namespace {
inline constexpr TlIcon kColumnsIcon{0xe8ec};  // view_column
}  // namespace

DeskColumnSet::DeskColumnSet(QList<Column> columns, QSet<QString> hidden)
    : m_columns(std::move(columns)), m_hidden(std::move(hidden)) {}

QStringList DeskColumnSet::shownKeys() const {
    QStringList keys;
    for (const Column& column : m_columns)
        if (isShown(column.key)) keys.append(column.key);
    return keys;
}

int DeskColumnSet::hiddenCount() const {
    return int(std::count_if(m_columns.begin(), m_columns.end(), [this](const Column& c) { return !isShown(c.key); }));
}

bool DeskColumnSet::canToggle(const QString& key) const {
    // A hidden column may always be shown again; the limit applies only to hiding.
    if (!m_keepOne || !isShown(key)) return true;
    return shownKeys().size() > 1;
}

QSet<QString> DeskColumnSet::toggled(const QString& key) const {
    QSet<QString> next = m_hidden;
    if (!canToggle(key)) return next;
    // remove reports whether the key was there, so one line handles both directions.
    if (!next.remove(key)) next.insert(key);
    return next;
}

void DeskColumnSet::storeIn(std::shared_ptr<Preferences> preferences, QString key) {
    m_store = std::move(preferences);
    m_key = std::move(key);
    if (!m_store || m_key.isEmpty()) return;
    // A stored empty list still replaces the default hidden set; only a missing entry leaves it.
    if (const std::optional<QStringList> stored = m_store->getStringList(m_key))
        m_hidden = QSet<QString>(stored->begin(), stored->end());
}

// QSet has no fixed iteration order, so the list is ordered here and equal sets are stored alike.
QStringList DeskColumnSet::storedList() const {
    QStringList list;
    for (const Column& column : m_columns)
        if (m_hidden.contains(column.key)) list.append(column.key);
    QStringList others;
    for (const QString& key : m_hidden)
        if (!list.contains(key)) others.append(key);
    others.sort();
    return list + others;
}

void DeskColumnSet::setHidden(QSet<QString> hidden) {
    // An unchanged set causes no write.
    if (hidden == m_hidden) return;
    m_hidden = std::move(hidden);
    if (m_store && !m_key.isEmpty()) launch("ui", m_store->setStringList(m_key, storedList()), m_key);
}

DeskColumnChooser::DeskColumnChooser(const QString& title, const DeskColumnSet& columns, QWidget* parent)
    : DeskMenuChip(title, kColumnsIcon, false, {}, parent), m_columns(columns) {
    rebuild();
}

void DeskColumnChooser::setColumnSet(const DeskColumnSet& columns) {
    m_columns = columns;
    rebuild();
}

void DeskColumnChooser::rebuild() {
    QList<DeskChoice> entries;
    for (const DeskColumnSet::Column& column : m_columns.columns()) {
        DeskChoice entry{column.label, m_columns.isShown(column.key), {}, true};
        // The key is captured by copy, since the handler runs long after the loop.
        if (m_columns.canToggle(column.key))
            entry.onTap = [this, key = column.key] { emit changed(m_columns.toggled(key)); };
        entries.append(entry);
    }
    setChildren(entries);
}

}  // namespace tallowen
