#include "core/widgets/tl_keyed.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QSet>
#include <QWidget>

#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_wrap_layout.h"

namespace tallowen {

namespace {

// The keys made unique by their occurrence: "a", "b", "a" gives "a", "b", "a" and its second mark.
QStringList uniqueKeys(const QStringList& keys) {
    QStringList out;
    out.reserve(keys.size());
    QHash<QString, int> seen;
    for (const QString& key : keys) {
        const int n = seen[key]++;
        out.append(n == 0 ? key : key + QChar(0x1f) + QString::number(n));
    }
    return out;
}

bool holds(const QWidget* child, const QWidget* focus) {
    return focus && (child == focus || child->isAncestorOf(focus));
}

// The Tab stop before `from` in the window's chain that is not one of `fresh`; null when there is none.
QWidget* stopBefore(QWidget* from, const QSet<QWidget*>& fresh) {
    QWidget* w = from->previousInFocusChain();
    for (int guard = 0; w && w != from && guard < 100000; ++guard, w = w->previousInFocusChain()) {
        if (w->isWindow()) return nullptr;
        if (fresh.contains(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) return w;
    }
    return nullptr;
}

// Holds the layout of a widget off while its children change. Showing or hiding a child of a shown widget lays
// that widget out again at once, so a pass that makes, hides or shows hundreds of children laid the whole
// column out hundreds of times (seconds for one keystroke in a long list); held, it is laid out once, on the
// layout request the changes posted (the next turn of the event loop, or when the widget is shown).
class LayoutHold {
public:
    explicit LayoutHold(QWidget* host) : m_layout(host ? host->layout() : nullptr) {
        if (m_layout && m_layout->isEnabled()) m_layout->setEnabled(false);
        else m_layout = nullptr;
    }
    ~LayoutHold() { release(); }
    void release() {
        if (!m_layout) return;
        m_layout->setEnabled(true);
        m_layout = nullptr;
    }

private:
    QPointer<QLayout> m_layout;
};

}  // namespace

TlKeyedPart tlShownPart(const QString& key, std::function<QWidget*()> build) {
    return {key,
            [] {
                auto* holder = new QWidget;
                auto* layout = new QVBoxLayout(holder);
                layout->setContentsMargins(0, 0, 0, 0);
                return holder;
            },
            [build = std::move(build)](QWidget* holder) {
                QLayout* layout = holder->layout();
                while (QLayoutItem* item = layout->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                layout->addWidget(build());
            }};
}

TlKeyedChildren::TlKeyedChildren(QLayout* layout, int first, Qt::Alignment alignment)
    : QObject(layout->parentWidget()), m_layout(layout), m_first(first), m_alignment(alignment) {}

void TlKeyedChildren::setParts(const QList<TlKeyedPart>& parts) {
    QStringList keys;
    keys.reserve(parts.size());
    for (const TlKeyedPart& part : parts) keys.append(part.key);
    sync(
        keys, [&](qsizetype i) { return parts.at(i).make(); },
        [&](QWidget* child, qsizetype i) {
            if (parts.at(i).update) parts.at(i).update(child);
        });
}

void TlKeyedChildren::clear() {
    sync({}, {}, {});
}

void TlKeyedChildren::sync(const QStringList& keys, const std::function<QWidget*(qsizetype)>& make,
                           const std::function<void(QWidget*, qsizetype)>& update) {
    if (!m_layout) return;
    const QStringList before = uniqueKeys(m_keys);
    const QStringList after = uniqueKeys(keys);
    QHash<QString, QWidget*> kept;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (QWidget* child = m_children.at(i)) kept.insert(before.at(i), child);

    // Where the keyboard is, in case its child goes.
    QWidget* focus = QApplication::focusWidget();
    qsizetype focusedGone = -1;
    LayoutHold hold(m_layout->parentWidget());

    QList<QWidget*> order;
    order.reserve(after.size());
    QList<QWidget*> made;
    for (qsizetype i = 0; i < after.size(); ++i) {
        QWidget* child = kept.take(after.at(i));
        if (!child) {
            child = make(i);
            ++m_made;
            made.append(child);
            // Into its place's widget before it is filled: a child that its update shows (a card shown because
            // a search keeps it) would otherwise be shown without a parent, as a window of its own on a desktop,
            // until the layout took it. Reparented, it stays hidden until it is shown below or by its update.
            if (QWidget* host = m_layout->parentWidget(); host && child->parentWidget() != host)
                child->setParent(host);
        }
        if (update) update(child, i);
        order.append(child);
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        QWidget* gone = kept.value(before.at(i));
        if (!gone) continue;
        if (focusedGone < 0 && holds(gone, focus)) focusedGone = i;
        m_layout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }

    // Kept children whose order among the kept changed go back into the Tab chain too.
    QList<QWidget*> keptBefore;
    for (const QPointer<QWidget>& child : std::as_const(m_children))
        if (child && order.contains(child.data())) keptBefore.append(child);
    QList<QWidget*> moved;
    qsizetype k = 0;
    for (QWidget* child : std::as_const(order)) {
        if (made.contains(child)) continue;
        if (k >= keptBefore.size() || keptBefore.at(k) != child) moved.append(child);
        ++k;
    }

    m_keys = keys;
    m_children.clear();
    for (QWidget* child : std::as_const(order)) m_children.append(child);
    place(order);
    for (QWidget* child : std::as_const(made))
        if (!(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))) child->show();
    hold.release();
    chainTabs(made + moved);

    if (focusedGone >= 0 && !order.isEmpty()) {
        QWidget* heir = order.at(qMin<qsizetype>(focusedGone, order.size() - 1));
        for (QWidget* stop : tlTabStops(heir)) {
            if (!stop->isEnabled() || !stop->isVisible()) continue;
            stop->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

QWidget* TlKeyedChildren::child(const QString& key) const {
    const qsizetype at = m_keys.indexOf(key);
    return at < 0 ? nullptr : m_children.at(at).data();
}

QList<QWidget*> TlKeyedChildren::widgets() const {
    QList<QWidget*> out;
    out.reserve(m_children.size());
    for (const QPointer<QWidget>& child : m_children)
        if (child) out.append(child);
    return out;
}

void TlKeyedChildren::place(const QList<QWidget*>& order) {
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget* child = order.at(i);
        const int at = m_first + int(i);
        if (m_layout->indexOf(child) == at) continue;
        if (m_layout->indexOf(child) >= 0) m_layout->removeWidget(child);
        insert(at, child);
    }
}

void TlKeyedChildren::insert(int index, QWidget* child) {
    if (auto* box = qobject_cast<QBoxLayout*>(m_layout.data())) {
        box->insertWidget(index, child, 0, m_alignment);
    } else if (auto* wrap = dynamic_cast<TlWrapLayout*>(m_layout.data())) {
        wrap->insertWidget(index, child);
    } else {
        m_layout->addWidget(child);
    }
}

void TlKeyedChildren::chainTabs(const QList<QWidget*>& changed) {
    QWidget* host = m_layout ? m_layout->parentWidget() : nullptr;
    if (!host || changed.isEmpty()) return;
    QSet<QWidget*> fresh;
    for (QWidget* child : changed)
        for (QWidget* stop : tlTabStops(child)) fresh.insert(stop);
    if (fresh.isEmpty()) return;
    // Each run of stops out of place follows the stop before it in reading order; a run with none before it
    // follows whatever comes before the stop after it (or the host) in the window's chain.
    const QList<QWidget*> stops = tlTabStops(host);
    QWidget* anchor = nullptr;
    for (qsizetype i = 0; i < stops.size();) {
        if (!fresh.contains(stops.at(i))) {
            anchor = stops.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < stops.size() && fresh.contains(stops.at(end))) ++end;
        QWidget* previous = anchor ? anchor : stopBefore(end < stops.size() ? stops.at(end) : host, fresh);
        for (qsizetype s = i; s < end; ++s) {
            if (previous) QWidget::setTabOrder(previous, stops.at(s));
            previous = stops.at(s);
        }
        anchor = stops.at(end - 1);
        i = end;
    }
}

}  // namespace tallowen
