/*
 * Shows the account-setup survey as a dialog of three steps and sends the answers. Each click
 * changes m_answers or another state field and then calls refresh(), which derives the whole
 * display from m_step, m_phase and m_answers. The survey's definition is requested on
 * construction, while the user is still answering; send() uses it, waits for it or asks for it
 * again. The phase goes from asking to sending and then to done, or back to asking after a
 * failure. showDeskSurvey() opens the dialog and yields true only when it closed after a
 * successful submission.
 */
#include "features/survey/presentation/desk_survey_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "features/survey/application/survey_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Width of the content alone; sizeHint() adds the side margins of 24 each.
constexpr int kContentWidth = 680;
// How long the thanks stay visible before the dialog closes by itself.
constexpr int kCloseDelayMs = 2000;
constexpr TlIcon kRadioOn{0xe837};
constexpr TlIcon kRadioOff{0xe836};
constexpr TlIcon kBoxOn{0xe834};
constexpr TlIcon kBoxOff{0xe835};

// The first member of each option is the key that is stored in the answers and sent to the
// service; the second is the translated label. Changing a key changes the data sent, while
// changing a label does not.
QList<SurveyOption> organizationOptions(const AppLocalizations& l) {
    return {{"freelancer", l.svyOrgFreelancer(), {}},          {"startup", l.svyOrgStartup(), {}},
            {"small_medium_business", l.svyOrgSmallMediumBusiness(), {}}, {"agency", l.svyOrgAgency(), {}},
            {"enterprise", l.svyOrgEnterprise(), {}},          {"other", l.svyOrgOther(), {}}};
}

QList<SurveyOption> roleOptions(const AppLocalizations& l) {
    return {{"founder_ceo", l.svyRoleFounderCeo(), {}},
            {"project_manager", l.svyRoleProjectManager(), {}},
            {"software_developer", l.svyRoleSoftwareDeveloper(), {}},
            {"designer", l.svyRoleDesigner(), {}},
            {"operations", l.svyRoleOperations(), {}},
            {"other", l.svyRoleOther(), {}}};
}

QList<SurveyOption> useCaseOptions(const AppLocalizations& l) {
    // The only group with descriptions. OptionButton paints them after the label, and they are
    // never part of the answer.
    return {{"task_management", l.svyUseTaskManagement(), l.svyUseTaskManagementDesc()},
            {"team_collaboration", l.svyUseTeamCollaboration(), l.svyUseTeamCollaborationDesc()},
            {"resource_planning", l.svyUseResourcePlanning(), l.svyUseResourcePlanningDesc()},
            {"client_communication", l.svyUseClientCommunication(), l.svyUseClientCommunicationDesc()},
            {"time_tracking", l.svyUseTimeTracking(), l.svyUseTimeTrackingDesc()},
            {"other", l.svyUseOther(), l.svyUseOtherDesc()}};
}

QList<SurveyOption> heardOptions(const AppLocalizations& l) {
    return {{"google_search", l.svyHeardGoogleSearch(), {}}, {"twitter", l.svyHeardTwitter(), {}},
            {"linkedin", l.svyHeardLinkedin(), {}},          {"friend_colleague", l.svyHeardFriendColleague(), {}},
            {"blog_article", l.svyHeardBlogArticle(), {}},   {"other", l.svyHeardOther(), {}}};
}

// Wrapping is on unless switched off; the short progress and count lines switch it off.
TlLabel* styledLabel(const QString& text, const TlTextStyle& style, TlColorRole color, bool wrap = true) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    label->setWrapping(wrap);
    return label;
}

// A title and a body line, centred, with 18 below.
void addHeading(QVBoxLayout* column, const TlTextTheme& text, const QString& title, const QString& body) {
    TlLabel* heading = styledLabel(title, text.title, &TlColors::text);
    heading->setAlignment(Qt::AlignHCenter);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    column->addSpacing(4);
    TlLabel* line = styledLabel(body, text.bodyMedium, &TlColors::text3);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    column->addSpacing(18);
}

