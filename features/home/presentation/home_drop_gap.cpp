/*
 * Carries a Home card's kind through a drag and receives it in a gap that opens under the pointer.
 * homeWidgetDragData() writes the payload and homeWidgetDragKind() reads it back. Each enter, move
 * and drop event checks the payload again through acceptable(), which also asks whether the gap's
 * column takes that kind. m_open decides the painted line and the height the tween runs to.
 */
#include "features/home/presentation/home_drop_gap.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUuid>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

const QString kHomeWidgetMime = QStringLiteral("application/x-tallowen-home-widget");

// Made once per run: a payload that does not carry it was not dragged within this program.
const QByteArray& runToken() {
    static const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return token;
}

}  // namespace

QMimeData* homeWidgetDragData(HomeWidgetId id) {
    auto* data = new QMimeData;
    // The payload is the token, one space and the kind's wire name. A UUID holds no space, so the
    // first space found on reading ends the token.
    data->setData(kHomeWidgetMime, runToken() + ' ' + homeWidgetWire(id).toUtf8());
    return data;
}

std::optional<HomeWidgetId> homeWidgetDragKind(const QMimeData* data) {
    if (!data || !data->hasFormat(kHomeWidgetMime)) return std::nullopt;
    const QByteArray payload = data->data(kHomeWidgetMime);
    const qsizetype space = payload.indexOf(' ');
    // Without a space there is no token to compare; a token of another run differs, and both cases
    // give no kind.
    if (space < 0 || payload.left(space) != runToken()) return std::nullopt;
    return homeWidgetFromWire(QString::fromUtf8(payload.mid(space + 1)));
}

HomeDropGap::HomeDropGap(HomeColumn column, std::function<void(HomeWidgetId)> onDrop, QWidget* parent)
    : QWidget(parent), m_column(column), m_onDrop(std::move(onDrop)), m_height(new TlTween(idleHeight, this)) {
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(idleHeight);
    // The tween gives fractions, while a widget's height is whole pixels, so each step is rounded.
    connect(m_height, &TlTween::changed, this, [this](qreal value) { setFixedHeight(qRound(value)); });
}

bool HomeDropGap::accepts(HomeColumn column, HomeWidgetId id) {
    return column == HomeColumn::main || !homeWidgetMainOnly(id);
}

std::optional<HomeWidgetId> HomeDropGap::acceptable(const QMimeData* data) const {
    const std::optional<HomeWidgetId> kind = homeWidgetDragKind(data);
    if (!kind || !accepts(m_column, *kind)) return std::nullopt;
    return kind;
}

void HomeDropGap::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    // The action is set to move before accept(), whatever action the drag proposed, and the move
    // and drop events repeat this.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setOpen(true);
}

void HomeDropGap::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void HomeDropGap::dragLeaveEvent(QDragLeaveEvent* event) {
    setOpen(false);
    event->accept();
}

void HomeDropGap::dropEvent(QDropEvent* event) {
    const std::optional<HomeWidgetId> kind = acceptable(event->mimeData());
    // Qt sends no leave event after a drop, so the gap has to close here, also when the payload is
    // refused.
    setOpen(false);
    if (!kind) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The callback comes last because it may rearrange the page; nothing of the gap is used after
    // it.
    if (m_onDrop) m_onDrop(*kind);
}

void HomeDropGap::setOpen(bool open) {
    if (m_open == open) return;
    // m_open changes first because targetHeight() reads it: opening runs to 44, closing back to
    // 20.
    m_open = open;
    m_height->animateTo(targetHeight(), TlMotion::of(this, 160));
    update();
}

void HomeDropGap::paintEvent(QPaintEvent*) {
    // m_open is already false while the gap shrinks, so the line disappears at once and not with
    // the height.
    if (!m_open) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TlTheme::of(this).colors().primary);
    // A bar 4 high in the middle: at the open height of 44 it covers 20 to 24, and the radius of 2
    // makes its ends round.
    const QRectF line(0, height() / 2.0 - 2, width(), 4);
    p.drawPath(tlRoundedPath(line, 2));
}

}  // namespace tallowen
