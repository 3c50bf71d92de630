/*
 * Turns one overview widget's result into a dashboard card. Free functions map a PortalWidget and
 * its data to titles, links, figures and rows, and the classes below them draw the outcome.
 * setState() feeds a card: it applies edit mode, skips an unchanged result and otherwise lets
 * updateBody() choose the body, which showBody() swaps in. m_body names the kind of m_bodyWidget,
 * and the casts in the accessors rely on the two changing together. Clicks and layout edits leave
 * through the CpoCardActions callbacks, so the card never changes the layout itself.
 */
#include "desktop/pages/client_portal/overview/cards.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_pressable.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/overview/charts.h"
#include "desktop/utils/desk_texts.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/data/portal_rich_text.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kBack{0xe5c4};     // arrow_back
constexpr TlIcon kArrowForward{0xe5c8};  // arrow_forward
constexpr TlIcon kWidth{0xe8ec};    // view_column: the columns a card spans


const TlTextStyle kRowTitle = tlTextRoles().bodyEmphasis;
const TlTextStyle kRowTitleUnread = tlTextRoles().heading;
const TlTextStyle kRowSub = tlTextRoles().caption;
const TlTextStyle kMuted = tlTextRoles().caption;
const TlTextStyle kKpiTitle = tlTextRoles().captionStrong;
const TlTextStyle kCardTitle = tlTextRoles().heading;
const TlTextStyle kKpiValue = tlTextRoles().figureLarge;
const TlTextStyle kKpiSub = tlTextRoles().caption;
const TlTextStyle kErrorText = tlTextRoles().body;

constexpr int kCardPadding = 16;
constexpr int kKpiPadding = 12;
constexpr int kHandleRoom = 20;  // the grid's move handle stands in this gap in edit mode
constexpr int kViewAllRow = 40;  // the height of "View all" (a text button), which sets the list cards' header

QString dateText(const QDateTime& at, const QLocale& locale) {
    return formatSkeleton(at, "yMMMd", locale);
}

// The two parts with a dot between them; a part that is empty leaves out its dot, so a row never ends in one.
QString cardJoined(const QString& a, const QString& b) {
    // At least one part is empty here, so the sum is simply the other part, or an empty string
    // when both are.
    if (a.isEmpty() || b.isEmpty()) return a + b;
    return a + kCpDot + b;
}

// Gives null when the variant holds another type, so a widget paired with data of the wrong kind
// falls through to an empty result instead of throwing.
template <class T>
const T* dataAs(const OverviewWidgetData& data) {
    return std::get_if<T>(&data);
}

QString attentionText(const AppLocalizations& l10n, AttentionKind kind) {
    switch (kind) {
        case AttentionKind::approvalOverdue: return l10n.deskCpoAttnApproval();
        case AttentionKind::changeRequestReview: return l10n.deskCpoAttnCr();
        case AttentionKind::milestoneLate: return l10n.deskCpoAttnMilestone();
    }
    // Reached only by a value outside the enumerators above; it reads as a milestone, in line with
    // attentionLocation(), whose last case is a project's milestones.
    return l10n.deskCpoAttnMilestone();
}

// Any target type other than the two named is taken to be a project id and opens that project's
// milestones. The result can be empty, in which case the row opens nothing.
std::optional<QString> attentionLocation(const OverviewAttentionItem& item) {
    if (item.targetType == QLatin1String("approval")) return PortalPaths::approval(item.targetId);
    if (item.targetType == QLatin1String("change_request")) return PortalPaths::changeRequest(item.targetId);
    return PortalPaths::project(item.targetId, QStringLiteral("milestones"));
}

// The change-request pipeline's statuses in their fixed order, with their texts and colours.
struct PipelineStatus {
    // The key under which the counts are looked up, so it must match the service's spelling
    // exactly.
    const char* wire;
    // A pointer to the catalogue's method, not a text: it is called on the current catalogue when
    // the bars are filled, so the table holds for every language. The colour works the same way
    // against the current theme.
    QString (AppLocalizations::*label)() const;
    TlColorRole color;
};
// The bars are built by walking this table, so its order is their order, and a status without an
// entry here gets no bar even if the service counts it.
const PipelineStatus kPipeline[] = {
    {"submitted", &AppLocalizations::deskCpoCrSubmitted, &TlColors::primary},
    {"under_review", &AppLocalizations::deskCpoCrUnderReview, &TlColors::amber},
    {"more_info", &AppLocalizations::deskCpoCrMoreInfo, &TlColors::amber},
    {"approved", &AppLocalizations::deskCpoApproved, &TlColors::green},
    {"in_progress", &AppLocalizations::deskCpoCrInProgress, &TlColors::primary},
    {"completed", &AppLocalizations::deskCpoCrCompleted, &TlColors::green},
    {"rejected", &AppLocalizations::deskCpoCrRejected, &TlColors::text3},
    {"cancelled", &AppLocalizations::deskCpoCrCancelled, &TlColors::text3},
};

QWidget* cardColumn(QWidget* parent, int spacing, Qt::Alignment alignment = {}) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Without an alignment the layout is left at its default, where the children fill the column.
    if (alignment) layout->setAlignment(alignment);
    return widget;
}

}  // namespace