void addQuestion(QVBoxLayout* column, const TlTextTheme& text, const QString& question) {
    column->addWidget(styledLabel(question, text.heading, &TlColors::text));
    column->addSpacing(8);
}

}  // namespace

// One choice: a rounded box with a radio circle or a tick box, the label and its description.
class DeskSurveyDialog::OptionButton : public TlButtonBase {
public:
    OptionButton(const SurveyOption& option, bool multiple, int group)
        : TlButtonBase(0.98), group(group), m_option(option), m_multiple(multiple) {
        // The button does not toggle itself. A click only reports, and refresh() sets `chosen`
        // from the answers, so the picture cannot drift from the data.
        setCheckable(false);
        // The joined text serves for measuring in heightForWidth(); paintEvent() draws label and
        // description separately, with the same dash between them.
        setText(option.description.isEmpty() ? option.label : option.label + QStringLiteral(" – ") + option.description);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
    }
    const SurveyOption& option() const { return m_option; }
    // 0 organisation, 1 role, 2 use case, 3 discovery.
    const int group;
    // Written by refresh() alone, which also announces the change and repaints; setting it
    // elsewhere would skip both.
    bool chosen = false;

    QAccessible::Role accessibleRole() const override {
        return m_multiple ? QAccessible::CheckBox : QAccessible::RadioButton;
    }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.checkable = true;
        // Since the button itself is not checkable, the base class knows nothing of the choice,
        // and it is filled in here after the base class has set its part.
        state.checked = chosen;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QFontMetrics metrics(tlFont(13, 600));
        // The subtracted 46 are the left inset 10, the icon 18, the gap 8 and the right inset 10,
        // the same as the text box in paintEvent(). A width of 300 leaves 254 for the text; very
        // narrow widths are held at 40. Change both places together.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(40, width - 10 - 18 - 8 - 10), 1000),
                                                  Qt::TextWordWrap, text());
        // One line counts as at least 18, the icon's height, and 9 are added above and below, so
        // the smallest button is 36 high.
        return std::max(18, bounds.height()) + 18;
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    QSize minimumSizeHint() const override { return {120, 36}; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Return moves on to the next step (the dialog's key); Space chooses.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return event->ignore();
        TlButtonBase::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // The half-pixel inset centres the 1-wide outline on whole pixels, so it is neither
        // blurred nor cut off at the edge.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
        if (chosen) p.fillPath(shape, colors.primarySoft);
        p.setPen(QPen(chosen ? colors.primary : colors.border, 1));
        p.drawPath(shape);
        tlPaintInk(p, this, shape, inkState());
        // Centred vertically: in a button 36 high the icon starts at 9.
        const QRectF icon(10, (height() - 18) / 2.0, 18, 18);
        const TlIcon glyph = m_multiple ? (chosen ? kBoxOn : kBoxOff) : (chosen ? kRadioOn : kRadioOff);
        glyph.paint(p, icon, 18, chosen ? colors.primary : colors.text3);
        const QRectF textBox(36, 9, width() - 46, height() - 18);
        QFont font = tlFont(13, 600);
        p.setFont(font);
        p.setPen(chosen ? colors.primaryText : colors.text);
        if (m_option.description.isEmpty()) {
            p.drawText(textBox, Qt::AlignVCenter | Qt::TextWordWrap, m_option.label);
        } else {
            // The label, then " – " and the description in the lighter colour and weight.
            const QFontMetricsF metrics(font);
            const QString head = m_option.label + QStringLiteral(" – ");
            // Measured with the semi-bold font that draws the label, before the painter changes to
            // the lighter one; the description begins exactly where this width ends.
            const qreal headWidth = metrics.horizontalAdvance(head);
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, head);
            p.setFont(tlFont(13, 400));
            p.setPen(colors.text3);
            // Only the room left after the label is available to the description, which is
            // shortened with an ellipsis if it does not fit.
            const QRectF rest = textBox.adjusted(headWidth, 0, 0, 0);
            p.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(p.font()).elidedText(m_option.description, Qt::ElideRight, rest.width()));
        }
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    SurveyOption m_option;
    bool m_multiple;
};

