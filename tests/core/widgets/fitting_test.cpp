// Controls that meet too little room: the row that scrolls sideways and labels that keep their size.
#include <QAbstractButton>
#include <QHBoxLayout>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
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
    const TlTextStyle style{10.5, 600, 1.15, 0, {}, false};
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
        EXPECT_EQ(label->resolvedStyle().size, 10.5);  // never smaller to fit
        delete label;
    }
}

}  // namespace
}  // namespace tallowen