// ---- Rules ----

QString cpoTitle(const AppLocalizations& l10n, PortalWidget widget) {
    // A figure and the list on the same subject share a title. There is no default case, so a
    // compiler that warns about unhandled enumerators can point out a new widget.
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals:
        case PortalWidget::pendingApprovals: return l10n.deskCpoWPending();
        case PortalWidget::kpiOpenChangeRequests:
        case PortalWidget::changeRequests: return l10n.deskCpoWChangeReq();
        case PortalWidget::kpiDelayedMilestones: return l10n.deskCpoWDelayed();
        case PortalWidget::kpiUnreadDiscussions: return l10n.deskCpoWUnread();
        case PortalWidget::kpiOverdueInvoices: return l10n.deskCpoWOverdueInvoices();
        case PortalWidget::upcomingMilestones: return l10n.deskCpoWMilestones();
        case PortalWidget::latestDiscussions: return l10n.deskCpoWDiscussions();
        case PortalWidget::mentionsMe: return l10n.deskCpoWMentions();
        case PortalWidget::approvalsByStatus: return l10n.deskCpoWApprovalsChart();
        case PortalWidget::crByStatus: return l10n.deskCpoWPipeline();
        case PortalWidget::needsAttention: return l10n.deskCpoWAttention();
    }
    return {};
}

// Empty for the figures, which open as a whole through cpoKpiLocation(), and for needsAttention,
// whose rows lead to different places. The card's constructor decides by this whether the header
// gets a button.
std::optional<QString> cpoViewAll(PortalWidget widget) {
    switch (widget) {
        case PortalWidget::pendingApprovals:
        case PortalWidget::approvalsByStatus: return QStringLiteral("/client-portal/approvals");
        case PortalWidget::changeRequests:
        case PortalWidget::crByStatus: return QStringLiteral("/client-portal/change-requests");
        case PortalWidget::upcomingMilestones: return QStringLiteral("/client-portal/projects");
        case PortalWidget::latestDiscussions:
        case PortalWidget::mentionsMe: return QStringLiteral("/client-portal/discussions");
        default: return std::nullopt;
    }
}

// Where a click on a whole figure card leads; widgets that are not figures have no such place.
std::optional<QString> cpoKpiLocation(PortalWidget widget) {
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals: return QStringLiteral("/client-portal/approvals");
        case PortalWidget::kpiOpenChangeRequests: return QStringLiteral("/client-portal/change-requests");
        case PortalWidget::kpiDelayedMilestones: return QStringLiteral("/client-portal/projects");
        case PortalWidget::kpiUnreadDiscussions: return QStringLiteral("/client-portal/discussions");
        case PortalWidget::kpiOverdueInvoices: return QStringLiteral("/client-portal/invoices");
        default: return std::nullopt;
    }
}

QString cpoMoney(const QString& currency, const QLocale& locale, double amount) {
    if (std::optional<QString> text = localeMoneyText(amount, currency, locale)) return *text;
    // Used when the locale gives no money text for the currency: the number with up to ten
    // decimals and no grouping, then the code as received. With a decimal point, 1234.50 in "XYZ"
    // becomes "1234.5 XYZ".
    return patternNumber(amount, QStringLiteral("0.##########"), locale) + u' ' + currency;
}

// The widths, in twelfths of the grid, that are not below the widget's minimum. A minimum of 4
// leaves 4, 6, 8, 9 and 12.
QList<int> cpoWidthChoices(PortalWidget widget) {
    QList<int> widths;
    for (const int width : {3, 4, 6, 8, 9, 12})
        if (width >= widgetMeta(widget).min.w) widths.push_back(width);
    return widths;
}

CpoKpi cpoKpi(const AppLocalizations& l10n, PortalWidget widget, const OverviewWidgetData& data,
              const QLocale& locale) {
    switch (widget) {
        case PortalWidget::kpiAwaitingApprovals:
            if (const auto* kpi = dataAs<AwaitingApprovalsKpi>(data)) {
                // The colour follows the overdue count, not the figure shown: 5 awaiting with 0
                // overdue stays in the plain text colour, 5 awaiting with 1 overdue turns amber.
                return {kpi->awaiting, kpi->overdue < 1 ? &TlColors::text : &TlColors::amberText,
                        l10n.deskCpoOverdueCount(kpi->overdue)};
            }
            break;
        case PortalWidget::kpiOpenChangeRequests:
            if (const auto* kpi = dataAs<OpenChangeRequestsKpi>(data)) {
                // Here the figure sets its own colour: amber from the first request that needs
                // review. The waiting ones appear only in the line below.
                return {kpi->needsReview, kpi->needsReview < 1 ? &TlColors::text : &TlColors::amberText,
                        l10n.deskCpoWaitingCount(kpi->waiting)};
            }
            break;
        case PortalWidget::kpiDelayedMilestones:
            // Delayed milestones and unread discussions both arrive as a bare int, so only the
            // widget tells which of the two a number means.
            if (const int* count = dataAs<int>(data)) {
                return {*count, *count < 1 ? &TlColors::greenText : &TlColors::redText, l10n.deskCpoDelayedSub()};
            }
            break;
        case PortalWidget::kpiUnreadDiscussions:
            if (const int* count = dataAs<int>(data)) return {*count, &TlColors::text, l10n.deskCpoUnreadSub()};
            break;
        case PortalWidget::kpiOverdueInvoices:
            if (const auto* kpi = dataAs<OverdueInvoicesKpi>(data)) {
                // Each currency keeps its own amount, since amounts in different currencies cannot
                // be added; two currencies give two texts joined by the dot.
                QStringList amounts;
                for (const OutstandingAmount& amount : kpi->byCurrency)
                    amounts.push_back(cpoMoney(amount.currency, locale, amount.amount));
                return {kpi->count, kpi->count < 1 ? &TlColors::greenText : &TlColors::redText,
                        amounts.isEmpty() ? l10n.deskCpoNoneOverdue() : amounts.join(kCpDot)};
            }
            break;
        default:
            break;
    }
    // Data that does not fit the widget ends here as a plain 0 with no line below it.
    return {0, &TlColors::text, QString()};
}