// The green box of thanks under the discovery options.
class SurveySoftBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 10), TlTheme::of(this).colors().greenSoft);
    }
};

// The tick line "Don't show this survey again": the box before the text; the line takes the taps.
class DontShowLine : public TlButtonBase {
public:
    DontShowLine(const QString& label, TlCheckBox* box) : TlButtonBase(1), m_box(box) {
        setText(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The box and the label let mouse events through to the line, so a click anywhere on it
        // arrives as one click of this button. The box also takes no focus, which leaves a single
        // tab stop.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        row->addWidget(box);
        auto* text = new TlLabel(label);
        text->setFixedStyle(TlTheme::of(this).text().body, &TlColors::text3);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        row->addStretch(1);
        setFocusPolicy(Qt::StrongFocus);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.checkable = true;
        // The box is the source of the state here; refresh() keeps it equal to m_dontShowAgain.
        state.checked = m_box->isChecked();
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 6));
    }

private:
    TlCheckBox* m_box;
};

// Builds all parts once; later changes only show, hide or relabel them. The three steps have to
// exist before refresh() runs, because it uses the count line of the second step and the thanks
// box of the third without checking them.
DeskSurveyDialog::DeskSurveyDialog(Container& container, const QWidget* context, QWidget* parent)
    : QWidget(parent), m_container(container), m_l10n(tlCatalogueHandle(context ? static_cast<const QObject*>(context) : this)) {
    const AppLocalizations& l10n = *m_l10n;
    const TlTextTheme& text = TlTheme::of(this).text();
    setAccessibleName(l10n.svyTitle());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(0);

    // Title with the close icon.
    m_titleRow = new QWidget;
    auto* titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 16);
    m_title = styledLabel(l10n.svyTitle(), text.titleLarge.withWeight(700), &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    titleRow->addWidget(m_title, 1);
    m_closeIcon = new TlIconButton(TlIcons::close, l10n.svySkip(), 32);
    m_closeIcon->setIconColorRole(&TlColors::text3);
    // The close icon is a skip, not a plain close: it is recorded by the rules exactly as the Skip
    // button is.
    connect(m_closeIcon, &QAbstractButton::clicked, this, &DeskSurveyDialog::skip);
    titleRow->addWidget(m_closeIcon, 0, Qt::AlignTop);
    column->addWidget(m_titleRow);

    // The phases: asking (scrolling), sending, done.
    m_phases = new QStackedWidget;
    auto* asking = new QWidget;
    auto* askColumn = new QVBoxLayout(asking);
    askColumn->setContentsMargins(0, 0, 0, 0);
    askColumn->setSpacing(0);
    auto* progressLine = new QHBoxLayout;
    m_stepLine = styledLabel(QString(), text.captionStrong, &TlColors::text3, false);
    m_percent = styledLabel(QString(), text.caption, &TlColors::text3, false);
    progressLine->addWidget(m_stepLine, 1);
    progressLine->addWidget(m_percent);
    askColumn->addLayout(progressLine);
    askColumn->addSpacing(6);
    m_progress = new TlProgressBar(1.0 / 3, 6);
    askColumn->addWidget(m_progress);
    askColumn->addSpacing(18);
    m_steps = new QStackedWidget;
    // Built in step order, so the stack's index equals m_step and m_options begins with the first
    // organisation option.
    for (int i = 0; i < 3; ++i) m_steps->addWidget(buildStep(i));
    askColumn->addWidget(m_steps);
    askColumn->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(asking);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the background fill on; without it the page would cover
    // the dialog's own rounded background.
    asking->setAutoFillBackground(false);
    m_phases->addWidget(m_scroll);

    auto* sending = new QWidget;
    auto* sendColumn = new QVBoxLayout(sending);
    sendColumn->setContentsMargins(40, 40, 40, 40);
    sendColumn->addStretch(1);
    sendColumn->addWidget(new TlSpinner(36), 0, Qt::AlignHCenter);
    sendColumn->addSpacing(16);
    TlLabel* submitting = styledLabel(l10n.svySubmitting(), text.bodyMedium, &TlColors::text2);
    submitting->setAlignment(Qt::AlignHCenter);
    sendColumn->addWidget(submitting);
    sendColumn->addStretch(1);
    m_phases->addWidget(sending);

    auto* done = new QWidget;
    auto* doneColumn = new QVBoxLayout(done);
    doneColumn->setContentsMargins(32, 32, 32, 32);
    doneColumn->setSpacing(0);
    // An empty label that only reserves the 56 by 56 space. The dialog's paintEvent() finds it by
    // its object name and draws the tick there, so the name must match in both places.
    auto* check = new QLabel;
    check->setFixedSize(56, 56);
    check->setObjectName(QStringLiteral("doneIcon"));
    doneColumn->addWidget(check, 0, Qt::AlignHCenter);
    doneColumn->addSpacing(14);
    TlLabel* doneTitle = styledLabel(l10n.svyDoneTitle(), text.headline, &TlColors::text);
    doneTitle->setAlignment(Qt::AlignHCenter);
    doneColumn->addWidget(doneTitle);
    doneColumn->addSpacing(6);
    TlLabel* doneBody = styledLabel(l10n.svyDoneSubtitle(), text.bodyMedium, &TlColors::text3);
    doneBody->setAlignment(Qt::AlignHCenter);
    doneColumn->addWidget(doneBody);
    m_phases->addWidget(done);
    column->addWidget(m_phases, 1);

    // Actions.
    m_actions = new QWidget;
    auto* actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 16, 0, 0);
    actions->setSpacing(10);
    m_dontShowBox = new TlCheckBox(false);
    auto* dontShow = new DontShowLine(l10n.svyDontShow(), m_dontShowBox);
    // The click flips the stored flag, and refresh() then sets the box from it; the box is never
    // toggled directly.
    connect(dontShow, &QAbstractButton::clicked, this, [this] { setDontShowAgain(!m_dontShowAgain); });
    actions->addWidget(dontShow, 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    m_skip = new TlButton(l10n.svySkip(), TlButtonVariant::secondary);
    m_previous = new TlButton(l10n.svyPrevious(), TlButtonVariant::secondary);
    m_next = new TlButton(l10n.svyNext(), TlButtonVariant::primary);
    for (TlButton* button : {m_skip, m_previous, m_next}) {
        button->setCompact(true);
        button->setMinimumButtonHeight(36);
        button->setFixedHeight(36);
    }
    buttons->addWidget(m_skip);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    // The gap is a widget of its own so that it can be hidden together with the Previous button;
    // fixed spacing in the layout would remain on the first step.
    m_previousGap = new QWidget;
    m_previousGap->setFixedWidth(8);
    buttons->addWidget(m_previousGap);
    buttons->addWidget(m_next);
    actions->addLayout(buttons);
    column->addWidget(m_actions);
    connect(m_skip, &QAbstractButton::clicked, this, &DeskSurveyDialog::skip);
    connect(m_previous, &QAbstractButton::clicked, this, &DeskSurveyDialog::previous);
    connect(m_next, &QAbstractButton::clicked, this, &DeskSurveyDialog::next);

    // Requested early so that the question ids are usually there by the time the last step is
    // finished. A failure at this point shows nothing, since m_sendWhenReady is not set yet.
    requestDefinition();
    refresh();
}

