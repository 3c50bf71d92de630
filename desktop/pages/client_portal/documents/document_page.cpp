/*
 * Builds the cards, columns and buttons of a quote or invoice page, runs its actions and holds the
 * frame that switches between loading, error and document. Some functions return finished widgets
 * made once from the data; others return keyed parts, a maker with an optional update step, so a
 * reload can refill what is on screen. A page passes its parts to showBody, which hands them to
 * one TlKeyedChildren for the header and one for each column. Once showBody has run, showLoading
 * and showError leave the document in place. The action helpers chain a task, a refresh and
 * callbacks tied to the screen.
 */
#include "desktop/pages/client_portal/documents/document_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/auth/application/signed_in_user.h"
#include "features/docs/presentation/description_view.h"
#include "features/tasks/data/description_html.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One labelled value of a kept fields card: the caption over the value.
class FieldRow : public QWidget {
public:
    // The layout takes ownership of the value widget by making it a child of this row; m_value is
    // kept so that an update can reach it later. The caption starts without text and is filled
    // through setCaption, because the maker of a row does not know its label.
    explicit FieldRow(QWidget* value) : m_value(value) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 10);
        column->setSpacing(2);
        m_caption = new TlLabel;
        m_caption->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        column->addWidget(m_caption);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(value);
        // The stretch takes the spare width, so a small value such as a status pill keeps its own
        // size at the left.
        line->addStretch(1);
        column->addLayout(line);
    }
    void setCaption(const QString& caption) { m_caption->setText(caption); }
    QWidget* value() const { return m_value; }

private:
    TlLabel* m_caption;
    QWidget* m_value;
};

// A titled card whose labelled values are kept by key.
class KeptFieldsCard : public DeskFinCard {
public:
    // The title starts empty, because a keyed part makes the card first and hands it the title and
    // values afterwards through setFields.
    explicit KeptFieldsCard(QWidget* body) : DeskFinCard(QString(), body) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_fields = new TlKeyedChildren(column);
    }
    static KeptFieldsCard* make() { return new KeptFieldsCard(new QWidget); }
    // Turns the fields into parts with the same keys and lets TlKeyedChildren match them against
    // the rows already there. A field whose key was shown before keeps its FieldRow and value
    // widget and goes through the update step alone. Keys therefore have to be unique within one
    // card and stay the same between reloads.
    void setFields(const QString& title, const QList<DeskCpField>& fields) {
        titleLabel()->setText(title);
        QList<TlKeyedPart> parts;
        // The closures copy what they need from `field`, since they can be run after this loop and
        // the caller's list are gone.
        for (const DeskCpField& field : fields)
            parts.append({field.key, [make = field.make] { return new FieldRow(make()); },
                          [field](QWidget* w) {
                              // The cast holds because the maker of this same part returns a
                              // FieldRow.
                              auto* row = static_cast<FieldRow*>(w);
                              row->setCaption(field.label);
                              // `update` is optional in DeskCpField, and calling an empty
                              // std::function would throw.
                              if (field.update) field.update(row->value());
                          }});
        m_fields->setParts(parts);
    }

private:
    TlKeyedChildren* m_fields;
};

}  // namespace

// The values are positional, with the discount before the subtotal, so a change to the order of
// the DocumentTotals members has to be followed here. The total comes as its own argument rather
// than from `parts`.
DocumentTotals storedTotals(const DocumentParts& parts, double total) {
    return DocumentTotals{parts.discountAmount, parts.subtotal, parts.taxAmount, total};
}

// Trimming serves the test alone: a phone of two spaces is dropped, while a company with a space
// at its end is passed on as stored. The client's name is left to the caller.
QStringList clientDetails(const DocumentClient& client) {
    QStringList details;
    for (const QString& text : {client.company, client.email, client.phone, client.address})
        if (!text.trimmed().isEmpty()) details.append(text);
    return details;
}

// A missing user and a user without a team name both end as an empty string, so a caller cannot
// tell the two apart.
QString issuerName(Container& container) {
    const std::optional<AuthUser> user = signedInUser(container);
    return user ? (*user)->teamName.value_or(QString()) : QString();
}

// The stored amount travels as the fourth value of the paper line, next to the quantity and rate
// it belongs to.
QList<DocumentLine> paperLines(const QList<DocumentLineItem>& items) {
    QList<DocumentLine> lines;
    for (const DocumentLineItem& item : items) lines.append(DocumentLine{item.description, item.quantity, item.rate, item.amount});
    return lines;
}

