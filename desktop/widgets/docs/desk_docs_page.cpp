// The docs page's open page around the editor: the crumbs of its ancestors, the header with the save state and
// the page's actions, the outline menu, the full-width column, and the state shown in the page's place.
#include "desktop/widgets/docs/desk_docs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/storage/preferences.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/docs/desk_docs_parts.h"
#include "desktop/widgets/docs/docs_content_editor.h"
#include "features/docs/application/doc_tree.h"
#include "features/docs/presentation/doc_editor.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// Builds the widgets around the open page once, then redraws them from the page's state whenever
// that changes. The make functions create the crumbs, header and banner and wire their clicks to
// the page's actions; the build functions only rewrite those widgets, so the make functions and
// the autosave have to come first. What is shown follows from the shared fields: the open page,
// the conflict, the load error, the favourites and the autosave's state. Redrawing the main area
// ends by redrawing the header, while the full-width toggle redraws the header alone; the crumbs
// are redrawn by a call of their own.
QWidget* DeskDocs::makeCrumbsRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_crumbs = new QWidget;
    m_crumbs->setAccessibleName(l10n.docsPageBreadcrumbs());
    auto* crumbs = new QHBoxLayout(m_crumbs);
    crumbs->setContentsMargins(0, 4, 0, 0);
    crumbs->setSpacing(4);
    crumbs->addStretch(1);
    m_crumbLinks = new TlKeyedChildren(crumbs, 0);
    m_crumbs->hide();
    return m_crumbs;
}

QWidget* DeskDocs::makePageHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_header = new QWidget;
    m_header->setMinimumHeight(46);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    // The field gets no parent and no place in this row: the row holds only the save state and the
    // buttons.
    m_title = new QLineEdit;
    m_title->setPlaceholderText(l10n.docsUntitled());
    m_title->setAccessibleName(l10n.docsPageTitle());
    m_title->setFrame(false);
    // The page's title heads the text column: large, its text lined up with the lines after the editor's
    // gutter; Enter goes on to the first line.
    m_title->setFont(tlFont(30, 800));
    m_title->setTextMargins(kDocsTitleIndent, 0, 0, 0);
    // textEdited fires for the person's typing and not for setText, so filling the title from a
    // loaded page does not count as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        if (DocEditor* editor = m_content->editor()) {
            // A new cursor on the document stands at position 0 with nothing selected, so Enter
            // lands at the start of the text wherever the cursor was before.
            editor->textEdit()->setTextCursor(QTextCursor(editor->textEdit()->document()));
            editor->textEdit()->setFocus(Qt::OtherFocusReason);
        }
    });
    header->addStretch(1);
    // buildHeader casts this widget back to DocsFill to recolour it, so it has to stay that type.
    m_saveDot = new DocsFill(&TlColors::green, -1);
    m_saveDot->setFixedSize(7, 7);
    header->addWidget(m_saveDot);
    m_saveText = new TlLabel;
    m_saveText->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    header->addWidget(m_saveText);
    // Shown only in the error state; a conflict is answered from the banner instead.
    m_retry = new TlButton(l10n.docsRetry(), TlButtonVariant::secondary);
    m_retry->setFixedHeight(28);
    connect(m_retry, &TlButton::clicked, this, [this] {
        if (m_autosave) m_autosave->retry();
    });
    header->addWidget(m_retry);
    // Made without text; buildHeader gives it the tooltip and accessible name that match the
    // page's favourite state.
    m_star = new TlButton(QString(), TlButtonVariant::ghost);
    m_star->setLeadingIcon(TlIcons::star);
    connect(m_star, &TlButton::clicked, this, [this] {
        // The page is looked up at the click, so this one connection serves whichever page is
        // open.
        if (const auto id = currentId()) toggleFavorite(*id);
    });
    header->addWidget(m_star);
    m_fullWidthButton = new TlIconButton(kDocsFullWidthIcon, l10n.docsFullWidth(), 32);
    m_fullWidthButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_fullWidthButton, &TlIconButton::clicked, this, [this] { toggleFullWidth(); });
    header->addWidget(m_fullWidthButton);
    m_outlineButton = new TlIconButton(kDocsOutlineIcon, l10n.docsDocumentOutline(), 32);
    m_outlineButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_outlineButton, &TlIconButton::clicked, this, [this] { toggleOutlineMenu(); });
    header->addWidget(m_outlineButton);
    return m_header;
}

QWidget* DeskDocs::makeConflictBanner() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_banner = new DocsFill(&TlColors::amberSoft, 10);
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(14, 10, 10, 10);
    banner->setSpacing(10);
    auto* warning = new DocsGlyphMark(kDocsWarningIcon, 20, &TlColors::amber);
    banner->addWidget(warning, 0, Qt::AlignTop);
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(2);
    auto* bannerTitle = new TlLabel(l10n.docsConflictTitle());
    bannerTitle->setStyleRole(&TlTextTheme::heading, &TlColors::amberText);
    tlSetAccessibleRole(bannerTitle, QAccessible::Heading);
    bannerTexts->addWidget(bannerTitle);
    m_bannerText = new TlLabel;
    m_bannerText->setWrapping(true);
    m_bannerText->setStyleRole(&TlTextTheme::caption, &TlColors::amberText);
    bannerTexts->addWidget(m_bannerText);
    banner->addLayout(bannerTexts, 1);
    auto* reloadButton = new TlButton(l10n.docsReload(), TlButtonVariant::primary);
    reloadButton->setFixedHeight(30);
    connect(reloadButton, &TlButton::clicked, this, [this] { reload(); });
    banner->addWidget(reloadButton, 0, Qt::AlignVCenter);
    m_banner->hide();
    return m_banner;
}

QWidget* DeskDocs::toggleOutlineMenu() {
    // A menu that was closed but not yet deleted still has a pointer, so visibility decides
    // whether this call closes or opens.
    if (m_outlineMenu && m_outlineMenu->isVisible()) {
        m_outlineMenu->close();
        return nullptr;
    }
    DocEditor* editor = m_content->editor();
    if (!editor || !currentId()) return nullptr;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new DocsRowMenu(m_outlineButton);
    menu->setAccessibleName(l10n.docsDocumentOutline());
    menu->addCaption(l10n.docsOnThisPage());
    const QList<DocEditor::OutlineEntry> headings = editor->outline();
    if (headings.isEmpty()) {
        menu->addCaption(l10n.docsOutlineEmpty(), true)->setMaximumWidth(240);
    }
    // An entry can be chosen after this widget is gone; the guarded pointer is then null and the
    // click does nothing. The editor is also fetched again at the click rather than held.
    QPointer<DeskDocs> self(this);
    for (const DocEditor::OutlineEntry& heading : headings) {
        const QString label = heading.label.isEmpty() ? l10n.docsUntitledHeading() : heading.label;
        // 12 px per level below the first: level 1 gives 0, level 3 gives 24.
        const int indent = (heading.level - 1) * 12;
        DocsTextRow* entry = menu->add(label, true, [self, id = heading.id] {
            if (self && self->m_content->editor()) self->m_content->editor()->reveal(id);
        }, false, indent);
        // The indent comes out of the 240 px, so a level 3 heading has 216 px for its text. A
        // shortened label stays whole in the tooltip and the accessible name.
        const QString shown = QFontMetrics(entry->style().font()).elidedText(label, Qt::ElideRight, 240 - indent);
        if (shown != label) {
            entry->setText(shown);
            entry->setToolTip(label);
        }
        entry->setAccessibleName(label);
    }
    // Opens 4 px below the button, starting 200 px left of its left edge.
    menu->popUp(m_outlineButton->mapToGlobal(QPoint(-200, m_outlineButton->height() + 4)), m_outlineButton);
    m_outlineMenu = menu;
    return menu;
}

void DeskDocs::toggleFullWidth() {
    m_fullWidth = !m_fullWidth;
    // QWIDGETSIZE_MAX is Qt's value for no maximum. Editor and title take the same limit, or the
    // title would no longer line up with the text.
    m_content->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kDocsColumnWidth);
    m_title->setMaximumWidth(m_fullWidth ? QWIDGETSIZE_MAX : kDocsColumnWidth);
    // The column has already changed by now and the write is not waited for; without preferences
    // the choice lasts only as long as this widget.
    if (const std::shared_ptr<Preferences> preferences = docsPreferences(m_container))
        launch("docs", preferences->setBool(docsFullWidthKey(), m_fullWidth));
    buildHeader();
}

void DeskDocs::buildCrumbs() {
    const QList<DocSummary> ancestors = m_current ? docAncestors(m_pages, m_current->summary.id) : QList<DocSummary>();
    // Hidden both for a page at the top of the tree and when no page is open.
    m_crumbs->setVisible(!ancestors.isEmpty());
    // One link and one slash per ancestor, kept by the ancestor's id: a link with the focus keeps it while
    // the page's pages load again.
    QStringList keys;
    // Ancestors A and B give link:A, slash:A, link:B, slash:B. Both functions below rely on this
    // order: odd places are slashes, and place i belongs to ancestor i / 2, so place 3 is B's
    // slash.
    for (const DocSummary& ancestor : ancestors) keys << QStringLiteral("link:") + ancestor.id << QStringLiteral("slash:") + ancestor.id;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_crumbLinks->sync(
        keys,
        [this, &ancestors](qsizetype i) -> QWidget* {
            if (i % 2 == 1) {
                auto* slash = new TlLabel(QStringLiteral("/"));
                slash->setStyleRole(&TlTextTheme::body, &TlColors::text3);
                return slash;
            }
            // Made empty because the second function sets the title, which also lets a kept link
            // follow a rename.
            auto* link = new DocsTextRow(QString(), &TlTextTheme::body, &TlColors::text3);
            link->setHoverColor(&TlColors::text);
            link->setContentsMargins(4, 2, 4, 2);
            link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            // Copied because the click comes after the local list of ancestors is gone.
            const QString id = ancestors.at(i / 2).id;
            connect(link, &DocsTextRow::clicked, this, [this, id] { open(id); });
            return link;
        },
        [&](QWidget* child, qsizetype i) {
            // A slash is a plain label, so the cast gives null and it is left alone.
            auto* link = dynamic_cast<DocsTextRow*>(child);
            if (!link) return;
            const DocSummary& ancestor = ancestors.at(i / 2);
            link->setText(ancestor.title.trimmed().isEmpty() ? l10n.docsUntitled() : ancestor.title);
            // The Maximum size policy caps the link at its size hint, so the layout has to hear
            // that the new title changed that hint.
            link->updateGeometry();
        });
}