DeskSurveyDialog::~DeskSurveyDialog() = default;

void DeskSurveyDialog::focusFirstOption() {
    if (!m_options.isEmpty()) m_options.first()->setFocus(Qt::OtherFocusReason);
}

// Takes the layout's height and reduces it by what the current step has above 70 % of the window.
// In a window 800 high the limit is 560: a step of 640 plus 60 makes 700, so 140 are taken off.
// The result stays 32 below the window's height but is never less than 240, and that minimum wins
// in a very small window.
QSize DeskSurveyDialog::sizeHint() const {
    int height = layout()->sizeHint().height();
    if (const QWidget* window = this->window(); window && window != this) {
        // The steps scroll beyond 70 % of the window's height.
        const int steps = m_steps->currentWidget()->sizeHint().height() + 60;
        const int cap = int(window->height() * 0.7);
        height = height - std::max(0, steps - cap);
        height = std::min(height, window->height() - 32);
    }
    return {kContentWidth + 48, std::max(height, 240)};
}

void DeskSurveyDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlDialogTheme& theme = TlTheme::of(this).components().dialog;
    p.fillPath(tlRoundedPath(QRectF(rect()), theme.radius), theme.background);
    if (m_phase == Phase::done) {
        if (const QWidget* icon = findChild<QWidget*>(QStringLiteral("doneIcon"))) {
            // The label sits inside nested pages, so its corner is mapped to the dialog's
            // coordinates before painting.
            const QRectF box(icon->mapTo(this, QPoint(0, 0)), QSizeF(icon->size()));
            TlIcons::checkCircle.paint(p, box, 56, TlTheme::of(this).colors().green);
        }
    }
}

