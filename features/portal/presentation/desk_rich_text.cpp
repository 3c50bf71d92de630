#include "features/portal/presentation/desk_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_mention_suggestions.h"
#include "core/widgets/tl_paint.h"
#include "features/docs/presentation/description_view.h"
#include "features/portal/data/portal_rich_text.h"

namespace tallowen {

namespace {

// The editor's height while its text needs less.
constexpr int kLeastEditorHeight = 90;
// The most people "@" offers at once.
constexpr int kMostSuggestions = 5;

}  // namespace

DeskRichText::DeskRichText(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (isPortalRichHtml(text)) {
        // Formatted: headings, lists, marks and links as the description view draws them, never cut.
        m_view = new DescriptionView(portalLines(text), std::nullopt);
        column->addWidget(m_view);
        return;
    }
    m_label = new TlLabel(text);
    m_label->setStyleRole(&TlTextTheme::bodyMedium);
    m_label->setWrapping(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_label->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(m_label);
}

QString DeskRichText::shownText() const {
    if (m_label) return m_label->text();
    QStringList texts;
    for (const DocLine& line : m_view->lines()) texts.append(line->text.text());
    return texts.join(u'\n');
}

DeskRichField::DeskRichField(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_box = new QWidget;
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    m_editor = new QPlainTextEdit;
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setTabChangesFocus(true);
    m_editor->setPlaceholderText(m_options.placeholder);
    m_editor->setAccessibleName(m_options.placeholder);
    m_editor->document()->setDocumentMargin(10);
    m_editor->setMinimumHeight(kLeastEditorHeight);
    m_editor->viewport()->setAutoFillBackground(false);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::PlaceholderText, TlTheme::of(this).colors().text3);
    m_editor->setPalette(palette);
    // The field starts from the stored value and keeps its own lines afterwards.
    m_lines = portalLines(m_options.initial);
    m_value = portalRichValue(m_lines);
    if (!m_lines.isEmpty()) m_editor->setPlainText(portalEditorText(m_lines));
    boxLayout->addWidget(m_editor);
    m_suggestions = new TlMentionSuggestions(m_editor, kMostSuggestions);
    m_suggestions->setPeople([this] {
        QList<TlMentionPerson> people;
        for (const auto& [id, name] : m_options.mentionCandidates) people.append({.id = id, .name = name});
        return people;
    });
    connect(m_suggestions, &TlMentionSuggestions::picked, this, [this](const TlMentionPerson& person) {
        if (m_options.onMentioned) m_options.onMentioned(person.id);
    });
    column->addWidget(m_suggestions);
    column->addWidget(m_box);
    if (m_options.errorText || m_options.maxLength) {
        m_line = new QWidget;
        auto* line = new QHBoxLayout(m_line);
        line->setContentsMargins(4, 0, 0, 0);
        m_error = new TlLabel;
        m_error->setFixedStyle(TlTheme::of(this).text().bodySmall.withSize(12), &TlColors::redText);
        m_error->setWrapping(true);
        line->addWidget(m_error, 1);
        if (m_options.maxLength) {
            m_counter = new TlLabel;
            m_counter->setFixedStyle(TlTheme::of(this).text().bodySmall.withSize(12), &TlColors::text3);
            m_counter->setTabular(true);
            line->addWidget(m_counter, 0, Qt::AlignTop);
        }
        column->addWidget(m_line);
    }
    connect(m_editor, &QPlainTextEdit::textChanged, this, &DeskRichField::edited);
    // A new line, or a width that wraps the text anew, changes the height the text needs.
    connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &DeskRichField::fitEditor);
    fitEditor();
    syncLine();
}

void DeskRichField::fitEditor() {
    QTextDocument* document = m_editor->document();
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The margin above the first line (the last block's rectangle holds the one below) and the pixel the
    // editor keeps free under the last line before it scrolls.
    qreal height = document->documentMargin() + 1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        height += layout->blockBoundingRect(block).height();
    const int wanted = int(std::ceil(height)) + 2 * m_editor->frameWidth();
    const int most = std::clamp(wanted, kLeastEditorHeight, std::max(kLeastEditorHeight, m_options.maxHeight));
    if (most == m_editor->maximumHeight()) return;
    m_editor->setMaximumHeight(most);
    // The box and the field ask their layouts again: the hint of a layout item is kept until its widget
    // says it changed.
    m_box->updateGeometry();
    updateGeometry();
}

bool DeskRichField::isOverLimit() const { return m_options.maxLength && plainText().size() > *m_options.maxLength; }

QString DeskRichField::counterText() const {
    if (!m_options.maxLength) return {};
    return QString::number(plainText().size()) + QLatin1Char('/') + QString::number(*m_options.maxLength);
}

bool DeskRichField::showsErrorBorder() const { return m_options.errorText.has_value() || isOverLimit(); }

void DeskRichField::setErrorText(const std::optional<QString>& errorText) {
    m_options.errorText = errorText;
    syncLine();
}

void DeskRichField::edited() {
    m_lines = portalTypedLines(m_lines, m_editor->toPlainText());
    m_value = portalRichValue(m_lines);
    syncLine();
    if (m_options.onChanged) m_options.onChanged(m_value.first, m_value.second);
}

void DeskRichField::setMentionCandidates(const QList<std::pair<QString, QString>>& candidates) {
    if (candidates == m_options.mentionCandidates) return;
    m_options.mentionCandidates = candidates;
    m_suggestions->refresh();
}

void DeskRichField::mention(const QString& id) {
    for (const auto& [candidate, name] : m_options.mentionCandidates) {
        if (candidate == id) {
            m_suggestions->pick({.id = candidate, .name = name});
            return;
        }
    }
}

void DeskRichField::syncLine() {
    if (m_error) m_error->setText(m_options.errorText.value_or(QString()));
    if (m_counter) {
        m_counter->setText(counterText());
        m_counter->setFixedStyle(TlTheme::of(this).text().bodySmall.withSize(12),
                                 isOverLimit() ? &TlColors::redText : &TlColors::text3);
    }
    update();
}

void DeskRichField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 8);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(showsErrorBorder() ? colors.redText : colors.border, 1));
    p.drawPath(shape);
    if (m_editor->hasFocus()) tlPaintFocusMark(p, m_editor, shape);
}

}  // namespace tallowen