// No table holds the rows together: the figures line up because the rate and amount labels have
// the same fixed widths in every row, while the description takes the remaining width and wraps.
QWidget* deskCpItemsCard(const QList<DocumentLineItem>& items, const QString& currency, const QLocale& locale) {
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DocumentLineItem& item : items) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(8);
        auto* description = new TlLabel(item.description);
        description->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        description->setWrapping(true);
        line->addWidget(description, 1);
        // The pattern groups thousands and shows up to ten decimals without padding zeros, so with
        // English marks a quantity of 1200.5 reads 1,200.5 and a quantity of 2 reads 2.
        auto* rate = new TlLabel(patternNumber(item.quantity, QStringLiteral("#,##0.##########"), locale) +
                                 QStringLiteral(" × ") + formatMoney(item.rate, currency));
        rate->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        rate->setFixedWidth(190);
        rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(rate);
        // Shows the amount as stored instead of multiplying again, so a figure rounded by the
        // service cannot differ from the one shown here.
        auto* amount = new TlLabel(formatMoney(item.amount, currency));
        amount->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        amount->setFixedWidth(110);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(amount);
        column->addLayout(line);
    }
    return new DeskFinCard(tlCatalogue(rows).deskCptItemsTitle(), rows);
}

// The test runs on the plain text, so markup that holds nothing but blanks counts as no notes.
// Callers have to check for null before they add the card to a layout, as deskCpLinesColumn does.
QWidget* deskCpNotesCard(const QString& html) {
    if (richToPlain(html).trimmed().isEmpty()) return nullptr;
    auto* view = new DescriptionView(DescriptionHtml::toLines(html), 300);
    return new DeskFinCard(tlCatalogue(view).deskCptNotes(), view);
}

// The layout makes the widgets children of the new column, so they are deleted with it. The list
// should hold no null entries, because they are handed to the layout unchecked.
QWidget* deskCpDocColumn(const QList<QWidget*>& widgets) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch(1);
    return column;
}

QWidget* deskCpLinesColumn(const DocumentParts& parts, const QString& currency, const QLocale& locale) {
    QList<QWidget*> cards{deskCpItemsCard(parts.lines, currency, locale)};
    if (QWidget* notes = deskCpNotesCard(parts.notes)) cards.append(notes);
    return deskCpDocColumn(cards);
}

// A null colour role means the normal text colour. deskCpTextField applies the same dash and
// colour rules when it updates this label in place, so a change here has to be made there too.
QWidget* deskCpFieldText(const QString& text, TlColorRole color) {
    auto* label = new TlLabel(text.trimmed().isEmpty() ? QStringLiteral("—") : text);
    label->setStyleRole(&TlTextTheme::bodyEmphasis, color ? color : &TlColors::text);
    label->setWrapping(true);
    // Lets the user select and copy a value such as an e-mail address or a phone number.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The fixed counterpart of KeptFieldsCard: the values are laid out once and have no keys, so new
// data needs a new card. The spacings of 2 and 10 repeat those of FieldRow, which keeps the two
// kinds of card alike.
QWidget* deskCpFieldsCard(const QString& title, const QList<std::pair<QString, QWidget*>>& fields) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& [label, value] : fields) {
        auto* caption = new TlLabel(label);
        caption->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        column->addWidget(caption);
        column->addSpacing(2);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(value);
        line->addStretch(1);
        column->addLayout(line);
        column->addSpacing(10);
    }
    return new DeskFinCard(title, body);
}

QWidget* deskCpClientCard(const DocumentClient& client) {
    // The catalogue is looked up through a widget and this function is given none, so a throwaway
    // one serves for the lookup.
    auto* probe = new QWidget;
    const AppLocalizations& l10n = tlCatalogue(probe);
    delete probe;
    return deskCpFieldsCard(l10n.deskColClient(), {{l10n.deskColClient(), deskCpFieldText(client.name)},
                                                   {l10n.deskCptCompany(), deskCpFieldText(client.company)},
                                                   {l10n.email(), deskCpFieldText(client.email)},
                                                   {l10n.deskCptPhone(), deskCpFieldText(client.phone)},
                                                   {l10n.deskCptAddress(), deskCpFieldText(client.address)}});
}

// The maker builds an empty label and the update step brings the text and colour. Both are set on
// each update because the label is reused: a value that had a special colour has to return to the
// normal one when `color` is now null. The cast relies on deskCpFieldText returning a TlLabel.
DeskCpField deskCpTextField(const QString& key, const QString& label, const QString& text, TlColorRole color) {
    return {key, label, [] { return deskCpFieldText(QString()); }, [text, color](QWidget* w) {
                auto* value = static_cast<TlLabel*>(w);
                value->setText(text.trimmed().isEmpty() ? QStringLiteral("—") : text);
                value->setStyleRole(&TlTextTheme::bodyEmphasis, color ? color : &TlColors::text);
            }};
}