// Lays out single-choice options in two equal columns and appends each button to m_options, where
// refresh() finds it by its group and key. `pick` receives the key of the clicked option.
QWidget* DeskSurveyDialog::optionGrid(const QList<SurveyOption>& options, int group,
                                      std::function<void(const QString&)> pick) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new OptionButton(options[i], false, group);
        // Filled row by row: option 3 lands in row 1, column 1, and six options make three rows.
        layout->addWidget(button, i / 2, i % 2);
        // The key is copied into the handler because the option list is usually a temporary that
        // is gone when the click comes. The phase check keeps the answers fixed once sending has
        // begun.
        connect(button, &QAbstractButton::clicked, this, [this, pick, key = options[i].key] {
            if (m_phase != Phase::asking) return;
            pick(key);
        });
        m_options.append(button);
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

// Creates one page and the widgets that belong to it. Steps 0 and 2 use optionGrid(); step 1 has
// its own loop because its options are tick boxes in a single column.
QWidget* DeskSurveyDialog::buildStep(int step) {
    const AppLocalizations& l10n = *m_l10n;
    const TlTextTheme& text = TlTheme::of(this).text();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (step == 0) {
        addHeading(column, text, l10n.svyAboutTitle(), l10n.svyAboutBody());
        addQuestion(column, text, l10n.svyOrgQuestion());
        column->addWidget(optionGrid(
            organizationOptions(l10n), 0, [this](const QString& key) { chooseOrganization(key); }));
        column->addSpacing(18);
        addQuestion(column, text, l10n.svyRoleQuestion());
        column->addWidget(
            optionGrid(roleOptions(l10n), 1, [this](const QString& key) { chooseRole(key); }));
    } else if (step == 1) {
        addHeading(column, text, l10n.svyNeedsTitle(), l10n.svyNeedsBody());
        addQuestion(column, text, l10n.svyNeedsQuestion());
        const QList<SurveyOption> uses = useCaseOptions(l10n);
        auto* list = new QWidget;
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(4);
        for (const SurveyOption& option : uses) {
            auto* button = new OptionButton(option, true, 2);
            connect(button, &QAbstractButton::clicked, this, [this, key = option.key] {
                if (m_phase == Phase::asking) toggleUseCase(key);
            });
            listColumn->addWidget(button);
            m_options.append(button);
        }
        column->addWidget(list);
        m_selectedCount = styledLabel(QString(), text.body, &TlColors::text3, false);
        column->addSpacing(6);
        column->addWidget(m_selectedCount);
        column->addSpacing(18);
        column->addWidget(styledLabel(l10n.svyToolsLabel(), text.heading, &TlColors::text));
        column->addSpacing(8);
        m_tools = new QPlainTextEdit;
        m_tools->setPlaceholderText(l10n.svyToolsHint());
        // Tab leaves the field instead of inserting a tab character, so the keyboard can get to
        // the buttons below.
        m_tools->setTabChangesFocus(true);
        m_tools->setAccessibleName(l10n.svyToolsLabel());
        const int line = QFontMetrics(m_tools->font()).lineSpacing();
        // Room for three to five lines plus 16 for the frame and margins: with a line spacing of
        // 16 that is 64 to 96. Longer text scrolls inside the field.
        m_tools->setMinimumHeight(line * 3 + 16);
        m_tools->setMaximumHeight(line * 5 + 16);
        // Kept as typed, without a refresh(), since no other part of the display depends on it;
        // surveyResponseBody() trims it on sending.
        connect(m_tools, &QPlainTextEdit::textChanged, this, [this] { m_answers.previousTools = m_tools->toPlainText(); });
        column->addWidget(m_tools);
    } else {
        addHeading(column, text, l10n.svyDiscoveryTitle(), l10n.svyDiscoveryBody());
        addQuestion(column, text, l10n.svyDiscoveryQuestion());
        column->addWidget(
            optionGrid(heardOptions(l10n), 3, [this](const QString& key) { chooseHowHeard(key); }));
        m_thanksBox = new QWidget;
        auto* thanksOuter = new QVBoxLayout(m_thanksBox);
        thanksOuter->setContentsMargins(0, 18, 0, 0);
        auto* thanks = new SurveySoftBox;
        auto* thanksColumn = new QVBoxLayout(thanks);
        thanksColumn->setContentsMargins(14, 14, 14, 14);
        thanksColumn->setSpacing(4);
        TlLabel* thanksTitle = styledLabel(l10n.svyThanksTitle(), text.section, &TlColors::text);
        thanksTitle->setAlignment(Qt::AlignHCenter);
        TlLabel* thanksBody = styledLabel(l10n.svyThanksBody(), text.bodyMedium, &TlColors::text2);
        thanksBody->setAlignment(Qt::AlignHCenter);
        thanksColumn->addWidget(thanksTitle);
        thanksColumn->addWidget(thanksBody);
        thanksOuter->addWidget(thanks);
        column->addWidget(m_thanksBox);
    }
    column->addStretch(1);
    return page;
}