// Rows keep the order of the data. Widgets that are not lists, and data of another type, give no
// rows, which the card shows as its empty text. The caller passes the time, so all relative times
// in one call are measured from the same moment.
QList<CpoRow> cpoRows(const AppLocalizations& l10n, PortalWidget widget, const OverviewWidgetData& data,
                      const QDateTime& now, const QLocale& locale) {
    using T = CpoRow::Trailing;
    QList<CpoRow> rows;
    // A missing time becomes an empty text, which cardJoined() drops along with its dot and
    // trailingWidth() counts as no width.
    const auto relative = [&](const std::optional<QDateTime>& at) {
        return at ? relativeTime(l10n, *at, now, locale) : QString();
    };
    switch (widget) {
        case PortalWidget::pendingApprovals:
            if (const auto* items = dataAs<QList<OverviewApproval>>(data)) {
                for (const OverviewApproval& a : *items) {
                    CpoRow row{cardJoined(a.refNo, a.title), cardJoined(a.organization, a.approver)};
                    // Without a due date the row gets no chip text. Whether it is overdue comes
                    // from the data and is not worked out from now.
                    if (a.due) {
                        const QString day = dateText(*a.due, locale);
                        row.trailing = a.isOverdue ? T::dangerChip : T::chip;
                        row.trailingText = a.isOverdue ? l10n.deskCpoOverdueOn(day) : l10n.deskCpoDueOn(day);
                    }
                    row.location = PortalPaths::approval(a.id);
                    rows.push_back(row);
                }
            }
            break;
        case PortalWidget::changeRequests:
            if (const auto* items = dataAs<QList<OverviewChangeRequest>>(data)) {
                for (const OverviewChangeRequest& r : *items) {
                    // The priority arrives as text and is parsed first; only high gets the red
                    // chip, the others share the gray one.
                    const ChangeRequestPriority priority = parseChangeRequestPriority(r.priority);
                    CpoRow row{cardJoined(r.crNo, r.title), cardJoined(r.organization, relative(r.submittedAt))};
                    row.trailing = priority == ChangeRequestPriority::high ? T::dangerChip : T::chip;
                    row.trailingText = priorityName(l10n, priority);
                    row.location = PortalPaths::changeRequest(r.id);
                    rows.push_back(row);
                }
            }
            break;
        case PortalWidget::upcomingMilestones:
            if (const auto* items = dataAs<QList<OverviewMilestone>>(data)) {
                for (const OverviewMilestone& m : *items) {
                    QStringList parts;
                    // Skips empty parts before joining, the rule of cardJoined() applied to a
                    // list, so a milestone without an organization shows just its project.
                    for (const QString& part : {m.project, m.organization.value_or(QString())})
                        if (!part.isEmpty()) parts.push_back(part);
                    CpoRow row{m.name, parts.join(kCpDot)};
                    if (m.target) {
                        row.trailing = m.isLate ? T::dangerChip : T::chip;
                        row.trailingText = dateText(*m.target, locale);
                    }
                    row.location = PortalPaths::project(m.projectId, QStringLiteral("milestones"));
                    rows.push_back(row);
                }
            }
            break;
        case PortalWidget::latestDiscussions:
            if (const auto* items = dataAs<QList<OverviewDiscussion>>(data)) {
                for (const OverviewDiscussion& d : *items) {
                    // The last message is rich text that may span lines; the row draws a single
                    // line, so it is made plain, folded into one line and trimmed.
                    CpoRow row{cardJoined(d.organization, d.context), oneLine(portalPlainText(d.lastText)).trimmed(), T::muted, relative(d.lastAt), d.unread,
                               PortalPaths::discussion(d.id)};
                    rows.push_back(row);
                }
            }
            break;
        case PortalWidget::mentionsMe:
            if (const auto* items = dataAs<QList<OverviewMention>>(data)) {
                for (const OverviewMention& m : *items) {
                    CpoRow row{l10n.deskCpoMentionRow(m.author, m.project), m.excerpt, T::muted, relative(m.at),
                               m.unread, PortalPaths::discussion(m.threadId)};
                    rows.push_back(row);
                }
            }
            break;
        case PortalWidget::needsAttention:
            if (const auto* items = dataAs<QList<OverviewAttentionItem>>(data)) {
                for (const OverviewAttentionItem& item : *items) {
                    CpoRow row{item.label, cardJoined(attentionText(l10n, item.kind), item.detail)};
                    if (item.at) {
                        row.trailing = T::muted;
                        row.trailingText = dateText(*item.at, locale);
                    }
                    // May be empty when the id fits no location; setRow() then disables the row.
                    row.location = attentionLocation(item);
                    rows.push_back(row);
                }
            }
            break;
        default:
            break;
    }
    return rows;
}

