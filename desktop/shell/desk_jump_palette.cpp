/*
 * Finds pages, server hits and pasted links from one text field and lets the user choose one by
 * keyboard or mouse. A text change goes through `textChanged`, a short timer and `search`, and
 * each stage ends in `rebuild`, which makes the groups and all rows anew from the text, the last
 * hits and the user's pages. `m_generation` ties an answer to the text it was asked for. The
 * highlight is one index running through all groups, the same for `entries()` and `m_rowWidgets`.
 * `choose` announces the location and closes the overlay, whose closing calls `dismissed`.
 */
#include "desktop/shell/desk_jump_palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <variant>

#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/utils/desk_texts.h"
#include "features/home/application/role_label.h"
#include "features/links/data/tallowen_link.h"
#include "features/search/data/global_search_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

constexpr TlIcon kLinkIcon{0xe157};
constexpr TlIcon kTaskIcon{0xe92d};     // check circle, outlined
constexpr TlIcon kProjectIcon{0xe2c7};  // folder
constexpr TlIcon kClientIcon{0xea0f};   // workspaces, outlined
constexpr TlIcon kPersonIcon{0xe7ff};   // person, outlined

const QString kDetailSeparator = QStringLiteral(" \u00b7 ");

// Treats a missing text and an empty one alike.
bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// Where a pasted link leads; none when an id in it may not stand in a location.
std::optional<QString> linkLocation(const TallowenLink& link) {
    // The ids come from text the user pasted and are put straight into a path, so each kind of
    // link checks the id it uses before building the location.
    if (const auto* task = std::get_if<TaskLink>(&link.value)) {
        if (!Routes::isSafeId(task->taskId)) return std::nullopt;
        return QStringLiteral("/t/") + task->taskId;  // the comment is not carried
    }
    if (const auto* comment = std::get_if<CommentLink>(&link.value)) {
        if (!Routes::isSafeId(comment->commentId)) return std::nullopt;
        return QStringLiteral("/c/") + comment->commentId;
    }
    if (const auto* invite = std::get_if<InviteLink>(&link.value)) {
        if (!link_ids::isSafeToken(invite->token)) return std::nullopt;
        return invite->route();
    }
    // The last kind is taken without a test: `std::get` throws for anything else, so a new kind of
    // link needs its own branch above this line.
    const auto& project = std::get<ProjectLink>(link.value);
    // A project link that names a task leads to the task. Only the task's id is checked then, as
    // the project's id does not appear in the location.
    if (present(project.taskId)) {
        if (!Routes::isSafeId(*project.taskId)) return std::nullopt;
        return QStringLiteral("/t/") + *project.taskId;
    }
    if (!Routes::isSafeId(project.projectId)) return std::nullopt;
    return Routes::project(project.projectId);  // the tab is not carried
}

// Adds at most one entry. A task or project whose id may not stand in a location is left out by
// returning early. Clients and members lead to fixed settings pages, so their ids are neither used
// nor checked.
void addHit(const AppLocalizations& l10n, const SearchResult& hit, QList<DeskPaletteEntry>& into) {
    DeskPaletteEntry entry;
    entry.label = hit->name;
    switch (hit->kind) {
        case SearchKind::task: {
            if (!hit->projectId || !Routes::isSafeId(*hit->projectId) || !Routes::isSafeId(hit->id)) return;
            // Missing parts leave no stray separator: key and project name give "AB-12 · Website",
            // a key alone gives "AB-12".
            QStringList detail;
            if (present(hit->key)) detail << *hit->key;
            if (present(hit->projectName)) detail << *hit->projectName;
            entry.detail = detail.join(kDetailSeparator);
            entry.icon = kTaskIcon;
            entry.location = Routes::task(*hit->projectId, hit->id);
            break;
        }
        case SearchKind::project:
            if (!Routes::isSafeId(hit->id)) return;
            if (present(hit->color)) entry.color = hit->color;
            entry.icon = kProjectIcon;
            entry.location = Routes::project(hit->id);
            break;
        case SearchKind::client:
            if (hit->projectsCount && *hit->projectsCount >= 1) entry.detail = l10n.deskProjectsCount(*hit->projectsCount);
            entry.icon = kClientIcon;
            entry.location = QStringLiteral("/settings/clients");
            break;
        case SearchKind::member:
            entry.detail = roleLabel(l10n, hit->role);
            entry.icon = kPersonIcon;
            entry.location = QStringLiteral("/settings/team-members");
            break;
    }
    into.append(entry);
}

}  // namespace

