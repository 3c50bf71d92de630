// Children keyed by what they show: kept children keep what a person holds in them, new keys make children in
// reading order (also in the Tab chain), gone keys remove theirs and hand the focus on; a section's parts; the
// state part beside rows.
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_value_keys.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_wrap_layout.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

struct Item {
    QString id;
    QString label;
};

// A row with the item's label and a field a person types into.
class ItemRow : public QWidget {
public:
    explicit ItemRow(const Item& item) {
        auto* line = new QHBoxLayout(this);
        field = new QLineEdit;
        field->setObjectName(item.id);
        line->addWidget(field);
        label = item.label;
    }
    QLineEdit* field;
    QString label;
};

class KeyedTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        before = add(new QLineEdit);
        host = add(new QWidget);
        auto* rows = new QVBoxLayout(host);
        after = add(new QLineEdit);
        list = new TlKeyedList<Item, ItemRow>(
            rows, [](const Item& item) { return item.id; }, [](const Item& item) { return new ItemRow(item); },
            [](ItemRow* row, const Item& item) { row->label = item.label; });
        show();
    }
    QStringList labels() const {
        QStringList out;
        for (QWidget* w : list->widgets()) out.append(static_cast<ItemRow*>(w)->label);
        return out;
    }
    // The fields Tab goes through from the first one, as many as there are rows and the two around them.
    QStringList tabWalk() {
        QStringList names;
        before->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < list->count() + 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            names.append(at == after ? QStringLiteral("after") : at->objectName());
        }
        return names;
    }

    QLineEdit* before = nullptr;
    QWidget* host = nullptr;
    QLineEdit* after = nullptr;
    TlKeyedList<Item, ItemRow>* list = nullptr;
};