QString cpoEmptyText(const AppLocalizations& l10n, PortalWidget widget) {
    switch (widget) {
        case PortalWidget::pendingApprovals: return l10n.deskCpoEmptyApprovals();
        case PortalWidget::changeRequests: return l10n.deskCpoEmptyCr();
        case PortalWidget::upcomingMilestones: return l10n.deskCpoEmptyMilestones();
        case PortalWidget::latestDiscussions: return l10n.deskCpoEmptyDiscussions();
        case PortalWidget::mentionsMe: return l10n.deskCpoEmptyMentions();
        case PortalWidget::needsAttention: return l10n.deskCpoEmptyAttention();
        case PortalWidget::approvalsByStatus: return l10n.deskCpoEmptyApprovalsChart();
        case PortalWidget::crByStatus: return l10n.deskCpoEmptyPipeline();
        // The figures need no such text: updateBody() shows their number, even 0, and returns
        // before the empty case.
        default: return {};
    }
}

// ---- Rows ----

namespace {

constexpr qreal kRowPadLeft = 18;  // room for the unread dot
constexpr qreal kRowPadRight = 8;
constexpr qreal kRowPadY = 6;
constexpr qreal kRowGap = 10;

}  // namespace

DeskCpoRow::DeskCpoRow(QWidget* parent) : TlButtonBase(0.99, parent) {
    m_chip = new TlTag(QString(), TlTone::gray, this);
    // Lets clicks on the chip pass through to the row beneath it.
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chip->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_row.location) emit open(*m_row.location);
    });
}

QSize DeskCpoRow::sizeHint() const {
    // One title line plus padding, a 1 px gap and a second line if there is one, and never less
    // than the chip needs. With line heights of 20 and 16 that is 20 + 12 + 1 + 16 = 49. Rounding
    // up keeps a fractional line height from being cut.
    qreal height = kRowTitle.lineHeight() + 2 * kRowPadY;
    if (!m_row.subLine.isEmpty()) height += 1 + kRowSub.lineHeight();
    return QSize(240, int(std::ceil(std::max<qreal>(height, m_chip->sizeHint().height() + 2 * kRowPadY))));
}

QSize DeskCpoRow::minimumSizeHint() const {
    return QSize(80, sizeHint().height());
}

qreal DeskCpoRow::trailingWidth() const {
    switch (m_row.trailing) {
        case CpoRow::Trailing::none: return 0;
        case CpoRow::Trailing::muted:
            return m_row.trailingText.isEmpty() ? 0 : std::ceil(tlTextWidth(kMuted, m_row.trailingText)) + kRowGap;
        case CpoRow::Trailing::chip:
        case CpoRow::Trailing::dangerChip:
            return m_chip->sizeHint().width() + kRowGap;
    }
    return 0;
}

