/*
 * Turns each arriving notification into a banner and hands it to the window's notice host. An
 * arrival passes from the followed stream to `present`, which checks whether a banner is wanted,
 * localizes the sentence and builds the widget with its click action. The sentence is split into
 * bold and plain runs and laid out by one routine that serves both measuring and painting, so the
 * height asked for matches what is drawn. That layout is made afresh on each use and not kept.
 */
#include "desktop/shell/inbox_events.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "desktop/shell/desk_notification_open.h"
#include "features/inbox/application/incoming_notifications.h"
#include "features/inbox/application/notification_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kMaxLines = 3;
const TlTextStyle kBannerStyle = tlTextRoles().leadEmphasis;

// The sentence as one text with its bold ranges, and the format of the rest.
struct BannerRuns {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat plain;
};

// The banner's text on its dark fill: `ink` in full for the bold runs, dimmed for the rest.
BannerRuns bannerRuns(const QString& message, const QColor& ink) {
    BannerRuns out;
    out.plain.setForeground(tlWithAlpha(ink, 0.7));
    QTextCharFormat bold;
    bold.setFontWeight(700);
    bold.setForeground(ink);
    for (const BoldRun& run : boldRuns(message)) {
        // The range starts at the length gathered so far, so it must be recorded before the run is
        // appended. For "By " in plain and "Ana" in bold, the bold range starts at 3 and is 3
        // long.
        if (run.bold) out.formats.append({int(out.text.size()), int(run.text.size()), bold});
        out.text += run.text;
    }
    return out;
}

// Lays out `runs` at `width`; at most kMaxLines lines, the last of which is cut with "…" when text is left.
struct BannerLines {
    std::unique_ptr<QTextLayout> layout;
    bool cut = false;
};

// Builds the whole text first and, only if a fourth line would be needed, rebuilds ever shorter
// versions until one fits.
BannerLines layBanner(const BannerRuns& runs, qreal width) {
    const QFont font = kBannerStyle.font();
    const qreal lineHeight = kBannerStyle.lineHeight();
    QString text = runs.text;
    bool cut = false;
    auto build = [&](const QString& shown) {
        auto layout = std::make_unique<QTextLayout>(shown, font);
        // The plain format covers the whole text and comes first; the bold ranges added after it
        // win where they overlap.
        QList<QTextLayout::FormatRange> formats{{0, int(shown.size()), runs.plain}};
        for (const QTextLayout::FormatRange& f : runs.formats) {
            if (f.start >= shown.size()) continue;
            // Ranges refer to the full text and are clipped to what is shown. With 45 characters
            // shown, a range at 40 of length 10 shrinks to 5, and one starting at 45 is skipped.
            formats.append({f.start, int(qMin<qsizetype>(f.length, shown.size() - f.start)), f.format});
        }
        layout->setFormats(formats);
        QTextOption option;
        // A word wider than the banner is broken inside, so it cannot run past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        int lines = 0;
        qreal y = 0;
        bool rest = false;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            // A fourth valid line only proves that text is left. It gets no width or position, and
            // the layout holding it is replaced below.
            if (lines == kMaxLines) {
                rest = true;
                break;
            }
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            // Lines are stepped by the style's line height, not the font's own, because
            // `heightForWidth` multiplies by the same figure.
            y += lineHeight;
            ++lines;
        }
        layout->endLayout();
        return std::make_pair(std::move(layout), rest);
    };
    auto [layout, rest] = build(text);
    if (rest) {
        cut = true;
        // Cut back from the end of the third line until the text with "…" fits in three lines.
        const QTextLine third = layout->lineAt(kMaxLines - 1);
        // Index just past the third line's last character. The text up to here fitted without the
        // ellipsis, which needs room of its own and may push a word onto a fourth line.
        qsizetype end = third.textStart() + third.textLength();
        // If the third line ends at 120, the first try is 120 characters plus "…", then 119 and so
        // on. Trailing spaces go first, so the ellipsis follows a visible character.
        for (;;) {
            while (end > 0 && text.at(end - 1).isSpace()) --end;
            const QString shown = text.left(end) + QChar(0x2026);
            auto [next, more] = build(shown);
            // The test on `end` guarantees an end to the loop: at 0 the ellipsis alone is
            // accepted.
            if (!more || end <= 0) {
                layout = std::move(next);
                break;
            }
            --end;
        }
    }
    return {std::move(layout), cut};
}

}  // namespace

// --- InboxBannerText ----------------------------------------------------------------------------------

InboxBannerText::InboxBannerText(const QString& message, QWidget* parent) : QWidget(parent), m_message(message) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask `heightForWidth`, and wrapped lines would get no
    // extra room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Mouse events pass through the text to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int InboxBannerText::lineCountFor(int width, bool* cut) const {
    // A layout may ask about a width of 0 or less, so at least 1 is used.
    const BannerLines lines = layBanner(bannerRuns(m_message, TlContext::tl(this).onAccent), qMax(1, width));
    if (cut) *cut = lines.cut;
    return lines.layout->lineCount();
}

