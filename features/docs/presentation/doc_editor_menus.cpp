/*
 * Runs the editor's typed triggers: the slash menu of line kinds, the menus for people and tasks,
 * and line prefixes such as "# " that change a line's kind. The text around the caret is parsed
 * into a trigger, updateMenu stores it in m_open, loadMenu fills in the items, some of them
 * asynchronously, and placeMenu shows the card. Keys reach the menu through menuKey, and
 * chooseItem replaces the typed trigger text with the choice. The slash menu and the prefixes both
 * end in turnLine, which rewrites one line's block and character formats. m_open is the shared
 * state: late replies are checked against its generation, and it is matched to a line by id.
 */
#include "features/docs/presentation/doc_editor.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <cmath>

#include "core/utils/async.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/docs/presentation/doc_text_edit.h"
#include "features/docs/presentation/doc_text_format.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- suggestion menus and prefix shortcuts ----

namespace {

// Values for the kind held by Trigger and OpenMenu. They select the item source in loadMenu and
// the insertion in chooseItem.
enum MenuKind { kSlash = 0, kMember = 1, kTask = 2 };

struct SlashKind {
    DocBlockKind kind;
    // Extra search words, matched along with the translated label, so "h2" finds the second
    // heading in whatever language the label is.
    const char* words;
    // Whether the kind is also offered when documentMode is off.
    bool inDescription;
};

const SlashKind kSlashKinds[] = {
    {DocBlockKind::paragraph, "text paragraph", true},
    {DocBlockKind::heading1, "heading title h1", false},
    {DocBlockKind::heading2, "heading subtitle h2", true},
    {DocBlockKind::heading3, "heading h3", true},
    {DocBlockKind::bullet, "bullet unordered list", true},
    {DocBlockKind::numbered, "numbered ordered list", true},
    {DocBlockKind::check, "todo task checklist checkbox", false},
    {DocBlockKind::quote, "quote blockquote", false},
    {DocBlockKind::code, "code preformatted", false},
    {DocBlockKind::divider, "divider horizontal rule separator", false},
    {DocBlockKind::callout, "callout note info", false},
};

// Caps people and task results alike.
constexpr int kMaxMentionItems = 8;

// The filter must already be lower case, because only the label is lowered here. An empty filter
// matches everyone with a label, and the list's own order decides who makes the cut.
QList<DocMenuItem> matchingPeople(const QList<DocMenuItem>& people, const QString& filter) {
    QList<DocMenuItem> items;
    for (const DocMenuItem& person : people) {
        if (person.label.isEmpty() || !person.label.toLower().contains(filter)) continue;
        items.append(person);
        if (items.size() == kMaxMentionItems) break;
    }
    return items;
}

}  // namespace

// A chip's character in the text carries an id, not a name, so new names change no text. The whole
// document is marked dirty to have it laid out again with the new directory.
void DocEditor::setMentions(const DocMentions& mentions) {
    m_chips->directory = mentions;
    QTextDocument* doc = m_edit->document();
    doc->markContentsDirty(0, doc->characterCount());
    m_edit->viewport()->update();
}

// Null while the card is hidden, even if isMenuOpen() is true: a mention menu without matches
// keeps its state but shows nothing.
DocSuggestionMenu* DocEditor::suggestionMenu() const {
    return m_menu && m_menu->isVisible() ? m_menu : nullptr;
}

bool DocEditor::isMenuOpen() const {
    return m_open.has_value();
}