// Lists the pages in the order of the areas and their groups, which is also the order of equal
// matches in the palette. A place holds pointers, so the areas must outlive the result.
QList<DeskPlace> deskPalettePlaces(const AuthUser& user) {
    QList<DeskPlace> places;
    for (const DeskArea& area : deskAreas()) {
        if (!area.isVisibleTo(user)) continue;
        for (const DeskGroup& group : area.groupsFor(user)) {
            for (const DeskPage& page : group.pages) {
                // The page is looked up again in its area, so the stored pointer does not depend
                // on the groups made for this loop.
                if (const DeskPage* own = area.page(page.id)) places.append(DeskPlace{&area, own});
            }
        }
    }
    return places;
}

namespace {

// The field's words, lower-cased, without the white space between them.
QStringList paletteWords(const QString& text) {
    // Compiled once and reused for every place that is tested. Skipping empty parts means "  My
    // Tasks " gives "my" and "tasks".
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.toLower().split(space, Qt::SkipEmptyParts);
}

}  // namespace

// Each word must occur somewhere in the page's name or its area's name, in any order and also
// inside a word: "set prof" finds the page "Profile" in the area "Settings". A text without words
// matches every place, so an empty field lists all pages.
bool deskPaletteMatches(const AppLocalizations& l10n, const QString& text, const DeskPlace& place) {
    const QStringList words = paletteWords(text);
    const QString haystack =
        (deskLabel(l10n, place.page->label) + QLatin1Char(' ') + deskLabel(l10n, place.area->label)).toLower();
    for (const QString& word : words) {
        if (!haystack.contains(word)) return false;
    }
    return true;
}

// Depends only on its arguments. The order is link, tasks, projects, clients, people, pages, and a
// group without entries is left out together with its heading. A link comes first, so Enter opens
// it right after pasting.
QList<DeskPaletteGroup> deskPaletteGroups(const AppLocalizations& l10n, const QString& text,
                                          const QList<SearchResult>& hits, const QList<DeskPlace>& places) {
    QList<DeskPaletteGroup> groups;
    if (const auto link = TallowenLink::parse(text)) {
        if (const auto location = linkLocation(*link)) {
            groups.append({l10n.deskLinkGroup(), {DeskPaletteEntry{std::nullopt, {}, kLinkIcon, l10n.deskOpenLink(), *location}}});
        }
    }
    const std::pair<SearchKind, QString> kinds[] = {{SearchKind::task, l10n.deskPaletteTasks()},
                                                    {SearchKind::project, l10n.deskProjects()},
                                                    {SearchKind::client, l10n.deskClients()},
                                                    {SearchKind::member, l10n.people()}};
    // One pass over the hits per kind: the table above sets the order of the groups, while hits of
    // one kind keep the order they arrived in. Emptiness is tested afterwards, because `addHit`
    // may leave hits out.
    for (const auto& [kind, heading] : kinds) {
        DeskPaletteGroup group{heading, {}};
        for (const SearchResult& hit : hits) {
            if (hit->kind == kind) addHit(l10n, hit, group.entries);
        }
        if (!group.entries.isEmpty()) groups.append(group);
    }
    DeskPaletteGroup pages{l10n.deskSearchPages(), {}};
    // A page whose own name is the typed words, or starts with them, comes before one that only holds them
    // apart (or partly in its area's name); otherwise the places keep their order.
    const QString phrase = paletteWords(text).join(QLatin1Char(' '));
    QList<std::pair<int, DeskPaletteEntry>> ranked;
    for (const DeskPlace& place : places) {
        if (!deskPaletteMatches(l10n, text, place)) continue;
        const QString label = deskLabel(l10n, place.page->label);
        const QString name = label.toLower();
        // For "tasks", a page "Tasks" ranks 0, "Tasks archive" 1 and "My tasks" 2. With an empty
        // phrase every name counts as starting with it, so all rank 1 and keep their order.
        const int rank = name == phrase ? 0 : name.startsWith(phrase) ? 1 : 2;
        ranked.append({rank, DeskPaletteEntry{std::nullopt, deskLabel(l10n, place.area->label), place.page->icon, label,
                                              place.area->location(*place.page)}});
    }
    // The sort must be stable, or places of equal rank could change order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& item : ranked) pages.entries.append(std::move(item.second));
    if (!pages.entries.isEmpty()) groups.append(pages);
    return groups;
}

