/*
 * Walks a newly signed-in user through three pages (organisation, first project, teammates) and
 * turns the entries into one setup request. The pages are built once and stay in a stack whose
 * index is m_step, so going back keeps what was typed. Edits and clicks change the fields or
 * m_template and then call refresh, which derives the buttons, counter, chips and marks from that
 * state again. The template list comes from a provider through a StateWatcher, which reruns
 * rebuildTemplates. finish collects the entries, runs the request as a coroutine and reports
 * through projectReady or an error snack, while m_busy blocks a second run.
 */
#include "features/auth/presentation/setup_screen.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/account_setup_api.h"
#include "features/auth/presentation/setup_parts.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "features/projects/application/template_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Free mail services: an address there says nothing about the organisation.
bool isPublicMailDomain(const QString& domain) {
    // Built once, on the first call. The whole domain is compared, and case matters, so the caller
    // has to pass it in lower case.
    static const QSet<QString> domains = {
        "gmail.com",   "googlemail.com", "yahoo.com",    "yahoo.co.uk",   "yahoo.de",    "yahoo.fr",
        "ymail.com",   "hotmail.com",    "hotmail.de",   "hotmail.co.uk", "outlook.com", "outlook.de",
        "live.com",    "msn.com",        "aol.com",      "icloud.com",    "me.com",      "mac.com",
        "proton.me",   "protonmail.com", "pm.me",        "gmx.de",        "gmx.net",     "gmx.com",
        "web.de",      "mail.com",       "mail.ru",      "yandex.com",    "yandex.ru",   "zoho.com",
        "t-online.de", "fastmail.com",   "tutanota.com",
    };
    return domains.contains(domain);
}

constexpr TlIcon kLogout{0xe9ba};

// The user's avatar as the button of the account menu.
class AvatarButton : public TlButtonBase {
public:
    // The 30 px avatar sits at (2, 2) in the 34 px button, which leaves a 2 px ring on each side.
    // It lets mouse events through, otherwise the child would take the clicks meant for the
    // button.
    AvatarButton(const QString& name, const std::optional<QString>& picture) : TlButtonBase(0.95) {
        setFixedSize(34, 34);
        m_avatar = new TlAvatar(name, 30, this);
        m_avatar->move(2, 2);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (picture) m_avatar->setImageUrl(*picture);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }

protected:
    // Draws just the round ink for the button's state. The picture is a child widget, so it paints
    // itself on top of this.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addEllipse(QRectF(rect()));
        tlPaintInk(painter, this, shape, inkState());
    }

private:
    // Owned by the button through the Qt parent.
    TlAvatar* m_avatar;
};

// A field's end mark: a green check mark or a red error mark, drawn for the field's action.
QIcon markIcon(bool ok, const TlColors& colors) {
    // 40 device pixels at ratio 2 make a 20 by 20 logical surface, which is why the painter below
    // works with a 20 by 20 rectangle. The ratio has to be set before the painter opens, and the
    // fill is needed because a new pixmap starts with undefined content.
    QPixmap pixmap(QSize(40, 40));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    (ok ? TlIcons::checkCircle : TlIcons::error)
        .paint(painter, QRectF(0, 0, 20, 20), 18, ok ? colors.green : colors.red);
    return QIcon(pixmap);
}

// Clears the template choice whenever the project name field takes the focus.
class FocusClears : public QObject {
public:
    // The parent owns the filter, but the caller still has to install it on the widget to be
    // watched.
    FocusClears(QObject* parent, std::function<void()> clear) : QObject(parent), m_clear(std::move(clear)) {}

protected:
    // The callback runs before the field itself sees the focus event. The base class returns
    // false, so the event is not swallowed and the field takes the focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) m_clear();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clear;
};

}  // namespace

QString suggestedOrganizationName(const QString& email, const QString& name) {
    static const QRegularExpression shape(QStringLiteral("^([^@]+)@([^@]+)$"));
    const auto match = shape.match(email);
    if (!match.hasMatch()) return name;
    const QString domain = match.captured(2).toLower();
    if (isPublicMailDomain(domain)) return name;
    const QString first = domain.section(QLatin1Char('.'), 0, 0);
    if (first.size() < 2) return name;
    return first.left(1).toUpper() + first.mid(1);
}

