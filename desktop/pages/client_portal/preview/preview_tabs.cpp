#include "desktop/pages/client_portal/preview/preview_tabs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTypeIcon{0xe152};  // filter list

TlLabel* wrapped(const QString& text, const TlTextStyle& style, TlColorRole color) {
    TlLabel* l = deskCpPreviewLabel(text, style, color);
    l->setWrapping(true);
    return l;
}

QVBoxLayout* plainColumn(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A line that is a button as a whole: the labels inside take no pointer input of their own.
class TapLine : public TlButtonBase {
public:
    explicit TapLine(std::function<void()> onTap) : TlButtonBase(1) {
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 8), inkState());
    }
};

QString milestoneStatus(const AppLocalizations& l10n, const QString& status) {
    if (status == u"in_progress") return l10n.deskCpoCrInProgress();
    if (status == u"completed") return l10n.deskCppStatusCompleted();
    if (status == u"delayed") return l10n.deskCpqMsDelayed();
    return l10n.deskCpqMsUpcoming();
}

QString taskStatus(const AppLocalizations& l10n, const QString& status) {
    if (status == u"in_progress") return l10n.deskCpoCrInProgress();
    if (status == u"done") return l10n.deskCpqTaskDone();
    return l10n.deskCpqTaskNotStarted();
}

QString number(const QLocale& locale, double value) {
    return patternNumber(value, QStringLiteral("#,##0.###"), locale);
}

// The filled dot of an unread thread.
class UnreadDot : public QWidget {
public:
    UnreadDot() { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlContext::tl(this).primary);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// One message as a bubble: the user's own on the primary soft colour, the others on the second surface.
class Bubble : public QWidget {
public:
    Bubble(const AppLocalizations& l10n, const QLocale& locale, const PreviewMessage& m) : m_mine(m.mine) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(deskCpPreviewLabel(m.author, tlTextRoles().captionStrong, &TlColors::text));
        if (!m.isClient) head->addWidget(new TlPill(l10n.deskRqColTeam()));
        if (m.clientOnly) head->addWidget(new TlPill(l10n.deskCpqClientOnly()));
        head->addStretch(1);
        column->addLayout(head);
        if (m.deleted) {
            TlLabel* gone = wrapped(l10n.deskUpdateDeleted(), tlTextRoles().body, &TlColors::text3);
            QFont italic = gone->font();
            italic.setItalic(true);
            gone->setFont(italic);
            column->addWidget(gone);
        } else {
            column->addWidget(wrapped(m.text, tlTextRoles().body, &TlColors::text));
        }
        for (const QString& name : m.attachments)
            column->addWidget(wrapped(QStringLiteral("\U0001F4CE ") + name, tlTextRoles().caption, &TlColors::text3));
        QString when = formatTableDay(m.at, locale);
        if (m.edited) when += kCpDot + l10n.editedLabel();
        column->addWidget(deskCpPreviewLabel(when, tlTextRoles().micro, &TlColors::text3));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 12), m_mine ? c.primarySoft : c.surface2);
    }

private:
    bool m_mine;
};

}  // namespace

DeskCpPreviewSection::DeskCpPreviewSection(const QString& title, const std::optional<QString>& emptyText,
                                           const QList<QWidget*>& rows, QWidget* parent)
    : DeskCpPreviewBox(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    TlLabel* heading = deskCpPreviewLabel(title, tlTextRoles().section, &TlColors::text);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);
    if (rows.isEmpty() && emptyText) {
        m_empty = wrapped(*emptyText, tlTextRoles().caption, &TlColors::text3);
        column->addWidget(m_empty);
    }
    for (QWidget* row : rows) column->addWidget(row);
}

QWidget* deskCpPreviewLine(const QString& title, const std::optional<QString>& subtitle, QWidget* trailing,
                           std::function<void()> onTap) {
    QWidget* line = onTap ? new TapLine(std::move(onTap)) : new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(onTap ? 8 : 0, 6, onTap ? 8 : 0, 6);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QList<QWidget*> parts{wrapped(title, tlTextRoles().bodyStrong, &TlColors::text)};
    if (subtitle) parts.append(wrapped(*subtitle, tlTextRoles().caption, &TlColors::text3));
    for (QWidget* part : parts) texts->addWidget(part);
    row->addLayout(texts, 1);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
        parts.append(trailing);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(line)) {
        button->setAccessibleName(subtitle ? title + QStringLiteral(", ") + *subtitle : title);
        for (QWidget* part : parts) part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return line;
}