// The first step needs both answers, the second at least one use case and the last one the source.
// The tools field is optional and is not checked.
bool DeskSurveyDialog::isStepValid() const {
    switch (m_step) {
    case 0: return m_answers.organizationType && m_answers.userRole;
    case 1: return !m_answers.mainUseCases.isEmpty();
    default: return m_answers.howHeardAbout.has_value();
    }
}

void DeskSurveyDialog::chooseOrganization(const QString& key) {
    // Choosing the same option again leaves it chosen; an answer can be replaced but not cleared.
    m_answers.organizationType = key;
    refresh();
}

void DeskSurveyDialog::chooseRole(const QString& key) {
    m_answers.userRole = key;
    refresh();
}

void DeskSurveyDialog::toggleUseCase(const QString& key) {
    // removeOne() returns false when the key was not there, and only then is it appended. Ticking
    // A and B, then A twice more, gives B, A: a key ticked again moves to the end.
    if (!m_answers.mainUseCases.removeOne(key)) m_answers.mainUseCases.append(key);
    refresh();
}

void DeskSurveyDialog::chooseHowHeard(const QString& key) {
    m_answers.howHeardAbout = key;
    refresh();
}

void DeskSurveyDialog::setDontShowAgain(bool on) {
    // Only remembered here; nothing is stored until skip() hands the flag to the rules.
    m_dontShowAgain = on;
    refresh();
}

QString DeskSurveyDialog::progressText() const {
    // Rounded to the nearest whole number, so the steps show 33 %, 67 % and 100 %.
    return QString::number(int(std::lround((m_step + 1) * 100.0 / 3))) + QLatin1Char('%');
}