// Finds the trigger the caret is typing in, with its query running up to the caret. In "Hi @an"
// with the caret at 6, the scan meets "@" at 3 after a space and returns the query "an" with start
// 3. A selection or a kept line gives none.
std::optional<DocEditor::Trigger> DocEditor::trigger() const {
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) return std::nullopt;
    const QTextBlock block = cursor.block();
    const DocLineFields fields = doc_text::fieldsOf(block);
    if (doc_text::isKeptLine(block)) return std::nullopt;
    const QString text = block.text();
    const int caret = cursor.positionInBlock();
    // A slash counts just as the first character of an unnested paragraph, with the caret behind
    // it: "/he" with the caret at 3 gives the query "he". A query over 30 characters or across a
    // soft line break falls through to the mention scan.
    if (fields.kind == DocBlockKind::paragraph && fields.depth == 0 && text.startsWith(u'/') && caret > 0) {
        const QString query = text.mid(1, caret - 1);
        if (!query.contains(QChar::LineSeparator) && query.size() <= 30) return Trigger{kSlash, query, 0};
    }
    if (fields.kind == DocBlockKind::code || fields.kind == DocBlockKind::divider) return std::nullopt;
    // Outside document mode "@" needs a source of people; without one there is nothing to offer.
    if (!m_options.documentMode && !m_options.members && !m_options.loadPeople) return std::nullopt;
    // The scan looks back at most 40 characters and stops at a soft break or an inline object, so
    // a query cannot span an existing chip.
    for (int i = caret - 1; i >= 0 && i >= caret - 40; --i) {
        const QChar ch = text.at(i);
        if (ch == QChar::LineSeparator || ch == QChar::ObjectReplacementCharacter) return std::nullopt;
        const bool mark = ch == u'@' || (ch == u'#' && m_options.documentMode);
        // A mark must start the line or follow a space. The "@" in "a@b" is passed over and the
        // scan goes on to the left.
        if (!mark || (i > 0 && !text.at(i - 1).isSpace())) continue;
        const QString query = text.mid(i + 1, caret - i - 1);
        if (query.startsWith(u' ')) return std::nullopt;
        return Trigger{ch == u'@' ? kMember : kTask, query, i};
    }
    return std::nullopt;
}

// Brings the menu in line with the caret. The same trigger with the same query returns early,
// which keeps the highlighted index; a changed query reloads the items under the same generation.
void DocEditor::updateMenu() {
    if (!m_edit->hasFocus()) return;
    const std::optional<Trigger> found = trigger();
    if (!found) {
        // An Escape is remembered until the caret is in no trigger at all; after that the same
        // spot can open a menu again.
        m_dismissed.reset();
        closeMenu();
        return;
    }
    const QString lineId = doc_text::fieldsOf(m_edit->textCursor().block()).id;
    if (m_dismissed && m_dismissed->first == lineId && m_dismissed->second == found->start) return;
    if (m_open && m_open->lineId == lineId && m_open->kind == found->kind && m_open->start == found->start) {
        if (m_open->query == found->query) return;
        m_open->query = found->query;
    } else {
        // A new line, kind or start is a new menu. Its new generation makes replies meant for the
        // previous one be ignored.
        m_open = OpenMenu{.lineId = lineId, .kind = found->kind, .start = found->start, .query = found->query,
                          .generation = ++m_menuGeneration};
    }
    loadMenu();
}

void DocEditor::closeMenu() {
    m_open.reset();
    if (m_menu) m_menu->hide();
}

