/*
 * Shows a task's description as a preview and, for someone who may edit, swaps it for an editor in
 * the same column. Text flows from stored HTML to lines when the editor opens and back to HTML
 * when it is compared or sent; the section counts as changed when that HTML differs from the
 * baseline taken at opening. The task detail provider feeds the preview, and saves go out through
 * its notifier. A save that the section outlives reports in the footer, while one sent from the
 * destructor reports to the window and keeps refused text in the shared draft store. The editing
 * flag has to be cleared before the preview is rebuilt, and it also decides whether the destructor
 * sends anything.
 */
#include "features/tasks/presentation/panel/desk_description.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/project_updates/data/project_updates_api.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/data/description_html.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The store is handed out as a shared pointer, so the callbacks of a pending save can hold it
// after the section that started the save is gone.
const Provider<std::shared_ptr<DescriptionDrafts>> descriptionDraftsProvider(
    [](Ref) { return std::make_shared<DescriptionDrafts>(); }, ProviderOptions{false, "descriptionDraftsProvider"});

// The two levels of optional mean different things: the outer one is empty when the task has no
// draft, the inner one when the draft is a blank description. After keep("t", nullopt), draft("t")
// is a set value that holds none, and open() then starts with an empty editor.
std::optional<std::optional<QString>> DescriptionDrafts::draft(const QString& taskId) const {
    const auto it = m_drafts.constFind(taskId);
    if (it == m_drafts.constEnd()) return std::nullopt;
    return *it;
}

// A second draft for the same task replaces the first.
void DescriptionDrafts::keep(const QString& taskId, std::optional<QString> html) {
    m_drafts.insert(taskId, std::move(html));
}

void DescriptionDrafts::drop(const QString& taskId) {
    m_drafts.remove(taskId);
}

// Each line is split on its own, so a word never joins across two lines. "Fix  login" followed by
// an empty line gives 2 + 0 = 2, because the empty pieces are skipped.
int descriptionWordCount(const QList<DocLine>& lines) {
    static const QRegularExpression kSpace(QStringLiteral("\\s+"));
    int words = 0;
    for (const DocLine& line : lines) words += int(line->text.text().split(kSpace, Qt::SkipEmptyParts).size());
    return words;
}

namespace {

// The preview of an editor: one button over the whole description; a click on a link inside opens the link.
class PreviewButton : public QAbstractButton {
public:
    explicit PreviewButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The size comes from the layout that rebuildPreview() puts inside; 200 by 24 serves only
    // while there is none.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 24); }

protected:
    // The description is drawn by the child widgets, so the button itself adds nothing but the
    // focus mark.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus() || !tlShowsFocusMark(this)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8));
    }
};

// The editor's frame: the surface, outlined in the primary colour at half strength.
class EditorBox : public QWidget {
public:
    explicit EditorBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // The half pixel inset keeps the 1 px pen inside the widget: at a width of 100 the outline
        // runs from 0.5 to 99.5 and fills whole pixels instead of being cut at the edge.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, colors.surface);
        p.setPen(QPen(tlWithAlpha(colors.primary, 0.5), 1));
        p.drawPath(shape);
    }
};

// A line one pixel high between the editor and its footer; the colour is read at each paint, so it
// follows the theme.
class FooterRule : public QWidget {
public:
    explicit FooterRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().border);
    }
};

// The candidates of "@" in the description: the people of the task's project.
QCoro::Task<QList<DocMenuItem>> memberItems(std::shared_ptr<ProjectUpdatesApi> api, QString projectId) {
    // The parameters are taken by value on purpose: the coroutine keeps its own copies while it
    // waits for the people.
    QList<DocMenuItem> items;
    const QList<UpdatePerson> people = co_await api->people(projectId);
    for (const UpdatePerson& person : people) items.append({.id = person.id, .label = person.name});
    co_return items;
}

// Watching, saving and saving on close all build their key here, so they reach the same task
// detail.
TaskDetailKey detailKeyOf(const TaskKey& key) {
    return TaskDetailKey{key.projectId, key.taskId};
}

}  // namespace

DeskDescription::DeskDescription(Container& container, TaskKey key, std::optional<QString> description,
                                 std::optional<QString> parentTaskId, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_description(std::move(description)),
      m_parentTaskId(std::move(parentTaskId)), m_canEdit(canEdit) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 6, 0, 6);
    m_column->setSpacing(8);
    auto* heading = new TlLabel(tlCatalogue(this).deskColDescription(), this);
    heading->setStyleRole(&TlTextTheme::titleSmall, &TlColors::text);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    m_column->addWidget(heading);
    // The loaded task's description, once there is one, is the one shown: it follows saves and edits made
    // elsewhere.
    m_watcher = new StateWatcher(m_container, this, [this] {
        const auto detail = m_watcher->watch(taskDetailProvider(detailKeyOf(m_key)));
        // The comparison spares a rebuild when something else in the detail changed.
        if (detail.hasValue() && detail.value()->description != m_description) {
            m_description = detail.value()->description;
            // While the editor is open only the stored description moves on; the typed lines and
            // the baseline stay as they are. The preview catches up when the editor closes.
            if (!m_editing) rebuildPreview();
        }
    });
    // The callback goes through m_watcher, so this run has to come after the assignment.
    m_watcher->rebuild();
    rebuildPreview();
}

