/*
 * Searches a project's tasks while the user types and adds the picked one as a dependency of the
 * current task. A change in the field starts a pause timer; when it fires, the trimmed text
 * becomes m_query and the watcher rebuilds. rebuild() watches the search for the project, task and
 * query, lets m_state show loading or failure, and passes the found tasks to a keyed list of rows.
 * A click on a row leads to pick(), which holds the task's id in m_adding while the write runs and
 * so blocks the rows until it ends.
 */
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
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ref and key are taken by value so that they live in the coroutine's frame; references could
// dangle once it suspends at co_await.
const FutureProviderFamily<QList<TaskRef>, DependencySearchKey> dependencySearchProvider(
    [](Ref ref, DependencySearchKey key) -> QCoro::Task<QList<TaskRef>> {
        const auto api = ref.watch(tasksApiProvider);
        // search() takes the text before the task id, while the key stores the task id first. All
        // three are QStrings, so a swapped pair would still compile.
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
    DependencyRow() : TlButtonBase(0.98) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        m_tile = new QWidget;
        m_tile->setFixedSize(32, 32);
        row->addWidget(m_tile, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        // The Ignored policy keeps a long name from widening the row: the label gets whatever
        // width the tile, spinner and pill leave.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        m_key = new TlLabel;
        m_key->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        texts->addWidget(m_key);
        row->addLayout(texts, 1);
        m_spinner = new TlSpinner(18);
        row->addWidget(m_spinner, 0, Qt::AlignVCenter);
        m_add = new TlPill(QString(), TlTone::amber);
        m_add->setObjectName(QStringLiteral("addPill"));
        row->addWidget(m_add, 0, Qt::AlignVCenter);
        // Lets a click on a label, the spinner or the pill land on the row itself. It has to come
        // after the last widget is added, because findChildren() sees only the children that exist
        // by then.
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The task it offers, whether it is the one being added (a spinner in place of "Add") and whether an add
    // runs (every row waits).
    void showTask(const TaskRef& task, bool adding, bool blocked, const QString& addText) {
        setText(task->name);
        m_name->setText(task->name);
        // A task with no key, or an empty one, hides the key label, so no blank line is left under
        // the name.
        const bool keyed = task->taskKey && !task->taskKey->isEmpty();
        m_key->setText(keyed ? *task->taskKey : QString());
        m_key->setVisible(keyed);
        m_spinner->setVisible(adding);
        m_add->setVisible(!adding);
        m_add->setLabel(addText);
        m_blocked = blocked;
        setCursor(blocked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    // At least 56 px high: when nothing is taller than the 32 px tile, the layout asks for 8 + 32
    // + 8 = 48 and the row still gets 56.
    QSize sizeHint() const override { return QSize(layout()->sizeHint().width(), qMax(56, layout()->sizeHint().height())); }

protected:
    bool inputBlocked() const override { return m_blocked; }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // m_tile is an empty widget that only reserves space in the layout; its background and
        // icon are painted here at its geometry.
        const QRectF tile = QRectF(m_tile->geometry());
        p.fillPath(tlRoundedPath(tile, 9), c.surface2);
        kLinkIcon.paint(p, tile, 18, c.text2);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 2, -2, -2), 14), inkState());
    }

private:
    QWidget* m_tile;
    TlLabel* m_name;
    TlLabel* m_key;
    TlSpinner* m_spinner;
    TlPill* m_add;
    bool m_blocked = false;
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
    // Must run before the first rebuild() below, which uses the m_state, m_list and m_rowList
    // created here.
    makeResults(results);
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
        // The rows and the empty state take their texts during rebuild(), so new texts need one.
        // m_watcher is still null until the constructor creates it further down.
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // Focus waits for the event loop, as the picker isn't on screen during its own construction.
    // With this as context, the call is dropped if the picker is destroyed first.
    QTimer::singleShot(0, this, [this] { m_search->lineEdit()->setFocus(); });
}

// The watcher goes first, while the widgets its callback touches still exist; the null pointer
// then makes any later rebuild() return at once.
DependencyPicker::~DependencyPicker() {
    delete m_watcher;
    m_watcher = nullptr;
}

QSize DependencyPicker::sizeHint() const {
    return QSize(480, 560);
}