// The title and fields travel in the update step rather than in the maker, so a card kept under
// `key` receives them on a reload as well as a new one.
TlKeyedPart deskCpFieldsPart(const QString& key, const QString& title, QList<DeskCpField> fields) {
    return {key, [] { return KeptFieldsCard::make(); },
            [title, fields = std::move(fields)](QWidget* w) { static_cast<KeptFieldsCard*>(w)->setFields(title, fields); }};
}

// The five keys are fixed and blank values stay as dashes, so the rows keep their places when a
// client gains or loses a phone number. The captions are read from the catalogue at each update,
// through the card itself.
TlKeyedPart deskCpClientPart(const DocumentClient& client) {
    return {QStringLiteral("client"), [] { return KeptFieldsCard::make(); }, [client](QWidget* w) {
                const AppLocalizations& l10n = tlCatalogue(w);
                static_cast<KeptFieldsCard*>(w)->setFields(
                    l10n.deskColClient(), {deskCpTextField(QStringLiteral("name"), l10n.deskColClient(), client.name),
                                           deskCpTextField(QStringLiteral("company"), l10n.deskCptCompany(), client.company),
                                           deskCpTextField(QStringLiteral("email"), l10n.email(), client.email),
                                           deskCpTextField(QStringLiteral("phone"), l10n.deskCptPhone(), client.phone),
                                           deskCpTextField(QStringLiteral("address"), l10n.deskCptAddress(), client.address)});
            }};
}

TlKeyedPart deskCpLinesPart(const DocumentParts& parts, const QString& currency, const QLocale& locale) {
    // The lines hold no input: their cards are made again from the document.
    return tlShownPart(QStringLiteral("lines"), [parts, currency, locale] { return deskCpLinesColumn(parts, currency, locale); });
}

namespace {

// The button does nothing when `open` is empty. Its connection uses `body` as context, so it ends
// when the card is deleted.
QWidget* deskCpLinkedRequestCard(const DocumentChangeRequest& request, std::function<void()> open) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new TlLabel(request.number + QStringLiteral(" · ") + request.title);
    title->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    title->setWrapping(true);
    column->addWidget(title);
    const AppLocalizations& l10n = tlCatalogue(body);
    auto* button = new TlButton(l10n.deskCptOpenRequest(), TlButtonVariant::ghost);
    button->setCompact(true);
    QObject::connect(button, &TlButton::clicked, body, [open] { if (open) open(); });
    auto* line = new QHBoxLayout;
    line->addWidget(button);
    line->addStretch(1);
    column->addLayout(line);
    return new DeskFinCard(l10n.deskCptLinkedRequest(), body);
}

}  // namespace

// The key carries everything the card shows: id r1, number CR-4 and title Logo give
// "request:r1|CR-4|Logo". A new title thus makes a new key and a new card, which is why no update
// step is needed. A kept card goes on using the `open` it was made with.
TlKeyedPart deskCpLinkedRequestPart(const DocumentChangeRequest& request, std::function<void()> open) {
    return {QStringLiteral("request:") + request.id + u'|' + request.number + u'|' + request.title,
            [request, open = std::move(open)] { return deskCpLinkedRequestCard(request, open); }};
}

// ---- Actions ----

TlButton* deskCpDocButton(const QString& label, TlButtonVariant variant, std::function<void()> onClick,
                          const TlIcon& icon) {
    TlButton* button = cpButton(label, variant, icon);
    // `onClick` is connected as it is, without a test for an empty function, so callers have to
    // pass one that can be called.
    QObject::connect(button, &TlButton::clicked, button, std::move(onClick));
    return button;
}

// The buttons are returned without a parent; the caller has to put them into a layout, which then
// owns them.
QList<QWidget*> deskCpDocButtons(const AppLocalizations& l10n, const DeskCpDocActions& actions) {
    return {deskCpDocButton(actions.backLabel, TlButtonVariant::ghost, actions.back),
            deskCpDocButton(l10n.deskCpvPreview(), TlButtonVariant::outline, actions.preview, cp_icon::eye),
            deskCpDocButton(l10n.deskCptMenuDownload(), TlButtonVariant::outline, actions.download, TlIcons::download),
            deskCpDocButton(l10n.deskCptMenuDuplicate(), TlButtonVariant::outline, actions.duplicate)};
}

void deskCpRun(QWidget* screen, QCoro::Task<> work, std::function<void()> refresh, const QString& success,
               std::function<void()> then) {
    // `refresh` is joined to the work instead of to the success callback, because that callback is
    // tied to the screen while the changed values have to be refreshed even after the screen is
    // closed. For the same reason `refresh` must not use the screen.
    runFor(screen, followedBy(std::move(work), std::move(refresh)),
           [screen, success, then] {
               // The notice comes first because the messenger is found through `screen`, and
               // `then` is free to leave the page.
               if (!success.isEmpty()) TlMessenger::of(screen).success(success);
               if (then) then();
           },
           [screen](const AppException& error) { TlMessenger::of(screen).error(error); });
}