// The order of the steps matters here. The top bar creates m_stepper and the pages create their
// fields, and only then do the bottom buttons follow; refresh does nothing until m_continue
// exists. Texts are filled in last, by retranslate, so most widgets start with an empty string.
SetupScreen::SetupScreen(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    QString name;
    const auto user = container.read(authControllerProvider);
    // Without a loaded user both the email and the name stay empty, and the organisation field
    // then starts empty too.
    if (user.hasValue() && user.value()) {
        m_email = (*user.value())->email;
        name = (*user.value())->name;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    auto* stepsHost = new QWidget;
    stepsHost->setMaximumWidth(560);
    m_steps = new QStackedLayout(stepsHost);
    // The order of these three calls is relied on twice: it gives each page the stack index that
    // m_step uses, and it fills m_headings in the order retranslate reads it.
    m_steps->addWidget(buildOrgStep());
    m_steps->addWidget(buildProjectStep());
    m_steps->addWidget(buildMembersStep());
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to its fields, which it scrolls into view
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(24, 32, 24, 24);
    centreRow->addStretch();
    centreRow->addWidget(stepsHost, 1);
    centreRow->addStretch();
    tlSetScrollContent(scroll, centre);
    column->addWidget(scroll, 1);

    auto* bottomBar = new QWidget;
    auto* bottom = new QHBoxLayout(bottomBar);
    bottom->setContentsMargins(20, 10, 20, 14);
    bottom->setSpacing(8);
    auto* language = new SetupLanguageButton(container);
    auto* theme = new SetupThemeButton(container);
    m_back = new TlButton(QString(), TlButtonVariant::secondary);
    m_back->setCompact(true);
    m_skip = new TlButton(QString(), TlButtonVariant::ghost);
    m_skip->setCompact(true);
    m_continue = new TlButton(QString(), TlButtonVariant::primary);
    m_continue->setCompact(true);
    bottom->addWidget(language);
    bottom->addWidget(theme);
    bottom->addWidget(m_back);
    bottom->addStretch();
    bottom->addWidget(m_skip);
    bottom->addWidget(m_continue);
    column->addWidget(bottomBar);
    connect(m_back, &TlButton::clicked, this, &SetupScreen::back);
    connect(m_skip, &TlButton::clicked, this, [this] { next(true); });
    connect(m_continue, &TlButton::clicked, this, [this] { next(false); });
    // After the step's fields: Continue, then the language and the theme.
    setTabOrder(m_continue, language);
    setTabOrder(language, theme);

    m_org->setText(suggestedOrganizationName(m_email, name));
    // The note about the prefilled name is meant for a name taken from the mail domain. When the
    // proposal equals the user's own name there is nothing to explain and the note stays hidden.
    m_prefilledShown = suggestedOrganizationName(m_email, name) != name;
    // The watcher has to be stored before its first rebuild, because rebuildTemplates reads the
    // provider through m_templates.
    m_templates = new StateWatcher(container, this, [this] { rebuildTemplates(); });
    m_templates->rebuild();
    authBindTexts(this, [this](const AppLocalizations&) { retranslate(); });
    refresh();
}

QWidget* SetupScreen::buildTopBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(8);
    auto* logo = new AuthPicture(&AuthAssets::fullLogo, 26);
    logo->setAccessibleName(QStringLiteral("Tallowen"));
    row->addWidget(logo, 0, Qt::AlignVCenter);
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::heading, &TlColors::text2);
    authBindTexts(title, [title](const AppLocalizations& l10n) {
        title->setText(QStringLiteral("· ") + l10n.deskSetupTitle());
    });
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_stepper = new SetupStepper;
    row->addWidget(m_stepper, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The avatar is made from the user's name, or from the email when the name is empty. The
    // tooltip and the accessible name are the email in both cases, which tells accounts with the
    // same name apart.
    QString shown = m_email;
    std::optional<QString> picture;
    const auto user = m_container.read(authControllerProvider);
    if (user.hasValue() && user.value()) {
        if (!(*user.value())->name.isEmpty()) shown = (*user.value())->name;
        picture = (*user.value())->avatarUrl;
    }
    auto* account = new AvatarButton(shown, picture);
    account->setToolTip(m_email);
    account->setAccessibleName(m_email);
    connect(account, &QAbstractButton::clicked, this, [this, account] {
        auto* menu = new TlPopoverMenu(240);
        // The menu action captures the container and not the screen, so signing out does not
        // depend on this widget still being there.
        Container* container = &m_container;
        menu->addItem(kLogout, tlCatalogue(this).deskSetupSwitchAccount(),
                      [container] { launch("auth", container->notifier(authControllerProvider).logout()); });
        // The x offset is 34 - 240 = -206, the button's width less the menu's, which lines up
        // their right edges when counted from the button's left edge.
        TlPopover::toggle(account, menu, QPoint(-206, 6));
    });
    row->addWidget(account, 0, Qt::AlignVCenter);
    return bar;
}