void DependencyPicker::setSearchText(const QString& text) {
    Clock* clock = m_container.read(clockProvider);
    // Storing the new timer replaces the one pending from the previous change: "a" at 0 ms and
    // "ab" at 200 ms give one search, for "ab", at 500 ms. The text is captured by value because
    // the timer outlives the argument.
    m_debounce = clock->singleShot(kSearchPauseMs, [this, text] {
        m_query = text.trimmed();
        if (m_watcher) m_watcher->rebuild();
    });
}

void DependencyPicker::pick(const TaskRef& task) {
    // One add at a time: a pick during a running write is ignored.
    if (!m_adding.isEmpty()) return;
    // The dependency is added (and the task's dependencies read again) whatever becomes of the picker meanwhile.
    runDialogWrite<void>(this, m_container.notifier(dependenciesProvider(m_taskId)).add(task),
                         {.busy =
                              [this, id = task->id](bool busy) {
                                  // The id was copied into the callback because task can refer to
                                  // an element of m_found, which the rebuild() below may replace.
                                  // When the write ends, m_adding is emptied and the rows accept
                                  // clicks again.
                                  m_adding = busy ? id : QString();
                                  rebuild();
                              },
                          .failed = [this](const AppException& error) { showErrorSnack(this, error.toExceptionPtr()); },
                          .closeWith = QVariant()});
}

void DependencyPicker::makeResults(QVBoxLayout* results) {
    // The found tasks' state (loading, failed, none found) stands above their list, which keeps one row per
    // task: a new answer or the start of an add keeps the row a person is on.
    m_state = new TlStatePart;
    results->addWidget(m_state);
    auto* list = new TlSheetList({}, true);
    m_rowList = new TlKeyedList<TaskRef, QWidget>(
        list->card()->layout(), [](const TaskRef& task) { return task->id; },
        [this](const TaskRef& task) {
            auto* row = new DependencyRow;
            const QString id = task->id;
            // The handler keeps the id rather than the task, since a row outlives a single answer.
            // It looks the task up at click time, does nothing if it is gone, and leaves the loop
            // straight after pick(), which may replace m_found.
            connect(row, &TlButtonBase::clicked, this, [this, id] {
                for (const TaskRef& found : m_found)
                    if (found->id == id) return pick(found);
            });
            return row;
        },
        [this](QWidget* row, const TaskRef& task) {
            // The cast holds because the function above creates nothing but DependencyRow.
            static_cast<DependencyRow*>(row)->showTask(task, task->id == m_adding, !m_adding.isEmpty(), tlCatalogue(this).add());
        });
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);
    // Keeps a short list at the top of the scroll area.
    column->addStretch(1);
    m_list = new QScrollArea;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(m_list, holder);
    m_list->hide();
    results->addWidget(m_list, 1);
}

void DependencyPicker::rebuild() {
    if (!m_watcher) return;
    // A blank query sends no search; it clears the state, the list and the rows of the previous
    // query.
    if (m_query.isEmpty()) {
        m_state->clear();
        m_list->hide();
        showRows({});
        return;
    }
    const DependencySearchKey key{m_projectId, m_taskId, m_query};
    const AsyncValue<QList<TaskRef>> found = m_watcher->watch(dependencySearchProvider(key));
    // False means there is no value to show yet, so the list is hidden and found.value() is not
    // reached. The callback invalidates this same key, which makes the search run again.
    if (!m_state->follow(found, [this, key] { m_container.invalidate(*dependencySearchProvider(key)); })) {
        m_list->hide();
        return;
    }
    if (found.value().isEmpty()) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_state->showEmpty(l10n.emptySearchTitle(), {.message = l10n.emptySearchBody(), .icon = kSearchOffIcon, .compact = true});
    }
    m_list->setVisible(!found.value().isEmpty());
    showRows(found.value());
}

void DependencyPicker::showRows(const QList<TaskRef>& tasks) {
    m_found = tasks;
    // m_found is set before the rows, so their click handlers search the same answer that the rows
    // show.
    m_rowList->setValues(tasks);
    m_rows = m_rowList->widgets();
}

TlOverlayRoute* showDependencyPicker(QWidget* context, Container& container, const QString& projectId,
                                     const QString& taskId) {
    return tlOpenSheet(context, new DependencyPicker(container, projectId, taskId), true);
}

}  // namespace tallowen
