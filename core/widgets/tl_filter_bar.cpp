#include "core/widgets/tl_filter_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/debouncer.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {
const TlTextStyle kSegmentStyle = tlTextRoles().captionStrong;
const TlTextStyle kBarText = tlTextRoles().caption;
const TlTextStyle kCountStyle = tlTextRoles().microStrong.withTabular().withHeight(1.2);
// A segment's space on either side of its label: the full padding while there is room, narrower when the
// row is short of room (a long label in German or Albanian), before the label is cut.
constexpr qreal kSegmentPadding = 11;
constexpr qreal kSegmentTightPadding = 4;
}  // namespace

// ---- Segmented ----

// One segment: a radio button of the group, Tab-focusable, Space and Return choose it.
class DeskSegmented::Segment : public TlButtonBase {
public:
    Segment(const QString& label, QWidget* parent) : TlButtonBase(1, parent), m_fill(new TlTween(0, this)) {
        setText(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_fill, &TlTween::changed, this, [this] { update(); });
    }
    void setSelected(bool selected, bool animate) {
        if (selected == m_selected) return;
        m_selected = selected;
        m_fill->animateTo(selected ? 1 : 0, animate ? TlMotion::of(this, 200) : 0, TlCurves::standard());
        QAccessible::State changed;
        changed.checked = true;
        tlNotifyStateChanged(this, changed);
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override {
        return QSize(int(std::ceil(tlTextWidth(kSegmentStyle, text()) + badgeWidth())) + 22,
                     qMax(26, int(std::ceil(kSegmentStyle.lineHeight())) + 12));
    }
    QSize minimumSizeHint() const override { return QSize(int(std::ceil(badgeWidth())) + 40, sizeHint().height()); }
    // The count badge after the label: none for 0, "99+" above 99.
    void setCount(int count) {
        if (count == m_count) return;
        m_count = count;
        setAccessibleDescription(count > 0 ? countText() : QString());
        updateGeometry();
        syncTip();
        update();
    }
    // Whether the label is cut at the segment's width (it then shows whole in the tooltip).
    bool isCut() const { return contentWidth() > width() - 2 * padding() + 0.5; }
    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.checkable = true;
        state.checked = m_selected;
    }

protected:
    void resizeEvent(QResizeEvent*) override { syncTip(); }
    void changeEvent(QEvent* e) override {
        TlButtonBase::changeEvent(e);
        if (e->type() == QEvent::FontChange) syncTip();
    }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (m_fill->value() > 0) p.fillPath(shape, tlWithAlpha(c.surface, c.surface.alphaF() * m_fill->value()));
        TlInkState ink = inkState();
        ink.pressed = false;
        tlPaintInk(p, this, shape, ink);
        const QColor color = tlLerpColor(c.text3, c.text, m_fill->value());
        const qreal pad = padding();
        const QRectF room = QRectF(rect()).adjusted(pad, 0, -pad, 0);
        if (m_count <= 0) {
            tlDrawTextLine(p, room, kSegmentStyle, text(), Qt::AlignHCenter, color);
            return;
        }
        // The label (cut when narrow) and the badge, centred together.
        const qreal badge = badgeWidth();
        const qreal labelRoom = std::max(0.0, room.width() - badge);
        const QString label =
            QFontMetricsF(kSegmentStyle.font()).elidedText(text(), Qt::ElideRight, labelRoom);
        const qreal labelWidth = std::min(labelRoom, tlTextWidth(kSegmentStyle, label));
        const qreal x = room.left() + (room.width() - labelWidth - badge) / 2;
        tlDrawTextLine(p, QRectF(x, 0, labelWidth + 1, height()), kSegmentStyle, label, Qt::AlignLeft, color);
        const QRectF pill(x + labelWidth + 6, (height() - 16) / 2.0, badge - 6, 16);
        p.fillPath(tlRoundedPath(pill, 8), c.primary);
        tlDrawTextLine(p, pill, kCountStyle, countText(), Qt::AlignHCenter, c.onAccent);
    }
    void nextCheckState() override {}

