/*
 * Builds the two dialogs around a project template: a preview that answers whether to use the
 * template, and a confirm dialog that creates a project from a library template. Both fill their
 * fixed widgets in the constructor, then let a StateWatcher run rebuild(), which reads an async
 * provider and puts the loaded data in place. The preview hands its answer back through the
 * overlay route, and showTemplatePreview awaits it as a bool. The confirm dialog keeps the start
 * date, the edited settings form and a busy flag as members, and create() sends them together with
 * the typed name. Its outcome reaches the caller through the `created` callback, not through a
 * return value.
 */
#include "desktop/pages/projects/desk_template_dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/colour_codes.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_value_keys.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/projects/desk_library_settings.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_templates_api.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The most task rows the preview builds. The heading still counts every task: with 75 tasks it
// ends in "75" and 60 rows follow.
constexpr int kPreviewTasks = 60;

// A rounded panel in the surface colour that holds a dialog's content.
class DialogPanel : public QWidget {
public:
    // `most` is both the hard maximum and the preferred width, see sizeHint().
    explicit DialogPanel(QSize most) : m_most(most) { setMaximumSize(most); }
    // The width is the full maximum whatever the content, while the height follows the layout up
    // to the cap. With a maximum of 560 by 640, content 400 high gives 560 by 400, and content 900
    // high gives 560 by 640. The layout belongs to the subclass, so the hint has no usable height
    // until one is installed.
    QSize sizeHint() const override {
        const QSize inner = layout() ? layout()->sizeHint() : QSize();
        return QSize(m_most.width(), qMin(m_most.height(), inner.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
    }

private:
    QSize m_most;
};

// A phase or status chip: the name on its colour at 16 % opacity.
class SwatchChip : public QWidget {
public:
    // A missing colour goes to colorFromHex as an empty string, so that function alone decides
    // what such a chip is painted with.
    SwatchChip(const QString& name, const std::optional<QString>& color) : m_color(colorFromHex(color.value_or(QString()))) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(9, 4, 9, 4);
        auto* label = new TlLabel(name);
        // Names come from the template's data. As plain text, characters such as < and & show as
        // typed and are not read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text);
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        // Replaces whatever alpha the parsed colour had. It is set on a copy, so m_color stays as
        // it was parsed.
        fill.setAlphaF(0.16f);
        p.fillPath(tlRoundedPath(QRectF(rect()), 7), fill);
    }

private:
    QColor m_color;
};

// The muted empty circle before a task of the preview.
class EmptyCircle : public QWidget {
public:
    EmptyCircle() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TlContext::tl(this).text3, 1.5));
        // The pen is centred on the outline, so half of its 1.5 px lies outside the ellipse. The
        // ring spans 0.75 to 13.25 and fits the 14 px widget without being clipped.
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    }
};

// A section heading of the preview, also announced as a heading to assistive technology. It sets
// no text format, so pass it catalogue text, not names from a template.
TlLabel* templateHeading(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    tlSetAccessibleRole(label, QAccessible::Heading);
    return label;
}

// Lays the phases or statuses out as chips that flow onto further rows. The caller receives a
// widget without a parent and has to put it into a layout.
QWidget* chipWrap(const QList<TemplateSwatch>& items) {
    auto* holder = new QWidget;
    auto* wrap = new TlWrapLayout(holder, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const TemplateSwatch& item : items) wrap->addWidget(new SwatchChip(item->name, item->color));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A narrower holder needs more rows, so its height depends on its width and the size policy
    // says so.
    policy.setHeightForWidth(true);
    holder->setSizePolicy(policy);
    return holder;
}

// The preview's body for the loaded detail.
QWidget* previewBody(const AppLocalizations& l10n, const TemplatePreview& detail) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (detail->description && !detail->description->isEmpty()) {
        auto* text = new TlLabel(*detail->description);
        text->setTextFormat(Qt::PlainText);
        text->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
        text->setWrapping(true);
        column->addWidget(text);
    }
    if (!detail->phases.isEmpty()) {
        column->addWidget(templateHeading(l10n.deskTemplatePhasesTitle()));
        column->addWidget(chipWrap(detail->phases));
    }
    if (!detail->statuses.isEmpty()) {
        column->addWidget(templateHeading(l10n.deskTemplateStatusesTitle()));
        column->addWidget(chipWrap(detail->statuses));
    }
    if (!detail->tasks.isEmpty()) {
        column->addWidget(templateHeading(l10n.deskTemplateTasksTitle() + QStringLiteral(" · ") +
                                          QString::number(detail->tasks.size())));
        for (int i = 0; i < qMin(kPreviewTasks, int(detail->tasks.size())); ++i) {
            const TemplatePreviewTask& task = detail->tasks.at(i);
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("previewTask"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            line->setSpacing(8);
            line->addWidget(new EmptyCircle);
            auto* name = new TlLabel(task->name);
            name->setTextFormat(Qt::PlainText);
            name->setStyleRole(&TlTextTheme::body, &TlColors::text);
            // Ignored drops the name's own width from the layout, and the stretch gives it what
            // the circle and the status leave. A long name therefore can't push the body wider
            // than the dialog, which has no horizontal scroll bar.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(name, 1);
            // A task without a status gets no label at all, so its name runs to the edge of the
            // row.
            if (task->status) {
                auto* status = new TlLabel(*task->status);
                status->setTextFormat(Qt::PlainText);
                status->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
                line->addWidget(status);
            }
            column->addWidget(row);
        }
    }
    // Takes up the spare height when the detail is shorter than the scroll area, which keeps the
    // sections at the top.
    column->addStretch(1);
    return body;
}