// Each call adds exactly two labels to m_headings, title first. Step n therefore owns the entries
// 2n and 2n + 1, and a step built without this method would shift the indices in retranslate.
QVBoxLayout* SetupScreen::beginStep(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The step's headline and line below it; their texts are set with the others in retranslate.
    m_headings.push_back(makeAuthTitle());
    m_headings.push_back(makeAuthSubtitle(&TlTextTheme::bodyLarge));
    column->addWidget(m_headings[m_headings.size() - 2]);
    column->addWidget(m_headings.back());
    return column;
}

QWidget* SetupScreen::buildOrgStep() {
    auto* page = new QWidget;
    QVBoxLayout* column = beginStep(page);
    m_org = new TlTextField(QString());
    // QLineEdit applies the limit to text set by code as well as to typing, so the counter cannot
    // pass its maximum.
    m_org->lineEdit()->setMaxLength(kMaxOrgLength);
    m_org->setAutofocus(true);
    // The mark starts without an action; updateMarks adds one the first time the field needs a
    // mark. The project field is not registered, so it gets no mark at all.
    m_marks.emplace_back(m_org->lineEdit(), nullptr);
    column->addWidget(m_org);
    m_counter = new TlLabel;
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setStyleRole(&TlTextTheme::labelSmall, &TlColors::text3);
    column->addWidget(m_counter);
    m_prefilled = new TlLabel;
    m_prefilled->setWrapping(true);
    m_prefilled->setStyleRole(&TlTextTheme::bodySmall);
    column->addWidget(m_prefilled);
    column->addStretch();
    connect(m_org, &TlTextField::edited, this, &SetupScreen::refresh);
    connect(m_org, &TlTextField::submitted, this, [this] { next(); });
    return page;
}