// One entry: a swatch or the icon, the label and the dimmer detail, on a soft fill while highlighted. A
// button for assistive technology that says whether it is selected; the focus stays in the field.
class DeskJumpPalette::Row final : public TlButtonBase {
public:
    explicit Row(DeskPaletteEntry entry) : TlButtonBase(1.0), m_entry(std::move(entry)) {
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(36);
        // Holds label and detail as one text; `paintEvent` does not use it and places the two
        // parts separately.
        setText(m_entry.detail.isEmpty() ? m_entry.label : m_entry.label + kDetailSeparator + m_entry.detail);
    }
    void setHighlighted(bool highlighted) {
        // `showHighlight` calls this on every row, so without this return assistive technology
        // would be told of a change for rows that did not change.
        if (highlighted == m_highlighted) return;
        m_highlighted = highlighted;
        QAccessible::State changed;
        // A set bit here names the state that changed, not its new value; the value is read
        // through `accessibleState`, which is why `m_highlighted` is set first.
        changed.selected = true;
        tlNotifyStateChanged(this, changed);
        update();
    }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.selectable = true;
        state.selected = m_highlighted;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& colors = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_highlighted) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.surface2);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        qreal x = 10;
        const qreal mid = height() / 2.0;
        // A colour text that Qt cannot read gives an invalid colour, and the row falls back to its
        // icon. Swatch and icon both take a 16 px slot, so the labels line up either way.
        const QColor swatch = m_entry.color ? QColor(*m_entry.color) : QColor();
        if (swatch.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(swatch);
            p.drawRoundedRect(QRectF(x + 3, mid - 5, 10, 10), 3, 3);
            x += 16;
        } else {
            m_entry.icon.paint(p, QRectF(x, mid - 8, 16, 16), 16, colors.text3);
            x += 16;
        }
        x += 10;
        const qreal right = width() - 10;
        const QFont labelFont = tlTextRoles().body.font();
        const QFont detailFont = tlTextRoles().caption.font();
        const QFontMetricsF labelMetrics(labelFont);
        const QFontMetricsF detailMetrics(detailFont);
        qreal detailWidth = 0;
        if (!m_entry.detail.isEmpty()) {
            const qreal free = right - x;
            const qreal wanted = detailMetrics.horizontalAdvance(m_entry.detail);
            const qreal labelWanted = labelMetrics.horizontalAdvance(m_entry.label);
            // The label takes what it needs first; the detail keeps at least a third of the room.
            detailWidth = qMin(wanted, qMax(free - 10 - labelWanted, free / 3));
        }
        // With 300 px of room, a label of 250 and a detail of 120, the detail gets min(120,
        // max(40, 100)) = 100 and the label 300 - 110 = 190, so both are shortened. The 10 px gap
        // is taken off only when there is a detail.
        const qreal labelWidth = qMax(0.0, right - x - (detailWidth > 0 ? detailWidth + 10 : 0));
        p.setFont(labelFont);
        p.setPen(m_highlighted ? colors.text : colors.text2);
        p.drawText(QRectF(x, 0, labelWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   labelMetrics.elidedText(m_entry.label, Qt::ElideRight, labelWidth));
        if (detailWidth > 0) {
            // The label takes the free width; the detail sits at the row's end.
            const qreal dx = right - detailWidth;
            p.setFont(detailFont);
            p.setPen(colors.text3);
            p.drawText(QRectF(dx, 0, detailWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                       detailMetrics.elidedText(m_entry.detail, Qt::ElideRight, detailWidth));
        }
    }

private:
    DeskPaletteEntry m_entry;
    bool m_highlighted = false;
};

