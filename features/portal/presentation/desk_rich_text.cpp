#include "features/portal/presentation/desk_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextEdit>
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
#include "features/docs/presentation/doc_editor.h"
#include "features/portal/data/portal_rich_text.h"

namespace tallowen {

namespace {

// The editor's height while its text needs less.
constexpr int kLeastEditorHeight = 90;
// The most people "@" offers at once.
constexpr int kMostSuggestions = 8;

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
    // The field starts from the stored value and keeps its own lines afterwards.
    m_lines = portalLines(m_options.initial);
    m_value = portalRichValue(m_lines);
    // The description form of the document editor, one field among the form's: the page puts the focus.
    m_editor = new DocEditor({.initialLines = m_lines,
                              .onChanged = [this](const QList<DocLine>& lines) { edited(lines); },
                              .focusOnShow = false});
    QTextEdit* text = m_editor->textEdit();
    text->setAccessibleName(m_options.placeholder);
    text->document()->setDocumentMargin(10);
    text->setMinimumHeight(kLeastEditorHeight);
    text->installEventFilter(this);
    boxLayout->addWidget(m_editor);
    // The hint over the empty text, at the text's own start; it takes no pointer input.
    if (!m_options.placeholder.isEmpty()) {
        m_placeholder = new TlLabel(m_options.placeholder, text->viewport());
        m_placeholder->setFixedStyle(TlTheme::of(this).text().body, &TlColors::text3);
        m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_placeholder->move(12, 10);
    }
    m_suggestions = new TlMentionSuggestions(text, kMostSuggestions);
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
        m_error->setFixedStyle(TlTheme::of(this).text().caption, &TlColors::redText);
        m_error->setWrapping(true);
        line->addWidget(m_error, 1);
        if (m_options.maxLength) {
            m_counter = new TlLabel;
            m_counter->setFixedStyle(TlTheme::of(this).text().caption, &TlColors::text3);
            m_counter->setTabular(true);
            line->addWidget(m_counter, 0, Qt::AlignTop);
        }
        column->addWidget(m_line);
    }
    // A new line, or a width that wraps the text anew, changes the height the text needs.
    connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &DeskRichField::fitEditor);
    fitEditor();
    syncLine();
    m_ready = true;
}

QTextEdit* DeskRichField::editor() const {
    return m_editor->textEdit();
}

void DeskRichField::fitEditor() {
    QTextEdit* text = m_editor->textEdit();
    // The document's whole height (its margins round the lines) and the frame: no scrolling below the most.
    const qreal height = text->document()->documentLayout()->documentSize().height();
    const int wanted = int(std::ceil(height)) + 2 * text->frameWidth();
    const int most = std::clamp(wanted, kLeastEditorHeight, std::max(kLeastEditorHeight, m_options.maxHeight));
    if (most == text->maximumHeight() && most == text->minimumHeight()) return;
    text->setMinimumHeight(most);
    text->setMaximumHeight(most);
    // The box and the field ask their layouts again: the hint of a layout item is kept until its widget
    // says it changed.
    m_editor->updateGeometry();
    m_box->updateGeometry();
    updateGeometry();
}

bool DeskRichField::eventFilter(QObject* watched, QEvent* event) {
    // The box draws the focus mark round the text.
    if (watched == m_editor->textEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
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

void DeskRichField::edited(const QList<DocLine>& lines) {
    m_lines = lines;
    const std::pair<std::optional<QString>, QString> before = m_value;
    m_value = portalRichValue(m_lines);
    syncLine();
    // Only a change of the value is reported, and never while the field is being made: the editor also
    // reports its own set-up and re-layouts, and a field the person did not touch must not read as touched.
    if (m_ready && m_value != before && m_options.onChanged) m_options.onChanged(m_value.first, m_value.second);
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
    if (m_placeholder) m_placeholder->setVisible(m_value.second.isEmpty() && m_editor->textEdit()->toPlainText().isEmpty());
    if (m_error) m_error->setText(m_options.errorText.value_or(QString()));
    if (m_counter) {
        m_counter->setText(counterText());
        m_counter->setFixedStyle(TlTheme::of(this).text().caption,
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
    if (m_editor->textEdit()->hasFocus()) tlPaintFocusMark(p, m_editor->textEdit(), shape);
}

}  // namespace tallowen
