#include "desktop/widgets/task_dialog_frame.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
constexpr int kPadding = 24;
constexpr int kScrollBarRoom = 16;
}

TaskDialogFrame::TaskDialogFrame(const QString& title, QWidget* content, const QList<QWidget*>& actions,
                                 int contentWidth, QWidget* parent)
    : QWidget(parent), m_content(content), m_contentWidth(contentWidth) {
    // The parts sit on a body of their own: the frame has no layout, so the layouts around it ask the frame
    // itself how high it wants to be.
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(kPadding, kPadding, kPadding - kScrollBarRoom / 2, 20);
    column->setSpacing(0);
    m_title = new TlLabel(title);
    m_title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    m_title->setWrapping(true);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    column->addSpacing(16);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to its fields, which it scrolls into view
    scroll->viewport()->setAutoFillBackground(false);
    content->setFixedWidth(contentWidth);
    scroll->setWidget(content);
    // Set after setWidget, which turns the content's background on: the dialog's surface shows through.
    content->setAutoFillBackground(false);
    // Room for the scroll bar beside the content, so that it never covers the content's end.
    scroll->setFixedWidth(contentWidth + kScrollBarRoom);
    m_scroll = scroll;
    column->addWidget(scroll, 1);
    column->addSpacing(20);
    m_actions = new QWidget;
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    for (QWidget* action : actions) row->addWidget(action);
    column->addWidget(m_actions);
}

void TaskDialogFrame::setTitle(const QString& title) {
    m_title->setText(title);
}

int TaskDialogFrame::heightForWidth(int) const {
    return sizeHint().height();
}

QSize TaskDialogFrame::sizeHint() const {
    // Content of a fixed height (a list area) keeps it; other content is as high as it needs.
    const bool fixed = m_content->minimumHeight() == m_content->maximumHeight();
    const int contentHeight = fixed                            ? m_content->minimumHeight()
                              : m_content->hasHeightForWidth() ? m_content->heightForWidth(m_contentWidth)
                                                               : m_content->sizeHint().height();
    const int rest = kPadding + m_title->heightForWidth(m_contentWidth) + 16 + 20 + m_actions->sizeHint().height() + 20;
    return QSize(m_contentWidth + kScrollBarRoom + 2 * kPadding - kScrollBarRoom / 2, rest + contentHeight);
}

void TaskDialogFrame::resizeEvent(QResizeEvent*) {
    m_body->setGeometry(rect());
}

QSize TaskDialogFrame::minimumSizeHint() const {
    return QSize(sizeHint().width(), qMin(sizeHint().height(), 240));
}

void TaskDialogFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

}  // namespace tallowen

#include "moc_task_dialog_frame.cpp"