// Brings every widget in line with the state fields and can be called at any time after
// construction. Code that changes the step, the phase or a choice must call it afterwards, because
// no widget keeps such state itself.
void DeskSurveyDialog::refresh() {
    const AppLocalizations& l10n = *m_l10n;
    const bool asking = m_phase == Phase::asking;
    const QString names[] = {l10n.svyAboutName(), l10n.svyNeedsName(), l10n.svyDiscoveryName()};
    // The index relies on m_step staying within 0 to 2, which next() and previous() ensure by
    // their own checks.
    m_stepLine->setText(l10n.svyStep(m_step + 1, names[m_step]));
    m_percent->setText(progressText());
    m_progress->setValue((m_step + 1) / 3.0);
    m_steps->setCurrentIndex(m_step);
    // The stack is as tall as the step shown, not as its tallest step.
    for (int i = 0; i < m_steps->count(); ++i) {
        // A stacked layout counts an ignored height as 0 in its size hint, so the hidden steps no
        // longer add to it.
        m_steps->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == m_step ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_phases->setCurrentIndex(int(m_phase));
    m_titleRow->setVisible(m_phase != Phase::done);
    m_actions->setVisible(m_phase != Phase::done);
    m_closeIcon->setEnabled(asking);
    m_skip->setEnabled(asking);
    m_previous->setVisible(m_step > 0);
    m_previousGap->setVisible(m_step > 0);
    m_previous->setEnabled(asking);
    m_next->setText(m_step == 2 ? l10n.svyComplete() : l10n.svyNext());
    m_next->setLoading(m_phase == Phase::sending);
    // Disabled while the step is incomplete and during sending; next() repeats both checks because
    // the Return key reaches it without the button.
    m_next->setEnabled(asking && isStepValid());
    m_dontShowBox->setChecked(m_dontShowAgain);
    for (OptionButton* button : m_options) {
        const QString& key = button->option().key;
        bool chosen = false;
        switch (button->group) {
        // An unset answer equals no key, so every button of that group stays unchosen.
        case 0: chosen = m_answers.organizationType == key; break;
        case 1: chosen = m_answers.userRole == key; break;
        case 2: chosen = m_answers.mainUseCases.contains(key); break;
        default: chosen = m_answers.howHeardAbout == key; break;
        }
        // Only buttons whose state differs are announced and repainted, so a screen reader hears
        // of the real change and not of all options on every refresh.
        if (button->chosen != chosen) {
            button->chosen = chosen;
            QAccessible::State changed;
            // In this event the flag names which state changed, not its new value, so it is true
            // for unticking as well.
            changed.checked = true;
            tlNotifyStateChanged(button, changed);
            button->update();
        }
    }
    const int count = int(m_answers.mainUseCases.size());
    m_selectedCount->setVisible(count > 0);
    m_selectedCount->setText(l10n.svySelected(count));
    m_thanksBox->setVisible(m_answers.howHeardAbout.has_value());
    // The step, the count line or the thanks box may have altered the preferred height, so the
    // layout is told to ask sizeHint() again.
    updateGeometry();
    update();
    emit changed();
}

void DeskSurveyDialog::next() {
    if (m_phase != Phase::asking || !isStepValid()) return;
    if (m_step < 2) {
        ++m_step;
        refresh();
        // The new step would otherwise open at the scroll position of the one before.
        m_scroll->verticalScrollBar()->setValue(0);
        return;
    }
    // The phase changes before the request starts, so the spinner shows at once and a second
    // Return or click finds next() closed.
    m_phase = Phase::sending;
    refresh();
    send();
}

void DeskSurveyDialog::previous() {
    if (m_phase != Phase::asking || m_step == 0) return;
    // The answers stay as they are, so going back and forth loses nothing.
    --m_step;
    refresh();
}

void DeskSurveyDialog::skip() {
    if (m_phase != Phase::asking) return;
    const auto rules = m_container.read(surveyPromptRulesProvider);
    // Closes with false whether or not the preferences could be written: a storage failure must
    // not hold the user in the survey.
    runFor(this, rules->skip(m_dontShowAgain), [this] { closeWith(false); },
           [this](const AppException&) { closeWith(false); });
}

// Loads the survey's questions and keeps the outcome in m_definitionState. When the user has
// already pressed Complete, m_sendWhenReady is set and the callback carries on: it sends on
// success or reports the failure.
void DeskSurveyDialog::requestDefinition() {
    m_definitionState = DefinitionState::loading;
    const auto api = m_container.read(surveyApiProvider);
    runFor(
        this, api->accountSetup(),
        [this](SurveyDefinition definition) {
            m_definition = std::move(definition);
            m_definitionState = DefinitionState::ready;
            // Reading and clearing the flag in one step means a single press leads to a single
            // submission.
            if (std::exchange(m_sendWhenReady, false)) sendWith(m_definition);
        },
        [this](const AppException&) {
            m_definitionState = DefinitionState::failed;
            if (std::exchange(m_sendWhenReady, false)) failed();
        });
}

void DeskSurveyDialog::send() {
    switch (m_definitionState) {
    case DefinitionState::ready: sendWith(m_definition); return;
    // Complete was pressed before the definition arrived; the flag makes the pending callback
    // send, and the sending page stays visible until then.
    case DefinitionState::loading: m_sendWhenReady = true; return;
    case DefinitionState::failed:
        // The earlier request failed: ask again, so a second try can succeed.
        requestDefinition();
        m_sendWhenReady = true;
        return;
    }
}

void DeskSurveyDialog::sendWith(const SurveyDefinition& definition) {
    const auto api = m_container.read(surveyApiProvider);
    SurveyAnswers answers = m_answers;
    // The success handler can run after the dialog is gone, so it takes the container's address
    // rather than going through `this`. The container itself must outlive the request.
    Container* store = &m_container;
    // The answers and the survey's status go through whatever becomes of the dialog meanwhile.
    runDialogWrite<void>(this, api->submit(definition, std::move(answers)),
                         {.landed =
                              [store, dialog = QPointer(this)] {
                                  // Makes the cached status be loaded anew, so readers learn that
                                  // the survey has been completed. This happens even without the
                                  // dialog; only the thanks page depends on it still existing.
                                  store->invalidate(surveyStatusProvider);
                                  if (dialog) dialog->sent();
                              },
                          .notice = [](const AppLocalizations& l10n) { return l10n.svyDoneToast(); },
                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) { return l10n.svyFailed(); },
                          .failed = [this](const AppException&) { failed(); },
                          .closeWith = std::nullopt});
}