// The preview dialog: the template's name, its loaded detail, Close and "Use this template".
class TemplatePreviewDialog : public DialogPanel {
public:
    // `library` goes into the provider key next to the project's id, so the same id with the other
    // flag is a different entry.
    TemplatePreviewDialog(Container& container, ProjectTemplate project, bool library)
        : DialogPanel(QSize(560, 640)), m_container(container), m_key{project->id, library} {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 18);
        column->setSpacing(12);
        auto* title = new TlLabel(project->name);
        title->setTextFormat(Qt::PlainText);
        title->setStyleRole(&TlTextTheme::title, &TlColors::text);
        title->setWrapping(true);
        tlSetAccessibleRole(title, QAccessible::Heading);
        column->addWidget(title);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        // Keeps the dialog from shrinking to the height of the spinner while the detail loads.
        m_scroll->setMinimumHeight(260);
        // The scrolled body is made once; what it shows is kept by key, so a reload that brings the same
        // detail keeps the body and its scroll.
        auto* body = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(0, 0, 0, 0);
        m_body = new TlKeyedChildren(bodyColumn, 0);
        m_scroll->setWidget(body);
        // QScrollArea::setWidget turns the widget's background fill on, so it has to be turned off
        // after that call. Otherwise the body would cover the panel's rounded surface with the
        // palette colour.
        body->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::ghost);
        close->setCompact(true);
        // The bool given to close() is the dialog's answer, which showTemplatePreview receives:
        // false here, true from the "use" button.
        connect(close, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(false); });
        auto* use = new TlButton(l10n.deskUseTemplate(), TlButtonVariant::primary);
        use->setCompact(true);
        use->setObjectName(QStringLiteral("useTemplate"));
        connect(use, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(true); });
        buttons->addWidget(close);
        buttons->addWidget(use);
        column->addLayout(buttons);
        // Comes last because rebuild() uses both m_watcher and m_body. The first pass is then
        // started by hand, so the dialog has a body before it is shown.
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

private:
    void rebuild() {
        const AsyncValue<TemplatePreview> value = m_watcher->watch(templateDetailProvider(m_key));
        // The value is tested before the error. If a reload fails but the earlier detail is still
        // held, the detail stays on screen and the error view is not shown.
        if (value.hasValue()) {
            const TemplatePreview& detail = value.value();
            // The builder captures its own copy of the detail and doesn't depend on `value`, which
            // ends with this call.
            m_body->setParts({{m_detailKeys.key(QStringLiteral("detail"), detail),
                               [this, detail] { return previewBody(tlCatalogue(this), detail); }}});
        } else if (value.hasError()) {
            m_body->setParts({{QStringLiteral("error"), [this, &value]() -> QWidget* {
                                   auto* error = new TlErrorState(value.error(), true);
                                   // Retry drops the provider entry under the same key that
                                   // rebuild() watches, so the new result arrives there and
                                   // replaces the error view.
                                   connect(error, &TlErrorState::retry, this,
                                           [this] { m_container.invalidate(*templateDetailProvider(m_key)); });
                                   return error;
                               }}});
        } else {
            m_body->setParts({{QStringLiteral("loading"), [] {
                                   auto* holder = new QWidget;
                                   auto* centre = new QVBoxLayout(holder);
                                   centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
                                   return holder;
                               }}});
        }
    }

    Container& m_container;
    // Used for both watching and retrying; the two must name the same entry.
    TemplateKey m_key;
    StateWatcher* m_watcher;
    QScrollArea* m_scroll;
    TlKeyedChildren* m_body;
    TlValueKeys m_detailKeys;  // the body's key: a new one with each other detail
};

}  // namespace