QWidget* deskCpPreviewProjectCard(const AppLocalizations& l10n, const QLocale& locale, const PreviewProject& p,
                                  std::function<void()> onTap) {
    QWidget* card = onTap ? new TapLine(std::move(onTap)) : new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(onTap ? 8 : 0, 8, onTap ? 8 : 0, 8);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    TlLabel* name = deskCpPreviewLabel(p.name, tlTextRoles().heading, &TlColors::text);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(name, 1);
    QList<QWidget*> parts{name};
    if (p.phase) parts.append(new TlPill(*p.phase));
    parts.append(new TlPill(deskCpProjectStatusName(l10n, p.status)));
    for (qsizetype i = 1; i < parts.size(); ++i) head->addWidget(parts[i]);
    column->addLayout(head);
    auto* bar = new TlProgressBar(std::clamp(p.progress / 100, 0.0, 1.0), 6);
    column->addWidget(bar);
    parts.append(bar);
    QStringList lines{l10n.deskCpqProgress(std::lround(p.progress)) + kCpDot +
                          (p.expectedCompletion ? l10n.deskCpqExpected(formatTableDay(p.expectedCompletion, locale))
                                                : l10n.notSet()),
                      l10n.deskCpqSharedCounts(p.milestones, p.tasks, p.files)};
    if (p.openApprovals > 0 || p.openChangeRequests > 0) lines.append(l10n.deskCpqOpenItems(p.openApprovals, p.openChangeRequests));
    for (const QString& text : lines) {
        TlLabel* l = wrapped(text, tlTextRoles().caption, &TlColors::text3);
        column->addWidget(l);
        parts.append(l);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(card)) {
        button->setAccessibleName(p.name);
        for (QWidget* part : parts) part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return card;
}

QWidget* deskCpPreviewProjects(const AppLocalizations& l10n, const QLocale& locale, const QList<PreviewProject>& projects,
                               std::function<void(const QString& id)> open) {
    QList<QWidget*> rows;
    for (const PreviewProject& p : projects) {
        const QString id = p.id;
        rows.append(deskCpPreviewProjectCard(l10n, locale, p, [open, id] { open(id); }));
    }
    return new DeskCpPreviewSection(l10n.deskProjects(), l10n.deskCpqNoProjects(), rows);
}

QWidget* deskCpPreviewApprovals(const AppLocalizations& l10n, const QLocale& locale,
                                const QList<PreviewApproval>& approvals) {
    QList<QWidget*> rows;
    for (const PreviewApproval& a : approvals) {
        QStringList parts{a.projectName, a.linkedAvailable ? a.linkedName : l10n.deskCpqNoLongerShared()};
        if (a.dueDate) parts.append(l10n.deskCpoDueOn(formatTableDay(a.dueDate, locale)));
        if (a.status == ApprovalStatus::awaiting) parts.append(a.canDecide ? l10n.deskCpqCanDecide() : l10n.deskCpqViewOnly());
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(wrapped(a.refNo + kCpDot + a.title, tlTextRoles().bodyStrong, &TlColors::text));
        texts->addWidget(wrapped(parts.join(kCpDot), tlTextRoles().caption, a.isOverdue ? &TlColors::redText : &TlColors::text3));
        layout->addLayout(texts, 1);
        layout->addWidget(approvalStatusPill(l10n, a.status), 0, Qt::AlignVCenter);
        rows.append(row);
    }
    return new DeskCpPreviewSection(l10n.deskCplTypeApprovals(), l10n.deskCpqNoApprovals(), rows);
}

QWidget* deskCpPreviewChangeRequests(const AppLocalizations& l10n, const QLocale& locale,
                                     const QList<PreviewChangeRequest>& requests) {
    QList<QWidget*> rows;
    for (const PreviewChangeRequest& r : requests) {
        const bool estimated = r.estimateHours || r.estimateCost;
        const QString estimate =
            estimated ? l10n.deskCpqEstimate(r.estimateHours ? number(locale, *r.estimateHours) : kCpDash,
                                             r.estimateCost ? number(locale, *r.estimateCost) : kCpDash)
                      : l10n.deskCpqNoEstimate();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(wrapped(r.refNo + kCpDot + r.title, tlTextRoles().bodyStrong, &TlColors::text));
        texts->addWidget(wrapped(r.projectName + kCpDot + estimate, tlTextRoles().caption, &TlColors::text3));
        layout->addLayout(texts, 1);
        if (r.needsReply) layout->addWidget(new TlPill(l10n.deskCpqNeedsReply()), 0, Qt::AlignVCenter);
        layout->addWidget(priorityPill(l10n, r.priority), 0, Qt::AlignVCenter);
        layout->addWidget(crStatusPill(l10n, r.status), 0, Qt::AlignVCenter);
        rows.append(row);
    }
    return new DeskCpPreviewSection(l10n.deskCpqTabChange(), l10n.deskCpqNoRequests(), rows);
}

DeskCpPreviewProjectDetail::DeskCpPreviewProjectDetail(Container& container, PreviewProjectKey key,
                                                       std::function<void()> back, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_back(std::move(back)) {
    m_column = plainColumn(this, 14);
    // The loading and failed views stand above the parts, which are kept by key: Back and the focus on it stay
    // while the project is read again; the sections, which hold no input, are filled again.
    m_state = new TlStatePart;
    m_column->addWidget(m_state);
    m_parts = new TlKeyedChildren(m_column, 1);
    m_column->addStretch(1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskCpPreviewProjectDetail::rebuild() {
    const AsyncValue<PreviewProjectDetail> value = m_watcher->watch(portalPreviewProjectProvider(m_key));
    const PreviewProjectDetail* detail = value.valueOrNull();
    const QString form = detail ? QStringLiteral("content") : value.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    if (form == m_form && (!detail || (m_shown && *m_shown == *detail))) return;
    m_form = form;
    if (!detail) {
        m_shown.reset();
        m_parts->clear();
        m_state->follow(value, [this] { m_container.invalidate(*portalPreviewProjectProvider(m_key)); });
        return;
    }
    m_state->clear();
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    m_shown = *detail;
    const PreviewProjectDetail shown = *detail;
    m_parts->setParts(
        {{QStringLiteral("back"),
          [this, &l10n]() -> QWidget* {
              // Left-aligned in a row of its own.
              auto* row = new QWidget;
              auto* line = new QHBoxLayout(row);
              line->setContentsMargins(0, 0, 0, 0);
              auto* back = new TlButton(l10n.deskCpqBack(), TlButtonVariant::ghost);
              back->setCompact(true);
              connect(back, &TlButton::clicked, this, [this] {
                  if (m_back) m_back();
              });
              line->addWidget(back);
              line->addStretch(1);
              return row;
          }},
         tlShownPart(QStringLiteral("project"), [&] {
             return new DeskCpPreviewSection(shown.project.name, {}, {deskCpPreviewProjectCard(l10n, locale, shown.project)});
         }),
         tlShownPart(QStringLiteral("milestones"), [&] { return milestoneSection(l10n, locale, shown); }),
         tlShownPart(QStringLiteral("tasks"), [&] { return taskSection(l10n, locale, shown); }),
         tlShownPart(QStringLiteral("files"), [&] { return fileSection(l10n, locale, shown); })});
}

QWidget* DeskCpPreviewProjectDetail::milestoneSection(const AppLocalizations& l10n, const QLocale& locale,
                                                       const PreviewProjectDetail& detail) {

    QList<QWidget*> milestones;
    for (const PreviewProjectMilestone& m : detail.milestones) {
        QString sub = formatTableDay(m.target, locale);
        if (m.dateMoved) sub += kCpDot + l10n.deskCpqDateMoved();
        milestones.append(deskCpPreviewLine(m.name, sub, new TlPill(milestoneStatus(l10n, m.status))));
    }
    return new DeskCpPreviewSection(l10n.deskCpmTab(), l10n.deskCpqNoMilestones(), milestones);
}

QWidget* DeskCpPreviewProjectDetail::taskSection(const AppLocalizations& l10n, const QLocale& locale,
                                                  const PreviewProjectDetail& detail) {
    QList<QWidget*> tasks;
    for (const PreviewProjectTask& t : detail.tasks) {
        const std::optional<QString> sub = t.due ? std::optional(l10n.deskCpoDueOn(formatTableDay(t.due, locale))) : std::nullopt;
        tasks.append(deskCpPreviewLine((t.key + u' ' + t.title).trimmed(), sub, new TlPill(taskStatus(l10n, t.status))));
    }
    return new DeskCpPreviewSection(l10n.deskCpsSharedTasks(), l10n.deskCpqNoTasks(), tasks);
}

QWidget* DeskCpPreviewProjectDetail::fileSection(const AppLocalizations& l10n, const QLocale& locale,
                                                  const PreviewProjectDetail& detail) {
    QList<QWidget*> files;
    for (const PreviewProjectFile& f : detail.files) {
        QString sub = l10n.deskCpqFileMeta(f.version, f.size);
        if (f.fromClient) sub += kCpDot + l10n.deskCpqUploadedByClient();
        files.append(deskCpPreviewLine(f.name, sub, deskCpPreviewLabel(formatTableDay(f.uploadedAt, locale), tlTextRoles().caption, &TlColors::text3)));
    }
    return new DeskCpPreviewSection(l10n.deskCpsSharedFiles(), l10n.deskCpqNoFiles(), files);
}

DeskCpPreviewDiscussions::DeskCpPreviewDiscussions(QList<PreviewThread> threads, bool mayComment, QWidget* parent)
    : QWidget(parent), m_threads(std::move(threads)), m_mayComment(mayComment) {
    m_column = plainColumn(this, 0);
    showList();
}

QList<PreviewThread> DeskCpPreviewDiscussions::filtered(const QList<PreviewThread>& threads, const DeskCpThreadFilter& filter) {
    const QString search = filter.search.trimmed().toLower();
    QList<PreviewThread> kept;
    for (const PreviewThread& t : threads) {
        if (filter.unreadOnly && !t.unread) continue;
        if (filter.type && t.contextType != *filter.type) continue;
        if (!search.isEmpty()) {
            bool found = t.refNo.toLower().contains(search) || t.projectName.toLower().contains(search) ||
                         t.contextLabel.toLower().contains(search);
            for (qsizetype i = 0; !found && i < t.messages.size(); ++i) found = t.messages[i].text.toLower().contains(search);
            if (!found) continue;
        }
        kept.append(t);
    }
    return kept;
}

void DeskCpPreviewDiscussions::setThreads(const QList<PreviewThread>& threads, bool mayComment) {
    if (threads == m_threads && mayComment == m_mayComment) return;
    const bool hadControls = m_rows != nullptr;
    m_threads = threads;
    m_mayComment = mayComment;
    if (m_open || hadControls != !m_threads.isEmpty()) openThread(m_open);
    else fillRows();
}

void DeskCpPreviewDiscussions::setFilter(const DeskCpThreadFilter& filter) {
    m_filter = filter;
    if (m_open) return;
    if (m_unread) m_unread->setSelected(filter.unreadOnly);
    if (m_typeChip) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_typeChip->setLabel(filter.type ? discussionTypeName(l10n, *filter.type) : l10n.deskCpdAllTypes());
        m_typeChip->setActive(filter.type.has_value());
        // The chip's menu is still closing when a choice runs: its entries change after it.
        const auto choose = [this](std::optional<ThreadContextType> type) {
            return [this, type] {
                QMetaObject::invokeMethod(this, [this, type] {
                    DeskCpThreadFilter f = m_filter;
                    f.type = type;
                    setFilter(f);
                }, Qt::QueuedConnection);
            };
        };
        QList<DeskChoice> choices{{.label = l10n.deskCpdAllTypes(), .selected = !filter.type, .onTap = choose(std::nullopt)}};
        for (ThreadContextType type : kThreadContextTypes)
            choices.append({.label = discussionTypeName(l10n, type), .selected = filter.type == type, .onTap = choose(type)});
        m_typeChip->setChildren(choices);
    }
    fillRows();
}

void DeskCpPreviewDiscussions::openThread(const std::optional<QString>& id) {
    const auto found = std::find_if(m_threads.begin(), m_threads.end(), [&](const PreviewThread& t) { return id && t.id == *id; });
    m_open = found == m_threads.end() ? std::nullopt : id;
    if (m_open) showThread(*found);
    else showList();
}

void DeskCpPreviewDiscussions::clear() {
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows = nullptr;
    m_rowParts = nullptr;
    m_threadParts = nullptr;
    m_threadId.clear();
    m_search = nullptr;
    m_unread = nullptr;
    m_typeChip = nullptr;
}

void DeskCpPreviewDiscussions::showList() {
    clear();
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<QWidget*> parts;
    if (!m_threads.isEmpty()) {
        auto* controls = new QWidget;
        auto* column = plainColumn(controls, 8);
        m_search = new DeskSearchField(l10n.deskCpdSearch(), m_filter.search, 320);
        connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) {
            DeskCpThreadFilter f = m_filter;
            f.search = text;
            setFilter(f);
        });
        column->addWidget(m_search, 0, Qt::AlignLeft);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_unread = new DeskSegmented({false, true}, m_filter.unreadOnly, [&l10n](const QVariant& v) {
            return v.toBool() ? l10n.deskCpdUnreadFilter() : l10n.allDiscussionsChoice();
        });
        connect(m_unread, &DeskSegmented::changed, this, [this](const QVariant& v) {
            DeskCpThreadFilter f = m_filter;
            f.unreadOnly = v.toBool();
            setFilter(f);
        });
        row->addWidget(m_unread);
        m_typeChip = new DeskMenuChip(l10n.deskCpdAllTypes(), kTypeIcon, false, {});
        row->addWidget(m_typeChip);
        row->addStretch(1);
        column->addLayout(row);
        parts.append(controls);
        m_rows = new QWidget;
        m_rowParts = new TlKeyedChildren(plainColumn(m_rows, 2));
        parts.append(m_rows);
    }
    auto* section = new DeskCpPreviewSection(l10n.deskCpqTabDiscussions(), l10n.deskCpoEmptyDiscussions(), parts);
    m_column->addWidget(section);
    m_column->addStretch(1);
    if (m_rows) setFilter(m_filter);
}

void DeskCpPreviewDiscussions::fillRows() {
    m_shown = filtered(m_threads, m_filter);
    if (!m_rows) return;
    // The rows are kept by thread and what they show: a reload or a filter keeps the rows that stay, and the
    // focus on one.
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_shown.isEmpty()) {
        m_rowParts->setParts({{QStringLiteral("none"), [&l10n]() -> QWidget* {
                                   TlLabel* none = deskCpPreviewLabel(l10n.deskCpdEmptyFiltered(), tlTextRoles().caption, &TlColors::text3);
                                   none->setContentsMargins(0, 8, 0, 4);
                                   return none;
                               }}});
        return;
    }
    QList<TlKeyedPart> rows;
    for (const PreviewThread& t : m_shown) {
        const QString id = t.id;
        const QString title = t.refNo + kCpDot + t.contextLabel;
        const QString project = t.projectName;
        const bool unread = t.unread;
        rows.append({id + u'|' + title + u'|' + project + (unread ? QStringLiteral("|unread") : QString()),
                     [this, id, title, project, unread] {
                         return deskCpPreviewLine(title, project, unread ? new UnreadDot : nullptr, [this, id] {
                             QMetaObject::invokeMethod(this, [this, id] { openThread(id); }, Qt::QueuedConnection);
                         });
                     }});
    }
    m_rowParts->setParts(rows);
}

