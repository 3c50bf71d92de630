#include "features/docs/presentation/doc_format_bubble.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kPad = 4;
constexpr qreal kButton = 30;
constexpr qreal kIcon = 18;

struct BubbleMark {
    DocMark mark;
    TlIcon icon;
};

const BubbleMark kMarks[] = {
    {DocMark::bold, TlIcon(0xe238)},      {DocMark::italic, TlIcon(0xe23f)}, {DocMark::underline, TlIcon(0xe249)},
    {DocMark::strike, TlIcon(0xe257)},    {DocMark::code, TlIcon(0xe86f)},
};
constexpr TlIcon kLinkIcon{0xe157};

QString markLabel(const AppLocalizations& l10n, DocMark mark) {
    switch (mark) {
    case DocMark::bold: return l10n.docsBold();
    case DocMark::italic: return l10n.docsItalic();
    case DocMark::underline: return l10n.docsUnderline();
    case DocMark::strike: return l10n.docsStrike();
    case DocMark::code: return l10n.docsInlineCode();
    }
    return {};
}

}  // namespace

DocFormatBubble::DocFormatBubble(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.docsFormatting());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, kPad, kPad, kPad);
    row->setSpacing(2);
    const auto add = [this, row](const TlIcon& icon, const QString& label, std::function<void()> run) {
        auto* button = new TlIconButton(icon, label, kButton, this);
        button->setStyle(TlIconButtonStyle::ghost);
        button->setIconSize(kIcon);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
        row->addWidget(button);
        m_buttons.append(button);
    };
    for (const BubbleMark& entry : kMarks) {
        add(entry.icon, markLabel(l10n, entry.mark), [this, mark = entry.mark] {
            if (onMark) onMark(mark);
        });
    }
    add(kLinkIcon, l10n.docsLinkTitle(), [this] {
        if (onLink) onLink();
    });
    setState(0, false);
    resize(sizeHint());
}

void DocFormatBubble::setState(int marks, bool link) {
    m_marks = marks;
    m_link = link;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const bool on = i < qsizetype(std::size(kMarks)) ? (marks & markBit(kMarks[i].mark)) != 0 : link;
        m_buttons[i]->setChecked(on);
        m_buttons[i]->setIconColorRole(on ? &TlColors::primary : &TlColors::text2);
    }
}

void DocFormatBubble::place(const QRect& selection) {
    const QWidget* host = parentWidget();
    if (!host) return;
    resize(sizeHint());
    int top = selection.top() - kGap - height();
    if (top < 0) top = selection.bottom() + kGap;  // no room above
    top = std::clamp(top, 0, std::max(0, host->height() - height()));
    const int left = std::clamp(selection.center().x() - width() / 2, 4, std::max(4, host->width() - width() - 4));
    move(left, top);
}

void DocFormatBubble::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawPath(shape);
}

}  // namespace tallowen