QWidget* SetupScreen::buildProjectStep() {
    auto* page = new QWidget;
    QVBoxLayout* column = beginStep(page);
    column->addSpacing(8);
    m_project = new TlTextField(QString());
    // Entering the name field means starting from scratch, so a chosen template is dropped. The
    // check spares a rebuild on each focus when there is no choice.
    m_project->lineEdit()->installEventFilter(new FocusClears(this, [this] {
        if (m_template) chooseTemplate(std::nullopt);
    }));
    column->addWidget(m_project);
    column->addSpacing(4);
    m_popular = new TlLabel;
    m_popular->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    column->addWidget(m_popular);
    auto* chips = new QWidget;
    auto* chipRow = new TlWrapLayout(chips, 8, 8);
    // The count must match the four texts in retranslate, which indexes its array by chip
    // position.
    for (int i = 0; i < 4; ++i) {
        auto* chip = new TlChip(QString());
        m_chips.push_back(chip);
        chipRow->addWidget(chip);
        // A chip is a shortcut for typing its text as the name. The template is reset because the
        // two ways to start a project exclude each other; the cards are then rebuilt to lose their
        // selection, and refresh marks the chip whose text equals the name.
        connect(chip, &TlChip::clicked, this, [this, chip] {
            m_template.reset();
            m_project->setText(chip->text());
            rebuildTemplates();
            refresh();
        });
    }
    column->addWidget(chips);
    column->addSpacing(6);

    auto* divider = new QHBoxLayout;
    divider->setSpacing(10);
    auto line = [] {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(1);
        rule->setForegroundRole(QPalette::Mid);
        return rule;
    };
    m_or = new TlLabel;
    m_or->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    divider->addWidget(line(), 1);
    divider->addWidget(m_or);
    divider->addWidget(line(), 1);
    column->addLayout(divider);
    column->addSpacing(6);

    m_fromTemplate = new TlLabel;
    m_fromTemplate->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    column->addWidget(m_fromTemplate);
    // The template cards are kept by template: a choice, or the list read again, keeps the card with the focus;
    // the loading and failed views stand in their own part.
    m_templateArea = new QWidget;
    auto* area = new QVBoxLayout(m_templateArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_templateState = new TlStatePart;
    area->addWidget(m_templateState);
    m_cards = new QWidget;
    m_cards->hide();
    // The list takes three functions: the key of an entry, the creation of a card, and the update
    // of a card with its entry. Selection belongs in the update, since a kept card must also
    // follow a changed m_template.
    m_cardList = new TlKeyedList<ProjectTemplate, SetupTemplateCard>(
        new TlWrapLayout(m_cards, 10, 10), [](const ProjectTemplate& entry) { return entry->id; },
        [this](const ProjectTemplate& entry) {
            auto* card = new SetupTemplateCard(entry);
            // The id is copied because the click comes long after the reference to the entry has
            // ended.
            const QString id = entry->id;
            connect(card, &QAbstractButton::clicked, this, [this, id] { chooseTemplate(id); });
            return card;
        },
        [this](SetupTemplateCard* card, const ProjectTemplate& entry) {
            card->setEntry(entry);
            card->setSelected(m_template && *m_template == entry->id);
        });
    area->addWidget(m_cards);
    column->addWidget(m_templateArea);
    m_browse = new TlTextButton(QString(), &TlTextTheme::body);
    connect(m_browse, &TlTextButton::clicked, this, &SetupScreen::browseTemplates);
    column->addWidget(m_browse, 0, Qt::AlignLeft);
    column->addStretch();
    connect(m_project, &TlTextField::edited, this, &SetupScreen::refresh);
    connect(m_project, &TlTextField::submitted, this, [this] { next(); });
    return page;
}

// Runs on a change of the provider and after each change of m_template. A value is tested first,
// so it wins over an error, and the loading view is what remains when there is neither.
void SetupScreen::rebuildTemplates() {
    const AsyncValue<QList<ProjectTemplate>> value = m_templates->watch(tallowenTemplatesProvider);
    // The link to the full list appears from five templates on; with four or fewer it stays
    // hidden.
    m_browse->setVisible(value.hasValue() && value.value().size() > 4);
    m_cards->setVisible(value.hasValue());
    if (value.hasValue()) {
        m_templateState->clear();
        m_cardList->setValues(setupShownTemplates(value.value(), m_template));
    } else if (value.hasError()) {
        const QString message = errorMessage(tlCatalogue(this), value.error());
        // The builder captures the message by reference, so it may only run while showView is
        // running. The message is also part of the key, which gives two different failures
        // different keys.
        m_templateState->showView(QStringLiteral("failed:") + message, [this, &message] {
            auto* failure = new QWidget;
            auto* line = new QHBoxLayout(failure);
            line->setContentsMargins(0, 0, 0, 0);
            auto* text = new TlLabel(message);
            text->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
            text->setWrapping(true);
            line->addWidget(text, 1);
            auto* retry = new TlButton(tlCatalogue(this).tryAgain(), TlButtonVariant::secondary);
            retry->setCompact(true);
            // Retry only invalidates the provider. The view changes through the watcher, which
            // calls rebuildTemplates when the provider's state changes.
            Container* container = &m_container;
            connect(retry, &QAbstractButton::clicked, this,
                    [container] { container->invalidate(tallowenTemplatesProvider); });
            line->addWidget(retry);
            return failure;
        });
    } else {
        m_templateState->showView(QStringLiteral("loading"), [] { return new TlSkeletonList(2); });
    }
}

void SetupScreen::chooseTemplate(const std::optional<QString>& id) {
    // While a request runs the choice is frozen, so the screen keeps showing what was sent.
    if (m_busy) return;
    m_template = id;
    // A name and a template are never both kept after a pick. Passing no id leaves the name alone,
    // which matters for FocusClears, where the user is about to edit it.
    if (id) m_project->setText(QString());
    // Both calls are needed: the first updates the cards' selection, the second the chips and
    // whether Continue is enabled.
    rebuildTemplates();
    refresh();
}

void SetupScreen::browseTemplates() {
    // A one-time read is enough, as the dialog works on the list as it is at opening. While there
    // is no list, nothing opens.
    const AsyncValue<QList<ProjectTemplate>> value = m_container.read(tallowenTemplatesProvider);
    if (!value.hasValue()) return;
    TlOverlayRoute* route = tlOpenDeskDialog(this, new SetupTemplateBrowser(value.value(), m_template));
    // Only a string result counts as a choice. Any other result leaves the current template
    // untouched.
    connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& result) {
        if (result.typeId() == QMetaType::QString) chooseTemplate(result.toString());
    });
}