// Fills the items for the current query and places the menu. Asynchronous sources show the loading
// state first and place it again when they answer.
void DocEditor::loadMenu() {
    if (!m_open) return;
    const QString filter = m_open->query.trimmed().toLower();
    const int generation = m_open->generation;
    QPointer<DocEditor> self(this);
    switch (m_open->kind) {
    case kSlash: {
        const AppLocalizations& l10n = tlCatalogue(this);
        QList<DocMenuItem> items;
        for (const SlashKind& entry : kSlashKinds) {
            if (!m_options.documentMode && !entry.inDescription) continue;
            const QString label = docKindLabel(l10n, entry.kind);
            // An empty filter is contained in every string, so a bare "/" lists all the kinds this
            // mode offers.
            if (!(label + u' ' + QLatin1String(entry.words)).toLower().contains(filter)) continue;
            items.append({.block = entry.kind, .id = fieldText(entry.kind), .label = label});
        }
        m_open->items = items;
        m_open->index = 0;
        break;
    }
    case kMember:
        if (m_options.members) {
            m_open->items = matchingPeople(*m_options.members, filter);
            m_open->index = 0;
        } else if (!m_people && m_options.loadPeople) {
            m_open->loading = true;
            runFor(
                this, m_options.loadPeople(),
                [self, generation](QList<DocMenuItem> people) {
                    if (!self) return;
                    // The people are kept before the menu is checked, so a reply that arrives
                    // after closing still serves the next "@".
                    self->m_people = std::move(people);
                    if (!self->m_open || self->m_open->generation != generation) return;
                    self->m_open->loading = false;
                    // Loading again, now from m_people, filters by the query as it stands at this
                    // moment, not the one typed when the request began.
                    self->loadMenu();
                },
                [self, generation](const AppException&) {
                    // Tried again by the next load.
                    if (!self || !self->m_open || self->m_open->generation != generation) return;
                    self->m_open->loading = false;
                    self->placeMenu();
                });
        } else {
            m_open->items = matchingPeople(m_people.value_or(QList<DocMenuItem>()), filter);
            m_open->index = 0;
        }
        break;
    case kTask: {
        // The generation stays the same while one menu's query grows, so it cannot order the
        // searches. If "#ab" is search 1 and "#abc" search 2, a late reply to 1 no longer equals
        // m_taskSeq and is dropped.
        const int seq = ++m_taskSeq;
        if (!m_options.searchTasks) {
            m_open->items.clear();
            break;
        }
        m_open->loading = true;
        const auto finish = [self, seq, generation](QList<DocMenuItem> tasks) {
            // Only the newest search may change the menu.
            if (!self || seq != self->m_taskSeq || !self->m_open || self->m_open->generation != generation) return;
            if (tasks.size() > kMaxMentionItems) tasks.resize(kMaxMentionItems);
            self->m_open->loading = false;
            self->m_open->items = std::move(tasks);
            self->m_open->index = 0;
            self->placeMenu();
        };
        // A failed search ends as an empty result, which clears the loading state and hides the
        // card.
        runFor(this, m_options.searchTasks(m_open->query.trimmed()), finish,
               [finish](const AppException&) { finish({}); });
        break;
    }
    default: break;
    }
    placeMenu();
}

