#include "features/tasks/presentation/widgets/task_badges.h"

#include <QPainter>
#include <QUrl>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

std::optional<PriorityOption> priorityById(const std::optional<QList<PriorityOption>>& options, const QString& id) {
    if (!options) return std::nullopt;
    for (const PriorityOption& option : *options)
        if (option->id == id) return option;
    return std::nullopt;
}

TlTone priorityTone(int value) {
    if (value >= 3) return TlTone::crit;
    if (value == 2) return TlTone::red;
    if (value == 1) return TlTone::amber;
    return TlTone::green;
}

TlColorRole taskPriorityRole(int value) {
    if (value <= 0) return &TlColors::priorityLow;
    if (value == 1) return &TlColors::priorityMedium;
    if (value == 2) return &TlColors::priorityHigh;
    return &TlColors::priorityCritical;
}

QColor taskPriorityColor(const TlColors& colors, int value) {
    return colors.*taskPriorityRole(value);
}

std::optional<int> priorityValueOfName(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == u"low") return 0;
    if (key == u"medium") return 1;
    if (key == u"high") return 2;
    if (key == u"critical" || key == u"urgent") return 3;
    return std::nullopt;
}

QString priorityLabel(const AppLocalizations& l10n, const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == u"low") return l10n.deskRpdLow();
    if (key == u"medium") return l10n.deskRpdMedium();
    if (key == u"high") return l10n.deskRpdHigh();
    if (key == u"critical") return l10n.deskRpdCritical();
    return name;
}

TlTone priorityToneOfName(const QString& name) {
    const std::optional<int> value = priorityValueOfName(name);
    return value ? priorityTone(*value) : TlTone::gray;
}

PriorityPill::PriorityPill(const PriorityOption& option, QWidget* parent)
    : TlPill(option->name, priorityTone(option->value), parent) {
    tlBindTexts(this, [this, name = option->name](const AppLocalizations& l10n) { setLabel(priorityLabel(l10n, name)); });
}

TlPill* priorityPillNamed(const QString& name, const std::optional<QString>& colorHex) {
    auto* pill = new TlPill(name, priorityToneOfName(name));
    if (!priorityValueOfName(name) && colorHex) pill->setColor(colorFromHex(*colorHex));
    tlBindTexts(pill, [pill, name](const AppLocalizations& l10n) { pill->setLabel(priorityLabel(l10n, name)); });
    return pill;
}

LabelTag::LabelTag(const TaskLabel& label, QWidget* parent) : TlTag(label->name, TlTone::gray, parent) {
    setColor(colorFromHex(label->colorCode.value_or(QString())));
}

AssigneeStack::AssigneeStack(const QList<TaskMember>& members, int hidden, qreal size, QWidget* parent)
    : QWidget(parent), m_members(members), m_hidden(qMax(0, hidden)), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStringList names;
    for (const TaskMember& member : members) names.append(member->name);
    if (geometry().extra > 0) names.append(QStringLiteral("+%1").arg(geometry().extra));
    setAccessibleName(names.join(QStringLiteral(", ")));
}

AssigneeStack::Geometry AssigneeStack::geometryFor(int members, int hidden, qreal size, int max) {
    Geometry g;
    g.shown = qBound(0, members, max);
    g.extra = qMax(0, hidden) + (members - g.shown);
    g.circles = g.shown + (g.extra > 0 ? 1 : 0);
    if (g.circles == 0) return g;
    const qreal step = 0.68 * size;
    g.size = QSizeF((g.circles - 1) * step + size, size);
    for (int i = 0; i < g.circles; ++i) g.boxes.append(QRectF(i * step, 0, size, size));
    return g;
}

qreal AssigneeStack::paint(QPainter& p, const QPointF& origin, const TlColors& c, const QStringList& names,
                           int hidden, qreal size, const QList<QImage>& pictures) {
    const Geometry g = geometryFor(int(names.size()), hidden, size);
    if (g.circles == 0) return 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < g.circles; ++i) {
        const QRectF ring = g.boxes[i].translated(origin);
        p.setPen(Qt::NoPen);
        p.setBrush(c.surface);
        p.drawEllipse(ring);
        const QRectF inner = ring.adjusted(2, 2, -2, -2);
        if (i < g.shown) {
            const QString& name = names.at(i);
            tlPaintAvatar(p, inner, name, TlAvatar::colorFor(name), i < pictures.size() ? pictures.at(i) : QImage());
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(c.muted);
            p.drawEllipse(inner);
            p.setFont(tlFont(0.34 * size, 700));
            p.setPen(c.text2);
            p.drawText(inner, Qt::AlignCenter, QStringLiteral("+%1").arg(g.extra));
        }
    }
    p.restore();
    return g.size.width();
}

QSize AssigneeStack::sizeHint() const {
    const Geometry g = geometry();
    return QSize(int(std::ceil(g.size.width())), int(std::ceil(g.size.height())));
}

void AssigneeStack::paintEvent(QPaintEvent*) {
    const Geometry g = geometry();
    if (g.circles == 0) return;
    QStringList names;
    QList<QImage> pictures;
    TlImageCache* cache = TlImageCache::of(this);
    const int width = int(std::lround(devicePixelRatioF() * (m_size - 4)));
    for (int i = 0; i < g.shown; ++i) {
        const TaskMember& member = m_members.at(i);
        names.append(member->name);
        QImage picture;
        if (cache && member->avatarUrl && !member->avatarUrl->isEmpty()) {
            const QUrl url(*member->avatarUrl);
            picture = cache->image(url, width);
            if (picture.isNull() && !cache->hasFailed(url)) cache->request(url, this, [this] { update(); });
        }
        pictures.append(picture);
    }
    for (int i = g.shown; i < m_members.size(); ++i) names.append(m_members.at(i)->name);
    QPainter p(this);
    paint(p, QPointF(0, 0), TlTheme::of(this).colors(), names, m_hidden, m_size, pictures);
}

}  // namespace tallowen