QList<SetupTemplateCard*> SetupScreen::templateCards() const {
    QList<SetupTemplateCard*> cards;
    // isHidden asks whether the cards were hidden explicitly. isVisible would also be false
    // whenever another step is in front.
    if (m_cards->isHidden()) return cards;
    // The cast holds because the list's create function makes nothing but SetupTemplateCard.
    for (QWidget* card : m_cardList->widgets()) cards.append(static_cast<SetupTemplateCard*>(card));
    return cards;
}

QList<TlButton*> SetupScreen::removeButtons() const {
    return QList<TlButton*>(m_removeButtons.begin(), m_removeButtons.end());
}

QWidget* SetupScreen::buildMembersStep() {
    auto* page = new QWidget;
    QVBoxLayout* column = beginStep(page);
    m_memberRows = new QVBoxLayout;
    m_memberRows->setSpacing(8);
    column->addLayout(m_memberRows);
    m_addAnother = new TlTextButton(QString(), &TlTextTheme::body);
    connect(m_addAnother, &TlTextButton::clicked, this, &SetupScreen::addEmail);
    column->addWidget(m_addAnother, 0, Qt::AlignLeft);
    column->addStretch();
    // The step starts with one row, and removeEmail never takes the last one, so m_members is not
    // empty after this. The refresh inside addEmail returns early here, since the bottom buttons
    // do not exist yet.
    addEmail();
    return page;
}

// Adds one row, or does nothing at the limit of kMaxMembers. The hint is set here because a row
// can be added long after the texts were last bound.
void SetupScreen::addEmail() {
    if (static_cast<int>(m_members.size()) >= kMaxMembers) return;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* field = new TlTextField(QString());
    field->setInputHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    field->setHint(tlCatalogue(this).emailHint());
    auto* remove = new TlButton(QString(), TlButtonVariant::ghost);
    remove->setCompact(true);
    remove->setLeadingIcon(TlIcons::close);
    line->addWidget(field, 1);
    line->addWidget(remove);
    // These three vectors run in parallel: the same index means the same row. Whatever adds or
    // removes a row has to change all three, and m_marks as well.
    m_members.push_back(field);
    m_memberRowWidgets.push_back(row);
    m_removeButtons.push_back(remove);
    m_marks.emplace_back(field->lineEdit(), nullptr);
    if (m_members.size() == 1) field->setAutofocus(true);
    m_memberRows->addWidget(row);
    connect(field, &TlTextField::edited, this, &SetupScreen::refresh);
    // Return in the last valid field opens the next one.
    connect(field, &TlTextField::submitted, this, [this, field] {
        if (m_members.back() != field || !Validators::isEmail(field->text().trimmed())) return;
        // Tested before addEmail, which would return silently at the limit and leave the focus
        // call to act on the old field.
        if (static_cast<int>(m_members.size()) >= kMaxMembers) return;
        addEmail();
        m_members.back()->setFocus();
    });
    // The handler keeps the row and looks up its index at the click, because indices move: once
    // row 0 of three is gone, the former row 2 is row 1. A row occurs once in the vector, so the
    // loop removes at most one.
    connect(remove, &TlButton::clicked, this, [this, row] {
        for (size_t i = 0; i < m_memberRowWidgets.size(); ++i)
            if (m_memberRowWidgets[i] == row) removeEmail(static_cast<int>(i));
    });
    refresh();
}

void SetupScreen::removeEmail(int index) {
    // At least one row always stays, and an index out of range is ignored.
    if (m_members.size() < 2 || index < 0 || index >= static_cast<int>(m_members.size())) return;
    // The row and its line edit are fetched before the vectors shrink, as the index means another
    // row afterwards.
    QWidget* row = m_memberRowWidgets[index];
    QLineEdit* edit = m_members[index]->lineEdit();
    // Found by line edit and not by index, because m_marks also holds the organisation field in
    // front of the members. The entry has to go before refresh, or updateMarks would keep using a
    // line edit that is about to be deleted.
    std::erase_if(m_marks, [edit](const auto& mark) { return mark.first == edit; });
    m_members.erase(m_members.begin() + index);
    m_memberRowWidgets.erase(m_memberRowWidgets.begin() + index);
    m_removeButtons.erase(m_removeButtons.begin() + index);
    // The call usually comes from the click of a button inside this row, so deleting it at once
    // would destroy the sender during its own signal. Hiding it closes the gap until the event
    // loop deletes it.
    row->deleteLater();
    row->hide();
    refresh();
}