TEST_F(KeyedTest, KeptRowsKeepTypedTextAndFocusWhileValuesComeAndGo) {
    list->setValues({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    ASSERT_EQ(list->count(), 3);
    QPointer<ItemRow> b = list->childFor("b");
    QPointer<ItemRow> c = list->childFor("c");
    QTest::keyClicks(b->field, "half typed");
    b->field->setCursorPosition(4);
    b->field->setFocus();

    // A reload: b's label changes, a goes, d comes before c.
    list->setValues({{"b", "B2"}, {"d", "D"}, {"c", "C"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(list->childFor("b"), b.data());
    EXPECT_EQ(list->childFor("c"), c.data());
    EXPECT_EQ(list->madeCount(), 4);
    EXPECT_EQ(labels(), (QStringList{"B2", "D", "C"}));
    EXPECT_EQ(b->field->text(), "half typed");
    EXPECT_EQ(b->field->cursorPosition(), 4);
    EXPECT_TRUE(b->field->hasFocus());
    EXPECT_EQ(list->child("a"), nullptr);
    // Children stand in the layout in the values' order.
    auto* rows = host->layout();
    EXPECT_EQ(rows->indexOf(b.data()), 0);
    EXPECT_EQ(rows->indexOf(c.data()), 2);
    EXPECT_TRUE(list->childFor("d")->isVisible());
}

TEST_F(KeyedTest, AReorderKeepsEveryRowWithWhatItHolds) {
    list->setValues({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}});
    const QList<QWidget*> before = list->widgets();
    auto* c = list->childFor("c");
    QTest::keyClicks(c->field, "typed");
    c->field->setFocus();
    // Sorted the other way round: the same rows, in the new order in the layout and for Tab.
    list->setValues({{"d", "D"}, {"c", "C"}, {"b", "B"}, {"a", "A"}});
    EXPECT_EQ(list->madeCount(), 4);
    EXPECT_EQ(list->widgets(), (QList<QWidget*>{before[3], before[2], before[1], before[0]}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host->layout()->itemAt(i)->widget(), list->widgets().at(i));
    EXPECT_TRUE(c->field->hasFocus());
    EXPECT_EQ(c->field->text(), "typed");
    EXPECT_EQ(tabWalk(), (QStringList{"d", "c", "b", "a", "after"}));
}

// A lazy grid handed keyed cards: kept cards move to their new places with their new values, only new keys make
// cards (and only in view), a focused card stays focused through a pass that moves it out of view, a gone focused
// card hands the focus to the card at its place.
TEST_F(KeyedTest, ALazyGridKeepsItsCardsByKey) {
    auto* grid = add(new TlLazyCardGrid(100, [](int) { return 40; }));
    grid->setFixedSize(220, 120);  // two columns, three rows in view with the one below
    show();
    int made = 0;
    QStringList values;
    const auto make = [&](int i) -> QWidget* {
        ++made;
        auto* card = new QLineEdit(values.at(i));
        card->setObjectName(values.at(i));
        return card;
    };
    const auto update = [&](QWidget* card, int i) { static_cast<QLineEdit*>(card)->setText(values.at(i) + "!"); };
    const auto keys = [&] {
        QStringList out;
        for (const QString& v : values) out.append(v.left(1));
        return out;
    };
    values = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"};
    grid->setKeyedCards(keys(), make, update);
    const int first = made;
    EXPECT_LT(first, int(values.size()));  // only what is in view and a row beyond
    QPointer<QWidget> c = grid->cardFor("c");
    ASSERT_TRUE(c);
    c->setFocus();

    // "a" goes, "z" comes first: "c" keeps its widget and the focus, takes its new value and its new place.
    values = QStringList{"z", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"};
    grid->setKeyedCards(keys(), make, update);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid->cardFor("c"), c.data());
    EXPECT_EQ(static_cast<QLineEdit*>(c.data())->text(), "c!");
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(made, first + 1);
    EXPECT_EQ(grid->cardFor("a"), nullptr);

    // Moved far down, out of view: still the same card, still focused.
    values.removeAll("c");
    values.append("c");
    grid->setKeyedCards(keys(), make, update);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(c);
    EXPECT_EQ(grid->cardFor("c"), c.data());
    EXPECT_TRUE(c->hasFocus());

    // Gone: the card now at its place takes the focus.
    values.removeAll("c");
    grid->setKeyedCards(keys(), make, update);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
    ASSERT_NE(grid->cardFor("p"), nullptr);
    EXPECT_TRUE(grid->cardFor("p")->hasFocus());
}

TEST_F(KeyedTest, AKeyedSetKeepsWhatItWasAskedForAndDeletesTheRest) {
    TlKeyedSet<QLineEdit> set;
    auto* holder = add(new QWidget);
    int made = 0;
    const auto make = [&] {
        ++made;
        return new QLineEdit(holder);
    };
    QPointer<QLineEdit> a = set.take("a", make);
    QPointer<QLineEdit> b = set.take("b", make);
    set.endPass();
    a->setText("kept");
    EXPECT_EQ(set.take("a", make), a.data());
    set.endPass();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a->text(), "kept");
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(set.child("b"), nullptr);
    // A child its owner deleted is made again when asked for.
    delete a.data();
    EXPECT_NE(set.take("a", make), nullptr);
    EXPECT_EQ(set.madeCount(), 3);
}

TEST_F(KeyedTest, NewAndMovedRowsTakeTheirPlaceInTheTabChain) {
    list->setValues({{"a", "A"}, {"c", "C"}});
    EXPECT_EQ(tabWalk(), (QStringList{"a", "c", "after"}));
    // A row made later stands between a and c, also for Tab.
    list->setValues({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    EXPECT_EQ(tabWalk(), (QStringList{"a", "b", "c", "after"}));
    // A new first row, and a kept row moved to the end.
    list->setValues({{"z", "Z"}, {"b", "B"}, {"c", "C"}, {"a", "A"}});
    EXPECT_EQ(tabWalk(), (QStringList{"z", "b", "c", "a", "after"}));
}

TEST_F(KeyedTest, ARemovedRowHoldingTheFocusHandsItToTheRowAtItsPlace) {
    list->setValues({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    list->childFor("b")->field->setFocus();
    list->setValues({{"a", "A"}, {"c", "C"}});
    EXPECT_TRUE(list->childFor("c")->field->hasFocus());
    // The last row goes: the one before it takes the focus, not the window's first control.
    list->setValues({{"a", "A"}});
    EXPECT_TRUE(list->childFor("a")->field->hasFocus());
}

TEST_F(KeyedTest, SectionPartsAreReplacedOnlyWhenTheirKeyChanges) {
    auto* section = add(new QWidget);
    auto* column = new QVBoxLayout(section);
    auto* parts = new TlKeyedChildren(column);
    int updates = 0;
    bool connected = false;
    const auto show = [&] {
        parts->setParts({
            {"field", [] { return new QLineEdit; }, [&](QWidget*) { ++updates; }},
            {connected ? "repos" : "connect", [&] { return new TlButton(connected ? "Repos" : "Connect"); }},
        });
    };
    show();
    auto* field = static_cast<QLineEdit*>(parts->child("field"));
    QTest::keyClicks(field, "kept");
    QPointer<QWidget> connect = parts->child("connect");
    connected = true;
    show();
    EXPECT_EQ(parts->child("field"), field);
    EXPECT_EQ(field->text(), "kept");
    EXPECT_EQ(updates, 2);  // after it was made, and when it was kept
    EXPECT_TRUE(connect->isHidden());
    EXPECT_NE(parts->child("repos"), nullptr);
}

// A new part that its update shows (a card a search keeps) is shown inside its section, never as a window of its
// own before the layout takes it.
TEST_F(KeyedTest, ANewPartItsUpdateShowsIsNeverAWindow) {
    auto* section = add(new QWidget);
    auto* parts = new TlKeyedChildren(new QVBoxLayout(section));
    QList<bool> windows;
    const auto shownAsWindow = [&](QWidget* part) {
        part->setVisible(true);
        windows.append(part->isWindow());
    };
    parts->setParts({{"a", [] { return new QLineEdit; }, shownAsWindow}});
    parts->setParts({{"a", [] { return new QLineEdit; }, shownAsWindow},
                     {"b", [] { return new QLineEdit; }, shownAsWindow}});
    EXPECT_EQ(windows, (QList<bool>{false, false, false}));
    for (QWidget* part : parts->widgets()) {
        EXPECT_EQ(part->parentWidget(), section);
        EXPECT_FALSE(part->isHidden());
    }
}

// A part made from a value is kept while an equal value comes back and made anew once it differs, or once the
// keys are renewed (a change of language); a renewed key never stands for an earlier part.
TEST_F(KeyedTest, AValuesPartIsKeptWhileTheSameValueComesBack) {
    auto* section = add(new QWidget);
    auto* parts = new TlKeyedChildren(new QVBoxLayout(section));
    TlValueKeys keys;
    const auto show = [&](const QString& text, const QList<int>& figures) {
        parts->setParts({{keys.key("text", text), [text] { return new QLineEdit(text); }},
                         {keys.key("figures", std::make_tuple(text, figures)), [] { return new QWidget; }}});
    };
    show("a", {1, 2});
    QPointer<QWidget> text = parts->widgets().at(0);
    QPointer<QWidget> figures = parts->widgets().at(1);
    const QString first = parts->keys().at(0);
    show("a", {1, 2});
    EXPECT_EQ(parts->widgets(), (QList<QWidget*>{text, figures}));
    show("a", {1, 3});
    EXPECT_EQ(parts->widgets().at(0), text.data());
    EXPECT_NE(parts->widgets().at(1), figures.data());
    keys.renew();
    show("a", {1, 3});
    EXPECT_NE(parts->widgets().at(0), text.data());
    EXPECT_NE(parts->keys().at(0), first);
    EXPECT_EQ(parts->madeCount(), 5);
}

// A column that counts how often it is laid out.
class CountingColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    void setGeometry(const QRect& rect) override {
        ++laidOut;
        QVBoxLayout::setGeometry(rect);
    }
    int laidOut = 0;
};

// Showing or hiding a child of a shown widget lays the widget out at once: a pass that makes or hides a hundred
// children of a shown column, or shows them again, lays it out once after, not once per child.
TEST_F(KeyedTest, APassLaysItsShownColumnOutOnce) {
    auto* column = add(new QWidget);
    auto* layout = new CountingColumn(column);
    auto* rows = new TlKeyedList<Item, ItemRow>(
        layout, [](const Item& item) { return item.id; }, [](const Item& item) { return new ItemRow(item); },
        [](ItemRow* row, const Item& item) {
            if (row->parentWidget()) row->setVisible(!item.label.isEmpty());  // a new row is shown once placed
        });
    show();
    QList<Item> items;
    for (int i = 0; i < 100; ++i) items.append({QString::number(i), QStringLiteral("shown")});
    for (const bool shown : {true, false, true}) {
        for (Item& item : items) item.label = shown ? QStringLiteral("shown") : QString();
        layout->laidOut = 0;
        rows->setValues(items);
        QCoreApplication::sendPostedEvents();
        EXPECT_LE(layout->laidOut, 2) << (shown ? "shown" : "hidden");
        EXPECT_GE(layout->laidOut, 1) << (shown ? "shown" : "hidden");
    }
    EXPECT_TRUE(rows->widgets().first()->isVisible());
}

TEST_F(KeyedTest, WrapLayoutsTakeKeyedChildrenInOrder) {
    auto* chips = add(new QWidget);
    auto* wrap = new TlWrapLayout(chips);
    auto* keyed = new TlKeyedList<QString>(
        wrap, [](const QString& s) { return s; }, [](const QString& s) { return new TlButton(s); });
    keyed->setValues({"x", "z"});
    keyed->setValues({"x", "y", "z"});
    EXPECT_EQ(wrap->indexOf(keyed->child("y")), 1);
    EXPECT_EQ(wrap->indexOf(keyed->child("z")), 2);
}

TEST_F(KeyedTest, TheStatePartReplacesOnlyItselfAndKeepsTheSameError) {
    auto* section = add(new QWidget);
    auto* column = new QVBoxLayout(section);
    auto* state = new TlStatePart;
    column->addWidget(state);
    auto* rows = new TlKeyedList<Item, ItemRow>(
        column, [](const Item& item) { return item.id; }, [](const Item& item) { return new ItemRow(item); }, {}, 1);
    rows->setValues({{"a", "A"}});
    QPointer<ItemRow> a = rows->childFor("a");
    section->show();
    int retries = 0;
    const auto failure = std::make_exception_ptr(NetworkException());
    state->showError(failure, [&] { ++retries; });
    QPointer<QWidget> shown = state->view();
    ASSERT_TRUE(shown);
    auto* retry = shown->findChild<TlButton*>();
    ASSERT_TRUE(retry);
    retry->setFocus();
    // The same failure again keeps its view and the focus on Try again; the newest retry runs.
    state->showError(failure, [&] { retries += 10; });
    EXPECT_EQ(state->view(), shown.data());
    EXPECT_TRUE(retry->hasFocus());
    retry->click();
    EXPECT_EQ(retries, 10);
    EXPECT_EQ(rows->childFor("a"), a.data());
    EXPECT_TRUE(a->isVisible());

    state->showEmpty("Nothing", {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(state->isVisible());
    state->clear();
    EXPECT_FALSE(state->isVisible());
    EXPECT_EQ(state->shownKey(), "");
    EXPECT_TRUE(a->isVisible());
}

}  // namespace
}  // namespace tallowen