void DeskDocs::buildHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    DocSaveState state = m_autosave->state();
    // An unresolved conflict overrides whatever the autosave reports, so the header cannot read as
    // saved while the banner is up.
    if (m_conflict) state = DocSaveState::conflict;
    auto* dot = static_cast<DocsFill*>(m_saveDot);
    // A failed or conflicting save reads in red; saved and saving in the muted caption.
    const bool failed = state == DocSaveState::error || state == DocSaveState::conflict;
    switch (state) {
    case DocSaveState::saved: m_saveText->setText(l10n.docsSaved()); break;
    case DocSaveState::saving: m_saveText->setText(l10n.docsSaving()); break;
    case DocSaveState::error: m_saveText->setText(l10n.docsSaveFailed()); break;
    case DocSaveState::conflict: m_saveText->setText(l10n.docsConflictShort()); break;
    }
    m_saveText->setStyleRole(&TlTextTheme::captionEmphasis, failed ? &TlColors::redText : &TlColors::text3);
    dot->setColor(failed ? &TlColors::red : state == DocSaveState::saving ? &TlColors::primary : &TlColors::green);
    m_saveText->setAccessibleName(m_saveText->text());
    m_retry->setVisible(state == DocSaveState::error);
    const std::optional<QString> id = currentId();
    const bool favorite = id && m_favorites.contains(*id);
    m_star->setToolTip(favorite ? l10n.docsRemoveFavorite() : l10n.docsAddFavorite());
    m_star->setAccessibleName(m_star->toolTip());
    // Needs an open page, a loaded favourites list and no running toggle of this same page; a
    // toggle running for another page does not disable it.
    m_star->setEnabled(id && !m_favoritesLoading && !m_favoritesFailed && !m_favoriteBusy.contains(*id));
    m_star->setLeadingIcon(favorite ? TlIcons::star : kDocsStarOutline);
    m_fullWidthButton->setStyle(m_fullWidth ? TlIconButtonStyle::accent : TlIconButtonStyle::ghost);
}

QWidget* DeskDocs::stateView() const {
    return m_state->view();
}

void DeskDocs::buildMain() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // 0: the open page; 1: error; 2: loading; 3: empty.
    const int kind = m_error ? 1 : m_current ? 0 : m_loading ? 2 : 3;
    // The order of the tests matters: an error hides even an open page, while loading again with a
    // page open leaves that page in view.
    m_pageBox->setVisible(kind == 0);
    // The error view's retry (or the empty view's action) may be the caller, still reporting its click: the
    // state part deletes a view it replaces on the next turn, and keeps the one it shows again.
    if (kind == 0) {
        m_state->clear();
    } else if (kind == 1) {
        m_state->showError(m_error, [this] { launch("docs", loadPages()); });
    } else if (kind == 2) {
        m_state->showView(QStringLiteral("loading"), [] {
            auto* view = new QWidget;
            auto* centre = new QVBoxLayout(view);
            centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
            return view;
        });
    } else {
        // The key differs between project and team mode, so a view made for one is not shown again
        // for the other.
        m_state->showView(QStringLiteral("empty:%1").arg(m_projectId.has_value()), [this, &l10n] {
            TlEmptyState::Options options;
            options.icon = kDocsPageIcon;
            if (m_projectId) {
                options.message = l10n.docsEmptyDescription();
                options.actionLabel = l10n.docsCreatePage();
            } else {
                // Team mode gets no action label; only a project's empty view offers to create a
                // page.
                options.message = l10n.docsTeamEmptyDescription();
            }
            auto* empty = new TlEmptyState(l10n.docsEmptySidebar(), options);
            // nullopt means the new page has no parent.
            connect(empty, &TlEmptyState::action, this, [this] { createPage(std::nullopt); });
            return empty;
        });
    }
    if (m_conflict) {
        // A missing name and one of only spaces both end up empty, and the banner then speaks of
        // someone else.
        const QString name = m_conflict->summary.updatedByName.value_or(QString()).trimmed();
        m_bannerText->setText(l10n.docsConflictBody(name.isEmpty() ? l10n.docsSomeoneElse() : name));
    }
    m_banner->setVisible(m_conflict.has_value());
    // Runs on every redraw, with a conflict too, so the person can go on typing under the banner.
    m_content->setReadOnly(false);
    // Last, since the header also depends on the conflict; callers of buildMain need not redraw it
    // themselves.
    buildHeader();
}

}  // namespace tallowen
