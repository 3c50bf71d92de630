/*
 * Keeps one child, a label or a text field, chosen once in the constructor and stretched over the
 * whole widget. Sizes meet in fitHeight: it measures with heightForWidth, places the child and
 * fixes the widget's own height, and it runs on a resize, a new label text or a change of the
 * document's size. The event filter turns a focus loss into save, which hands the trimmed name to
 * the callback. m_title is the last name given from outside: save only reads it and leaves
 * updating it to setTitle.
 */
#include "features/tasks/presentation/widgets/editable_title.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"

namespace tallowen {

namespace {

const TlTextStyle kTitleStyle = tlTextRoles().headline;

// A name is one line: text pasted or dropped into the field comes in with its line breaks as spaces.
class NameEdit final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // Paste and drop both arrive here, so one override covers them; content without text, such as
    // a bare image, inserts nothing.
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) insertPlainText(oneLine(source->text()));
    }
};

}  // namespace

// Exactly one of m_label and m_edit is set from here on, and the other methods tell the two modes
// apart by these pointers.
EditableTitle::EditableTitle(const QString& title, Save save, const QString& label, bool enabled, QWidget* parent)
    : QWidget(parent), m_title(title), m_save(std::move(save)) {
    // The child fills the whole widget, whose height follows its width (see fitHeight).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!enabled) {
        m_label = new TlLabel(title, this);
        m_label->setFixedStyle(kTitleStyle, &TlColors::text);
        m_label->setWrapping(true);
        tlSetAccessibleRole(m_label, QAccessible::Heading);
        fitHeight();
        return;
    }
    m_edit = new NameEdit(this);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setTabChangesFocus(true);
    m_edit->setAcceptRichText(false);
    m_edit->document()->setDocumentMargin(0);
    m_edit->setFont(kTitleStyle.font());
    m_edit->setPlainText(title);
    m_edit->setAccessibleName(label);
    m_edit->installEventFilter(this);
    // Connected after the first fill, so the fitHeight call below makes the first measurement.
    // From then on typing, pasting and setPlainText report through this signal, which is why
    // setTitle calls fitHeight only for the label.
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    applyColors();
    fitHeight();
}

QString EditableTitle::text() const {
    return m_edit ? m_edit->toPlainText() : m_title;
}

// The stored name changes even while the field is being edited, so save compares with the newest
// one. With "A" stored and "B" being typed, setTitle("C") leaves "B" in the field; clearing the
// field and leaving it then brings back "C".
void EditableTitle::setTitle(const QString& title) {
    m_title = title;
    if (m_label) {
        m_label->setText(title);
        fitHeight();
        return;
    }
    if (!m_edit->hasFocus() && m_edit->toPlainText() != title) m_edit->setPlainText(title);
}

void EditableTitle::save() {
    const QString typed = oneLine(m_edit->toPlainText()).trimmed();
    if (typed.isEmpty()) {
        m_edit->setPlainText(m_title);
        return;
    }
    if (typed == m_title) return;
    // A refusal can arrive after the widget is gone; self is then null and nothing is touched.
    QPointer<EditableTitle> self(this);
    runFor(this, m_save(typed), [] {}, [self](const AppException& error) {
        if (!self) return;
        self->m_edit->setPlainText(self->m_title);
        showErrorSnack(self, error.toExceptionPtr());
    });
}

bool EditableTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Return only leaves the field (leaving saves). The focus moves on to the next control, as Tab
                // would, so that the keyboard keeps its place in the window.
                focusNextChild();
                if (m_edit->hasFocus()) m_edit->clearFocus();  // nothing else to take it
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed: the field still has to handle its own focus loss, through
            // the return below.
            save();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditableTitle::applyColors() {
    if (!m_edit) return;
    const TlColors& c = TlTheme::of(this).colors();
    QPalette pal = m_edit->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, Qt::transparent);
        pal.setColor(g, QPalette::Window, Qt::transparent);
        pal.setColor(g, QPalette::Text, c.text);
        pal.setColor(g, QPalette::Highlight, tlWithAlpha(c.primary, 0.25));
        pal.setColor(g, QPalette::HighlightedText, c.text);
    }
    m_edit->setPalette(pal);
}

bool EditableTitle::event(QEvent* event) {
    // The theme is known only once the title sits in a window: look again whenever it is shown or moved.
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::Show || event->type() == QEvent::Polish)
        applyColors();
    return QWidget::event(event);
}

int EditableTitle::heightForWidth(int width) const {
    if (m_label) return m_label->heightForWidth(width);
    // Measured on a copy: laying out the field's own document would report a new size and ask again.
    std::unique_ptr<QTextDocument> doc(m_edit->document()->clone());
    doc->setDefaultFont(m_edit->font());
    doc->setDocumentMargin(0);
    doc->setTextWidth(width);
    const qreal height = doc->size().height();
    const QFontMetricsF metrics(m_edit->font());
    // An empty name still gets the height of one line. A text height of 30.4 without a frame gives
    // 31 + 0 + 4 = 35.
    return int(std::ceil(qMax(height, metrics.lineSpacing()))) + 2 * m_edit->frameWidth() + 4;
}

void EditableTitle::fitHeight() {
    // Before a layout has given the widget a real width, the floor of 100 keeps the name from
    // being measured in a sliver with a word or a letter per line.
    const int height = heightForWidth(qMax(width(), 100));
    QWidget* child = m_edit ? static_cast<QWidget*>(m_edit) : m_label;
    child->setGeometry(0, 0, width(), height);
    // Fixing the height resizes the widget and leads back here through resizeEvent; skipping an
    // unchanged height lets that end.
    if (minimumHeight() != height || maximumHeight() != height) setFixedHeight(height);
}

void EditableTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

QSize EditableTitle::sizeHint() const {
    return QSize(400, heightForWidth(400));
}

QSize EditableTitle::minimumSizeHint() const {
    return QSize(100, heightForWidth(qMax(width(), 100)));
}

}  // namespace tallowen