// Cancel and Escape clear m_editing, so text given up that way is not sent here. This body runs
// before the members and the base widget are destroyed, which is why the lines and the window can
// still be read.
DeskDescription::~DeskDescription() {
    if (m_editing && isDirty()) saveOnClose();
}

std::optional<QString> DeskDescription::current() const {
    return DescriptionHtml::fromLines(m_lines);
}

// Both sides have been through fromLines(), so HTML that is merely written differently does not
// count as a change.
bool DeskDescription::isDirty() const {
    return current() != m_baseline;
}

void DeskDescription::rebuildPreview() {
    // The formatted view is the preview itself or a child of it, so it goes with this delete and
    // its pointer must be cleared too.
    delete m_preview;
    m_preview = nullptr;
    m_view = nullptr;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<DocLine> lines = DescriptionHtml::toLines(m_description);
    QWidget* content = nullptr;
    if (!lines.isEmpty()) {
        m_view = new DescriptionView(lines, 120);
        content = m_view;
    } else {
        auto* placeholder = new TlLabel(m_canEdit ? l10n.deskDescriptionAdd() : l10n.none());
        placeholder->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
        content = placeholder;
    }
    // Someone who may edit gets the content wrapped in a button that opens the editor; for others
    // the content stands alone and does not react as a whole.
    if (m_canEdit) {
        auto* button = new PreviewButton(this);
        button->setAccessibleName(l10n.editDescription());
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(0, 2, 0, 2);
        inside->addWidget(content);
        connect(button, &QAbstractButton::clicked, this, &DeskDescription::open);
        m_preview = button;
    } else {
        content->setParent(this);
        m_preview = content;
    }
    m_column->addWidget(m_preview);
    // Callers that close the editor clear m_editing first; otherwise the new preview would stay
    // hidden.
    m_preview->setVisible(!m_editing);
}

void DeskDescription::open() {
    // A second call during editing would replace the typed lines with the stored ones.
    if (!m_canEdit || m_editing) return;
    const QList<DocLine> stored = DescriptionHtml::toLines(m_description);
    // The baseline takes the round trip through lines, the same way the edited text will, so an
    // untouched description compares equal.
    m_baseline = DescriptionHtml::fromLines(stored);
    m_lines = stored;
    // A description that could not be sent earlier in this run comes back as it was typed.
    const std::shared_ptr<DescriptionDrafts> drafts = m_container.read(descriptionDraftsProvider);
    // The baseline stays the stored text, so with "a" stored and "b" as draft the editor opens as
    // changed and Save is enabled at once.
    if (const auto draft = drafts->draft(m_key.taskId)) m_lines = DescriptionHtml::toLines(*draft);
    m_error.reset();
    // Lines, baseline and error have to be in place before showEditor(), which passes the lines to
    // the editor and fills the footer from them.
    m_editing = true;
    showEditor(true);
}

void DeskDescription::showEditor(bool show) {
    if (m_preview) m_preview->setVisible(!show);
    if (!show) {
        // Later: this may run inside a key press or a click of the editor itself.
        if (m_box) {
            m_box->hide();
            m_box->deleteLater();
        }
        // The box lives until the event loop deletes it, but the pointers are cleared now, so
        // syncFooter() and eventFilter() already see no editor.
        m_box = nullptr;
        m_editor = nullptr;
        m_words = nullptr;
        m_errorLabel = nullptr;
        m_cancelButton = nullptr;
        m_saveButton = nullptr;
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    m_box = new EditorBox(this);
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_editor = new DocEditor({.projectId = m_key.projectId,
                              .loadPeople = [api = m_container.read(projectUpdatesApiProvider),
                                             projectId = m_key.projectId] { return memberItems(api, projectId); },
                              .initialLines = m_lines,
                              .onChanged =
                                  [this](const QList<DocLine>& lines) {
                                      m_lines = lines;
                                      syncFooter();
                                  },
                              .onTapOutside = [this] { save(); }},
                             m_box);
    // The region is the whole box and not the editor alone, so the footer with Cancel belongs to
    // it; a click outside saves.
    m_editor->setTapRegion(m_box);
    // A filter sees only the events of the object it is installed on, so the text field and the
    // editor around it each need one for Escape.
    m_editor->textEdit()->installEventFilter(this);
    m_editor->installEventFilter(this);
    column->addWidget(m_editor);
    column->addWidget(new FooterRule(m_box));
    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(12, 8, 8, 8);
    footer->setSpacing(10);
    m_words = new TlLabel(QString(), m_box);
    m_words->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    footer->addWidget(m_words);
    m_errorLabel = new TlLabel(QString(), m_box);
    m_errorLabel->setStyleRole(&TlTextTheme::bodySmall, &TlColors::redText);
    m_errorLabel->setWrapping(true, 2);
    // Ignoring the label's own width keeps a long error from widening the panel; it gets the space
    // left between the word count and the buttons.
    m_errorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(m_errorLabel, 1);
    m_cancelButton = new TlButton(l10n.cancel(), TlButtonVariant::ghost, m_box);
    m_cancelButton->setCompact(true);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &DeskDescription::discard);
    footer->addWidget(m_cancelButton);
    m_saveButton = new TlButton(l10n.save(), TlButtonVariant::primary, m_box);
    m_saveButton->setCompact(true);
    m_saveButton->setMinimumButtonHeight(32);
    connect(m_saveButton, &QAbstractButton::clicked, this, &DeskDescription::save);
    footer->addWidget(m_saveButton);
    column->addLayout(footer);
    m_column->addWidget(m_box);
    syncFooter();
}