void DeskCpoRow::setRow(const CpoRow& row) {
    // An empty m_spoken marks a row that has not been filled yet, so the first call goes through
    // even if the new row equals the default one.
    if (row == m_row && !m_spoken.isEmpty()) return;
    // Only gaining or losing the second line is treated as a change of height. This compares with
    // the old row, so it must come before m_row is replaced.
    const bool resized = row.subLine.isEmpty() != m_row.subLine.isEmpty() || m_spoken.isEmpty();
    m_row = row;
    const bool chip = row.trailing == CpoRow::Trailing::chip || row.trailing == CpoRow::Trailing::dangerChip;
    m_chip->setLabel(row.trailingText);
    m_chip->setTone(row.trailing == CpoRow::Trailing::dangerChip ? TlTone::red : TlTone::gray);
    m_chip->setVisible(chip);
    setText(row.title);
    QStringList spoken{row.title};
    if (!row.subLine.isEmpty()) spoken.push_back(row.subLine);
    // The row draws its own text, so whatever stands at its right end has to be added to the
    // spoken text as well.
    if (row.trailing != CpoRow::Trailing::none && !row.trailingText.isEmpty()) spoken.push_back(row.trailingText);
    m_spoken = spoken.join(QStringLiteral(", "));
    // An item whose id cannot stand in a location opens nothing.
    setEnabled(row.location.has_value());
    setCursor(row.location ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (resized) updateGeometry();
    // A new label can change the chip's width without the row being resized, so it is placed here
    // too. This has to follow setVisible(), because placeChip() skips a hidden chip.
    placeChip();
    update();
}

void DeskCpoRow::placeChip() {
    // isVisibleTo() asks whether the chip would show once the row does, so it is also placed in a
    // row that is not on screen yet.
    if (!m_chip->isVisibleTo(this)) return;
    const QSize size = m_chip->sizeHint();
    m_chip->setGeometry(int(width() - kRowPadRight - size.width()), (height() - size.height()) / 2, size.width(),
                        size.height());
}

void DeskCpoRow::resizeEvent(QResizeEvent*) {
    placeChip();
}

void DeskCpoRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    tlPaintInk(p, this, tlRoundedPath(box, 8), inkState());
    const qreal trailing = trailingWidth();
    // What is left for the two lines, never negative in a very narrow row. A row 300 wide with 51
    // at its end leaves 300 - 18 - 8 - 51 = 223.
    const qreal textWidth = std::max<qreal>(0, box.width() - kRowPadLeft - kRowPadRight - trailing);
    const qreal titleHeight = kRowTitle.lineHeight();
    const qreal subHeight = m_row.subLine.isEmpty() ? 0 : 1 + kRowSub.lineHeight();
    // Centres title and second line as one block, so a row without a second line has its title in
    // the middle.
    const qreal top = (box.height() - titleHeight - subHeight) / 2;
    if (m_row.unread) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        // The dot's centre at 9 is half of the 18 px left padding, and its height is the middle of
        // the title line, not of the row.
        p.drawEllipse(QPointF(9, top + titleHeight / 2), 3, 3);
    }
    tlDrawTextLine(p, QRectF(kRowPadLeft, top, textWidth, titleHeight), m_row.unread ? kRowTitleUnread : kRowTitle,
                   m_row.title, Qt::AlignLeft, c.text);
    if (subHeight > 0) {
        tlDrawTextLine(p, QRectF(kRowPadLeft, top + titleHeight + 1, textWidth, kRowSub.lineHeight()), kRowSub,
                       m_row.subLine, Qt::AlignLeft, c.text3);
    }
    // Only the muted text is painted here; a chip is a child widget that draws itself.
    if (m_row.trailing == CpoRow::Trailing::muted && trailing > 0) {
        tlDrawTextLine(p, QRectF(box.width() - kRowPadRight - (trailing - kRowGap), 0, trailing - kRowGap, box.height()),
                       kMuted, m_row.trailingText, Qt::AlignRight, c.text3);
    }
}

DeskCpoList::DeskCpoList(QWidget* parent) : QWidget(parent), m_column(cpoScrollingColumn(this, 2)) {}

// Reuses the rows in place: surplus ones are deleted from the end, missing ones are added, then
// each takes its new content. A refresh with the same number of rows creates and deletes nothing,
// so focus stays where it was.
void DeskCpoList::setRows(const QList<CpoRow>& rows) {
    auto* layout = static_cast<QVBoxLayout*>(m_column->layout());
    while (m_rows.size() > rows.size()) delete m_rows.takeLast();
    while (m_rows.size() < rows.size()) {
        auto* row = new DeskCpoRow(m_column);
        connect(row, &DeskCpoRow::open, this, &DeskCpoList::open);
        // Inserts before the layout's last item, so whatever closes the column stays below the
        // rows. With three rows and that item the count is 4, and the new row goes to index 3.
        layout->insertWidget(layout->count() - 1, row);
        m_rows.push_back(row);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) m_rows[i]->setRow(rows[i]);
}

DeskCpoPlaceholder::DeskCpoPlaceholder(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tlCatalogue(this).loading());
}

void DeskCpoPlaceholder::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.surface2);
    p.setClipRect(rect());
    const qreal widths[] = {0.45, 0.7, 0.95};
    // Three bars 22 px apart, at 4, 26 and 48, like lines of text of growing length: in a body 200
    // wide they measure 90, 140 and 190.
    for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(0, 4 + i * 22, width() * widths[i], 12), 6, 6);
}

// ---- Edit bar ----

DeskCpoEditBar::DeskCpoEditBar(PortalWidget widget, std::function<void(CpoLayoutChange)> edit, QWidget* parent)
    : QWidget(parent), m_widget(widget), m_edit(std::move(edit)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The buttons start without texts; the binding below sets the tooltips from the catalogue, so
    // they follow the language.
    const auto button = [this, row](const TlIcon& icon) {
        auto* b = new TlIconButton(icon, QString(), 28, this);
        b->setIconSize(16);
        b->setStyle(TlIconButtonStyle::ghost);
        row->addWidget(b);
        return b;
    };
    m_earlier = button(kBack);
    m_later = button(kArrowForward);
    m_width = button(kWidth);
    m_hide = button(TlIcons::visibilityOff);
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_earlier->setToolTip(l10n.deskCpoMoveEarlier());
        m_later->setToolTip(l10n.deskCpoMoveLater());
        m_width->setToolTip(l10n.deskCpoWidth());
        m_hide->setToolTip(l10n.deskCpoHide());
    });
    const PortalWidget key = m_widget;
    connect(m_earlier, &QAbstractButton::clicked, this, [this, key] {
        // Hands over a function from layout to layout, not a finished layout, so the step applies
        // to whatever layout the receiver holds at that moment. -1 moves the widget one place
        // earlier, +1 one place later.
        m_edit([key](const QList<OverviewSlot>& layout) { return moveOverviewWidget(layout, key, -1); });
    });
    connect(m_later, &QAbstractButton::clicked, this, [this, key] {
        m_edit([key](const QList<OverviewSlot>& layout) { return moveOverviewWidget(layout, key, +1); });
    });
    connect(m_hide, &QAbstractButton::clicked, this, [this, key] {
        m_edit([key](const QList<OverviewSlot>& layout) { return hideOverviewWidget(layout, key); });
    });
    connect(m_width, &QAbstractButton::clicked, this, [this] { toggleWidthMenu(); });
}