// Returns the settings to send, or nullopt when there is nothing dependable to compare: no value,
// a failed load, or no form yet. The error test is needed besides the value test, because a failed
// reload can still carry an older value, and the dialog's form outlives that failure as well.
std::optional<JsonMap> libraryOverridesNow(const AsyncValue<LibrarySettings>& settings,
                                           const std::optional<LibrarySettingsForm>& form) {
    if (!settings.hasValue() || settings.hasError() || !form) return std::nullopt;
    return librarySettingsOverrides(settings.value()->included, *form);
}

QCoro::Task<bool> showTemplatePreview(QWidget* context, Container& container, ProjectTemplate project, bool library) {
    const std::optional<bool> use =
        co_await showDeskDialog<bool>(context, new TemplatePreviewDialog(container, std::move(project), library));
    // A dialog closed without an answer gives nullopt, which counts as not using the template.
    co_return use.value_or(false);
}

// The short form: the name field starts with the template's own name and the project gets the
// first of the project colours.
void showLibraryTemplateDialog(QWidget* context, Container& container, ProjectTemplate project,
                               std::function<void(const QString&)> created) {
    // Copied before the call below. The order in which arguments are evaluated is not fixed, so
    // reading project->name beside std::move(project) could read a moved-from object.
    const QString name = project->name;
    const QString colour = projectColourCodes().first();
    showLibraryTemplateDialog(context, container, std::move(project), name, colour, std::move(created));
}

// Opens the dialog and returns at once. The caller learns of a new project only through `created`.
void showLibraryTemplateDialog(QWidget* context, Container& container, ProjectTemplate project, QString name,
                               QString colour, std::function<void(const QString&)> created) {
    tlOpenDeskDialog(context, new DeskLibraryConfirmDialog(container, std::move(project), std::move(name),
                                                           std::move(colour), std::move(created)));
}

