/*
 * Shows a project's rate card as a table of roles, with a rate field and the assigned members for
 * each, and runs the dialogs that add a role, assign members and import a template. The card
 * watches its providers, and rebuild() turns each new value into the loading, failed or table
 * page; while the card exists, a write that succeeds ends in changed(), which invalidates the
 * provider and so leads back there. A rate goes from the field through saveRate() and sendRate()
 * to runSaveRate(), with one save at a time for each role. m_written, m_sending and m_next hold
 * what the field was filled with, what is on its way and what waits. Fields belong to the card and
 * table cells only borrow them, so typing survives a reload.
 */
#include "desktop/pages/project/finance/desk_project_rate_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/finance_api.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/teams/application/my_team.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kRateCardPayments{0xef63};
constexpr TlIcon kPersonAdd{0xe7fe};

TlLabel* rateCardLabel(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A rate in its field: at least two decimals and every stored one up to a rate's limit ("50.00", "95.125").
QString rateText(double value, const QLocale& locale) {
    return fieldNumberText(value, fieldDecimals(NumberKind::rate), locale, 2);
}

// A dense line of a dialog's list: ink on hover, the focus mark, Space and Return press it.
class ListLine : public TlButtonBase {
public:
    explicit ListLine(const QString& text) : TlButtonBase(1) {
        setText(text);
        // Strong focus takes both Tab and clicks, so the lists of the dialogs can be worked from
        // the keyboard.
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setHighlighted(bool on) {
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlTheme::of(this).colors();
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (m_highlighted) p.fillPath(shape, c.primarySoft);
        // Painted over the highlight and under the text, so hover and focus marks show on a
        // highlighted line too and never cover its name.
        tlPaintInk(p, this, shape, inkState());
        if (layout()) return;  // a line with children draws only its ground
        const TlTextStyle style = (m_highlighted ? tlTextRoles().bodyStrong : tlTextRoles().body).withColor(m_highlighted ? c.primaryText : c.text);
        tlDrawTextLine(p, QRectF(rect()).adjusted(10, 0, -10, 0), style, text(), Qt::AlignLeft);
    }

private:
    bool m_highlighted = false;
};

// The table's cell around a role's rate field: the field belongs to the card and lives on when the table lets
// the cell go (rows are recycled in any order), so a reload never takes the field a person is typing in.
class RateFieldHolder : public QWidget {
public:
    // The parking widget is held by a guarded pointer because the card deletes it ahead of the
    // cells. Once it is gone, release() has nowhere to move a field and leaves it where it is.
    explicit RateFieldHolder(QWidget* park) : m_park(park) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // This body runs before the QWidget base deletes the child widgets, which is the last moment
    // to move the field out of the cell.
    ~RateFieldHolder() override { release(); }
    void hold(QLineEdit* field) {
        // Holding the same field again must do nothing: moving it to the parking widget and back
        // would hide it and take the focus from the person typing.
        if (m_field == field) return;
        release();
        m_field = field;
        // A field can come straight from another cell that is still alive. Clearing that cell's
        // pointer makes it forget the field, so its later release has nothing to act on.
        if (auto* previous = dynamic_cast<RateFieldHolder*>(field->parentWidget())) previous->m_field = nullptr;
        field->setParent(this);
        layout()->addWidget(field);
        // Qt hides a widget when its parent changes, so it has to be shown again after the move.
        field->show();
    }
    QLineEdit* field() const { return m_field; }

private:
    void release() {
        // A field that another parent has taken meanwhile is no longer this cell's to move.
        // Without the parent test, a cell destroyed late would pull the field out of the cell now
        // showing it.
        if (!m_field || m_field->parentWidget() != this) return;
        if (m_park) {
            m_field->hide();
            m_field->setParent(m_park);
        }
        m_field = nullptr;
    }
    QPointer<QWidget> m_park;
    QPointer<QLineEdit> m_field;
};

// A search field focused when the dialog opens, filtering a list below it as the person types.
QLineEdit* dialogSearch(const QString& hint, QWidget* owner) {
    auto* search = new QLineEdit;
    search->setPlaceholderText(hint);
    search->setAccessibleName(hint);
    search->setClearButtonEnabled(true);
    search->setFixedHeight(36);
    // Queued because the field isn't on screen yet while the dialog is being built, and focus set
    // now could be lost. With the owner as context, the call is dropped if the dialog is deleted
    // first.
    QMetaObject::invokeMethod(owner, [search] { search->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    return search;
}

// The body of both pick dialogs: the search field over a 300-high scrolling list; `fill` runs on every change
// of the search.
struct SearchList {
    QWidget* content = nullptr;
    QLineEdit* search = nullptr;
    // The lines, kept by what they show, and the text below them that stands while none is shown.
    TlKeyedChildren* lines = nullptr;
    TlLabel* empty = nullptr;
};

// Builds the body and hands its parts back. It doesn't call fill itself: the dialogs read the
// search field, the lines and the empty text from members they set from this result, so each runs
// its own first fill after that.
SearchList searchList(const QString& hint, const QString& emptyText, QWidget* owner, std::function<void()> fill) {
    SearchList out;
    out.content = new QWidget;
    auto* column = new QVBoxLayout(out.content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    out.search = dialogSearch(hint, owner);
    QObject::connect(out.search, &QLineEdit::textChanged, owner, [fill = std::move(fill)] { fill(); });
    column->addWidget(out.search);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    out.empty = rateCardLabel(emptyText, tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    out.empty->setAlignment(Qt::AlignCenter);
    out.empty->hide();
    // The empty text and the stretch go in first, and the keyed lines are then placed from index
    // 0, above both.
    lines->addWidget(out.empty);
    lines->addStretch(1);
    out.lines = new TlKeyedChildren(lines, 0);
    scroll->setWidget(list);
    scroll->setFixedHeight(300);
    column->addWidget(scroll);
    return out;
}

// Picks one job title: the titles whose name holds the search, each closing the dialog with its id.
class PickDialog : public QWidget {
public:
    // The items are pairs of id and name. The list is copied at opening, so titles that change
    // while the dialog is open don't show in it.
    PickDialog(const QString& title, const QString& hint, const QString& emptyText, QList<std::pair<QString, QString>> items)
        : m_items(std::move(items)) {
        const SearchList body = searchList(hint, emptyText, this, [this] { fill(); });
        m_search = body.search;
        m_lines = body.lines;
        m_empty = body.empty;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TlDialog(title, {.content = body.content, .width = 400}));
        fill();
    }

private:
    void fill() {
        // Both sides are lower-cased, so "dev" finds "Senior Developer". An empty search field is
        // contained in each name and shows the whole list.
        const QString query = m_search->text().toLower();
        QList<std::pair<QString, QString>> shown;
        QStringList keys;
        for (const auto& item : m_items) {
            if (!item.second.toLower().contains(query)) continue;
            shown.append(item);
            keys.append(item.first);
        }
        // Lines whose id is still shown are kept and only get their text again, and the rest are
        // made or dropped. Narrowing a search therefore doesn't rebuild the lines that stay.
        m_lines->sync(
            keys,
            [&](qsizetype i) -> QWidget* {
                auto* line = new ListLine(shown.at(i).second);
                // Copied out because the filtered list is local to this call, while the click
                // comes long after it has ended.
                const QString id = shown.at(i).first;
                QObject::connect(line, &QAbstractButton::clicked, this,
                                 [this, id] { TlOverlayRoute::of(this)->close(QVariant(id)); });
                return line;
            },
            [&](QWidget* line, qsizetype i) { static_cast<ListLine*>(line)->setText(shown.at(i).second); });
        m_empty->setVisible(keys.isEmpty());
    }
    QList<std::pair<QString, QString>> m_items;
    QLineEdit* m_search;
    TlKeyedChildren* m_lines;
    TlLabel* m_empty;
};

// Ticks the members of one role; each tick is sent at once, one at a time.
class MembersDialog : public QWidget {
public:
    // Takes copies of the members and both sets, so the dialog works on the state at opening and
    // follows its own ticks from there. The callback gets the member's id and the wanted state,
    // and returns the write to run.
    MembersDialog(const QString& title, QList<ProjectMember> members, QSet<QString> selected, QSet<QString> taken,
                  std::function<QCoro::Task<>(QString, bool)> onToggle)
        : m_members(std::move(members)), m_selected(std::move(selected)), m_taken(std::move(taken)),
          m_onToggle(std::move(onToggle)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const SearchList body = searchList(l10n.deskPrcSearchMembers(), l10n.deskPrcNoMembers(), this, [this] { fill(); });
        m_search = body.search;
        m_lines = body.lines;
        m_empty = body.empty;
        auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
        done->setCompact(true);
        // Done closes with a string as its result, and assign() takes the presence of a result as
        // its sign to read the card again.
        QObject::connect(done, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant(QString())); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TlDialog(title, {.content = body.content, .actions = {done}, .width = 420}));
        fill();
    }

private:
    // A line is kept by its member and whether it can be ticked (a member on another role shows why it
    // cannot): a tick keeps the line, and the focus on it, and hands it its new state.
    void fill() {
        const QString query = m_search->text().toLower();
        QList<ProjectMember> shown;
        QStringList keys;
        for (const ProjectMember& member : m_members) {
            if (!member->name.toLower().contains(query)) continue;
            shown.append(member);
            // The suffix makes a line that changes between usable and locked a different line,
            // because its height and second text are set only when it is made. A member 7 who is
            // on this role and on another starts as "7"; once unticked here the key becomes
            // "7:taken", and a locked line replaces the old one.
            keys.append(member->id + (lineEnabled(member->id) ? QString() : QStringLiteral(":taken")));
        }
        m_lines->sync(
            keys, [&](qsizetype i) -> QWidget* { return makeLine(shown.at(i)); },
            [&](QWidget* line, qsizetype i) {
                const bool ticked = m_selected.contains(shown.at(i)->id);
                static_cast<ListLine*>(line)->setChecked(ticked);
                if (auto* check = line->findChild<TlCheck*>()) check->setChecked(ticked);
            });
        m_empty->setVisible(keys.isEmpty());
    }

    // A member taken by another role can still be unticked when this role holds them too; only
    // adding is barred.
    bool lineEnabled(const QString& id) const { return !m_taken.contains(id) || m_selected.contains(id); }

    QWidget* makeLine(const ProjectMember& member) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const QString id = member->id;
        const bool ticked = m_selected.contains(id);
        const bool enabled = lineEnabled(id);
        // The name is set as the button's text although the labels below draw it: the line paints
        // no text of its own once it has a layout.
        auto* line = new ListLine(member->name);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(10);
        auto* check = new TlCheck(ticked);
        // The tick box only shows the state. It takes neither focus nor clicks, so the line stays
        // the one control and a click can't change the box without going through toggle().
        check->setFocusPolicy(Qt::NoFocus);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(check);
        row->addWidget(new TlAvatar(member->name, 26));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(rateCardLabel(member->name, tlTextRoles().bodyEmphasis, enabled ? &TlColors::text : &TlColors::text3));
        if (!enabled) texts->addWidget(rateCardLabel(l10n.deskPrcOnAnother(), tlTextRoles().micro, &TlColors::text3));
        row->addLayout(texts, 1);
        // A locked line is higher because it carries a second text, saying that the member is on
        // another role.
        line->setFixedHeight(enabled ? 40 : 46);
        line->setEnabled(enabled);
        line->setCheckable(true);
        line->setChecked(ticked);
        // Runs after all children are in place, so clicks on the picture or the name fall through
        // to the line as well.
        for (QWidget* child : line->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        QObject::connect(line, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
        return line;
    }

    // The tick goes through (and the card is read again) whatever becomes of the dialog meanwhile; the dialog,
    // while open, shows it and takes the next.
    void toggle(const QString& id) {
        // A second click while a write runs is dropped, not queued. The next wanted state is
        // worked out from m_selected, which is up to date only after the running write has landed.
        if (m_busy) return;
        // The wanted state is the opposite of what the dialog holds: a member who isn't in
        // m_selected is asked to be on the role.
        runDialogWrite<void>(this, m_onToggle(id, !m_selected.contains(id)),
                             {.busy = [this](bool busy) { m_busy = busy; },
                              .landed =
                                  [self = QPointer(this), id] {
                                      if (!self) return;
                                      // remove() reports whether the id was there. A ticked member
                                      // is taken out and the second half is skipped; an unticked
                                      // one makes it return false and is inserted.
                                      if (!self->m_selected.remove(id)) self->m_selected.insert(id);
                                      self->fill();
                                  },
                              .closeWith = std::nullopt});
    }

    QList<ProjectMember> m_members;
    QSet<QString> m_selected;
    QSet<QString> m_taken;
    std::function<QCoro::Task<>(QString, bool)> m_onToggle;
    bool m_busy = false;
    QLineEdit* m_search;
    TlKeyedChildren* m_lines;
    TlLabel* m_empty;
};

// Fills an empty card from a template: the templates at the left, the chosen one's roles at the right.
class ImportDialog : public QWidget {
public:
    // Both action buttons, the warning and all parts of the body are created before the watcher,
    // whose first rebuild at the end uses each of them. hasRoles is fixed at opening: a card that
    // already has roles shows the note and keeps the import button off.
    ImportDialog(Container& container, QString projectId, QString currency, bool manDays, bool hasRoles, double hoursPerDay,
                 std::function<void()> imported)
        : m_container(container), m_projectId(std::move(projectId)), m_currency(std::move(currency)), m_manDays(manDays),
          m_hasRoles(hasRoles), m_hoursPerDay(hoursPerDay), m_imported(std::move(imported)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_body = new QWidget;
        m_bodyLayout = new QHBoxLayout(m_body);
        m_bodyLayout->setContentsMargins(0, 0, 0, 0);
        m_bodyLayout->setSpacing(16);
        m_body->setMinimumHeight(220);
        // The body's parts are made once: the templates' lines are kept by id (a click keeps the line and
        // the focus on it), the read-only preview of the chosen one is shown again on every pass.
        m_state = new TlStatePart;
        m_bodyLayout->addWidget(m_state, 1);
        m_noTemplates = rateCardLabel(l10n.deskPrcNoTemplates(), tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        m_noTemplates->setAlignment(Qt::AlignCenter);
        m_noTemplates->hide();
        m_bodyLayout->addWidget(m_noTemplates, 1);
        m_left = new QWidget;
        m_left->setFixedWidth(200);
        auto* leftColumn = new QVBoxLayout(m_left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        leftColumn->setSpacing(2);
        leftColumn->addStretch(1);
        m_lines = new TlKeyedChildren(leftColumn, 0);
        m_bodyLayout->addWidget(m_left);
        m_previewBox = new QWidget;
        auto* previewColumn = new QVBoxLayout(m_previewBox);
        previewColumn->setContentsMargins(0, 0, 0, 0);
        m_preview = new TlKeyedChildren(previewColumn, 0);
        m_bodyLayout->addWidget(m_previewBox, 1);
        column->addWidget(m_body, 1);
        // Made without text and hidden. preview() later finds the label inside it and fills it
        // when the template's currency differs.
        m_warning = deskNoteBar(QString());
        column->addWidget(m_warning);
        m_warning->hide();
        if (hasRoles) column->addWidget(deskNoteBar(l10n.deskPrcAlready()));
        m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
        m_cancel->setCompact(true);
        // Closes without a value, which showImportRateCard() turns into false.
        QObject::connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        m_import = new TlButton(l10n.deskPrcImport(), TlButtonVariant::primary);
        m_import->setCompact(true);
        QObject::connect(m_import, &TlButton::clicked, this, [this] { import(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TlDialog(l10n.deskPrcTemplates(), {.content = content, .actions = {m_cancel, m_import}, .width = 820}));
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

    std::optional<QString> chosen() const { return m_chosen; }

private:
    void rebuild() {
        const AsyncValue<QList<RateTemplate>> list = m_watcher->watch(rateCardTemplatesProvider);
        const QList<RateTemplate>* templates = list.valueOrNull();
        // Both are results of preview(), so they are cleared before each pass. A pass that ends
        // early, with the list still loading or empty, then leaves no roles of an earlier template
        // behind for the import button.
        m_shownRoles.reset();
        m_warning->hide();
        const bool listed = templates && !templates->isEmpty();
        m_left->setVisible(listed);
        m_previewBox->setVisible(listed);
        m_noTemplates->setVisible(templates && templates->isEmpty());
        if (!templates) {
            if (list.hasError()) m_state->showError(list.error(), [this] { m_container.invalidate(rateCardTemplatesProvider); });
            else m_state->showLoading(4);
            updateImport();
            return;
        }
        m_state->clear();
        if (!listed) {
            updateImport();
            return;
        }
        // The chosen template, else the first.
        std::optional<RateTemplate> current;
        for (const RateTemplate& t : *templates)
            if (m_picked && t.id == *m_picked) current = t;
        if (!current) current = templates->first();
        // m_picked is what the person clicked, and m_chosen is what is shown. When the picked
        // template disappears from the list, the loop finds nothing and the first template is
        // chosen, while the click stays remembered in case the template comes back.
        m_chosen = current->id;
        QStringList keys;
        for (const RateTemplate& t : *templates) keys.append(t.id);
        m_lines->sync(
            keys,
            [&](qsizetype i) -> QWidget* {
                auto* line = new ListLine(templates->at(i).name);
                const QString id = templates->at(i).id;
                QObject::connect(line, &QAbstractButton::clicked, this, [this, id] {
                    m_picked = id;
                    // Goes through the watcher and not straight to rebuild(), because showing
                    // another template means watching another roles provider.
                    m_watcher->rebuild();
                });
                return line;
            },
            [&](QWidget* child, qsizetype i) {
                auto* line = static_cast<ListLine*>(child);
                line->setText(templates->at(i).name);
                // Set while updating and not while making the line: a kept line isn't made again
                // when the person picks another template, and the old highlight would stay.
                line->setHighlighted(templates->at(i).id == current->id);
            });
        // Building the preview also fills m_shownRoles, which the import button depends on, so
        // updateImport() has to come after it.
        m_preview->setParts({tlShownPart(QStringLiteral("preview"), [&] { return preview(*current); })});
        updateImport();
    }

    // Returns the widget for the chosen template and records its roles on the way. While the roles
    // load, or when they failed, it returns before m_shownRoles is set, and the import stays off.
    QWidget* preview(const RateTemplate& chosen) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const AsyncValue<QList<RateTemplateRole>> value = m_watcher->watch(rateCardTemplateRolesProvider(chosen.id));
        const QList<RateTemplateRole>* roles = value.valueOrNull();
        if (!roles) {
            if (value.hasError()) return new TlErrorState(value.error(), false);
            return new TlSkeletonList(4);
        }
        m_shownRoles = *roles;
        // Rates of a template in another currency come in as they are: say so.
        if (!chosen.currency.isEmpty() && chosen.currency != m_currency.toUpper()) {
            static_cast<TlLabel*>(m_warning->findChild<TlLabel*>())->setText(l10n.deskPrcOtherCurrency(chosen.currency, m_currency.toUpper()));
            m_warning->show();
        }
        if (roles->isEmpty()) {
            auto* empty = rateCardLabel(l10n.deskPrcTemplateEmpty(), tlTextRoles().body.withHeight(1.4), &TlColors::text3);
            empty->setAlignment(Qt::AlignCenter);
            return empty;
        }
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        // Names the rate column's currency. A template in USD for a project in eur reads "USD →
        // EUR", and equal or missing template currencies read "EUR". The arrow is only a label: no
        // exchange rate is applied in this preview.
        const QString currencyShown = chosen.currency.isEmpty() || chosen.currency == m_currency.toUpper()
                                          ? m_currency.toUpper()
                                          : chosen.currency + QStringLiteral(" → ") + m_currency.toUpper();
        auto* head = new QHBoxLayout;
        head->addWidget(rateCardLabel(l10n.deskColJobTitle(), tlTextRoles().bodyStrong, &TlColors::text), 1);
        head->addWidget(rateCardLabel((m_manDays ? l10n.deskPrcRateDay() : l10n.deskPrcRateHour()) + QStringLiteral(" (") +
                                   currencyShown + u')',
                               tlTextRoles().bodyStrong, &TlColors::text));
        column->addLayout(head);
        auto* line = new TlOutlineBox(0);
        line->setFill(&TlColors::border);
        line->setFixedHeight(1);
        column->addWidget(line);
        for (const RateTemplateRole& role : *roles) {
            auto* row = new QHBoxLayout;
            row->addWidget(rateCardLabel(role->jobTitle, tlTextRoles().body, &TlColors::text), 1);
            // For man-days the preview asks the same conversion the import uses and shows its
            // first part, the day rate, so the figure on screen is the one that would be stored.
            // Hourly cards show the template's rate as it is.
            const double shown = m_manDays ? importedRates(role, true, m_hoursPerDay, m_currency).first : role->rate;
            row->addWidget(rateCardLabel(patternNumber(shown, QStringLiteral("#,##0.00"), QLocale(l10n.localeName())),
                                         tlTextRoles().bodyEmphasis.withTabular(), &TlColors::text));
            column->addLayout(row);
        }
        column->addStretch(1);
        return box;
    }

    void updateImport() {
        // Roles can be loaded and still give nothing to import, since entries without a job title
        // are left out. Asking importedRoles() keeps the button off for such a template.
        const bool usable = m_shownRoles && !importedRoles(*m_shownRoles, m_manDays, m_hoursPerDay, m_currency).isEmpty();
        m_import->setEnabled(!m_hasRoles && m_chosen && usable && !m_busy);
        m_import->setLoading(m_busy);
        m_cancel->setEnabled(!m_busy);
    }

    void import() {
        if (m_busy || !m_shownRoles) return;
        // Computed again from the shown roles with the same arguments as in updateImport(), so
        // what is sent matches what enabled the button.
        const QList<ImportedRateRole> roles = importedRoles(*m_shownRoles, m_manDays, m_hoursPerDay, m_currency);
        if (roles.isEmpty() || m_hasRoles) return;
        const auto api = m_container.read(financeApiProvider);
        runDialogWrite(this, api->importRateRoles(m_projectId, roles),
                       TlDialogWrite<>{.busy =
                                           [this](bool busy) {
                                               m_busy = busy;
                                               updateImport();
                                           },
                                       .landed = m_imported,
                                       .notice = [](const AppLocalizations& l10n) { return l10n.deskPrcImported(); }});
    }

    Container& m_container;
    QString m_projectId;
    QString m_currency;
    bool m_manDays;
    bool m_hasRoles;
    double m_hoursPerDay;
    std::function<void()> m_imported;
    bool m_busy = false;
    std::optional<QString> m_picked;
    std::optional<QString> m_chosen;
    std::optional<QList<RateTemplateRole>> m_shownRoles;
    StateWatcher* m_watcher;
    QWidget* m_body;
    QHBoxLayout* m_bodyLayout;
    TlStatePart* m_state;
    TlLabel* m_noTemplates;
    QWidget* m_left;
    TlKeyedChildren* m_lines;
    QWidget* m_previewBox;
    TlKeyedChildren* m_preview;
    QWidget* m_warning;
    TlButton* m_cancel;
    TlButton* m_import;
};

}  // namespace

// The service flips a member's place on a role: the card is read first and the flip sent only while the
// member's place there is not yet what the person asks for (another user may have changed it meanwhile).
QCoro::Task<> toggleMember(QPointer<DeskProjectRateCard> self, Container& container, QString projectId, QString roleId,
                           QString memberId, bool on) {
    const auto api = container.read(financeApiProvider);
    // Read from the service and not from the table, which may be older than another user's change.
    const QList<RateCardRole> card = co_await api->rateCard(projectId);
    bool isOn = false;
    for (const RateCardRole& role : card)
        if (role.id == roleId) isOn = role.memberIds.contains(memberId);
    // Suppose the person ticks a member whom somebody else has just added: isOn and on are both
    // true and nothing is sent. A flip at that point would take the member off the role again.
    if (isOn != on) co_await api->toggleRateMember(projectId, memberId, roleId);
    // Runs also when no flip was needed, because the table may still show the older state. Without
    // the card only the provider is invalidated, as there is no page callback left to call.
    if (self) self->changed();
    else container.invalidate(*projectRateCardProvider(projectId));
}

// Turns template roles into what the service stores. Roles without a job title id are dropped, so
// three roles with one such entry give two, and the result can be empty; callers test for that.
QList<ImportedRateRole> importedRoles(const QList<RateTemplateRole>& roles, bool manDays, double hoursPerDay,
                                      const QString& currency) {
    QList<ImportedRateRole> result;
    for (const RateTemplateRole& role : roles) {
        if (role->jobTitleId.isEmpty()) continue;
        const auto [manDayRate, rate] = importedRates(role, manDays, hoursPerDay, currency);
        result.append({role->jobTitleId, manDayRate, rate});
    }
    return result;
}

QCoro::Task<bool> showImportRateCard(QWidget* context, Container& container, QString projectId, QString currency,
                                     bool manDays, bool hasRoles, double hoursPerDay, std::function<void()> imported) {
    auto* dialog = new ImportDialog(container, std::move(projectId), std::move(currency), manDays, hasRoles, hoursPerDay,
                                    std::move(imported));
    // Resumes when the dialog closes. The imported callback runs from the write itself, so it
    // doesn't depend on this result.
    const std::optional<bool> done = co_await showDeskDialog<bool>(context, dialog);
    co_return done.value_or(false);
}

// Builds the three pages once, and rebuild() only switches between them. The watcher comes last
// because its first run already fills the table and needs the parking widget for the rate cells.
DeskProjectRateCard::DeskProjectRateCard(Container& container, QString projectId, QString currency, bool manDays,
                                         bool canEdit, double hoursPerDay, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_currency(std::move(currency)),
      m_manDays(manDays), m_canEdit(canEdit), m_hoursPerDay(hoursPerDay), m_onChanged(std::move(onChanged)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stack = new QStackedWidget;
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(new TlSkeletonList(5));
    loadingColumn->addStretch(1);
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    m_errorState = new TlStatePart;
    errorColumn->addWidget(m_errorState);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    m_limited = deskNoteBar(l10n.deskPrcLimited());
    contentColumn->addWidget(m_limited);
    m_table = new TlDataTable<RateCardRole>;
    m_table->setRowHeight(52);
    // Rows are recognised by the role's id, the same key the fields and the rate maps use.
    m_table->setRowKey([](const RateCardRole& role) { return role.id; });
    m_table->setAccessibleName(l10n.deskPfRateCard());
    m_table->setEmptyView(new TlEmptyState(l10n.deskPrcEmpty(), {.icon = kRateCardPayments, .compact = true}));
    auto* box = new TlOutlineBox(12);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->addWidget(m_table);
    contentColumn->addWidget(box, 1);
    m_buttons = new QWidget;
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_import = new TlButton(l10n.deskPrcImport(), TlButtonVariant::primary);
    m_import->setCompact(true);
    m_import->setLeadingIcon(TlIcons::download);
    connect(m_import, &TlButton::clicked, this, [this] { openImport(); });
    buttons->addWidget(m_import);
    m_add = new TlButton(l10n.deskPrcAddRole(), TlButtonVariant::secondary);
    m_add->setCompact(true);
    m_add->setLeadingIcon(TlIcons::add);
    connect(m_add, &TlButton::clicked, this, [this] { addRole(); });
    buttons->addWidget(m_add);
    buttons->addStretch(1);
    contentColumn->addWidget(m_buttons);
    auto* notice = rateCardLabel(l10n.deskPrcNotice(), tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    notice->setWrapping(true);
    contentColumn->addWidget(notice);
    // The order gives the page numbers used in rebuild(): 0 for loading, 1 for failed, 2 for the
    // table.
    m_stack->addWidget(loading);
    m_stack->addWidget(errorPage);
    m_stack->addWidget(content);
    column->addWidget(m_stack);
    // A hidden child that keeps the rate fields while no cell shows them. They stay children of
    // the card's tree and are deleted with it.
    m_parking = new QWidget(this);
    m_parking->hide();
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Fields parked at this moment are deleted along with the parking widget. Those in cells stay
// there, because the cells now see a null pointer, and they go when the card's child widgets are
// deleted.
DeskProjectRateCard::~DeskProjectRateCard() {
    // The table goes first, and its cells no longer park their fields here.
    delete m_parking;
    m_parking = nullptr;
}

// Called with the same values it does nothing, so the page may call it freely on each of its own
// updates. A real change goes through the watcher, and updateTable() then notices it by the key of
// its columns.
void DeskProjectRateCard::setProject(QString currency, bool manDays, bool canEdit, double hoursPerDay) {
    if (currency == m_currency && manDays == m_manDays && canEdit == m_canEdit && hoursPerDay == m_hoursPerDay) return;
    m_currency = std::move(currency);
    m_manDays = manDays;
    m_canEdit = canEdit;
    m_hoursPerDay = hoursPerDay;
    m_watcher->rebuild();
}

// Each role stores both a day rate and an hourly rate. This picks the one the project works with,
// and the fields, the comparisons and the saves all go by it.
double DeskProjectRateCard::rateOf(const RateCardRole& role) const {
    return m_manDays ? role.manDayRate : role.rate;
}

// Returns a copy, so the caller's role stays valid when a reload replaces m_roles, for instance
// during a save that is waiting for its answer.
std::optional<RateCardRole> DeskProjectRateCard::roleOf(const QString& roleId) const {
    for (const RateCardRole& role : m_roles)
        if (role.id == roleId) return role;
    return std::nullopt;
}

QLineEdit* DeskProjectRateCard::rateField(const QString& roleId) const {
    return m_fields.value(roleId);
}

void DeskProjectRateCard::rebuild() {
    const AsyncValue<QList<RateCardRole>> value = m_watcher->watch(projectRateCardProvider(m_projectId));
    const auto members = m_watcher->watch(projectMemberListProvider(m_projectId));
    // Members that aren't loaded, or failed, count as none. The table is shown all the same, just
    // without pictures, until they arrive.
    m_members = members.valueOrNull() ? *members.valueOrNull() : QList<ProjectMember>();
    // The value isn't used here. Watching keeps the titles loaded for addRole(), which only reads
    // what is there when the button is pressed.
    m_watcher->watch(jobTitlesProvider);
    if (const QList<RateCardRole>* roles = value.valueOrNull()) {
        m_roles = *roles;
        m_stack->setCurrentIndex(2);
        updateTable(*roles);
    } else if (value.hasError()) {
        m_errorState->showError(value.error(), [this] { m_container.invalidate(*projectRateCardProvider(m_projectId)); });
        m_stack->setCurrentIndex(1);
    } else {
        m_stack->setCurrentIndex(0);
    }
}

// Puts the role's one field into a cell. The field is looked up by role id and made just once, so
// a recycled cell or a sorted table gets the same field, with its text and cursor.
QWidget* DeskProjectRateCard::rateCell(const RateCardRole& role, QWidget* reuse) {
    const QLocale locale(tlCatalogue(this).localeName());
    if (!m_canEdit)
        return deskTextCell(nullptr, patternNumber(rateOf(role), QStringLiteral("#,##0.00"), locale), tlTextRoles().bodyEmphasis, &TlColors::text, true);
    QLineEdit* field = m_fields.value(role.id);
    if (!field) {
        field = new QLineEdit(this);
        field->setFixedHeight(34);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tlNumberFilter(field, locale, fieldDecimals(NumberKind::rate));
        // The filter brings loss of focus to eventFilter() and the connection below handles
        // Return. Both end in saveRate().
        field->installEventFilter(this);
        const QString id = role.id;
        connect(field, &QLineEdit::returnPressed, this, [this, id] { saveRate(id); });
        m_fields.insert(role.id, field);
        // Comes after the insert, because writeRate() finds the field through m_fields and returns
        // without writing when it isn't there.
        writeRate(role.id, rateOf(role));
    }
    // Set on each pass, since the unit can change between day and hour while the field is kept.
    field->setAccessibleName((m_manDays ? tlCatalogue(this).deskPrcRateDay() : tlCatalogue(this).deskPrcRateHour()) + u' ' +
                             role.jobTitle);
    // A field the person is not in shows the card's rate as it is now, unless it holds a rate they typed that
    // is not stored yet.
    if (!field->hasFocus() && !holdsEdit(role.id)) writeRate(role.id, rateOf(role));
    // The cast gives null both for no widget and for a widget of another kind, and a new holder is
    // made in either case.
    auto* holder = dynamic_cast<RateFieldHolder*>(reuse);
    if (!holder) holder = new RateFieldHolder(m_parking);
    holder->hold(field);
    return holder;
}

QWidget* DeskProjectRateCard::membersCell(const RateCardRole& role) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QList<TlPerson> people;
    // Walks the project's members and not the role's ids, so pictures come in the order of the
    // member list, and an id that isn't in the project is left out.
    for (const ProjectMember& member : m_members)
        if (role.memberIds.contains(member->id)) people.append({member->name, member->avatarUrl.value_or(QString())});
    if (!people.isEmpty()) {
        auto* stack = new TlAvatarStack(26, 3);
        stack->setPeople(people);
        row->addWidget(stack);
    }
    if (m_canEdit) {
        auto* assign = new TlIconButton(kPersonAdd, tlCatalogue(this).deskPrcAssign(), 32);
        const QString id = role.id;
        // Written with this-> because the button just above is also called assign and hides the
        // method's name.
        connect(assign, &QAbstractButton::clicked, this, [this, id] { this->assign(id); });
        row->addWidget(assign);
    }
    row->addStretch(1);
    return cell;
}

// Describes the columns for the current unit, currency and rights, then hands over the rows. The
// rows are set on each pass, the columns only when their key differs.
void DeskProjectRateCard::updateTable(const QList<RateCardRole>& roles) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_limited->setVisible(!m_canEdit);
    m_buttons->setVisible(m_canEdit);
    QList<TlColumn<RateCardRole>> columns;
    columns.append({.key = "title", .label = l10n.deskColJobTitle(),
                    .cell = [](const RateCardRole& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r.jobTitle, tlTextRoles().bodyStrong, &TlColors::text);
                    },
                    .width = 260, .resizable = true});
    columns.append({.key = "rate",
                    .label = (m_manDays ? l10n.deskPrcRateDay() : l10n.deskPrcRateHour()) + QStringLiteral(" (") +
                             m_currency.toUpper() + u')',
                    .cell = [this](const RateCardRole& r, QWidget* reuse) { return rateCell(r, reuse); },
                    .width = 220, .numeric = true, .resizable = true});
    columns.append({.key = "members", .label = l10n.deskPfColMembers(),
                    .cell = [this](const RateCardRole& r, QWidget*) { return membersCell(r); }, .width = 240,
                    .resizable = true});
    if (m_canEdit)
        columns.append({.key = "delete", .label = QString(),
                        .cell = [this, label = l10n.delete_()](const RateCardRole& r, QWidget*) -> QWidget* {
                            auto* button = new TlIconButton(TlIcons::deleteIcon, label, 32);
                            button->setIconColorRole(&TlColors::redText);
                            const QString id = r.id;
                            connect(button, &QAbstractButton::clicked, this, [this, id] { deleteRole(id); });
                            return button;
                        },
                        .width = 70});
    // New columns make every cell anew: only when what they show changes, so a field keeps its text.
    const QString columnsKey = QStringLiteral("%1|%2|%3|%4").arg(m_manDays).arg(m_canEdit).arg(m_currency, l10n.localeName());
    if (columnsKey != m_columnsKey) {
        // The key has to name whatever the headings and cell functions fix when they are made. For
        // a day-rate card that may be edited it reads "1|1|EUR|en". A new option that shapes a
        // column but is missing from the key wouldn't show until something else changed.
        m_columnsKey = columnsKey;
        m_table->setColumns(columns);
    }
    m_table->setRows(roles);
}

bool DeskProjectRateCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
            if (it.value() != watched) continue;
            const QString id = it.key();
            // Queued so that the save runs after the focus change is complete: saveRate() may
            // write the field's text and asks whether it has the focus. The role's id is carried,
            // not the field, which may be gone by then.
            QMetaObject::invokeMethod(this, [this, id] { saveRate(id); }, Qt::QueuedConnection);
            break;
        }
    }
    // The event is passed on, not swallowed, so the field still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

// Text and m_written are set together, so the field's starting number is known afterwards. A later
// difference between the two is what counts as an edit.
void DeskProjectRateCard::writeRate(const QString& roleId, double value) {
    QLineEdit* field = m_fields.value(roleId);
    if (!field) return;
    field->setText(rateText(value, QLocale(tlCatalogue(this).localeName())));
    m_written.insert(roleId, value);
}

bool DeskProjectRateCard::holdsEdit(const QString& roleId) const {
    const QLineEdit* field = m_fields.value(roleId);
    if (!field) return false;
    // A number on its way or waiting is still the person's, even when the text equals it. Without
    // this test a reload during the save would put the old rate back into the field.
    if (m_sending.contains(roleId) || m_next.contains(roleId)) return true;
    const std::optional<double> typed = parseLocaleNumber(field->text(), QLocale(tlCatalogue(this).localeName()));
    return !sameFieldNumber(typed, m_written.value(roleId), fieldDecimals(NumberKind::rate));
}

// Decides what becomes of the number in the field. With 50 stored, typing 60 passes all the
// comparisons and is sent; leaving the field without typing stops at the comparison with
// m_written. Return followed by leaving the field calls this twice, and the second call finds 60
// already being sent.
void DeskProjectRateCard::saveRate(const QString& roleId) {
    const std::optional<RateCardRole> role = roleOf(roleId);
    QLineEdit* field = m_fields.value(roleId);
    if (!role || !field) return;
    const QLocale locale(tlCatalogue(this).localeName());
    const int decimals = fieldDecimals(NumberKind::rate);
    const std::optional<double> typed = parseLocaleNumber(field->text(), locale);
    // Text that isn't a number, or a negative one, is given up: a waiting number is dropped too,
    // and the card's rate returns to the field. Zero is accepted.
    if (!typed || *typed < 0) {
        m_next.remove(roleId);
        writeRate(roleId, rateOf(*role));
        return;
    }
    // A save of this role runs: the latest number left in the field waits for it (the one being sent
    // already goes).
    if (m_sending.contains(roleId)) {
        // With 60 being sent, typing 70 makes 70 wait and typing 80 replaces it. Going back to 60
        // clears the wait, because 60 is what the service will hold anyway.
        if (sameFieldNumber(typed, m_sending.value(roleId), decimals)) m_next.remove(roleId);
        else m_next.insert(roleId, *typed);
        return;
    }
    // The number the field was written with, left or typed again, is no change: a rate another user set
    // since is not undone. Nor is the role's rate as it is now.
    if (sameFieldNumber(typed, m_written.value(roleId, rateOf(*role)), decimals)) {
        // Suppose the field was filled with 50 and another user has set 55 since. Leaving it at 50
        // sends nothing, and the field changes to 55, but only once the person is out of it.
        if (!field->hasFocus() && !sameFieldNumber(typed, rateOf(*role), decimals)) writeRate(roleId, rateOf(*role));
        return;
    }
    if (sameFieldNumber(typed, rateOf(*role), decimals)) {
        // The typed number matches a rate that changed behind the field, so only the starting
        // number has to catch up. With 50 left in m_written, the field would go on counting as
        // edited.
        m_written.insert(roleId, rateOf(*role));
        return;
    }
    sendRate(roleId, *typed);
}

std::optional<double> DeskProjectRateCard::takeNext(const QString& roleId) {
    const auto it = m_next.constFind(roleId);
    if (it == m_next.constEnd()) return std::nullopt;
    // Copied before the erase, which ends the iterator's use.
    const double next = it.value();
    m_next.erase(it);
    return next;
}

// The value is entered before the coroutine starts, so saveRate() and holdsEdit() see the running
// save from the first moment. runSaveRate() takes it out again after an answer, a refusal or a
// missing role; any new way out has to do the same, or the role would only ever queue its numbers.
void DeskProjectRateCard::sendRate(const QString& roleId, double value) {
    m_sending.insert(roleId, value);
    runFor(this, runSaveRate(roleId, value), [] {});
}

QCoro::Task<> DeskProjectRateCard::runSaveRate(QString roleId, double value) {
    QPointer<DeskProjectRateCard> self(this);
    const std::optional<RateCardRole> role = roleOf(roleId);
    if (!role) {
        // The role vanished before the save began, so nothing is sent and both entries go.
        m_sending.remove(roleId);
        m_next.remove(roleId);
        co_return;
    }
    // The other of the two rates goes as the card holds it.
    const double manDayRate = m_manDays ? value : role->manDayRate;
    // On a day-rate card with 400 a day and 50 an hour, typing 420 sends 420 and 50. Both are
    // fixed before the wait, so a change of unit meanwhile doesn't mix them up.
    const double rate = m_manDays ? role->rate : value;
    const auto api = m_container.read(financeApiProvider);
    const int decimals = fieldDecimals(NumberKind::rate);
    try {
        co_await api->setRateRole(roleId, role->jobTitleId, manDayRate, rate);
        // The card may have been deleted during the wait, and from here on the code touches
        // members.
        if (!self) co_return;
        // Has to come before the next sendRate(), which enters the role again. Removed afterwards,
        // it would erase the entry of the save that has just started.
        m_sending.remove(roleId);
        // The field stands for the stored rate now: the reload shows it, unless a later number waits.
        m_written.insert(roleId, value);
        TlMessenger::of(this).success(tlCatalogue(this).deskPrcRateSaved());
        if (const std::optional<double> next = takeNext(roleId); next && !sameFieldNumber(next, value, decimals))
            sendRate(roleId, *next);
        // Comes after the waiting number was sent: the rebuild that follows then finds the role in
        // m_sending and leaves the later number in the field.
        changed();
    } catch (const AppException& error) {
        if (!self) co_return;
        // Cleared first here as well, so a waiting number can be sent and the role doesn't stay
        // blocked by the failed one.
        m_sending.remove(roleId);
        TlMessenger::of(this).error(error);
        // A later number still goes; otherwise the field shows the card's rate again, unless the person has
        // typed on since.
        if (const std::optional<double> next = takeNext(roleId)) {
            sendRate(roleId, *next);
            co_return;
        }
        QLineEdit* field = m_fields.value(roleId);
        const std::optional<RateCardRole> now = roleOf(roleId);
        // With 60 refused, a field that still reads 60 goes back to the card's rate, while one
        // that reads 65 by now is left for its own save. The role is looked up again because it
        // may have changed or gone during the wait.
        if (field && now &&
            sameFieldNumber(parseLocaleNumber(field->text(), QLocale(tlCatalogue(this).localeName())), value, decimals))
            writeRate(roleId, rateOf(*now));
    }
}

// The provider is invalidated first and the page told second. The page callback is optional.
void DeskProjectRateCard::changed() {
    m_container.invalidate(*projectRateCardProvider(m_projectId));
    if (m_onChanged) m_onChanged();
}

void DeskProjectRateCard::addRole() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Takes the titles as they are at this moment. While they are still loading, or after a
    // failure, the dialog opens with its empty text.
    const AsyncValue<QList<NamedItem>> titles = m_container.read(jobTitlesProvider);
    QSet<QString> held;
    // Titles already on the card aren't offered, so this dialog doesn't add the same one twice.
    for (const RateCardRole& role : m_roles) held.insert(role.jobTitleId);
    QList<std::pair<QString, QString>> items;
    if (const QList<NamedItem>* list = titles.valueOrNull())
        for (const NamedItem& title : *list)
            if (!held.contains(title->id)) items.append({title->id, title->name});
    auto* dialog = new PickDialog(l10n.deskPrcSelectTitle(), l10n.deskPrcSearchTitles(), l10n.deskPrcNoTitles(), items);
    // The lambda captures nothing and gets all it needs as arguments. A coroutine keeps its
    // arguments in its own frame, while captures live in the lambda object, which ends with this
    // method, long before the dialog is closed.
    auto work = [](QPointer<DeskProjectRateCard> self, QWidget* dialog, Container& container, QString projectId,
                   bool manDays) -> QCoro::Task<> {
        const std::optional<QString> id = co_await showDeskDialog<QString>(self, dialog);
        if (!id || !self) co_return;
        const auto api = container.read(financeApiProvider);
        try {
            co_await api->addRateRole(projectId, *id, manDays);
            // Tested a second time, because the card can also disappear while the service answers.
            if (self) self->changed();
        } catch (const AppException& error) {
            if (self) TlMessenger::of(self).error(error);
        }
    };
    runFor(this, work(this, dialog, m_container, m_projectId, m_manDays), [] {});
}

// The texts of the question are made now and handed over as strings, so the coroutine needs
// neither the catalogue nor the role later.
void DeskProjectRateCard::deleteRole(const QString& roleId) {
    const std::optional<RateCardRole> role = roleOf(roleId);
    if (!role) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto work = [](QPointer<DeskProjectRateCard> self, Container& container, QString roleId, QString confirm,
                   QString title, QString message) -> QCoro::Task<> {
        TlConfirmOptions options;
        options.message = message;
        options.icon = TlIcons::deleteIcon;
        options.destructive = true;
        const bool confirmed = co_await showTlConfirm(self, confirm, title, options);
        // Nothing is sent when the person declines, nor when the card is gone by the time they
        // answer.
        if (!confirmed || !self) co_return;
        const auto api = container.read(financeApiProvider);
        try {
            co_await api->deleteRateRole(roleId);
            if (!self) co_return;
            // The field leaves m_fields before it is hidden. Hiding a focused field makes it lose
            // the focus, and eventFilter() would otherwise find it and queue a save for the
            // deleted role. deleteLater() lets events already under way for the field finish
            // first.
            if (QLineEdit* field = self->m_fields.take(roleId)) {
                field->hide();
                field->setParent(self->m_parking);
                field->deleteLater();
            }
            self->m_written.remove(roleId);
            // A number still waiting must not go out for a role that no longer exists.
            self->m_next.remove(roleId);
            self->changed();
        } catch (const AppException& error) {
            if (self) TlMessenger::of(self).error(error);
        }
    };
    runFor(this, work(this, m_container, roleId, l10n.delete_(), l10n.deskPrcDeleteTitle(), l10n.deskPrcDeleteBody(role->jobTitle)),
           [] {});
}

void DeskProjectRateCard::assign(const QString& roleId) {
    const std::optional<RateCardRole> role = roleOf(roleId);
    if (!role) return;
    // Collects the members of the other roles. The dialog locks them unless this role holds them
    // as well.
    QSet<QString> taken;
    for (const RateCardRole& other : m_roles)
        if (other.id != roleId)
            for (const QString& id : other.memberIds) taken.insert(id);
    const QSet<QString> selected(role->memberIds.begin(), role->memberIds.end());
    QPointer<DeskProjectRateCard> self(this);
    Container& container = m_container;
    const QString projectId = m_projectId;
    // The callback isn't a coroutine itself: it returns the task of toggleMember(), which has its
    // own copies of the ids and the guarded pointer, so a write under way doesn't depend on the
    // dialog or this closure.
    auto* dialog = new MembersDialog(tlCatalogue(this).deskPrcAssign() + QStringLiteral(" · ") + role->jobTitle, m_members,
                                     selected, taken,
                                     [self, &container, projectId, roleId](QString memberId, bool on) {
                                         return toggleMember(self, container, projectId, roleId, std::move(memberId), on);
                                     });
    auto work = [](QPointer<DeskProjectRateCard> self, QWidget* dialog, Container& container, QString projectId) -> QCoro::Task<> {
        const std::optional<QString> done = co_await showDeskDialog<QString>(self, dialog);
        // The container is reached through the argument and not through the card, so the reading
        // again works when the card is gone.
        if (done) container.invalidate(*projectRateCardProvider(projectId));
    };
    runFor(this, work(this, dialog, m_container, m_projectId), [] {});
}

void DeskProjectRateCard::openImport() {
    // Once the import landed the card is read again, and the page told, also when the dialog was closed meanwhile.
    const QPointer<DeskProjectRateCard> self(this);
    // Kept as a pointer beside the card's guarded one, because the callback needs the container
    // exactly when the card no longer exists.
    Container* store = &m_container;
    const QString projectId = m_projectId;
    // The dialog's answer is ignored at the end of this call, since the callback has already dealt
    // with a landed import and a cancelled one changes nothing.
    runFor(this,
           showImportRateCard(this, m_container, m_projectId, m_currency, m_manDays, !m_roles.isEmpty(), m_hoursPerDay,
                              [self, store, projectId] {
                                  if (self) self->changed();
                                  else store->invalidate(*projectRateCardProvider(projectId));
                              }),
           [](bool) {});
}

}  // namespace tallowen

#include "moc_desk_project_rate_card.cpp"