// The 16 by 16 loading arc at the field's right end; it turns unless motion is reduced.
class DeskJumpPalette::Spinner final : public QWidget {
public:
    Spinner() {
        setFixedSize(16, 16);
        m_turn = new QVariantAnimation(this);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Called on every rebuild; starting an animation that already runs has no effect, so the arc
    // does not jump back while the user types.
    void setSpinning(bool on) {
        setVisible(on);
        if (on && !TlMotion::isReduced(this)) m_turn->start();
        else m_turn->stop();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(TlTheme::of(this).colors().text3, 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // With reduced motion the animation is not running, and the arc is drawn standing still at
        // 0 degrees.
        const qreal angle = m_turn->state() == QAbstractAnimation::Running ? m_turn->currentValue().toReal() : 0;
        // Qt counts arcs in sixteenths of a degree and counter-clockwise, hence the factor 16 and
        // the minus sign for a clockwise turn. The arc covers three quarters of the circle.
        p.drawArc(QRectF(1, 1, 14, 14), int(-angle * 16), 270 * 16);
    }

private:
    QVariantAnimation* m_turn;
};

namespace {

// The field's row: the search glyph at the left, the bare field, the spinner at the right.
class FieldRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TlIcons::search.paint(p, QRectF(16, 0, 20, height()), 20, TlTheme::of(this).colors().text3);
    }
};

}  // namespace

// The child widgets are created before `recolour` and the text binding, since both work on them.
// The binding also rebuilds the list, so headings and page names follow a change of language.
DeskJumpPalette::DeskJumpPalette(Container& container, AuthUser user, QWidget* parent)
    : QWidget(parent), m_container(container), m_user(std::move(user)), m_clock(*container.read(clockProvider)) {
    setObjectName(QStringLiteral("jumpPalette"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* fieldRow = new FieldRow;
    auto* line = new QHBoxLayout(fieldRow);
    // The left margin is the glyph that `FieldRow` paints: 16 px inset, 20 px glyph, 10 px gap.
    // Changing one of them means changing the other place too.
    line->setContentsMargins(16 + 20 + 10, 16, 14, 16);
    line->setSpacing(10);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("paletteField"));
    m_field->setFrame(false);
    m_field->setFont(tlTextRoles().bodyMedium.font());
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->installEventFilter(this);
    line->addWidget(m_field, 1);
    m_spinner = new Spinner;
    m_spinner->hide();
    line->addWidget(m_spinner);
    column->addWidget(fieldRow);

    m_divider = new QWidget;
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);
    column->addWidget(m_divider);

    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(6, 6, 6, 6);
    m_rows->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    tlSetScrollContent(m_scroll, m_list);
    column->addWidget(m_scroll);

    m_message = new TlLabel;
    m_message->setObjectName(QStringLiteral("paletteMessage"));
    m_message->setFixedStyle(tlTextRoles().body.withHeight(0.0), &TlColors::text3);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setContentsMargins(24, 24, 24, 24);
    m_message->hide();
    column->addWidget(m_message);

    recolour();
    connect(m_field, &QLineEdit::textChanged, this, &DeskJumpPalette::textChanged);
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_field->setPlaceholderText(l10n.deskPaletteHint());
        m_field->setAccessibleName(l10n.deskPaletteHint());
        rebuild();
    });
    m_field->setFocus(Qt::OtherFocusReason);
}

DeskJumpPalette::~DeskJumpPalette() = default;

// Worked out on first use and then kept; the pages stay those of the user the palette was opened
// for.
const QList<DeskPlace>& DeskJumpPalette::places() {
    if (!m_places) m_places = deskPalettePlaces(m_user);
    return *m_places;
}

// Joins the groups in the order in which `rebuild` creates the rows, so an index means the same
// entry here and in `m_rowWidgets`.
QList<DeskPaletteEntry> DeskJumpPalette::entries() const {
    QList<DeskPaletteEntry> all;
    for (const DeskPaletteGroup& group : m_groups) all += group.entries;
    return all;
}

// Limits the stored index to the rows that exist, as a rebuild may leave fewer: a stored 7 with 3
// rows gives 2. Without rows it is -1, which `choose` ignores.
int DeskJumpPalette::highlighted() const {
    const int count = int(m_rowWidgets.size());
    return count == 0 ? -1 : qBound(0, m_highlight, count - 1);
}

QString DeskJumpPalette::message() const {
    // Asks for the hidden flag rather than for visibility, which would also be false while the
    // palette itself is not yet on screen.
    return m_message->isHidden() ? QString() : m_message->text();
}

void DeskJumpPalette::textChanged(const QString& text) {
    if (m_closed) return;  // closing: nothing more is searched
    m_highlight = 0;
    m_timer.cancel();
    // Every change makes an answer to an older text stale, also while the newer one waits for its timer.
    ++m_generation;
    const QString trimmed = text.trimmed();
    // Shorter texts are not sent to the server and drop the old hits. For longer ones the earlier
    // hits stay in the list until the new answer arrives, so it does not flicker empty between
    // keystrokes.
    if (trimmed.size() >= 2) {
        m_loading = true;
        // The timer was cancelled above, so quick typing sends one request: "re" followed at once
        // by "rep" searches only for "rep".
        m_timer = m_clock.singleShot(kDebounceMs, [this, trimmed] { search(trimmed); });
    } else {
        m_hits.clear();
        m_loading = false;
    }
    rebuild();
}

void DeskJumpPalette::search(const QString& text) {
    const int generation = ++m_generation;
    const bool everyone = m_user->owner || m_user->isAdmin;
    // The palette's own requests: not sent once it is gone, aborted in flight.
    const auto api = std::make_shared<GlobalSearchApi>(m_container.read(dioProvider)->ownedBy(this));
    // The callback holds `api`, which keeps the object alive until the answer arrives.
    runFor(
        this, api->search(text, everyone),
        [this, generation, api](const QList<SearchResult>& hits) {
            // An answer counts only if neither the text nor a later search has raised the
            // generation since. Otherwise a slow answer for "re" could replace the hits for "rep".
            if (m_closed || generation != m_generation) return;
            m_hits = hits;
            m_loading = false;
            rebuild();
        },
        [](const AppException&) {});
}

// The palette can still exist for a while after its route has closed. This stops the waiting
// search, makes a running one stale and lets `textChanged` ignore further input.
void DeskJumpPalette::dismissed() {
    m_closed = true;
    m_timer.cancel();
    ++m_generation;
}

void DeskJumpPalette::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_groups = deskPaletteGroups(l10n, m_field->text(), m_hits, places());
    m_spinner->setSpinning(m_loading);

    // `takeAt` hands over the layout item but not its widget, so both are deleted here.
    // `m_rowWidgets` then points to deleted rows and is cleared straight after.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowWidgets.clear();
    // Runs on across the groups and is copied into each row's click handler, which therefore
    // passes `choose` an index into the joined list.
    int index = 0;
    for (const DeskPaletteGroup& group : m_groups) {
        auto* heading = new TlLabel(group.heading);
        heading->setFixedStyle(tlTextRoles().microStrong.withHeight(0.0), &TlColors::text3);
        tlSetAccessibleRole(heading, QAccessible::Heading);
        auto* headingBox = new QWidget;
        auto* inset = new QVBoxLayout(headingBox);
        inset->setContentsMargins(10, 8, 10, 4);
        inset->addWidget(heading);
        m_rows->addWidget(headingBox);
        for (const DeskPaletteEntry& entry : group.entries) {
            auto* row = new Row(entry);
            const int at = index++;
            connect(row, &Row::clicked, this, [this, at] { choose(at); });
            m_rows->addWidget(row);
            m_rowWidgets.append(row);
        }
    }
    const bool empty = m_rowWidgets.isEmpty();
    // Read before the text is replaced, so that below a message is announced only when it differs.
    // Further typing during "searching" is not announced again.
    const QString before = m_message->text();
    m_message->setText(!empty ? QString()
                       : m_loading ? l10n.deskSearching()
                                   : l10n.deskNoMatches(m_field->text().trimmed()));
    m_scroll->setVisible(!empty);
    m_message->setVisible(empty);
    if (empty && m_message->text() != before) {
        QAccessibleEvent event(m_message, QAccessible::NameChanged);
        tlNotifyAccessible(&event);
    }
    // Rows added to a list already on screen stay hidden until shown, and a hidden row adds nothing to the
    // list's height: show them before measuring, or the list shrinks to its margins.
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget* widget = m_rows->itemAt(i)->widget()) widget->show();
    m_list->adjustSize();
    // The list is as tall as its rows up to the limit, and scrolls beyond it.
    m_scroll->setFixedHeight(qMin(kListMaxHeight, m_rows->sizeHint().height()));
    // Comes after the sizes are set, because it scrolls the highlighted row into view and needs
    // the new geometry.
    showHighlight();
    updateGeometry();
}