// The colour is fixed here, as no control in the dialog changes it. The start date begins as today
// in local time, taken from the clock provider, and must be set before the first rebuild() formats
// it.
DeskLibraryConfirmDialog::DeskLibraryConfirmDialog(Container& container, ProjectTemplate project, QString name,
                                                   QString colour, std::function<void(const QString&)> created,
                                                   QWidget* parent)
    : QWidget(parent), m_container(container), m_project(std::move(project)), m_colour(std::move(colour)),
      m_created(std::move(created)),
      m_start(localToday(*container.read(clockProvider))) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setMaximumWidth(440);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(10);
    // Reads m_project, since the parameter `project` was moved from in the initializer list.
    m_title = new TlLabel(l10n.deskCreateFromTemplateTitle(m_project->name));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    m_title->setWrapping(true);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    m_name = new TlTextField(l10n.projectName());
    m_name->setText(name);
    // Also cuts the text set just before: a template name of 120 characters starts out as its
    // first 100. QLineEdit counts UTF-16 units, so many emoji take two.
    m_name->lineEdit()->setMaxLength(100);
    column->addWidget(m_name);
    auto* dateCaption = new TlLabel(l10n.fieldStartDate());
    dateCaption->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    column->addWidget(dateCaption);
    // Has no text yet; rebuild() writes the date on it.
    m_date = new TlButton(QString(), TlButtonVariant::secondary);
    m_date->setCompact(true);
    m_date->setMinimumButtonHeight(34);
    m_date->setLeadingIcon(TlIcons::calendarToday);
    connect(m_date, &TlButton::clicked, this, [this] { pickDate(); });
    column->addWidget(m_date, 0, Qt::AlignLeft);
    auto* dateHint = new TlLabel(l10n.deskTemplateStartDateHint());
    dateHint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    dateHint->setWrapping(true);
    column->addWidget(dateHint);
    // Holds the place of the settings between the date hint and the error line. It stays empty
    // until rebuild() adds the editor, and for good if the template includes no settings.
    m_settingsSlot = new QWidget;
    auto* slotLayout = new QVBoxLayout(m_settingsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_settingsSlot);
    m_error = new TlLabel;
    m_error->setStyleRole(&TlTextTheme::body, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch(1);
    scroll->setWidget(content);
    // Repeated because setWidget has just switched the fill on again.
    content->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    // The buttons sit outside the scroll area, so Cancel and Create stay in view however long the
    // settings are.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 8, 24, 18);
    buttons->addStretch(1);
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    cancel->setCompact(true);
    connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(); });
    m_create = new TlButton(l10n.create(), TlButtonVariant::primary);
    m_create->setCompact(true);
    connect(m_create, &TlButton::clicked, this, [this] { create(); });
    buttons->addWidget(cancel);
    buttons->addWidget(m_create);
    outer->addLayout(buttons);
    // Made after all the widgets, because the first rebuild() already writes to the date button,
    // the slot and the create button.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // Waits for the event loop, as the dialog is not on screen while its constructor runs. The
    // line edit is the timer's context object, so nothing fires if the dialog is destroyed first.
    QTimer::singleShot(0, m_name->lineEdit(), [edit = m_name->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

DeskLibraryConfirmDialog::~DeskLibraryConfirmDialog() = default;

QSize DeskLibraryConfirmDialog::sizeHint() const {
    int height = 640;
    // Leaves a margin in low windows: a window 600 high gives 510, while one 800 high would give
    // 680 and is held at 640.
    if (const QWidget* top = window()) height = qMin(height, int(top->height() * 0.85));
    return QSize(440, height);
}

void DeskLibraryConfirmDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

QString DeskLibraryConfirmDialog::errorText() const {
    // isHidden() reports the explicit hide() and show() on the label itself. An error set while
    // the dialog is not on screen is therefore still returned, which isVisible() would miss.
    return m_error->isHidden() ? QString() : m_error->text();
}

void DeskLibraryConfirmDialog::setStartDate(const QDate& day) {
    // An invalid day is ignored, so m_start stays a date that can be shown and sent.
    if (day.isValid()) m_start = day;
    m_watcher->rebuild();
}

// Runs on provider changes and from setStartDate(), so each step must bear repeating: the form and
// the editor are made once, and the rest is simply written again.
void DeskLibraryConfirmDialog::rebuild() {
    m_date->setText(formatDateSkeleton(m_start, "yMMMd", tlLocale(this)));
    const AsyncValue<LibrarySettings> settings = m_watcher->watch(librarySettingsProvider(m_project->id));
    // The form is taken from the template once; later arrivals keep what the member edited.
    if (settings.hasValue() && !m_form) m_form = libraryFormFrom(settings.value()->values);
    // The editor is built only when the template includes settings, and m_settings guards against
    // a second one. Its callback stores each edited form in m_form, which is where create() reads
    // it.
    if (settings.hasValue() && m_form && !settings.value()->included.isEmpty() && !m_settings) {
        m_settings = new DeskLibrarySettings(m_container, settings.value()->included, *m_form,
                                             [this](const LibrarySettingsForm& form) { m_form = form; });
        m_settingsSlot->layout()->addWidget(m_settings);
    }
    // Puts the loading state back from m_busy, so a rebuild during a running write doesn't make
    // the button look ready.
    m_create->setLoading(m_busy);
}

void DeskLibraryConfirmDialog::pickDate() {
    const QDateTime now = m_container.read(clockProvider)->now();
    // The sheet works with a date and time, but only the date is read back. Noon keeps clear of
    // the clock changes that skip midnight in some time zones.
    runFor(this, showDateSheet(this, QDateTime(m_start, QTime(12, 0)), now, tlCatalogue(this).fieldStartDate()),
           [this](const std::optional<DateSheetResult>& result) {
               // A cleared date keeps the start date as it was.
               if (result && result->date) setStartDate(result->date->date());
           });
}

void DeskLibraryConfirmDialog::create() {
    // Stops a second click from creating a second project while the first request is running.
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The trimmed name is both checked and sent: " Launch " becomes "Launch", and a name of spaces
    // alone stops here with no request.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_error->setText(l10n.deskProjectNameRequired());
        m_error->show();
        return;
    }
    // Clears the message of an earlier attempt, so it doesn't stand beside a request that is now
    // running.
    m_error->hide();
    // The settings as they stand now; while they load or after they failed, none are sent.
    const AsyncValue<LibrarySettings> settings = m_container.read(librarySettingsProvider(m_project->id));
    const std::optional<JsonMap> overrides = libraryOverridesNow(settings, m_form);
    const auto api = m_container.read(projectTemplatesApiProvider);
    // Sends the start date even if the member never touched it, in which case it is the day the
    // dialog was opened. The overrides may be nullopt, and the project is then requested without
    // them.
    runDialogWrite<QString>(this, api->createFromLibrary(m_project->id, m_colour, name, overrides, m_start),
                            {.busy =
                                 [this](bool busy) {
                                     // The flag serves the guard above and later rebuilds; the
                                     // button is set directly because changing the flag triggers
                                     // no rebuild.
                                     m_busy = busy;
                                     m_create->setLoading(busy);
                                 },
                             .landed = m_created,
                             .failed = [this](const AppException& error) {
                                 // Only the message changes here. The name, the date and the
                                 // edited settings stay as they are, so the member can press
                                 // Create again.
                                 m_error->setText(errorMessage(tlCatalogue(this), error));
                                 m_error->show();
                             }});
}

}  // namespace tallowen

#include "moc_desk_template_dialogs.cpp"