// Builds the menu anew on each call, so the check mark reflects the width in m_slot at that time;
// setState() keeps m_slot up to date through setSlot(). An entry reads like the width label
// followed by "6/12".
QWidget* DeskCpoEditBar::toggleWidthMenu() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(160);
    const PortalWidget key = m_widget;
    for (const int width : cpoWidthChoices(m_widget)) {
        const bool current = width == m_slot.w;
        TlPopoverItem* item = menu->addItem(current ? TlIcons::check : TlIcon(),
                                            l10n.deskCpoWidth() + u' ' + QString::number(width) + QStringLiteral("/12"),
                                            [this, key, width] {
                                                m_edit([key, width](const QList<OverviewSlot>& layout) {
                                                    return resizeOverviewWidget(layout, key, width);
                                                });
                                            });
        item->setCheckable(true);
        item->setChecked(current);
    }
    TlPopover* popover = TlPopover::toggle(m_width, menu, QPoint(0, 6));
    return popover;
}

// ---- Card ----

DeskCpoWidgetCard::DeskCpoWidgetCard(PortalWidget widget, CpoCardActions actions, QWidget* parent)
    : TlButtonBase(1, parent), m_widget(widget), m_actions(std::move(actions)) {
    setCheckable(false);
    setAutoFillBackground(false);
    const int padding = isKpi(widget) ? kKpiPadding : kCardPadding;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    // Hidden outside edit mode, so the title then starts at the card's edge; setState() shows it
    // to make room for the handle.
    m_handleGap = new QWidget(this);
    m_handleGap->setFixedSize(kHandleRoom, 1);
    m_handleGap->hide();
    header->addWidget(m_handleGap);
    m_title = new TlLabel(QString(), this);
    if (isKpi(widget)) {
        m_title->setFixedStyle(kKpiTitle, &TlColors::text3);
        // A figure's title longer than its card ("Solicitudes de cambio por revisar") takes a second line.
        m_title->setWrapping(true, 2);
    } else {
        m_title->setFixedStyle(kCardTitle, &TlColors::text);
    }
    m_title->setMinimumWidth(0);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    // Reads the callback from m_actions because the parameter has already been moved from.
    m_editBar = new DeskCpoEditBar(widget, m_actions.edit, this);
    m_editBar->hide();
    header->addWidget(m_editBar, 0, Qt::AlignVCenter);
    // The header ends in one of three ways: a "View all" button where there is a list page, a
    // strut for other cards that are not figures, and nothing for figures, which are clickable as
    // a whole.
    if (const std::optional<QString> location = cpoViewAll(widget)) {
        m_viewAll = new TlTextButton(QString(), &TlTextTheme::caption, this);
        header->addWidget(m_viewAll, 0, Qt::AlignVCenter);
        connect(m_viewAll, &QAbstractButton::clicked, this, [this, where = *location] {
            if (m_actions.go) m_actions.go(where);
        });
    } else if (!isKpi(widget)) {
        // A list card without "View all" keeps the header of its neighbours, so titles side by side align.
        m_headerStrut = new QWidget(this);
        // No width, only height: it raises the header to that of a card with the button without
        // taking room from the title.
        m_headerStrut->setFixedSize(0, kViewAllRow);
        header->addWidget(m_headerStrut);
    }
    m_column->addLayout(header);
    connect(this, &QAbstractButton::clicked, this, [this] {
        const std::optional<QString> location = cpoKpiLocation(m_widget);
        // The mode is checked at the time of the click, so a figure card being moved or resized
        // does not navigate away.
        if (opensOnClick() && location && m_actions.go) m_actions.go(*location);
    });
    deskBindTexts(this, [this](const AppLocalizations&) { retranslate(); });
}

// The one rule for whether the whole card acts as a button. Spoken role, focus, cursor, press
// effect and click all go by it, so they cannot disagree.
bool DeskCpoWidgetCard::opensOnClick() const {
    return isKpi(m_widget) && !m_editing;
}

QAccessible::Role DeskCpoWidgetCard::accessibleRole() const {
    return opensOnClick() ? QAccessible::Button : QAccessible::Grouping;
}

QString DeskCpoWidgetCard::accessibleNameText() const {
    return m_title->text();
}

void DeskCpoWidgetCard::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(cpoTitle(l10n, m_widget));
    setText(m_title->text());
    if (m_viewAll) m_viewAll->setText(l10n.deskCpoViewAll());
    // The body's texts come from the catalogue too.
    if (m_stateSet) {
        // The body is dropped first because updateBody() keeps one of the same kind, and a kept
        // empty text or retry button would stay in the old language.
        showBody(Body::none, nullptr);
        updateBody(m_entry, m_loading);
    }
}