// Brings the footer in line with the lines, the error and the saving flag; whoever changes one of
// these while the editor is open calls it afterwards.
void DeskDescription::syncFooter() {
    if (!m_box) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_words->setText(l10n.deskDescriptionWords(descriptionWordCount(m_lines)));
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_cancelButton->setEnabled(!m_saving);
    m_saveButton->setLoading(m_saving);
    m_saveButton->setEnabled(isDirty() && !m_saving);
}

// The typed lines are left as they are, since open() fills them anew. A save already on its way is
// not stopped; its callbacks find m_editing false and leave the preview alone.
void DeskDescription::discard() {
    if (!m_editing) return;
    m_editing = false;
    m_error.reset();
    showEditor(false);
    rebuildPreview();
}

void DeskDescription::save() {
    if (m_saving || !m_editing) return;
    // Nothing changed, so a click outside or Save closes the editor without a request.
    if (!isDirty()) {
        discard();
        return;
    }
    m_saving = true;
    m_error.reset();
    // The sent text is fixed here because typing can go on during the save. If "a" is sent and the
    // editor holds "ab" when the answer comes, the baseline becomes "a" and the editor stays open
    // with "ab" unsaved.
    const std::optional<QString> html = current();
    syncFooter();
    QPointer<DeskDescription> self(this);
    const QString taskId = m_key.taskId;
    const std::shared_ptr<DescriptionDrafts> drafts = m_container.read(descriptionDraftsProvider);
    runFor(this, m_container.notifier(taskDetailProvider(detailKeyOf(m_key))).setDescriptionHtml(html),
           [self, html, drafts, taskId] {
               // The draft is dropped before the check on the section: the service has the newer
               // text whether or not the section still exists.
               drafts->drop(taskId);
               if (!self) return;
               self->m_saving = false;
               self->m_baseline = html;
               if (!self->m_editing) return;  // left with Escape meanwhile
               if (self->isDirty()) {
                   self->syncFooter();  // typed during the save: the editor stays
               } else {
                   self->m_editing = false;
                   self->showEditor(false);
                   self->rebuildPreview();
               }
           },
           [self](const AppException& error) {
               if (!self) return;
               // The text stays in the editor for another try; only a save on close turns refused
               // text into a draft.
               self->m_saving = false;
               if (!self->m_editing) return;
               self->m_error = errorMessage(tlCatalogue(self), error);
               self->syncFooter();
           });
}

void DeskDescription::saveOnClose() {
    // The section is going away: the write is held by a subscription of its own until the service answers.
    Container* container = &m_container;
    const TaskDetailKey key = detailKeyOf(m_key);
    const std::optional<QString> html = current();
    // A section that is its own window is being destroyed, so there is nowhere to show an error.
    // The weak pointer covers a window that closes before the answer.
    QPointer<QWidget> window(this->window() != this ? this->window() : nullptr);
    const std::shared_ptr<DescriptionDrafts> drafts = m_container.read(descriptionDraftsProvider);
    // The lambda captures nothing and takes its values as parameters: captures would die with the
    // lambda at the end of this function, while parameters live in the coroutine until it
    // finishes.
    auto send = [](Container* container, TaskDetailKey key, std::optional<QString> html) -> QCoro::Task<> {
        // The listener does nothing; the subscription keeps the task detail in use until the write
        // below has finished.
        Subscription keep = container->listen(taskDetailProvider(key), [](const auto*, const auto&) {});
        co_await container->notifier(taskDetailProvider(key)).setDescriptionHtml(html);
    };
    const QString taskId = key.taskId;
    // The application is the context here because the section is already in its destructor.
    runFor(
        qApp, send(container, key, html), [drafts, taskId] { drafts->drop(taskId); },
        [drafts, taskId, html, window](const AppException& error) {
            // Kept even when no window is left to tell, so the next open() finds the text.
            drafts->keep(taskId, html);
            if (window) showErrorSnack(window, error.toExceptionPtr());
        });
}

bool DeskDescription::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes an open suggestion menu or format bubble first; only the next one leaves the editor.
    if (m_editing && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !(m_editor && (m_editor->isMenuOpen() || m_editor->formatBubble()))) {
        discard();
        // Reporting the key as handled keeps it from the editor, which has just been hidden.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen
