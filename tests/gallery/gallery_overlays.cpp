// Gallery pages of notices, dialogs, sheets and the state views.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {
namespace {

// Adds a caption and an empty row below it, and returns the row for the caller to fill. The label
// is made without a parent: column is already installed on the page, so adding the label makes it
// a child of the page, and the row belongs to the column.
QHBoxLayout* titledRow(QVBoxLayout* column, const QString& title) {
    auto* caption = new TlLabel(title);
    caption->setStyleRole(&TlTextTheme::labelMedium);
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    // With the column's spacing of 10 this leaves 16 + 10 = 26 pixels before the next caption but
    // only 10 between a caption and its own row, so each caption reads as part of the row under
    // it.
    row->setContentsMargins(0, 0, 0, 16);
    column->addLayout(row);
    return row;
}

// A small window-like box with its own notice host showing one notice.
QWidget* noticeBox(QWidget* page, const QString& text, const TlNoticeOptions& options, int width = 544) {
    // The host is given an empty widget as its content, so nothing but the notice is seen in the
    // box.
    auto* content = new QWidget;
    auto* host = new TlNoticeHost(content);
    host->setFixedSize(width, 130);  // room for the card and its shadow
    Q_UNUSED(page);
    // Once the host sits in the themed window (with reduced motion: in place at once).
    QMetaObject::invokeMethod(host, [host, text, options] { host->show(text, options); }, Qt::QueuedConnection);
    // The queued call has not run yet. The caller puts the host into a row first, and the notice
    // is shown once events are delivered. The lambda copies text and options because the
    // references end with this call, and with host as the context object the call is dropped if
    // the host is destroyed before then.
    return host;
}

// Each box has a notice host of its own, so the notices stand side by side instead of replacing
// one another. The first row needs 3 × 544 + 2 × 20 = 1672 pixels, and 1728 with the page margins
// of 28 on both sides.
void buildNotices(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    QHBoxLayout* kinds = titledRow(column, "TlNoticeHost: info, success, error");
    kinds->addWidget(noticeBox(page, l10n.loading(), {}));
    kinds->addWidget(noticeBox(page, "Task saved", {.kind = TlNoticeKind::success}));
    kinds->addWidget(noticeBox(page, l10n.errorFileTooLarge(), {.kind = TlNoticeKind::error}));
    kinds->addStretch(1);
    QHBoxLayout* actions = titledRow(column, "with an action, with a secondary action, a long text cut after two lines");
    actions->addWidget(noticeBox(page, "3 tasks moved", {.actionLabel = "Undo"}));
    // Designated initialisers must follow the order in which the options are declared: kind, then
    // actionLabel, then secondaryLabel. Fields left out keep their defaults.
    actions->addWidget(noticeBox(page, "Upload failed", {.kind = TlNoticeKind::error,
                                                         .actionLabel = l10n.tryAgain(),
                                                         .secondaryLabel = "Details"}));
    actions->addWidget(noticeBox(page,
                                 "A notice whose text is much too long to fit on two lines of the card, so "
                                 "that the rest of it is cut with an ellipsis at the end of the second line",
                                 {.kind = TlNoticeKind::success, .actionLabel = "Open"}));
    actions->addStretch(1);
    QHBoxLayout* texts = titledRow(column, "catalogue texts: the invite limit with addresses left out");
    // The counts 1 and 12 show the text for a single address and for several.
    texts->addWidget(noticeBox(page, l10n.inviteLimitLeftOut(1), {}));
    texts->addWidget(noticeBox(page, l10n.inviteLimitLeftOut(12), {}));
    texts->addStretch(1);
}

// The dialogs and sheets are laid out here as ordinary widgets, without a scrim or an overlay
// host, so that they can be compared in one picture. buildOverlay shows a dialog that is really
// opened.
void buildDialogs(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = pageColumn(page);
    QHBoxLayout* dialogs = titledRow(column, "TlDialog: confirmation (centred), destructive with icon, text dialog (with content), a bulk change over hidden tasks");
    auto* plain = new TlDialog("Sign out?", {.message = "You can sign in again at any time.",
                                             .actions = {new TlButton(l10n.cancel(), TlButtonVariant::secondary),
                                                         new TlButton("Sign out")}});
    auto* danger = new TlDialog(
        "Delete the task?",
        {.message = "The task and its comments go for good.",
         .icon = TlIcons::deleteIcon,
         .tone = TlTone::red,
         .actions = {new TlButton(l10n.cancel(), TlButtonVariant::secondary),
                     new TlButton("Delete", TlButtonVariant::danger)}});
    auto* field = new TlTextField(QString());
    field->setText("Website relaunch");
    // The field takes the place of the message: it is created and filled first, then handed over
    // as the dialog's content.
    auto* text = new TlDialog("Rename", {.content = field,
                                         .actions = {new TlButton(l10n.cancel(), TlButtonVariant::secondary),
                                                     new TlButton("Save")}});
    // The task list's question before a bulk change that reaches tasks the filters hide.
    auto* hidden = new TlDialog(l10n.deskBulkChangeTasksTitle(12),
                                {.message = l10n.deskSelectedHidden(3),
                                 .actions = {new TlButton(l10n.cancel(), TlButtonVariant::secondary),
                                             new TlButton(l10n.deskUnarchive())}});
    for (TlDialog* d : {plain, danger, text, hidden}) {
        // The width comes from the size hint and the height is then asked for at exactly that
        // width, because wrapped text makes the height depend on the width. Fixing both keeps the
        // row from stretching a dialog.
        d->setFixedSize(d->sizeHint().width(), d->heightForWidth(d->sizeHint().width()));
        // Without an alignment a widget of fixed height is centred in a taller row; AlignTop puts
        // the upper edges of the dialogs on one line.
        dialogs->addWidget(d, 0, Qt::AlignTop);
    }
    dialogs->addStretch(1);

    QHBoxLayout* sheets = titledRow(column, "TlSheet with TlOptionRows and TlActionRows");
    auto* options = new TlSheetList({new TlOptionRow(new TlAvatar("Ada Lovelace", 32), "Ada Lovelace", "Design", true),
                                     new TlOptionRow(new TlAvatar("Grace Hopper", 32), "Grace Hopper", {}, false),
                                     new TlOptionRow(new TlAvatar("Linus", 32), "Linus", "Backend", false)});
    auto* picker = new TlSheet("Assignee", {.subtitle = "Website relaunch", .child = options,
                                            .footer = new TlButton("Done")});
    // Only the width is fixed, so the height still follows the rows, the subtitle and the footer.
    picker->setFixedWidth(380);
    sheets->addWidget(picker, 0, Qt::AlignTop);
    auto* actionsList = new TlSheetList({new TlActionRow(TlIcons::edit, "Rename", TlTone::blue),
                                         new TlActionRow(TlIcons::star, "Add to favourites", TlTone::amber),
                                         new TlActionRow(TlIcons::deleteIcon, "Delete", TlTone::gray, true)});
    // This sheet has neither subtitle nor footer, which shows the bare form next to the full one.
    auto* more = new TlSheet("Task", {.child = actionsList});
    more->setFixedWidth(340);
    sheets->addWidget(more, 0, Qt::AlignTop);
    sheets->addStretch(1);
}

// A page with a confirmation open over it, as the overlay host shows it.
void buildOverlay(QWidget* page) {
    auto* column = pageColumn(page);
    QHBoxLayout* row = titledRow(column, "showTlConfirm over a page (scrim, centred dialog)");
    // Three compact states serve as page content, so that the effect of the scrim on what lies
    // behind it can be seen.
    for (int i = 0; i < 3; ++i) {
        auto* empty = new TlEmptyState("Page content", {.message = "Behind the scrim", .compact = true});
        row->addWidget(empty);
    }
    // The dialog lies over the page and is no part of its column, so the column reserves no room
    // for it. The minimum of 900 by 460 does.
    page->setMinimumSize(900, 460);
    // This only builds the dialog; tlOpenDeskDialog below puts it over the page. The cancel label
    // is passed in from the page's catalogue, while the other texts are plain literals.
    TlDialog* dialog = tlConfirmDialog("Discard", "Discard the draft?",
                                       {.message = "Your changes are lost.", .destructive = true},
                                       tlCatalogue(page).cancel());
    tlOpenDeskDialog(page, dialog);
}

// The first row puts the views inside a widget that carries the empty art, the second builds them
// outside it, so that both looks of TlEmptyState appear on one page.
void buildStates(QWidget* page) {
    auto* column = pageColumn(page);
    QHBoxLayout* row = titledRow(column, "TlSkeletonList (3), TlErrorState (offline, with retry), TlEmptyState under the "
                                         "empty art (regular with action, compact)");
    auto* withArt = new QWidget;
    // The art is attached to withArt before any view is made, and the views below get withArt as
    // parent in their constructors, so they are inside the art from the start.
    new TlEmptyArt(withArt, deskEmptyArt);
    auto* artRow = new QHBoxLayout(withArt);
    artRow->setContentsMargins(0, 0, 0, 0);
    artRow->setSpacing(20);
    auto* skeleton = new TlSkeletonList(3, withArt);
    skeleton->setFixedWidth(360);
    artRow->addWidget(skeleton, 0, Qt::AlignTop);
    // make_exception_ptr wraps the exception without a throw and catch, which gives the view the
    // kind of value a failed request would leave behind.
    auto* error = new TlErrorState(std::make_exception_ptr(NetworkException()), true, withArt);
    error->setFixedWidth(300);
    artRow->addWidget(error, 0, Qt::AlignTop);
    auto* empty = new TlEmptyState("No tasks yet", {.message = "Tasks you create show up here.",
                                                    .icon = TlIcons::taskAlt,
                                                    .actionLabel = "Add task"},
                                   withArt);
    empty->setFixedWidth(300);
    artRow->addWidget(empty, 0, Qt::AlignTop);
    auto* compact = new TlEmptyState("No time logged", {.message = "Start a timer.", .icon = TlIcons::timer,
                                                        .compact = true},
                                     withArt);
    // With the fixed widths the art row takes 360 + 300 + 300 + 240 + 3 × 20 = 1260 pixels; a new
    // view here widens the page by its width plus 20.
    compact->setFixedWidth(240);
    artRow->addWidget(compact, 0, Qt::AlignTop);
    row->addWidget(withArt);
    row->addStretch(1);

    QHBoxLayout* more = titledRow(column, "outside the art: blob; FormErrorBanner; DeskInlineEmpty");
    // No parent is passed, and the row it joins belongs to the page itself, so this view is not
    // under withArt.
    auto* blob = new TlEmptyState("Nothing starred", {.message = "Star a project to keep it here.",
                                                      .icon = TlIcons::star});
    blob->setFixedWidth(300);
    more->addWidget(blob, 0, Qt::AlignTop);
    auto* banner = new FormErrorBanner("The e-mail address or the password is wrong. Check both and try again.");
    banner->setFixedWidth(300);
    more->addWidget(banner, 0, Qt::AlignTop);
    auto* inlineEmpty = new DeskInlineEmpty("No files yet", 56);
    inlineEmpty->setFixedWidth(200);
    more->addWidget(inlineEmpty, 0, Qt::AlignTop);
    more->addStretch(1);
}

}  // namespace

// Pairs each page name with its builder. The builders are stored, not called, and pages() appends
// this list to its own in the order given here.
QList<Page> overlayPages() {
    return {
        {QStringLiteral("notices"), buildNotices},
        {QStringLiteral("dialogs"), buildDialogs},
        {QStringLiteral("overlay"), buildOverlay},
        {QStringLiteral("states"), buildStates},
    };
}

}  // namespace tallowen::gallery