void DeskCpoWidgetCard::setState(const OverviewSlot& slot, const std::optional<OverviewWidgetResult>& entry,
                                 bool loading, bool editing) {
    m_slot = slot;
    // Runs on every call, before any early return, since a changed width alone leaves the result
    // the same but must still reach the width menu.
    m_editBar->setSlot(slot);
    // The first call enters even when the flag equals its initial value, because focus, cursor and
    // visibility have not been set yet.
    if (editing != m_editing || !m_stateSet) {
        m_editing = editing;
        m_handleGap->setVisible(editing);
        m_editBar->setVisible(editing);
        // The edit bar takes this place in edit mode, so the button and the strut give way to it.
        if (m_viewAll) m_viewAll->setVisible(!editing);
        if (m_headerStrut) m_headerStrut->setVisible(!editing);
        const bool clickable = opensOnClick();
        setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
        setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (pressable()) pressable()->setEnabled(clickable);
        update();
    }
    // An unchanged result leaves the body alone, so the overview can call this for every card on
    // each refresh without charts and lists being filled again.
    if (m_stateSet && entry == m_entry && loading == m_loading) return;
    m_stateSet = true;
    m_entry = entry;
    m_loading = loading;
    updateBody(entry, loading);
}

// The only place that changes m_body and m_bodyWidget, so kind and widget stay in step. Passing
// none with a null widget clears the body.
void DeskCpoWidgetCard::showBody(Body body, QWidget* widget) {
    if (m_bodyWidget && m_bodyWidget != widget) {
        m_bodyWidget->hide();
        // Deletion is deferred because the swap may start from a signal of the old body itself: a
        // click on its retry button can lead back here, and that button must outlive its handler.
        // Hiding it takes it out of view at once.
        m_bodyWidget->deleteLater();
    }
    m_body = body;
    m_bodyWidget = widget;
    if (widget && m_column->indexOf(widget) < 0) {
        m_column->addWidget(widget, 1);
        widget->show();
    }
}

// The cases are tried in a fixed order: error, no data, figure, the two charts, then rows. Where
// the body is already of the right kind it is updated in place, otherwise a new one replaces it.
void DeskCpoWidgetCard::updateBody(const std::optional<OverviewWidgetResult>& entry, bool loading) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    if (entry && entry->error) {
        // A second error only changes the text, so the retry button and its focus survive a failed
        // retry.
        if (m_body == Body::error) {
            errorLabel()->setText(*entry->error);
            return;
        }
        QWidget* box = cardColumn(this, 8, Qt::AlignCenter);
        auto* text = new TlLabel(*entry->error, box);
        text->setFixedStyle(kErrorText, &TlColors::text3);
        text->setWrapping(true, 3);
        text->setAlignment(Qt::AlignCenter);
        text->setObjectName(QStringLiteral("cpo-error"));
        auto* retry = new TlTextButton(l10n.tryAgain(), &TlTextTheme::body, box);
        retry->setObjectName(QStringLiteral("cpo-retry"));
        connect(retry, &QAbstractButton::clicked, this, [this] {
            if (m_actions.retry) m_actions.retry();
        });
        box->layout()->addWidget(text);
        box->layout()->addWidget(retry);
        box->layout()->setAlignment(retry, Qt::AlignHCenter);
        showBody(Body::error, box);
        return;
    }
    // The placeholder appears only when there is no data at all. During a reload with data present
    // the loading flag has no effect here, and the last figures stay visible.
    if (!entry || !entry->data) {
        if (loading) {
            if (m_body != Body::placeholder) showBody(Body::placeholder, new DeskCpoPlaceholder(this));
        } else {
            showBody(Body::none, nullptr);
        }
        return;
    }
    const OverviewWidgetData& data = *entry->data;
    if (isKpi(m_widget)) {
        const CpoKpi kpi = cpoKpi(l10n, m_widget, data, locale);
        if (m_body != Body::kpi) {
            // At the card's foot, so that figures side by side stand on one line whatever their titles take.
            QWidget* box = cardColumn(this, 2, Qt::AlignLeft | Qt::AlignBottom);
            auto* value = new TlCountUp(QString(), box);
            value->setObjectName(QStringLiteral("cpo-kpi-value"));
            auto* sub = new TlLabel(QString(), box);
            sub->setObjectName(QStringLiteral("cpo-kpi-sub"));
            sub->setFixedStyle(kKpiSub, &TlColors::text3);
            box->layout()->addWidget(value);
            box->layout()->addWidget(sub);
            showBody(Body::kpi, box);
        }
        // The accessors find their labels from here on, because the body is a figure either way:
        // kept from before or just set by showBody().
        kpiValue()->setFixedStyle(kKpiValue, kpi.color);
        kpiValue()->setCountText(QString::number(kpi.value));
        kpiSubLine()->setText(kpi.subLine);
        kpiSubLine()->setToolTip(kpi.subLine);
        return;
    }
    // An empty body needs no update, since its text depends only on the widget and the language,
    // and retranslate() clears the body on a language change.
    const auto showEmpty = [&] {
        if (m_body == Body::empty) return;
        showBody(Body::empty, new DeskInlineEmpty(cpoEmptyText(l10n, m_widget), 40, QMargins(8, 8, 8, 8), this));
    };
    if (m_widget == PortalWidget::approvalsByStatus) {
        const auto* counts = std::get_if<ApprovalStatusCounts>(&data);
        if (!counts) return showBody(Body::none, nullptr);
        // With all three counts at zero there is nothing to divide a ring by, so the empty text is
        // shown.
        if (counts->awaiting + counts->approved + counts->changesRequested == 0) return showEmpty();
        const TlColors& c = TlContext::tl(this);
        // These colours are resolved values, not roles, so the chart does not follow a theme
        // change by itself; event() runs this again.
        const QList<CpoCount> segments = {{l10n.deskCpoAwaiting(), counts->awaiting, c.amber},
                                          {l10n.deskCpoApproved(), counts->approved, c.green},
                                          {l10n.deskCpoChangesRequested(), counts->changesRequested, c.red}};
        if (m_body == Body::doughnut) doughnut()->setSegments(segments);
        else showBody(Body::doughnut, new DeskCpoDoughnut(segments, this));
        return;
    }
    if (m_widget == PortalWidget::crByStatus) {
        const auto* counts = std::get_if<CrStatusCounts>(&data);
        if (!counts) return showBody(Body::none, nullptr);
        if (counts->entries.isEmpty()) return showEmpty();
        const TlColors& c = TlContext::tl(this);
        QList<CpoCount> bars;
        for (const PipelineStatus& status : kPipeline)
            bars.push_back({(l10n.*status.label)(), counts->count(QLatin1String(status.wire)), c.*status.color});
        if (m_body == Body::bars) this->bars()->setBars(bars);
        else showBody(Body::bars, new DeskCpoBars(bars, this));
        return;
    }
    // Takes the caller's clock if one was given, else the current time in UTC.
    const QDateTime now = m_actions.now ? m_actions.now() : QDateTime::currentDateTimeUtc();
    const QList<CpoRow> rows = cpoRows(l10n, m_widget, data, now, locale);
    if (rows.isEmpty()) return showEmpty();
    if (m_body != Body::list) {
        auto* list = new DeskCpoList(this);
        // Connected only when the list is created; later refreshes go through setRows(), so a
        // click never reports twice.
        connect(list, &DeskCpoList::open, this, [this](const QString& location) {
            if (m_actions.go) m_actions.go(location);
        });
        showBody(Body::list, list);
    }
    static_cast<DeskCpoList*>(m_bodyWidget)->setRows(rows);
}