void DeskCpPreviewDiscussions::showThread(const PreviewThread& thread) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    // The thread read again keeps its view and Back (with the focus); its messages, which hold no input, are
    // shown again. Another thread opens a view of its own, Back taking the focus.
    const bool opened = !m_threadParts || m_threadId != thread.id;
    if (opened) {
        clear();
        m_threadId = thread.id;
        auto* view = new QWidget;
        m_threadParts = new TlKeyedChildren(plainColumn(view, 10));
        auto* box = new DeskCpPreviewBox;
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(16, 12, 16, 14);
        inner->addWidget(view);
        m_column->addWidget(box);
        m_column->addStretch(1);
    }
    const bool mayComment = m_mayComment;
    m_threadParts->setParts(
        {{QStringLiteral("back"),
          [this, &l10n]() -> QWidget* {
              auto* row = new QWidget;
              auto* line = new QHBoxLayout(row);
              line->setContentsMargins(0, 0, 0, 0);
              auto* back = new TlButton(QStringLiteral("\u2190 ") + l10n.deskCpqTabDiscussions(), TlButtonVariant::ghost);
              back->setObjectName(QStringLiteral("back"));
              back->setCompact(true);
              connect(back, &TlButton::clicked, this, [this] {
                  QMetaObject::invokeMethod(this, [this] { openThread(std::nullopt); }, Qt::QueuedConnection);
              });
              line->addWidget(back);
              line->addStretch(1);
              return row;
          }},
         tlShownPart(QStringLiteral("messages"), [&] {
             auto* messages = new QWidget;
             auto* column = plainColumn(messages, 10);
             column->addWidget(wrapped(thread.refNo + kCpDot + thread.contextLabel, tlTextRoles().section, &TlColors::text));
             if (thread.messages.isEmpty())
                 column->addWidget(deskCpPreviewLabel(l10n.deskCpdNoMessages(), tlTextRoles().caption, &TlColors::text3));
             for (const PreviewMessage& m : thread.messages) column->addWidget(new Bubble(l10n, locale, m));
             column->addWidget(wrapped(mayComment ? l10n.deskCpqComposerCan() : l10n.deskCpqComposerRead(), tlTextRoles().caption,
                                       &TlColors::text3));
             return messages;
         })});
    if (opened) {
        if (auto* back = m_threadParts->child(QStringLiteral("back"))->findChild<TlButton*>(QStringLiteral("back")))
            back->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tallowen

#include "moc_preview_tabs.cpp"
