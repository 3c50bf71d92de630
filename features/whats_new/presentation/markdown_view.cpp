/*
 * Turns release notes written in Markdown into a styled text document as tall as its text. The
 * source string is kept, because restyle() parses it afresh on construction, on showing and on
 * palette or parent changes, then lays the theme's formats over the parsed blocks and runs. While
 * it works, m_restyling tells changeEvent() to ignore the palette change it causes itself. Layouts
 * learn the height from heightForWidth(), and a clicked link passes through activateLink() to the
 * callback.
 */
#include "features/whats_new/presentation/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/theme/tl_theme.h"

namespace tallowen {

// A relative address has no scheme to judge, so it is refused first. A mailto address has no host
// and keeps its recipient in the path, hence the separate test: a bare "mailto:" is refused, as is
// "https:" without a host.
bool markdownLinkAllowed(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

QString markdownWithHardBreaks(const QString& markdown) {
    static const QRegularExpression fence(QStringLiteral("^\\s{0,3}(```|~~~)"));
    QStringList lines = markdown.split(QLatin1Char('\n'));
    bool inFence = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A fence line flips the state and is itself left as written, since trailing spaces do not
        // belong on it.
        if (fence.match(lines[i]).hasMatch()) {
            inFence = !inFence;
            continue;
        }
        // Two trailing spaces are Markdown's hard break, needed only between two lines of text.
        // For "a", "b", blank, "c", only "a" gets them: "b" is followed by a blank line and "c" by
        // nothing.
        const bool nextIsText = i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty();
        if (!inFence && nextIsText && !lines[i].trimmed().isEmpty() && !lines[i].endsWith(QLatin1String("  ")))
            lines[i] += QLatin1String("  ");
    }
    return lines.join(QLatin1Char('\n'));
}

MarkdownView::MarkdownView(const QString& markdown, OpenLink openLink, QWidget* parent)
    : QTextBrowser(parent), m_markdown(markdown), m_openLink(std::move(openLink)) {
    setObjectName(QStringLiteral("markdownView"));
    setFrameShape(QFrame::NoFrame);
    // Without this the browser would try to load a clicked link as its own document; anchorClicked
    // is still emitted and leads to activateLink().
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    // The default margin would add to the measured height and indent the text against its
    // neighbours.
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownView::activateLink);
    restyle();
}

void MarkdownView::activateLink(const QUrl& url) {
    if (markdownLinkAllowed(url) && m_openLink) m_openLink(url);
}

// Reads the notes again and gives every block and run the kit's style for its kind.
void MarkdownView::restyle() {
    // setPalette() below sends a PaletteChange to this widget; without the flag changeEvent()
    // would call restyle() again without end.
    const QScopedValueRollback<bool> busy(m_restyling, true);
    const TlTheme& theme = TlTheme::of(this);
    const TlColors& colors = theme.colors();
    const TlTextTheme& text = theme.text();
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, colors.text2);
    pal.setColor(QPalette::Link, colors.primaryText);
    setPalette(pal);
    QTextDocument* doc = document();
    doc->setDefaultFont(tlTextRoles().lead.font());
    // Replaces the whole content, so formats set by an earlier pass do not pile up.
    doc->setMarkdown(markdownWithHardBreaks(m_markdown), QTextDocument::MarkdownDialectGitHub);

    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        const int level = blockFormat.headingLevel();
        const bool code = blockFormat.hasProperty(QTextFormat::BlockCodeFence) ||
                          blockFormat.nonBreakableLines();
        const bool quote = blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0;
        // Stays empty for level 0, an ordinary block; levels 3 and deeper share one style.
        std::optional<TlTextStyle> heading;
        if (level == 1) heading = text.titleLarge;
        else if (level == 2) heading = text.titleMedium;
        else if (level >= 3) heading = text.titleSmall;
        if (!heading && !code) blockFormat.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
        if (code || quote) blockFormat.setBackground(colors.surface2);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(blockFormat);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QTextCharFormat format = fragment.charFormat();
            // The heading case comes first, so inline code in a heading takes the heading's font.
            // Ordinary text only changes colour, which keeps the bold and italic the parser set.
            if (heading) {
                format.setFont(heading->font());
                format.setForeground(heading->color.isValid() ? heading->color : colors.text);
            } else if (code || format.fontFixedPitch()) {
                QFont mono = tlTextRoles().body.font();
                mono.setFamilies({QStringLiteral("monospace")});
                format.setFont(mono);
                format.setForeground(colors.text);
                format.setBackground(colors.surface2);
            } else {
                format.setForeground(colors.text2);
            }
            // Comes last so that the link colour wins over the colour chosen above.
            if (format.isAnchor()) {
                format.setForeground(colors.primaryText);
                format.setFontUnderline(true);
            }
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    updateGeometry();
}

int MarkdownView::heightForWidth(int width) const {
    // Measures on a copy, because setting the width on the shown document would lay it out again.
    // The copy has no parent and must be deleted here. Rounding up keeps a fractional last line
    // from being cut: 40.2 becomes 41.
    QTextDocument* doc = document()->clone();
    doc->setTextWidth(qMax(1, width));
    const int height = qCeil(doc->size().height());
    delete doc;
    return height;
}

QSize MarkdownView::sizeHint() const {
    // A widget not laid out yet may be very narrow, which would wrap the text into a huge height;
    // at 120 wide the hint is measured at 200.
    const int width = qMax(200, this->width());
    return QSize(width, heightForWidth(width));
}

QSize MarkdownView::minimumSizeHint() const {
    // The width may shrink to 100, but the height is the one needed at the present width: at 400
    // wide it is measured for 400.
    return QSize(100, heightForWidth(qMax(100, width())));
}

void MarkdownView::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (m_restyling) return;
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) restyle();
}

void MarkdownView::showEvent(QShowEvent* event) {
    restyle();
    QTextBrowser::showEvent(event);
}

void MarkdownView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    // A new width wraps the text differently. The layout is asked again only when the height does
    // not fit, so a settled size causes no further requests.
    const int wanted = heightForWidth(viewport()->width());
    if (wanted != height()) updateGeometry();
}

}  // namespace tallowen