void DeskJumpPalette::moveHighlight(int step) {
    const int count = int(m_rowWidgets.size());
    if (count == 0) return;
    // Wraps around at both ends: with 5 rows, Up from row 0 gives (0 - 1 + 5) % 5 = 4 and Down
    // from row 4 gives 0. Adding `count` keeps the left side from going negative, for which `%`
    // would give a negative result.
    m_highlight = (highlighted() + step + count) % count;
    showHighlight();
}

void DeskJumpPalette::showHighlight() {
    const int current = highlighted();
    for (int i = 0; i < m_rowWidgets.size(); ++i) m_rowWidgets.at(i)->setHighlighted(i == current);
    // The 6 px equal the list's margin, so the first and last rows come into view with their space
    // around them.
    if (current >= 0) m_scroll->ensureWidgetVisible(m_rowWidgets.at(current), 0, 6);
}

// The range check also covers Enter on an empty list, where the index is -1. The signal goes out
// before the route closes, and the route gets the same location as its result; outside an overlay
// only the signal is sent.
void DeskJumpPalette::choose(int index) {
    const QList<DeskPaletteEntry> all = entries();
    if (index < 0 || index >= all.size()) return;
    const QString location = all.at(index).location;
    emit chosen(location);
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(location);
}

// Sees the field's keys before the field does. Returning true keeps Up, Down and Enter from it, so
// the highlight moves while the cursor and the focus stay in the text.
bool DeskJumpPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Down:
                moveHighlight(1);
                return true;
            case Qt::Key_Up:
                moveHighlight(-1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Keys from the number pad carry a modifier of their own, which is masked out so
                // that its Enter chooses too. With Ctrl, Shift or Alt held the key goes on to the
                // field.
                if (key->modifiers() & ~Qt::KeypadModifier) break;
                choose(highlighted());
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeskJumpPalette::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.surface);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

void DeskJumpPalette::changeEvent(QEvent* event) {
    // The theme is looked up through the widget, so a new parent can mean other colours.
    // `recolour` sets palettes on the children only and so does not trigger this branch again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) recolour();
    QWidget::changeEvent(event);
}

void DeskJumpPalette::showEvent(QShowEvent* event) {
    recolour();
    QWidget::showEvent(event);
}

void DeskJumpPalette::recolour() {
    const TlColors& colors = TlTheme::of(this).colors();
    QPalette divider = m_divider->palette();
    divider.setColor(QPalette::Window, colors.border);
    m_divider->setPalette(divider);
    QPalette field = m_field->palette();
    // The field has no fill of its own; the rounded surface drawn in `paintEvent` shows through.
    field.setColor(QPalette::Base, Qt::transparent);
    field.setColor(QPalette::Text, colors.text);
    field.setColor(QPalette::PlaceholderText, colors.text3);
    m_field->setPalette(field);
    // The shadow's radius must equal the corner radius in `paintEvent`, or it would show at the
    // corners.
    TlLayer::of(this)->setShadows(colors.shadowLg, 16);
}

// Returns the open route, so the caller can follow or close it. `closed` is connected with the
// palette as context, which drops the connection if the palette is deleted first.
TlOverlayRoute* openJumpPalette(QWidget* context, Container& container, const AuthUser& user) {
    auto* palette = new DeskJumpPalette(container, user);
    TlDialogOptions options;
    options.barrierColor = TlTheme::of(context).colors().scrim;
    options.verticalAlignment = -0.55;
    TlOverlayRoute* route = tlOpenDeskDialog(context, palette, options);
    QObject::connect(route, &TlOverlayRoute::closed, palette, [palette] { palette->dismissed(); });
    // Asked for again now that the palette has been placed in the overlay; in the constructor it
    // had no window yet.
    palette->field()->setFocus(Qt::OtherFocusReason);
    return route;
}

}  // namespace tallowen

#include "moc_desk_jump_palette.cpp"