// Like the accessors below, trusts the cast only after m_body confirms the kind, and returns an
// empty result for any other body.
QList<DeskCpoRow*> DeskCpoWidgetCard::rows() const {
    return m_body == Body::list ? static_cast<DeskCpoList*>(m_bodyWidget)->rows() : QList<DeskCpoRow*>();
}

TlCountUp* DeskCpoWidgetCard::kpiValue() const {
    // Found by the object name given in updateBody(), so the two spellings must stay equal; a
    // mismatch would return null, which updateBody() does not check for.
    return m_body == Body::kpi ? m_bodyWidget->findChild<TlCountUp*>(QStringLiteral("cpo-kpi-value")) : nullptr;
}

TlLabel* DeskCpoWidgetCard::kpiSubLine() const {
    return m_body == Body::kpi ? m_bodyWidget->findChild<TlLabel*>(QStringLiteral("cpo-kpi-sub")) : nullptr;
}

DeskCpoDoughnut* DeskCpoWidgetCard::doughnut() const {
    return m_body == Body::doughnut ? static_cast<DeskCpoDoughnut*>(m_bodyWidget) : nullptr;
}

DeskCpoBars* DeskCpoWidgetCard::bars() const {
    return m_body == Body::bars ? static_cast<DeskCpoBars*>(m_bodyWidget) : nullptr;
}

TlLabel* DeskCpoWidgetCard::errorLabel() const {
    return m_body == Body::error ? m_bodyWidget->findChild<TlLabel*>(QStringLiteral("cpo-error")) : nullptr;
}

TlTextButton* DeskCpoWidgetCard::retryButton() const {
    return m_body == Body::error ? m_bodyWidget->findChild<TlTextButton*>(QStringLiteral("cpo-retry")) : nullptr;
}

bool DeskCpoWidgetCard::event(QEvent* event) {
    // The theme's colours of the charts are read when their data is set; a new theme sets them again.
    if (event->type() == TlThemeChangeEvent::eventType() && m_stateSet &&
        (m_body == Body::doughnut || m_body == Body::bars)) {
        // Goes straight to updateBody(), because setState() would return early on the unchanged
        // result. Other bodies are left alone: the labels made here hold colour roles, not fixed
        // colours.
        updateBody(m_entry, m_loading);
    }
    return TlButtonBase::event(event);
}

void DeskCpoWidgetCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 px outline on pixel centres and wholly inside the card: a
    // card 200 wide is outlined from 0.5 to 199.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 14);
    p.fillPath(shape, c.surface);
    QColor line = c.border;
    if (m_editing) {
        line = c.primary;
        line.setAlphaF(0.5);
    }
    p.setPen(QPen(line, 1));
    p.drawPath(shape);
    // Hover and press effects are drawn only while a click would do something, so list cards and
    // cards in edit mode stay still.
    if (opensOnClick()) tlPaintInk(p, this, shape, inkState());
}

}  // namespace tallowen

#include "moc_cards.cpp"
