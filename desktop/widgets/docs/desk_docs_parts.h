#pragma once
// What the docs page's files share: its glyphs and measures, the preferences it keeps the column width in,
// and the small painted pieces of its sidebar, header and menus.
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <memory>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

class Container;
class Preferences;

inline constexpr TlIcon kDocsStarOutline{0xe83a};
inline constexpr TlIcon kDocsPageIcon{0xe873};
inline constexpr TlIcon kDocsFullWidthIcon{0xf1ce};
inline constexpr TlIcon kDocsWarningIcon{0xe002};
inline constexpr TlIcon kDocsOutlineIcon{0xe8de};  // toc
inline constexpr int kDocsColumnWidth = 780;
inline constexpr int kDocsTitleIndent = 50;  // the editor's gutter (48) and text margin (4), less the field's own (2)
// The preference that keeps the editing column without its width limit.
inline QString docsFullWidthKey() { return QStringLiteral("docs.fullWidth"); }

// The preferences store, or null where this scope has none.
std::shared_ptr<Preferences> docsPreferences(Container& container);

// A filled box in one of the theme's colours (the conflict banner, the save dot).
class DocsFill : public QWidget {
public:
    DocsFill(QColor TlColors::* color, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), m_color(color), m_radius(radius) {}
    void setColor(QColor TlColors::* color) {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TlContext::tl(this).*m_color);
        const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor TlColors::* m_color;
    qreal m_radius;
};

// One glyph of the icon font in a palette colour (the conflict banner's warning sign).
class DocsGlyphMark : public QWidget {
public:
    DocsGlyphMark(TlIcon icon, int size, TlColorRole color) : m_icon(icon), m_size(size), m_color(color) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_icon.paint(painter, QRectF(rect()), m_size, TlContext::tl(this).*m_color);
    }

private:
    TlIcon m_icon;
    int m_size;
    TlColorRole m_color;
};

// A line of text that acts as a button: the entries of the row menu, the sidebar's rows without a key of
// their own (search hits) and the links of the page's path. The kit paints it: hover ink and the focus mark,
// a soft fill while checked, the text in a role of the theme (muted while disabled), cut with an ellipsis;
// its left contents margin is the text's indent. Named for assistive technology by its text.
class DocsTextRow : public TlButtonBase {
public:
    DocsTextRow(const QString& text, TlLabel::StyleRole role, TlColorRole color, QWidget* parent = nullptr)
        : TlButtonBase(1, parent), m_role(role), m_color(color) {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The text's colour while the pointer is over the row (the path's links), or none.
    void setHoverColor(TlColorRole color) { m_hoverColor = color; }
    void setMinimumRowHeight(int height) {
        m_minHeight = height;
        updateGeometry();
    }
    TlTextStyle style() const { return TlTheme::of(this).text().*m_role; }

    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const TlTextStyle s = style();
        const int line = int(std::ceil(s.lineHeight()));
        return QSize(m.left() + int(std::ceil(tlTextWidth(s, text()))) + m.right(),
                     qMax(m_minHeight, m.top() + line + m.bottom()));
    }
    QSize minimumSizeHint() const override { return QSize(contentsMargins().left() + 24, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 7);
        if (isChecked()) p.fillPath(shape, c.surface2);
        tlPaintInk(p, this, shape, inkState());
        const bool hovered = m_hoverColor && underMouse() && isEnabled();
        const QColor ink = !isEnabled() ? c.text3 : c.*(hovered ? m_hoverColor : m_color);
        tlDrawTextLine(p, QRectF(contentsRect()), style(), text(), Qt::AlignLeft, ink);
    }

private:
    TlLabel::StyleRole m_role;
    TlColorRole m_color;
    TlColorRole m_hoverColor = nullptr;
    int m_minHeight = 0;
};

// The row menu of a page: a popup column of entries (disabled ones stay visible), a divider before the
// destructive entry. Up and Down walk the enabled entries; Escape closes it.
class DocsRowMenu : public QWidget {
public:
    explicit DocsRowMenu(QWidget* anchor) : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        tlSetAccessibleRole(this, QAccessible::PopupMenu);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(6, 6, 6, 6);
        setMinimumWidth(200);
        m_column->setSpacing(0);
    }
    DocsTextRow* add(const QString& label, bool enabled, std::function<void()> action, bool destructive = false,
                     int indent = 0) {
        auto* entry = new DocsTextRow(label, &TlTextTheme::body, destructive ? &TlColors::redText : &TlColors::text);
        entry->setEnabled(enabled);
        entry->setContentsMargins(12 + indent, 0, 12, 0);
        entry->setMinimumRowHeight(32);
        QPointer<DocsRowMenu> self(this);
        connect(entry, &DocsTextRow::clicked, this, [self, action = std::move(action)] {
            // Every entry closes the menu first, then acts.
            if (self) self->close();
            if (action) action();
        });
        m_column->addWidget(entry);
        m_entries.append(entry);
        return entry;
    }
    // A muted line that is not an entry: a caption, or the text shown in place of entries.
    TlLabel* addCaption(const QString& text, bool wrap = false) {
        auto* caption = new TlLabel(text);
        caption->setWrapping(wrap);
        caption->setFixedStyle((wrap ? tlTextRoles().caption : tlTextRoles().captionStrong), &TlColors::text3);
        caption->setContentsMargins(12, 6, 12, 6);
        m_column->addWidget(caption);
        return caption;
    }
    void addDivider() {
        auto* line = new DocsFill(&TlColors::border, 0);
        line->setFixedHeight(1);
        m_column->addSpacing(4);
        m_column->addWidget(line);
        m_column->addSpacing(4);
    }
    // Shows the menu with its top left at `place` (global), kept inside the screen of `anchor`, and puts the
    // focus on its first enabled entry.
    void popUp(QPoint place, const QWidget* anchor) {
        adjustSize();
        if (QScreen* screen = anchor->screen()) {
            const QRect area = screen->availableGeometry();
            place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() + 1 - width())));
            place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() + 1 - height())));
        }
        move(place);
        show();
        focusFirst();
    }
    void focusFirst() {
        for (DocsTextRow* entry : m_entries) {
            if (entry->isEnabled()) {
                entry->setFocus(Qt::PopupFocusReason);
                return;
            }
        }
        setFocus(Qt::PopupFocusReason);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        painter.setPen(QPen(c.border, 1));
        painter.setBrush(c.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            QList<DocsTextRow*> enabled;
            for (DocsTextRow* entry : m_entries)
                if (entry->isEnabled()) enabled.append(entry);
            if (enabled.isEmpty()) return;
            const qsizetype at = enabled.indexOf(dynamic_cast<DocsTextRow*>(focusWidget()));
            const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
            const qsizetype next = at < 0 ? 0 : (at + step + enabled.size()) % enabled.size();
            enabled[next]->setFocus(Qt::TabFocusReason);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto* entry = dynamic_cast<DocsTextRow*>(focusWidget()); entry && m_entries.contains(entry)) {
                entry->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

private:
    QVBoxLayout* m_column;
    QList<DocsTextRow*> m_entries;
};

}  // namespace tallowen
