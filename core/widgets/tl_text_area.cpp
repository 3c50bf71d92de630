/*
 * Wraps a frameless plain text editor in a painted input box whose height follows its content. A
 * text change updates the geometry and emits `edited`, and sizeHint() then turns the line count,
 * or the hint's wrapped lines while the field is empty, into a height. The editor holds the focus
 * and the text, so an event filter on it tells this widget when to repaint its ring or measure
 * again.
 */
#include "core/widgets/tl_text_area.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"

namespace tallowen {

namespace {
constexpr int kPadX = 14;
constexpr int kPadY = 10;

// How many lines the hint takes at the editor's width: an empty field is as tall as its hint, so a hint
// that wraps in a narrow field is not cut.
int hintLines(const QPlainTextEdit* edit) {
    const QString hint = edit->placeholderText();
    const int width = edit->viewport()->width() - 2 * int(std::ceil(edit->document()->documentMargin()));
    // Before the first layout the viewport may have no usable width; one line is assumed until a
    // resize asks again.
    if (hint.isEmpty() || width <= 0) return 1;
    const QFontMetricsF metrics(edit->font());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, hint);
    // The 0.01 absorbs rounding noise: a box of 40.1 at a line spacing of 20 gives 2.005, and a
    // plain ceil would reserve a third line.
    return qMax(1, int(std::ceil(box.height() / metrics.lineSpacing() - 0.01)));
}
}  // namespace

TlTextArea::TlTextArea(const QString& hint, int minLines, int maxLines, QWidget* parent)
    : QWidget(parent), m_minLines(minLines), m_maxLines(qMax(minLines, maxLines)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadX - 4, kPadY - 4, kPadX - 4, kPadY - 4);
    m_edit = new QPlainTextEdit;
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setTabChangesFocus(true);
    m_edit->setFont(tlFont(15, 500));
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // textChanged also fires for setText(), so `edited` reports text set by code as well as
    // typing.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        emit edited(text());
    });
    applyColors();
}

void TlTextArea::keepDraft(DraftPlace place) {
    // The first place with a draft store wins; a later call leaves the field tied to it.
    if (!place.drafts || m_draft.drafts) return;
    m_draft = std::move(place);
    // The draft is restored before the connection below exists, so it is not written straight
    // back. Text already in the field stays and reaches the store at its next change.
    if (text().isEmpty()) setText(m_draft.drafts->text(m_draft.userId, m_draft.place));
    connect(this, &TlTextArea::edited, this,
            [this](const QString& text) { m_draft.drafts->setText(m_draft.userId, m_draft.place, text); });
}

QString TlTextArea::text() const {
    return m_edit->toPlainText();
}

void TlTextArea::setText(const QString& text) {
    m_edit->setPlainText(text);
}

void TlTextArea::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint);
    updateGeometry();
}

int TlTextArea::linesHeight(int lines) const {
    const QFontMetricsF metrics(m_edit->font());
    // Three lines at a spacing of 20 with a document margin of 4 give 60 + 20 + 8 = 88.
    return int(std::ceil(lines * metrics.lineSpacing())) + 2 * kPadY + 2 * int(m_edit->document()->documentMargin());
}

QSize TlTextArea::sizeHint() const {
    int lines = m_edit->document()->lineCount();
    if (m_edit->document()->isEmpty()) lines = qMax(lines, hintLines(m_edit));
    // With limits 3 and 5, one line still asks for 3 and seven lines ask for 5.
    lines = qBound(m_minLines, lines, m_maxLines);
    return QSize(280, linesHeight(lines));
}

QSize TlTextArea::minimumSizeHint() const {
    return QSize(120, linesHeight(m_minLines));
}

void TlTextArea::applyColors() {
    tlStyleEditor(m_edit, TlTheme::of(this).colors());
}

void TlTextArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyColors();  // put into a themed window through a parent made before it: no ParentChange reached it
}

void TlTextArea::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::EnabledChange) applyColors();
}

bool TlTextArea::eventFilter(QObject* watched, QEvent* event) {
    // The ring is painted by this widget while the focus moves in the editor, so the repaint has
    // to be requested here.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    // An empty field's height follows its hint's lines, which follow the width.
    if (watched == m_edit && event->type() == QEvent::Resize && m_edit->document()->isEmpty()) updateGeometry();
    return QWidget::eventFilter(watched, event);
}

bool TlTextArea::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) applyColors();
    return QWidget::event(event);
}

void TlTextArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    tlPaintInputBox(p, this, QRectF(rect()), {.focus = m_edit->hasFocus() ? 1.0 : 0.0, .enabled = isEnabled()});
}

}  // namespace tallowen