// Decides per step, on trimmed text. An organisation called " A " counts one character and is
// refused, while "Ab" passes. On the last step one valid address is enough; invalid ones do not
// block, as finish leaves them out.
bool SetupScreen::canContinue() const {
    if (m_busy) return false;
    switch (m_step) {
        case 0:
            return m_org->text().trimmed().size() >= 2;
        case 1:
            return !m_project->text().trimmed().isEmpty() || m_template.has_value();
        default:
            for (const TlTextField* field : m_members)
                if (Validators::isEmail(field->text().trimmed())) return true;
            return false;
    }
}

void SetupScreen::next(bool skip) {
    if (m_busy) return;
    if (!skip && !canContinue()) return;
    // The project step with a template goes straight to finish, because the template request
    // carries no teammates and the last page would have no effect. With a typed name the path is
    // 0, 1, 2 and then finish.
    if (m_step < 2 && !(m_step == 1 && m_template)) {
        m_step += 1;
        // The page is switched before the focus moves, so that the field is on the current page
        // when it receives it.
        refresh();
        if (m_step == 1) m_project->setFocus();
        if (m_step == 2 && !m_members.empty()) m_members.front()->setFocus();
        return;
    }
    finish(skip);
}

void SetupScreen::back() {
    // Not possible during a request, whose result belongs to the step it was sent from.
    if (m_busy || m_step == 0) return;
    m_step -= 1;
    refresh();
}

// Sends the setup, or only repeats the reading of the user if a project id is already known. The
// entries are copied into a Request first, so the coroutine never reads the widgets.
void SetupScreen::finish(bool skip) {
    setBusy(true, skip);
    struct Request {
        QString org;
        QString project;
        QStringList members;
        std::optional<QString> templateId;
    };
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // but captures would live in the lambda object, which is gone when finish returns. The screen
    // is passed as a QPointer, since it may be deleted while the request is under way.
    auto work = [](Container* container, Request request, std::optional<QString> created,
                   QPointer<SetupScreen> self) -> QCoro::Task<QString> {
        QString id;
        if (created) {
            id = *created;
        } else {
            auto api = container->read(accountSetupApiProvider);
            if (request.templateId)
                id = co_await api->setupFromTemplate(request.org, *request.templateId);
            else
                id = co_await api->setup(request.project, request.members, request.org);
            // Accepted by the service: a later attempt only reads the user again.
            if (self) self->m_createdProject = id;
        }
        // If this throws, the id has already been stored in the screen, so the next attempt takes
        // the short path above.
        co_await container->notifier(authControllerProvider).refresh();
        co_return id;
    };
    Request request{m_org->text().trimmed(), m_project->text().trimmed(), {}, m_template};
    if (!skip && !m_template)
        for (const TlTextField* field : m_members) {
            const QString address = field->text().trimmed();
            if (Validators::isEmail(address)) request.members << address;
        }
    runFor(
        this, work(&m_container, std::move(request), m_createdProject, QPointer<SetupScreen>(this)),
        [this](const QString& id) {
            // Busy ends before the signal, and the signal comes last: its receiver navigates and
            // may remove this screen, so nothing here should touch it afterwards.
            setBusy(false, false);
            emit projectReady(id);
        },
        [this](const AppException& error) {
            // The step and all fields stay as they are after a failure, so the user can press the
            // button again.
            showErrorSnack(this, error.toExceptionPtr());
            setBusy(false, false);
        });
}

// Sets both flags together, then refreshes. The spinner appears on Continue only when Continue was
// pressed; during a skip the button is simply disabled.
void SetupScreen::setBusy(bool busy, bool skipping) {
    m_busy = busy;
    m_skipping = skipping;
    m_continue->setLoading(busy && !skipping);
    refresh();
}