private:
    QString countText() const { return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count); }
    qreal contentWidth() const { return tlTextWidth(kSegmentStyle, text()) + badgeWidth(); }
    qreal padding() const {
        return std::clamp((width() - contentWidth()) / 2.0, kSegmentTightPadding, kSegmentPadding);
    }
    void syncTip() { setToolTip(isCut() ? text() : QString()); }
    // The badge with the gap before it; 0 without a count.
    qreal badgeWidth() const {
        if (m_count <= 0) return 0;
        return 6 + std::max(18.0, std::ceil(tlTextWidth(kCountStyle, countText())) + 10);
    }

    TlTween* m_fill;
    bool m_selected = false;
    int m_count = 0;
};

DeskSegmented::DeskSegmented(const QList<QVariant>& values, const QVariant& selected,
                             std::function<QString(const QVariant&)> labelOf, QWidget* parent)
    : QWidget(parent), m_values(values), m_selected(selected) {
    tlSetAccessibleRole(this, QAccessible::Grouping);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    for (const QVariant& value : values) {
        auto* segment = new Segment(labelOf ? labelOf(value) : value.toString(), this);
        segment->setSelected(value == selected, false);
        connect(segment, &QAbstractButton::clicked, this, [this, value] { emit changed(value); });
        row->addWidget(segment);
        m_segments.append(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeskSegmented::setSelected(const QVariant& selected) {
    m_selected = selected;
    for (int i = 0; i < m_segments.size(); ++i) m_segments[i]->setSelected(m_values.at(i) == selected, true);
}

void DeskSegmented::setCount(const QVariant& value, int count) {
    const qsizetype at = m_values.indexOf(value);
    if (at >= 0) m_segments[at]->setCount(count);
}

QList<QAbstractButton*> DeskSegmented::segments() const {
    QList<QAbstractButton*> list;
    for (Segment* s : m_segments) list.append(s);
    return list;
}

void DeskSegmented::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 10), TlTheme::of(this).colors().surface2);
}

// ---- Search field ----

DeskSearchField::DeskSearchField(const QString& hint, const QString& initial, int width, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(initial, this)), m_width(width) {
    tlTrackFocusVisibility();
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(hint);
    m_edit->setFont(kBarText.font());
    m_edit->setAccessibleName(hint);
    m_edit->setClearButtonEnabled(false);
    m_edit->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 0, 10, 0);
    row->addWidget(m_edit);
    setFocusProxy(m_edit);
    setSizePolicy(width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_debouncer) m_debouncer = std::make_unique<Debouncer>(tlClock(this), 300);
        QPointer<DeskSearchField> self = this;
        m_debouncer->call([self, text] {
            if (self) emit self->changed(text);
        });
    });
}

void DeskSearchField::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint);
}

DeskSearchField::~DeskSearchField() = default;

QString DeskSearchField::text() const {
    return m_edit->text();
}

bool DeskSearchField::isPending() const {
    return m_debouncer && m_debouncer->isPending();
}

QSize DeskSearchField::sizeHint() const {
    return QSize(m_width > 0 ? m_width : 220, qMax(32, int(std::ceil(kBarText.lineHeight())) + 16));
}

bool DeskSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Escape empties a field with text; an empty field leaves Escape to the window.
            if (key->key() == Qt::Key_Escape && !m_edit->text().isEmpty()) {
                m_edit->clear();
                return true;
            }
        }
        // The frame shows focus; the line edit's own paints change nothing here (repainting on them made the
        // two repaint each other without end).
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    }
    return QWidget::eventFilter(watched, event);
}

void DeskSearchField::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInputBox(p, this, QRectF(rect()), {.focus = m_edit->hasFocus() ? 1.0 : 0.0, .dense = true});
    TlIcons::search.paint(p, QRectF(8, (height() - 16) / 2.0, 16, 16), 16, c.text3);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, c.text);
    pal.setColor(QPalette::PlaceholderText, c.text3);
    if (pal != m_edit->palette()) m_edit->setPalette(pal);
}