void DeskSurveyDialog::sent() {
    m_phase = Phase::done;
    refresh();
    // The delay runs on the provided clock instead of a timer of its own, so replacing that clock
    // also controls when the dialog closes.
    Clock* clock = m_container.read(surveyClockProvider);
    m_closeTimer = clock->singleShot(kCloseDelayMs, [this] { closeWith(true); });
}

void DeskSurveyDialog::failed() {
    TlMessenger::of(this).show(m_l10n->svyFailed());
    // Back to asking with m_step and the answers untouched: the user is on the last step again and
    // can press Complete once more.
    m_phase = Phase::asking;
    refresh();
}

void DeskSurveyDialog::closeWith(bool sent) {
    // Without a surrounding overlay route, as when the widget stands alone, this does nothing.
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(sent);
}

void DeskSurveyDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape never closes the survey directly: while asking it skips, otherwise nothing.
        event->accept();
        // skip() checks the phase itself, so Escape is swallowed without effect during sending and
        // on the thanks page.
        skip();
        return;
    }
    if (tlIsPlainReturn(event)) {
        event->accept();
        // Return typed in the tools field belongs to the text and must not move the survey on.
        if (m_tools && m_tools->hasFocus()) return;
        next();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<bool> showDeskSurvey(QWidget* context, Container& container) {
    auto* dialog = new DeskSurveyDialog(container, context);
    TlDialogOptions options;
    // A click beside the dialog must not close it, as that would bypass skip() and leave no
    // record.
    options.barrierDismissible = false;
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog, options);
    // Focus inside the survey, so Escape reaches it (and skips) rather than the overlay.
    dialog->focusFirstOption();
    const QVariant sent = co_await tlAwaitRoute(route);
    // A route that ended without a result gives an invalid value, which counts as not sent.
    co_return sent.isValid() && sent.toBool();
}

}  // namespace tallowen