void SetupScreen::refresh() {
    // Of the widgets used below, m_continue is the last one the constructor creates, so its
    // presence stands for all of them.
    if (!m_continue) return;  // still building
    m_steps->setCurrentIndex(m_step);
    m_back->setVisible(m_step > 0);
    m_back->setEnabled(!m_busy);
    m_skip->setVisible(m_step == 2);
    m_skip->setEnabled(!m_busy);
    // canContinue is false while busy, so the second part keeps a loading Continue enabled. Clicks
    // during that time have no effect, because next checks m_busy first.
    m_continue->setEnabled(canContinue() || (m_busy && !m_skipping));
    // Counts the text as typed, spaces included, which is what the length limit applies to: "Acme"
    // shows "4/50".
    m_counter->setText(QStringLiteral("%1/%2").arg(m_org->text().size()).arg(kMaxOrgLength));
    // The test for an empty text matters before the labels are set, when an empty chip would equal
    // an empty project name.
    for (TlChip* chip : m_chips)
        chip->setSelected(!m_template && !chip->text().isEmpty() && chip->text() == m_project->text());
    m_addAnother->setVisible(static_cast<int>(m_members.size()) < kMaxMembers);
    for (TlButton* remove : m_removeButtons) remove->setVisible(m_members.size() >= 2);
    m_stepper->setCurrent(m_step);
    updateMarks();
}

void SetupScreen::updateMarks() {
    const TlColors& colors = TlContext::tl(this);
    // Taken by reference, so an action created below is stored in m_marks and reused on the next
    // call.
    for (auto& [edit, action] : m_marks) {
        const QString text = edit->text();
        // Three outcomes: no value means no mark, true a check, false an error. The organisation
        // field only ever gets a check, so a name that is still too short is not shown as wrong.
        // An empty member field has no mark either.
        std::optional<bool> ok;
        if (edit == m_org->lineEdit()) {
            if (text.trimmed().size() >= 2) ok = true;
        } else if (!text.isEmpty()) {
            ok = Validators::isEmail(text.trimmed());
        }
        if (!ok) {
            if (action) action->setVisible(false);
            continue;
        }
        // The line edit owns the action it creates. The icon is set on each pass, since the result
        // and the theme colours can both change.
        if (!action) action = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        action->setIcon(markIcon(*ok, colors));
        action->setVisible(true);
    }
}

void SetupScreen::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Fixed positions, two per step, in the order in which the constructor built the pages.
    m_headings[0]->setText(l10n.deskSetupOrgHeadline());
    m_headings[1]->setText(l10n.deskSetupOrgSub());
    m_headings[2]->setText(l10n.deskSetupProjectHeadline());
    m_headings[3]->setText(l10n.deskSetupProjectSub());
    m_headings[4]->setText(l10n.deskSetupMembersHeadline());
    m_headings[5]->setText(l10n.deskSetupMembersSub());
    m_org->setLabel(l10n.deskSetupOrgLabel());
    m_org->setHint(l10n.teamNameHint());
    m_prefilled->setText(l10n.deskSetupOrgPrefilled(m_email));
    m_prefilled->setVisible(m_prefilledShown);
    m_project->setLabel(l10n.deskSetupFromScratch());
    m_project->setHint(l10n.deskSetupProjectHint());
    // Chip texts double as project names, because a click copies the text into the field. They
    // must be set before the closing refresh, which compares them with the name to find the
    // selected chip.
    const QString chipTexts[] = {l10n.deskSetupChipWebsite(), l10n.deskSetupChipMarketing(),
                                 l10n.deskSetupChipLaunch(), l10n.deskSetupChipOnboarding()};
    for (size_t i = 0; i < m_chips.size(); ++i) m_chips[i]->setText(chipTexts[i]);
    m_popular->setText(l10n.deskSetupPopular());
    m_or->setText(l10n.deskSetupOr());
    m_fromTemplate->setText(l10n.deskSetupFromTemplate());
    m_browse->setText(l10n.deskSetupBrowseTemplates() + QStringLiteral(" →"));
    m_stepper->setLabels({l10n.deskSetupStepOrg(), l10n.deskSetupStepProject(), l10n.deskSetupStepInvite()});
    for (size_t i = 0; i < m_removeButtons.size(); ++i) {
        const QString tip = l10n.deskSetupRemoveEmail(m_members[i]->text());
        m_removeButtons[i]->setToolTip(tip);
        m_removeButtons[i]->setSemanticLabel(tip);
    }
    for (TlTextField* field : m_members) field->setHint(l10n.emailHint());
    m_addAnother->setText(l10n.deskSetupAddAnother());
    m_back->setText(l10n.back());
    m_skip->setText(l10n.deskSetupSkip());
    m_continue->setText(l10n.deskSetupContinue());
    refresh();
}

}  // namespace tallowen
