/*
 * Gives a widget a tooltip with the full text of whatever it shows cut short. Painting code notes
 * each cut box and text in a helper object kept on the widget, and the helper's event filter drops
 * the boxes a repaint touches and answers tooltip events. Noted texts are looked up first, then
 * child widgets that report themselves cut. The lookup from outside reads the same helper but
 * never creates one.
 */
#include "core/widgets/tl_cut_texts.h"

#include <QEvent>
#include <QHelpEvent>
#include <QList>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWidget>


namespace tallowen {

namespace {

// Kept as a child of the widget it serves, found again by its type.
class TlCutTips final : public QObject {
public:
    explicit TlCutTips(QWidget* widget) : QObject(widget), m_widget(widget) { widget->installEventFilter(this); }

    static TlCutTips* of(const QWidget* widget) {
        for (QObject* child : widget->children())
            if (auto* tips = dynamic_cast<TlCutTips*>(child)) return tips;
        return nullptr;
    }
    static TlCutTips* ensure(QWidget* widget) {
        TlCutTips* tips = of(widget);
        return tips ? tips : new TlCutTips(widget);
    }

    void note(const QRect& box, const QString& text) {
        // A box noted twice keeps one entry with the newer text, so repeated notes for one place
        // do not pile up.
        for (Cut& cut : m_cuts) {
            if (cut.box == box) {
                cut.text = text;
                return;
            }
        }
        m_cuts.append({box, text});
    }

    QString painted(const QPoint& pos, QRect* where) const {
        // The last noted lies on top.
        for (auto it = m_cuts.crbegin(); it != m_cuts.crend(); ++it) {
            if (!it->box.contains(pos)) continue;
            *where = it->box;
            return it->text;
        }
        return QString();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget) return false;
        if (event->type() == QEvent::Paint) {
            // What is painted again notes its cuts again.
            const QRect dirty = static_cast<QPaintEvent*>(event)->rect();
            // The filter runs before the widget's own paint handler, so old entries are gone
            // before that painting notes new ones.
            m_cuts.removeIf([&dirty](const Cut& cut) { return cut.box.intersects(dirty); });
        } else if (event->type() == QEvent::ToolTip && m_widget->toolTip().isEmpty()) {
            auto* help = static_cast<QHelpEvent*>(event);
            QRect where;
            QString text = painted(help->pos(), &where);
            if (text.isEmpty()) text = labelText(help->pos(), &where);
            // With nothing cut here, the event goes on to the widget's own handling.
            if (text.isEmpty()) return false;
            QToolTip::showText(help->globalPos(), text, m_widget, where);
            return true;
        }
        return false;
    }

public:
    QString labelText(const QPoint& pos, QRect* where) const {
        for (const QWidget* child : m_widget->findChildren<QWidget*>()) {
            const auto* source = dynamic_cast<const TlCutTextSource*>(child);
            // A child that takes the mouse itself is skipped; only one that lets the pointer
            // through leaves the hover to this widget.
            if (!source || !child->isVisible() || !child->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
            const QRect box(child->mapTo(m_widget, QPoint(0, 0)), child->size());
            if (!box.contains(pos) || !source->isCut()) continue;
            *where = box;
            return source->wholeText();
        }
        return QString();
    }

private:
    struct Cut {
        QRect box;
        QString text;
    };
    QWidget* m_widget;
    QList<Cut> m_cuts;
};

}  // namespace

void tlNoteCutText(QPainter& painter, const QRectF& box, const QString& text) {
    QPaintDevice* device = painter.device();
    // The cast below is valid only for a widget; painting on a pixmap or printer notes nothing.
    if (!device || device->devType() != QInternal::Widget || text.isEmpty()) return;
    auto* widget = static_cast<QWidget*>(device);
    // Tooltip positions are in widget coordinates, so the painter's transform is applied, then
    // rounded outwards: x from 10.4 to 30.4 becomes 10 to 31.
    const QRect mapped = painter.worldTransform().mapRect(box).toAlignedRect();
    TlCutTips::ensure(widget)->note(mapped, text);
}

QString tlCutTextAt(const QWidget* widget, const QPoint& pos) {
    const TlCutTips* tips = TlCutTips::of(widget);
    if (!tips) return QString();
    QRect where;
    const QString text = tips->painted(pos, &where);
    return text.isEmpty() ? tips->labelText(pos, &where) : text;
}

// Creating the helper is enough, as its constructor installs the filter; a second call finds the
// first helper.
void tlShowCutTexts(QWidget* widget) { TlCutTips::ensure(widget); }

}  // namespace tallowen
