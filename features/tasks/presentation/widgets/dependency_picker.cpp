#include "features/tasks/presentation/widgets/dependency_picker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

const FutureProviderFamily<QList<TaskRef>, DependencySearchKey> dependencySearchProvider(
    [](Ref ref, DependencySearchKey key) -> QCoro::Task<QList<TaskRef>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->search(key.projectId, key.text, key.taskId);
    },
    ProviderOptions{.name = "dependencySearchProvider"});

namespace {

constexpr int kSearchPauseMs = 300;
constexpr TlIcon kLinkIcon{0xe157};
constexpr TlIcon kSearchOffIcon{0xea76};

// One found task: a link tile, the name over its key, and "Add" (a spinner while it is being added).
class DependencyRow : public TlButtonBase {
public:
    DependencyRow(const TaskRef& task, bool adding, bool blocked) : TlButtonBase(0.98), m_blocked(blocked) {
        setText(task->name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        m_tile = new QWidget;
        m_tile->setFixedSize(32, 32);
        m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_tile, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = new TlLabel(task->name);
        name->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        if (task->taskKey && !task->taskKey->isEmpty()) {
            auto* key = new TlLabel(*task->taskKey);
            key->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
            texts->addWidget(key);
        }
        row->addLayout(texts, 1);
        if (adding) {
            row->addWidget(new TlSpinner(18), 0, Qt::AlignVCenter);
        } else {
            auto* add = new TlPill(QString(), TlTone::amber);
            add->setObjectName(QStringLiteral("addPill"));
            m_add = add;
            row->addWidget(add, 0, Qt::AlignVCenter);
        }
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(blocked ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setAddText(const QString& text) {
        if (m_add) m_add->setLabel(text);
    }
    QSize sizeHint() const override { return QSize(layout()->sizeHint().width(), qMax(56, layout()->sizeHint().height())); }

protected:
    bool inputBlocked() const override { return m_blocked; }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = QRectF(m_tile->geometry());
        p.fillPath(tlRoundedPath(tile, 9), c.surface2);
        kLinkIcon.paint(p, tile, 18, c.text2);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 2, -2, -2), 14), inkState());
    }

private:
    QWidget* m_tile = nullptr;
    TlPill* m_add = nullptr;
    bool m_blocked;
};

}  // namespace

DependencyPicker::DependencyPicker(Container& container, QString projectId, QString taskId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_taskId(std::move(taskId)),
      m_search(new TlSearchField(QString())), m_results(new QWidget) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_search);
    auto* results = new QVBoxLayout(m_results);
    results->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_results, 1);
    connect(m_search, &TlSearchField::changed, this, [this](const QString& text) { setSearchText(text); });

    m_sheet = new TlSheet(QString(), {.child = content, .expand = true});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_sheet);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_sheet->titleLabel()->setText(l10n.addBlocker());
        m_search->setHint(l10n.searchBlockerHint());
        m_search->setAccessibleName(l10n.searchBlockerHint());
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    QTimer::singleShot(0, this, [this] { m_search->lineEdit()->setFocus(); });
}

DependencyPicker::~DependencyPicker() {
    delete m_watcher;
    m_watcher = nullptr;
}

QSize DependencyPicker::sizeHint() const {
    return QSize(480, 560);
}

void DependencyPicker::setSearchText(const QString& text) {
    Clock* clock = m_container.read(clockProvider);
    m_debounce = clock->singleShot(kSearchPauseMs, [this, text] {
        m_query = text.trimmed();
        if (m_watcher) m_watcher->rebuild();
    });
}

void DependencyPicker::pick(const TaskRef& task) {
    if (!m_adding.isEmpty()) return;
    m_adding = task->id;
    rebuild();
    runFor(this, m_container.notifier(dependenciesProvider(m_taskId)).add(task),
           [this] {
               m_adding.clear();
               if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
           },
           [this](const AppException& error) {
               m_adding.clear();
               rebuild();
               showErrorSnack(this, error.toExceptionPtr());
           });
}

void DependencyPicker::rebuild() {
    if (!m_watcher) return;
    QLayout* layout = m_results->layout();
    if (m_query.isEmpty()) {
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        m_view = nullptr;
        m_rows.clear();
        return;
    }
    const AsyncValue<QList<TaskRef>> found =
        m_watcher->watch(dependencySearchProvider(DependencySearchKey{m_projectId, m_taskId, m_query}));
    if (!m_view) {
        auto* view = new AsyncValueView<QList<TaskRef>>(
            [this](const QList<TaskRef>& tasks, QWidget*) { return resultList(tasks); });
        view->setRetryEnabled(true);
        connect(view, &AsyncValueViewBase::retryRequested, this, [this] {
            m_container.invalidate(*dependencySearchProvider(DependencySearchKey{m_projectId, m_taskId, m_query}));
        });
        m_view = view;
        layout->addWidget(view);
    }
    static_cast<AsyncValueView<QList<TaskRef>>*>(m_view)->setValue(found);
}

QWidget* DependencyPicker::resultList(const QList<TaskRef>& tasks) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_rows.clear();
    if (tasks.isEmpty())
        return new TlEmptyState(l10n.emptySearchTitle(), {.message = l10n.emptySearchBody(), .icon = kSearchOffIcon, .compact = true});
    QList<QWidget*> rows;
    const bool busy = !m_adding.isEmpty();
    for (const TaskRef& task : tasks) {
        auto* row = new DependencyRow(task, task->id == m_adding, busy);
        row->setAddText(l10n.add());
        connect(row, &TlButtonBase::clicked, this, [this, task] { pick(task); });
        rows.append(row);
        m_rows.append(row);
    }
    auto* list = new TlSheetList(rows, true);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(holder);
    holder->setAutoFillBackground(false);
    return scroll;
}

TlOverlayRoute* showDependencyPicker(QWidget* context, Container& container, const QString& projectId,
                                     const QString& taskId) {
    return tlOpenSheet(context, new DependencyPicker(container, projectId, taskId), true);
}

}  // namespace tallowen