// ---- Pager ----

DeskPager::DeskPager(int page, int pageSize, qint64 total, const QList<int>& sizes, QWidget* parent)
    : QWidget(parent), m_page(page), m_pageSize(qMax(1, pageSize)), m_total(total), m_sizes(sizes) {
    const AppLocalizations& l10n = tlCatalogue(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 1, 16, 0);
    row->setSpacing(0);
    row->addStretch(1);
    m_perPage = new TlLabel(l10n.deskRowsPerPage());
    m_perPage->setFixedStyle(kBarText, &TlColors::text3);
    row->addWidget(m_perPage);
    row->addSpacing(8);
    m_sizeChip = new DeskMenuChip(QString::number(m_pageSize), TlIcon(), false, {});
    row->addWidget(m_sizeChip);
    row->addSpacing(16);
    m_range = new TlLabel;
    m_range->setFixedStyle(kBarText.withTabular(), &TlColors::text3);
    tlSetAccessibleRole(m_range, QAccessible::StatusBar);
    row->addWidget(m_range);
    row->addSpacing(8);
    m_previous = new TlIconButton(TlIcons::chevronLeft, l10n.deskPreviousPage(), 32);
    m_previous->setIconSize(18);
    m_next = new TlIconButton(TlIcons::chevronRight, l10n.deskNextPage(), 32);
    m_next->setIconSize(18);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { emit pageRequested(window().page - 1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { emit pageRequested(window().page + 1); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void DeskPager::setValues(int page, int pageSize, qint64 total) {
    m_page = page;
    m_pageSize = qMax(1, pageSize);
    m_total = total;
    refresh();
}

void DeskPager::setSizes(const QList<int>& sizes) {
    m_sizes = sizes;
    refresh();
}

void DeskPager::setRangeText(std::function<QString(qint64, qint64, qint64)> rangeText) {
    m_rangeText = std::move(rangeText);
    refresh();
}

QString DeskPager::rangeText() const {
    const TlPageWindow w = window();
    if (m_rangeText) return m_rangeText(w.from, w.to, m_total);
    return tlCatalogue(this).deskPageRange(w.from, w.to, m_total);
}

void DeskPager::refresh() {
    const TlPageWindow w = window();
    // Rows per page only where the screen offers sizes (and so handles pageSizeRequested).
    m_perPage->setVisible(!m_sizes.isEmpty());
    m_sizeChip->setVisible(!m_sizes.isEmpty());
    m_sizeChip->setLabel(QString::number(m_pageSize));
    QList<DeskChoice> choices;
    for (int size : std::as_const(m_sizes))
        choices.append(DeskChoice{QString::number(size), size == m_pageSize, [this, size] { emit pageSizeRequested(size); }});
    m_sizeChip->setChildren(choices);
    const QString range = rangeText();
    if (range != m_range->text()) {
        m_range->setText(range);
        m_range->setAccessibleName(range);
        // A live region: the new range is read out.
        QAccessibleEvent changed(m_range, QAccessible::NameChanged);
        tlNotifyAccessible(&changed);
    }
    m_previous->setEnabled(w.hasPrevious);
    m_next->setEnabled(w.hasNext);
}

QSize DeskPager::sizeHint() const {
    return QSize(layout()->sizeHint().width(), 44);
}

bool DeskPager::event(QEvent* e) {
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::ParentChange) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_perPage->setText(l10n.deskRowsPerPage());
        m_previous->setToolTip(l10n.deskPreviousPage());
        m_previous->setAccessibleName(l10n.deskPreviousPage());
        m_next->setToolTip(l10n.deskNextPage());
        m_next->setAccessibleName(l10n.deskNextPage());
        m_range->setText(QString());
        refresh();
    }
    return QWidget::event(e);
}

void DeskPager::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), c.border);
}

}  // namespace tallowen