int InboxBannerText::heightForWidth(int width) const {
    // Rounded up so that a fractional line height does not clip the last line: three lines of 19.6
    // make 58.8 and ask for 59.
    return int(std::ceil(qMax(1, lineCountFor(width)) * kBannerStyle.lineHeight()));
}

QSize InboxBannerText::sizeHint() const {
    return QSize(360, heightForWidth(360));
}

void InboxBannerText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const BannerLines lines =
        layBanner(bannerRuns(m_message, TlContext::tl(this).onAccent), qMax(1, width()));
    // Centres the lines: two lines of 20 in a height of 60 start at 10. In a widget that is too
    // low, the start is held at 0 below, so the first line stays visible and the last is clipped.
    const qreal top = (height() - lines.layout->lineCount() * kBannerStyle.lineHeight()) / 2;
    lines.layout->draw(&p, QPointF(0, qMax<qreal>(0, top)));
}

// --- InboxBanner --------------------------------------------------------------------------------------

InboxBanner::InboxBanner(const QString& team, const QString& message, bool canOpen, std::function<void()> open,
                         QWidget* parent)
    : QWidget(parent), m_text(new InboxBannerText(message)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new TlProjectIcon(team, TlAvatar::colorFor(team), 38), 0, Qt::AlignVCenter);
    // Created without a parent, the text is adopted by the banner here. It alone has a stretch
    // factor, so it takes the width left by the tile and the button.
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // Without a destination `m_open` stays null, and so does the result of `openButton()`.
    if (canOpen) {
        m_open = new TlButton(tlCatalogue(this).deskCrOpen(), TlButtonVariant::glass);
        m_open->setCompact(true);
        connect(m_open, &TlButton::clicked, this, [open = std::move(open)] {
            if (open) open();
        });
        row->addWidget(m_open, 0, Qt::AlignVCenter);
    }
}

// --- InboxEvents --------------------------------------------------------------------------------------

InboxEvents::InboxEvents(Container& container, QWidget* child, std::function<bool()> inboxShown, QWidget* parent)
    : QWidget(parent), m_container(container), m_child(child), m_inboxShown(std::move(inboxShown)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout makes this widget the parent of `child`, which is then destroyed with it.
    column->addWidget(child);
    // The stream of the current socket; a new socket brings a new stream, and the old one is let go.
    m_streams = container.listen(
        incomingNotificationsProvider,
        [this](const auto*, const std::shared_ptr<IncomingNotificationStream>& stream) { follow(stream); }, true);
}

InboxEvents::~InboxEvents() = default;

void InboxEvents::follow(const std::shared_ptr<BroadcastStream<IncomingNotification>>& stream) {
    // The old listening is replaced before the null test, so a missing stream leaves nothing
    // followed.
    m_arrivals = IncomingNotificationStream::Listening();
    if (!stream) return;
    m_arrivals = IncomingNotificationStream::listen(stream, [this](const IncomingNotification& n) { present(n); });
}

void InboxEvents::present(const IncomingNotification& notification) {
    // An empty `m_inboxShown` counts as the inbox not being on screen.
    if (m_inboxShown && m_inboxShown()) return;
    // Read anew at each arrival, so a changed setting applies from the next notification on.
    if (!m_container.read(effectiveNotificationSettingsProvider)->popupNotificationsEnabled) return;
    TlNoticeHost* host = TlNoticeHost::of(this);
    // Tested before the banner exists: it is created without a parent, and returning after that
    // would leave it without an owner.
    if (!host) return;
    // The route only decides whether the button is offered; the click opens by `target`.
    const std::optional<QString> route = routeFor(notification.target);
    const QString message = localizeNotification(notification.message, notification.messageKey, tlCatalogue(this),
                                                 notification.messageParams);
    // The click comes later, when this widget or the host may be gone, so both are held weakly and
    // tested separately. `target` is copied because `notification` is only a reference.
    QPointer<InboxEvents> self = this;
    QPointer<TlNoticeHost> hostRef = host;
    const NotificationTarget target = notification.target;
    auto* banner = new InboxBanner(notification.team.value_or(QString()), message, route.has_value(), [self, hostRef, target] {
        if (hostRef) hostRef->dismiss();
        if (self) openNotification(self, self->m_container, target);
    });
    QString spoken;
    // Joins the runs without their formatting, giving the host a plain sentence beside the drawn
    // one: "By " and "Ana" become "By Ana".
    for (const BoldRun& run : boldRuns(message)) spoken += run.text;
    host->showContent(banner, spoken, kBannerMs);
}

}  // namespace tallowen

#include "moc_inbox_events.cpp"