void DocEditor::placeMenu() {
    QWidget* host = docPopupHost(this);
    if (!m_open || !host) {
        if (m_menu) m_menu->hide();
        return;
    }
    // An empty mention menu hides but m_open stays, so a later query or reply can show it again.
    // The slash menu stays visible and is given a text for having no matches.
    if (m_open->kind != kSlash && m_open->items.isEmpty() && !m_open->loading) {
        if (m_menu) m_menu->hide();
        return;
    }
    // The card is a child of the popup host, so it is built anew when that host changes.
    if (!m_menu || m_menu->parentWidget() != host) {
        delete m_menu;
        m_menu = new DocSuggestionMenu(host);
        m_menu->onChoose = [this](int index) { chooseItem(index); };
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    std::optional<QString> hint;
    if (m_open->kind == kMember) hint = l10n.docsMenuMembers();
    if (m_open->kind == kTask) hint = l10n.docsMenuTasks();
    m_menu->setContent(m_open->kind == kSlash ? l10n.docsSlashMenu() : l10n.docsMentionMenu(), hint,
                       l10n.docsNoCommands(), m_open->loading, m_open->items, m_open->index);
    // Under the trigger character, or above its line when the window has no room below.
    const QTextBlock block = m_edit->textCursor().block();
    QTextCursor anchor(block);
    // A block's length counts its closing separator, so length - 1 is the last position inside the
    // line. The clamp keeps the anchor there if the text has shrunk.
    anchor.setPosition(block.position() + std::min(m_open->start, block.length() - 1));
    const QRect caret = m_edit->cursorRect(anchor);
    const QPoint bottomLeft = m_edit->viewport()->mapTo(host, caret.bottomLeft());
    const QPoint topLeft = m_edit->viewport()->mapTo(host, caret.topLeft());
    const int width = DocSuggestionMenu::kWidth;
    // The narrow case is split off because std::clamp needs its lower bound not to exceed the
    // upper one; from width + 16 on, the upper bound is at least 8.
    const int left = host->width() < width + 16 ? 8 : std::clamp(bottomLeft.x(), 8, host->width() - width - 8);
    // Above the line when the room below is short; on the side with more room, shortened to fit, when the
    // window is too low for the whole card either way.
    const int roomBelow = host->height() - bottomLeft.y() - 6 - 8;
    const int roomAbove = topLeft.y() - 6 - 8;
    bool below = host->height() - bottomLeft.y() > 316;
    int height = m_menu->sizeHint().height();
    // With a host 300 high, a caret from y 100 to 120 and a card of 200, the room is 166 below and
    // 86 above. The card goes below, cut to 166, and spans 126 to 292, leaving the 8 pixel margin.
    if (!below && height > roomAbove && roomBelow > roomAbove) below = true;
    height = std::max(40, std::min(height, below ? roomBelow : roomAbove));
    m_menu->resize(DocSuggestionMenu::kWidth, height);
    const int top = below ? bottomLeft.y() + 6 : topLeft.y() - 6 - height;
    m_menu->move(left, top);
    m_menu->show();
    m_menu->raise();
}

// Returns true when the menu used the key. The line check leaves keys alone when the caret has
// moved to another line than the menu's.
bool DocEditor::menuKey(QKeyEvent* event) {
    if (!m_open) return false;
    if (doc_text::fieldsOf(m_edit->textCursor().block()).id != m_open->lineId) return false;
    const int count = int(m_open->items.size());
    switch (event->key()) {
    case Qt::Key_Down:
        if (count > 0) m_open->index = (m_open->index + 1) % count;
        placeMenu();
        return true;
    case Qt::Key_Up:
        // Adding count keeps the remainder from going negative: from index 0 of 8 items, Up gives
        // 7.
        if (count > 0) m_open->index = (m_open->index - 1 + count) % count;
        placeMenu();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // With nothing to choose, Enter and Tab are not taken by the menu.
        if (count == 0) return false;
        chooseItem(m_open->index);
        return true;
    case Qt::Key_Escape:
        // Stored before closeMenu, which clears m_open. updateMenu then keeps this trigger closed
        // while the typing in it goes on.
        m_dismissed = std::pair<QString, int>(m_open->lineId, m_open->start);
        closeMenu();
        return true;
    default: return false;
    }
}

// Replaces the text from the trigger character to the caret with the chosen item. An index out of
// range, or a caret on another line, changes nothing.
void DocEditor::chooseItem(int index) {
    if (!m_open || index < 0 || index >= m_open->items.size()) return;
    // Copied because closeMenu resets m_open while the start, query and item are still needed.
    const OpenMenu menu = *m_open;
    const DocMenuItem item = menu.items[index];
    QTextCursor cursor = m_edit->textCursor();
    const QTextBlock block = cursor.block();
    if (doc_text::fieldsOf(block).id != menu.lineId) return;
    // With a selection the caret need not be at the query's end, so the end is computed: start 3,
    // the two characters of "an" and one for the mark give 6.
    const int caret = cursor.hasSelection() ? menu.start + int(menu.query.size()) + 1 : cursor.positionInBlock();
    closeMenu();
    const DocBlockKind kind = doc_text::kindOf(block.blockFormat());
    const DocTextLook look = m_edit->look;
    m_applying = true;
    QTextCursor range(m_edit->document());
    range.beginEditBlock();
    range.setPosition(block.position() + menu.start);
    range.setPosition(block.position() + std::min(caret, block.length() - 1), QTextCursor::KeepAnchor);
    if (menu.kind == kSlash) {
        range.removeSelectedText();
        range.endEditBlock();
        // The caret is set first because turnLine reads it to restore its place in the line.
        m_edit->setTextCursor(range);
        turnLine(range.block(), item.block.value_or(DocBlockKind::paragraph));
    } else if (m_options.documentMode) {
        DocMentions learned;
        DocCharStyle mention;
        mention.mentionId = item.id;
        if (menu.kind == kMember) {
            learned.members.insert(item.id, DocMentionedMember{.name = item.label});
            mention.mentionKind = DocMentionKind::member;
        } else {
            learned.tasks.insert(item.id, DocMentionedTask{.name = item.label, .taskKey = item.detail});
            mention.mentionKind = DocMentionKind::task;
        }
        // The name is put in the directory before the chip's character goes in, since the
        // character's format holds just the id and the mention kind.
        m_chips->directory = mergeDocMentions(m_chips->directory, learned);
        range.insertText(QString(QChar::ObjectReplacementCharacter),
                         doc_text::charFormatFor(mention, kind, look));
        // The space has a plain format, so text typed after the chip does not take on the
        // mention's.
        range.insertText(QStringLiteral(" "), doc_text::charFormatFor(DocCharStyle(), kind, look));
        range.endEditBlock();
        m_edit->setTextCursor(range);
        if (m_options.onMentionsLearned) m_options.onMentionsLearned(learned);
    } else {
        // Outside document mode a mention is ordinary text; the member's id is passed on through
        // the callback alone.
        range.insertText(QStringLiteral("@") + item.label + u' ',
                         doc_text::charFormatFor(DocCharStyle(), kind, look));
        range.endEditBlock();
        m_edit->setTextCursor(range);
        if (m_options.onMemberMentioned) m_options.onMemberMentioned(item.id);
    }
    m_applying = false;
    m_edit->setFocus(Qt::OtherFocusReason);
    syncToolbar();
}

// Changes a line's kind while keeping its text, depth and caret offset; invalid blocks and kept
// lines are left alone. For list kinds, checked and start replace the line's earlier values.
void DocEditor::turnLine(QTextBlock block, DocBlockKind kind, bool checked, std::optional<int> start) {
    if (!block.isValid() || doc_text::isKeptLine(block)) return;
    QTextDocument* doc = m_edit->document();
    const DocTextLook look = m_edit->look;
    DocLineFields fields = doc_text::fieldsOf(block);
    const DocBlockKind was = fields.kind;
    const int caret = m_edit->textCursor().block() == block ? m_edit->textCursor().positionInBlock() : 0;
    const bool wasLast = !block.next().isValid();
    const bool hadText = !block.text().isEmpty();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    fields.kind = kind;
    if (docIsListKind(kind)) {
        fields.checked = checked;
        fields.start = start;
        // Neighbours share a list when both kind and depth agree. The line above is asked before
        // the one below, so a line turned between two lists joins the upper one; with no match it
        // starts a list with a new id.
        const auto sameList = [&](const QTextBlock& other) {
            return other.isValid() && doc_text::kindOf(other.blockFormat()) == kind &&
                   doc_text::fieldsOf(other).depth == fields.depth;
        };
        if (sameList(block.previous()) && doc_text::fieldsOf(block.previous()).listId) {
            fields.listId = doc_text::fieldsOf(block.previous()).listId;
        } else if (sameList(block.next()) && doc_text::fieldsOf(block.next()).listId) {
            fields.listId = doc_text::fieldsOf(block.next()).listId;
        } else {
            fields.listId = newDocId();
        }
    }
    if (kind == DocBlockKind::divider) {
        // The text moves to a new paragraph below the divider.
        QTextCursor at(block);
        // A last line gets a paragraph below even when it is empty, so the caret has a line to go
        // to after the divider.
        if (hadText || wasLast) {
            // The block stays (empty, under its id) as the divider; its text goes to a new paragraph below.
            DocLineFields below;
            below.depth = fields.depth;
            at.insertBlock(doc_text::blockFormatFor(below, look),
                           doc_text::charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
            QTextCursor(at.block().previous()).setBlockFormat(doc_text::blockFormatFor(fields, look));
        } else {
            at.setBlockFormat(doc_text::blockFormatFor(fields, look));
            // An empty line with another after it becomes the divider itself, and the caret moves
            // to that next line.
            at.movePosition(QTextCursor::NextBlock);
        }
        edit.endEditBlock();
        m_edit->setTextCursor(at);
        return;
    }
    QTextCursor at(block);
    at.setBlockFormat(doc_text::blockFormatFor(fields, look));
    at.setBlockCharFormat(doc_text::charFormatFor(DocCharStyle(), kind, look));
    if (kind == DocBlockKind::code) {
        m_edit->plainForCode(block);
    } else {
        // The ranges are collected before any format is set, because setting formats can split or
        // merge fragments under the iterator. Each piece keeps its marks but gets the look of the
        // new kind; text coming from a code line starts without marks.
        QList<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const DocCharStyle style =
                was == DocBlockKind::code ? DocCharStyle() : doc_text::styleOf(fragment.charFormat());
            pieces.append({{fragment.position(), fragment.position() + fragment.length()},
                           doc_text::charFormatFor(style, kind, look)});
        }
        for (const auto& [range, format] : pieces) {
            QTextCursor piece(doc);
            piece.setPosition(range.first);
            piece.setPosition(range.second, QTextCursor::KeepAnchor);
            piece.setCharFormat(format);
        }
    }
    edit.endEditBlock();
    QTextCursor back(doc);
    back.setPosition(block.position() + std::min(caret, block.length() - 1));
    m_edit->setTextCursor(back);
    syncToolbar();
}

// Turns a paragraph whose typed prefix has just been completed, and returns whether it did. The
// prefix is removed and the text behind it stays: "# " typed before "Title" leaves a heading
// "Title".
bool DocEditor::applyShortcut() {
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) return false;
    const QTextBlock block = cursor.block();
    if (doc_text::kindOf(block.blockFormat()) != DocBlockKind::paragraph || doc_text::isKeptLine(block))
        return false;
    const QString text = block.text();
    const int caret = cursor.positionInBlock();
    struct Prefix {
        const char* text;
        DocBlockKind kind;
        bool checked;
        bool inDescription;
    };
    static const Prefix kPrefixes[] = {
        {"# ", DocBlockKind::heading1, false, false},   {"## ", DocBlockKind::heading2, false, true},
        {"### ", DocBlockKind::heading3, false, true},  {"- ", DocBlockKind::bullet, false, true},
        {"* ", DocBlockKind::bullet, false, true},      {"+ ", DocBlockKind::bullet, false, true},
        {"[] ", DocBlockKind::check, false, false},     {"[ ] ", DocBlockKind::check, false, false},
        {"[x] ", DocBlockKind::check, true, false},     {"> ", DocBlockKind::quote, false, false},
        {"``` ", DocBlockKind::code, false, false},     {"---", DocBlockKind::divider, false, false},
    };
    const auto removeFirst = [&](int length) {
        QTextCursor range(block);
        range.setPosition(block.position() + length, QTextCursor::KeepAnchor);
        range.removeSelectedText();
    };
    for (const Prefix& prefix : kPrefixes) {
        if (!m_options.documentMode && !prefix.inDescription) continue;
        const QString head = QLatin1String(prefix.text);
        // The caret must stand right behind the prefix, so editing further along a line that
        // happens to begin with "# " does not convert it. The table's order does not matter here,
        // as "## " does not start with "# ".
        if (!text.startsWith(head) || caret != head.size()) continue;
        m_applying = true;
        QTextCursor edit(m_edit->document());
        edit.beginEditBlock();
        removeFirst(int(head.size()));
        // turnLine's edit block nests in this one, so removing the prefix and changing the kind
        // undo as one step.
        turnLine(m_edit->document()->findBlock(block.position()), prefix.kind, prefix.checked);
        edit.endEditBlock();
        m_applying = false;
        return true;
    }
    // Six digits at most keep the number within an int. "12. " with the caret at 4 starts a
    // numbered line at 12, in both modes.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,6})\\. "));
    const QRegularExpressionMatch match = numbered.match(text);
    if (!match.hasMatch() || caret != match.capturedEnd()) return false;
    m_applying = true;
    QTextCursor edit(m_edit->document());
    edit.beginEditBlock();
    removeFirst(int(match.capturedEnd()));
    turnLine(m_edit->document()->findBlock(block.position()), DocBlockKind::numbered, false, match.captured(1).toInt());
    edit.endEditBlock();
    m_applying = false;
    return true;
}

}  // namespace tallowen
