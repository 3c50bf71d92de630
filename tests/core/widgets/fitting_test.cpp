// Controls that meet too little room: the row that scrolls sideways and labels that keep their size.
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cut_texts.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_scroll_row.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class FittingTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
};

TEST_F(FittingTest, ScrollRowKeepsTheChosenAndTheFocusedControlInView) {
    auto* row = add(new TlScrollRow);
    row->setFixedSize(320, 42);
    auto* layout = new QHBoxLayout(row->content());
    QList<TlButton*> tabs;
    for (int i = 0; i < 10; ++i) {
        tabs << new TlButton(QStringLiteral("Registerkarte %1").arg(i), TlButtonVariant::secondary);
        layout->addWidget(tabs.last());
    }
    show();
    settle();
    // At the start: no way back, a way on; nothing shows a scroll bar.
    EXPECT_EQ(row->offset(), 0);
    EXPECT_FALSE(row->backButton()->isVisible());
    EXPECT_TRUE(row->forwardButton()->isVisible());
    EXPECT_EQ(row->height(), 42);

    row->reveal(tabs[8]);
    settle();
    EXPECT_TRUE(inView(row, tabs[8]));
    EXPECT_TRUE(row->backButton()->isVisible());

    // The chevrons step through the rest and hide at each end.
    for (int i = 0; i < 20 && row->backButton()->isVisible(); ++i) click(row->backButton());
    EXPECT_EQ(row->offset(), 0);
    EXPECT_FALSE(row->backButton()->isVisible());
    for (int i = 0; i < 20 && row->forwardButton()->isVisible(); ++i) click(row->forwardButton());
    EXPECT_TRUE(inView(row, tabs[9]));
    EXPECT_FALSE(row->forwardButton()->isVisible());
    EXPECT_EQ(row->backButton()->accessibleName(), "Previous");

    // A control reached by Tab comes into view.
    tabs[1]->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(inView(row, tabs[1]));
    // A row that fits shows no chevrons.
    row->setFixedWidth(4000);
    settle();
    EXPECT_FALSE(row->backButton()->isVisible());
    EXPECT_FALSE(row->forwardButton()->isVisible());
}

TEST_F(FittingTest, WholeWordLabelsWrapBetweenWordsAndCutOnlyWhatCannotFit) {
    const TlTextStyle style = tlTextRoles().microStrong.withHeight(1.15);
    struct Case {
        const char* text;
        int lines;
        bool cut;
    };
    // 72 px, two lines at most, as under the rail's icons.
    const Case cases[] = {
        {"Home", 1, false},
        {"Meine Aufgaben", 2, false},      // two words, one per line
        {"Einstellungsverwaltung", 1, true},  // one word too long: cut, not broken in two
        {"Projekte und Aufgaben und mehr", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = add(new TlLabel(QString::fromUtf8(c.text)));
        label->setFixedStyle(style);
        label->setWrapping(true, 2);
        label->setWholeWords(true);
        label->setFixedWidth(72);
        show();
        label->setFixedHeight(label->heightForWidth(72));
        settle();
        EXPECT_EQ(qRound(label->height() / style.lineHeight()), c.lines);
        EXPECT_EQ(label->isCut(), c.cut);
        EXPECT_EQ(label->resolvedStyle().size, style.size);  // never smaller to fit
        delete label;
    }
}

// A blank line, or a wrapping label with no text yet (an error line waiting for its error), is one line high.
TEST_F(FittingTest, AnEmptyParagraphOfAWrappingLabelIsOneLine) {
    const TlTextStyle style = tlTextRoles().caption;
    const struct {
        const char* text;
        int lines;
    } cases[] = {{"", 1}, {"One", 1}, {"One\n\nThree", 3}, {"One\n", 2}, {"\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TlLabel label(QString::fromUtf8(c.text));
        label.setFixedStyle(style);
        label.setWrapping(true);
        EXPECT_EQ(label.heightForWidth(300), int(std::ceil(c.lines * style.lineHeight())));
        EXPECT_EQ(label.sizeHint().height(), label.heightForWidth(label.sizeHint().width()));
    }
}

// Paints one name into the room of `nameWidth` at its left and a short figure beside it.
class PaintedRow : public QWidget {
public:
    qreal nameWidth = 60;
    QString name = QStringLiteral("Quarterly marketing campaign");

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        tlDrawTextLine(p, QRectF(0, 0, nameWidth, 20), tlTextRoles().bodyStrong.withHeight(0.0), name);
        // Painted through a moved painter: the note is in the widget's own coordinates.
        p.translate(0, 20);
        tlDrawTextLine(p, QRectF(0, 0, 400, 20), tlTextRoles().body.withHeight(0.0), QStringLiteral("12"));
    }
};

TEST_F(FittingTest, APaintedTextCutShortShowsWholeOnHoverOverItsPart) {
    auto* row = add(new PaintedRow);
    row->setFixedSize(400, 40);
    show();
    row->repaint();
    EXPECT_EQ(tlCutTextAt(row, QPoint(10, 10)), row->name);
    EXPECT_TRUE(tlCutTextAt(row, QPoint(200, 10)).isEmpty());  // beside the cut name
    EXPECT_TRUE(tlCutTextAt(row, QPoint(5, 30)).isEmpty());    // a text that fits

    // The widget's tooltip is the whole name over the cut part only.
    QHelpEvent over(QEvent::ToolTip, QPoint(10, 10), row->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(row, &over);
    EXPECT_EQ(QToolTip::text(), row->name);
    QToolTip::hideText();

    // Painted again with room enough, the name is no longer cut; a tooltip of the widget's own wins.
    row->nameWidth = 390;
    row->repaint();
    EXPECT_TRUE(tlCutTextAt(row, QPoint(10, 10)).isEmpty());
    row->nameWidth = 60;
    row->repaint();
    row->setToolTip(QStringLiteral("Own"));
    QApplication::sendEvent(row, &over);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Own"));
    QToolTip::hideText();
}

TEST_F(FittingTest, ALabelThatLetsThePointerThroughShowsItsCutTextOnTheWidgetUnderIt) {
    auto* host = add(new QWidget);
    host->setFixedSize(300, 32);
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new TlLabel(QStringLiteral("Synchronisationsdienst und Architektur"));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFixedWidth(90);
    layout->addWidget(label);
    layout->addStretch(1);
    tlShowCutTexts(host);
    show();
    EXPECT_EQ(tlCutTextAt(host, QPoint(20, 16)), label->text());
    EXPECT_TRUE(tlCutTextAt(host, QPoint(200, 16)).isEmpty());
    label->setFixedWidth(290);
    settle();
    EXPECT_TRUE(tlCutTextAt(host, QPoint(20, 16)).isEmpty());
}

}  // namespace
}  // namespace tallowen