// The task yields the number of the new document. The refresh step ignores it, and the success
// callback puts it into the notice.
void deskCpDuplicate(QWidget* screen, QCoro::Task<QString> work, std::function<void()> refresh) {
    runFor(screen, followedBy(std::move(work), [refresh](const QString&) { if (refresh) refresh(); }),
           [screen](const QString& number) { TlMessenger::of(screen).success(tlCatalogue(screen).deskCptDuplicated(number)); },
           [screen](const AppException& error) { TlMessenger::of(screen).error(error); });
}

// `work` is a function that makes the task, not the task itself: a QCoro task starts running as
// soon as it is created, so passing one in would begin the deletion before the user has answered.
void deskCpConfirmDelete(QWidget* screen, const QString& title, const QString& number, std::function<QCoro::Task<>()> work,
                         std::function<void()> refresh, const QString& success, std::function<void()> then) {
    const AppLocalizations& l10n = tlCatalogue(screen);
    runFor(screen, showTlConfirm(screen, l10n.delete_(), title, {.message = l10n.deskCptDeleteBody(number), .destructive = true}),
           [screen, work, refresh, success, then](bool confirmed) {
               // Declining ends here: no task is made, and neither `refresh` nor `then` runs.
               if (confirmed) deskCpRun(screen, work(), refresh, success, then);
           });
}

// ---- The frame ----

DeskCpDocFrame::DeskCpDocFrame(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    auto* states = new QWidget;
    auto* stateColumn = new QVBoxLayout(states);
    stateColumn->setContentsMargins(24, 24, 24, 24);
    m_state = new TlStatePart;
    m_state->setLoadingRows(8);
    stateColumn->addWidget(m_state);
    stateColumn->addStretch(1);
    // The order of the two addWidget calls on the stack matters: the states become page 0 and the
    // body page 1, and the show methods switch by these numbers.
    m_stack->addWidget(states);
    m_bodyHolder = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_bodyHolder);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // The header sits in the body's own layout, outside the scroll area, so it stays in place
    // while the columns scroll.
    m_header = new TlKeyedChildren(bodyLayout);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(24, 0, 24, 24);
    columns->setSpacing(16);
    const auto column = [] {
        auto* box = new QWidget;
        auto* parts = new QVBoxLayout(box);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(16);
        // Takes the height left under the cards, so a short column keeps them at the top.
        parts->addStretch(1);
        return box;
    };
    QWidget* left = column();
    m_right = column();
    m_left = new TlKeyedChildren(left->layout());
    m_rightParts = new TlKeyedChildren(m_right->layout());
    // The left column has the only stretch factor and takes the spare width; the right one keeps
    // the fixed width that showBody gives it.
    columns->addWidget(left, 3, Qt::AlignTop);
    columns->addWidget(m_right, 0, Qt::AlignTop);
    tlSetScrollContent(scroll, content);
    bodyLayout->addWidget(scroll);
    m_stack->addWidget(m_bodyHolder);
    layout->addWidget(m_stack);
    // The stack needs no switch here, because QStackedWidget shows the first page added to it.
    m_state->showLoading(8);
}

void DeskCpDocFrame::showLoading() {
    // m_hasBody is set by showBody and not cleared again, so a reload leaves the document visible
    // instead of flashing the skeleton.
    if (m_hasBody) return;
    m_state->showLoading(8);
    m_stack->setCurrentIndex(0);
}

// After a document has been shown, the error and its `retry` are both dropped here, so a caller
// that wants a failed reload to be noticed has to report it in another way.
void DeskCpDocFrame::showError(const std::exception_ptr& error, std::function<void()> retry) {
    if (m_hasBody) return;
    m_state->showError(error, std::move(retry));
    m_stack->setCurrentIndex(0);
}

// The parts are set before the stack switches, so the body does not appear half filled. On a first
// load the path is showLoading on page 0, then this method and page 1; on a reload showLoading
// returns early and the new parts go into the columns already visible. The width of the right
// column is set again on each call, so it may differ between documents.
void DeskCpDocFrame::showBody(const TlKeyedPart& header, const QList<TlKeyedPart>& left, const QList<TlKeyedPart>& right,
                              int rightWidth) {
    m_header->setParts({header});
    m_left->setParts(left);
    m_right->setFixedWidth(rightWidth);
    m_rightParts->setParts(right);
    m_state->clear();
    m_hasBody = true;
    m_stack->setCurrentIndex(1);
}

}  // namespace tallowen

#include "moc_document_page.cpp"
