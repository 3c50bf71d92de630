#include "features/todo/presentation/desk_todo_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/todo/application/todo_controllers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One open to-do: the box and the name; the whole row completes it, highlighted on hover.
class TodoCardRow : public QWidget {
public:
    // Both the box's click and a left release on the row end in the same callback. The row keeps
    // no state of its own; it disappears when the list is built again without it.
    TodoCardRow(const Todo& todo, std::function<void()> complete) : m_complete(std::move(complete)) {
        setObjectName(QStringLiteral("todo:") + todo->id);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent relies on that to
        // draw and clear the highlight.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2, 6, 2);
        row->setSpacing(6);
        auto* box = new TlCheck(false);
        box->setFixedSize(28, 28);
        box->setSemanticLabel(todo->name);
        connect(box, &TlCheck::clicked, this, [this] { m_complete(); });
        row->addWidget(box, 0, Qt::AlignTop);
        auto* name = new TlLabel(todo->name);
        name->setStyleRole(&TlTextTheme::body, &TlColors::text);
        name->setWrapping(true);
        name->setContentsMargins(0, 5, 0, 0);
        // The name's own width is ignored, so a long name wraps within the card instead of
        // widening it.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Presses on the text fall through to the row, which handles the click.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 8), TlContext::tl(this).surface2);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Pressing on the row and releasing outside it does nothing, so a click can be called off
        // by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_complete();
    }

private:
    std::function<void()> m_complete;
};

}  // namespace

DeskTodoWidget::DeskTodoWidget(Container& container, HomeColumn column, std::function<void()> openTodoPage,
                               DeskWidgetMenuActions menuActions, QWidget* parent)
    : QWidget(parent), m_container(container), m_openTodoPage(std::move(openTodoPage)) {
    auto* body = new QWidget;
    auto* column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    m_field = new TlTextField(QString());
    m_field->lineEdit()->setMaxLength(200);
    m_field->setInputAction(TlInputAction::done);
    connect(m_field, &TlTextField::submitted, this, [this] { add(); });
    column_->addWidget(m_field);
    // The first callback invalidates the provider so that the list is loaded afresh; the second
    // builds the content for a list that has arrived.
    m_states = new DeskHomeStates<QList<Todo>>([this] { m_container.invalidate(todosProvider); },
                                               [this](const QList<Todo>& todos, QWidget*) { return buildList(todos); });
    column_->addWidget(m_states);

    m_card = new DeskHomeCard(HomeWidgetId::todo, column, tlCatalogue(this).deskHwTodo(), std::nullopt, {}, body,
                              std::move(menuActions));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Created before the texts are bound, because the binding below uses m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_card->titleLabel()->setText(l10n.deskHwTodo());
        m_field->setHint(l10n.deskHwTodoAdd());
        m_field->lineEdit()->setAccessibleName(l10n.deskHwTodoAdd());
        // The empty message and the link text are made in buildList, so a language change has to
        // build the list again.
        m_watcher->rebuild();
    });
}

DeskTodoWidget::~DeskTodoWidget() {
    // Deleted while the members its callback uses still exist. Left to the QWidget base class,
    // child cleanup would run after m_todos and m_completing are gone.
    delete m_watcher;
    m_watcher = nullptr;
}

void DeskTodoWidget::rebuild() {
    const AsyncValue<QList<Todo>> value = m_watcher->watch(todosProvider);
    // A state without a value leaves the last list in place, so complete can still find its to-do
    // during a reload.
    if (value.hasValue()) m_todos = value.value();
    m_states->setValue(value);
}

QWidget* DeskTodoWidget::buildList(const QList<Todo>& todos) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<Todo> open;
    for (const Todo& todo : todos) {
        // Leaves out to-dos that are done and those whose completion was just started here, even
        // if the provider still lists them as open.
        if (!todo->done && !m_completing.contains(todo->id)) open.append(todo);
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const qsizetype shown = std::min<qsizetype>(open.size(), kShown);
    for (qsizetype i = 0; i < shown; ++i) {
        // Copied for the callback, since the list of open to-dos ends with this call while the row
        // lives on.
        const QString id = open[i]->id;
        column->addWidget(new TodoCardRow(open[i], [this, id] { complete(id); }));
    }
    if (open.isEmpty()) {
        column->addWidget(new DeskHomeMessage(l10n.deskHwTodoEmpty()));
    } else {
        // With 8 open to-dos, 6 rows are shown and the link counts 2 more; with 3, nothing is left
        // over and the link just offers to open the page.
        const qsizetype more = open.size() - shown;
        column->addWidget(homeLink(more > 0 ? l10n.deskHwTodoMore(more) : l10n.deskHwTodoOpen(),
                                   [this] { if (m_openTodoPage) m_openTodoPage(); }),
                          0, Qt::AlignLeft);
    }
    return list;
}

void DeskTodoWidget::add() {
    const QString text = m_field->text().trimmed();
    // Enter can arrive again while a request runs; m_adding keeps that from creating the same
    // to-do twice.
    if (text.isEmpty() || m_adding) return;
    m_adding = true;
    m_field->setEnabled(false);
    runFor(this, m_container.notifier(todosProvider).add(text),
           [this] {
               // The text is cleared only on success; after a failure it stays in the field so the
               // member can try again.
               m_field->setText(QString());
               m_adding = false;
               m_field->setEnabled(true);
           },
           [this](const AppException&) {
               showTlToast(this, tlCatalogue(this).deskHwTodoAddFailed());
               m_adding = false;
               m_field->setEnabled(true);
           });
}

// An id that is not in the last list received is ignored.
void DeskTodoWidget::complete(const QString& id) {
    const auto it = std::find_if(m_todos.cbegin(), m_todos.cend(), [&](const Todo& t) { return t->id == id; });
    if (it == m_todos.cend()) return;
    // A copy, because the rebuild below may replace m_todos and leave the iterator pointing at
    // nothing valid.
    const Todo todo = *it;
    // Must come before the rebuild, which reads this set to leave the row out.
    m_completing.insert(id);
    m_watcher->rebuild();
    runFor(this, m_container.notifier(todosProvider).toggle(todo), [] {},
           [this, id](const AppException&) {
               // The to-do shows again once its id is out of the set, so the removal comes before
               // the rebuild.
               m_completing.remove(id);
               m_watcher->rebuild();
               showTlToast(this, tlCatalogue(this).deskHwTodoFailed());
           });
}

}  // namespace tallowen
