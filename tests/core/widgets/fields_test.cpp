/*
 * Drives the text, password, combo, multi-line and search fields as real widgets in a test window
 * and checks their state, colours, sizes and signals. A test adds its widgets through the fixture,
 * shows the window, acts by keys, clicks or setters, and then reads the result back. The theme and
 * the window come from the fixture, so a colour is compared with the theme in force at that
 * moment. Layout must settle before a size is read, and the window must be active before a line
 * edit can hold the keyboard focus.
 */
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class FieldTest : public test::KitTest {};

TEST_F(FieldTest, PasswordStartsHiddenAndTheToggleShowsIt) {
    auto* field = add(new TlTextField(QStringLiteral("Password")));
    field->setObscure(true);
    show();
    EXPECT_TRUE(field->isObscured());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    ASSERT_NE(field->obscureToggle(), nullptr);
    EXPECT_EQ(field->obscureToggle()->toolTip(), QStringLiteral("Show password"));
    // Comparing the masked hints with the mask itself demands both flags and leaves the field free
    // to set others; a plain truth test would pass with only one of them.
    const auto noSuggestions = Qt::ImhNoPredictiveText | Qt::ImhSensitiveData;
    EXPECT_EQ(field->lineEdit()->inputMethodHints() & noSuggestions, noSuggestions);
    click(field->obscureToggle());
    EXPECT_FALSE(field->isObscured());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field->obscureToggle()->toolTip(), QStringLiteral("Hide password"));
    // The hints must outlive the reveal: a password in plain view still may not reach the input
    // method's predictions.
    EXPECT_EQ(field->lineEdit()->inputMethodHints() & noSuggestions, noSuggestions);
    field->setObscure(true);  // a new value of the flag keeps the user's choice
    EXPECT_FALSE(field->isObscured());
}

// An idle field's fill is close to a card's colour (1.13:1 in the dark theme): its edge still shows at 3:1
// against the card, in both themes.
TEST_F(FieldTest, AnIdleFieldShowsItsEdgeAtThreeToOneOnACard) {
    auto* field = add(new TlTextField(QStringLiteral("Amount")));
    auto* combo = add(new TlComboField(QString(), {{QStringLiteral("a"), QStringLiteral("A")}}, QStringLiteral("a")));
    show();
    field->clearFocus();  // idle: no focus ring
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        theme->setMode(mode);
        // Read again in each pass, after setMode, so the edge is measured against the card of the
        // mode being tested.
        const TlColors& c = theme->colors();
        // The text field draws its edge on an inner box, the combo on itself. The cast gives both
        // entries one type, without which the braced list would not compile.
        for (QWidget* box : {field->fieldBox(), static_cast<QWidget*>(combo)}) {
            const QImage image = box->grab().toImage();
            // The leftmost pixel half way down, away from the corners. The image's own height is
            // used because a grab on a scaled screen has more pixels than the widget's logical
            // size.
            const QColor edge = image.pixelColor(0, image.height() / 2);
            EXPECT_GE(tlContrast(edge, c.surface), 3.0) << box->metaObject()->className();
        }
    }
}

TEST_F(FieldTest, AnEmptyTextAreaIsAsTallAsItsWrappedHintAndShrinksOnceTyped) {
    const QString hint = QStringLiteral("Schreib ein Update… @ zum Erwähnen, auch mit einer Datei im Anhang");
    auto* area = add(new TlTextArea(hint, 1, 6));
    column->addStretch();
    window->resize(220, 480);
    show();
    settle();
    // Half a line is the margin: more than rounding or a stray pixel could add, and less than the
    // whole extra line that a wrapped hint brings.
    const int oneLine = QFontMetrics(area->font()).lineSpacing();
    EXPECT_GT(area->sizeHint().height(), area->minimumSizeHint().height() + oneLine / 2);  // room for the hint's second line

    window->resize(1200, 480);
    settle();
    EXPECT_EQ(area->sizeHint().height(), area->minimumSizeHint().height());  // one line at a wide width

    // Back to the width at which the hint wraps, so that the smaller height below can come only
    // from the typed text.
    window->resize(220, 480);
    settle();
    area->setText(QStringLiteral("ok"));
    settle();
    EXPECT_EQ(area->sizeHint().height(), area->minimumSizeHint().height());  // typed text decides, not the hint
}

TEST_F(FieldTest, ATextAreaPutInADarkWindowThroughItsParentTakesTheDarkTextColour) {
    theme->setMode(TlThemeMode::dark);
    auto* holder = new QWidget;  // built before it joins the window, as a form's field wrapper is
    // The holder has no window yet, so the area cannot find this window's theme while it is built.
    // It has to take the colours up when add() brings the holder in.
    auto* area = new TlTextArea(QStringLiteral("Notes"), 3, 6, holder);
    area->setText(QStringLiteral("Launch in spring"));
    add(holder);
    show();
    EXPECT_EQ(area->editor()->palette().color(QPalette::Active, QPalette::Text), theme->colors().text);
    // A palette keeps a separate colour for each state, so the disabled text is checked in its own
    // group after the active one.
    area->setEnabled(false);
    EXPECT_EQ(area->editor()->palette().color(QPalette::Disabled, QPalette::Text), theme->colors().text3);
}

TEST_F(FieldTest, ValidatorErrorShowsUnderTheFieldUntilTheNextValidation) {
    auto* field = add(new TlTextField(QStringLiteral("Name")));
    // The validator returns the message to show, or nullopt when the text is fine: an empty text
    // gives "Enter a name", "Ada" gives nullopt.
    field->setValidator([](const QString& text) -> std::optional<QString> {
        if (text.isEmpty()) return QStringLiteral("Enter a name");
        return std::nullopt;
    });
    show();
    EXPECT_FALSE(field->validate());
    EXPECT_EQ(field->errorText(), QStringLiteral("Enter a name"));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("Ada"));
    // Typing does not run the validator, so the message stays although the text is now valid; the
    // validate() call below removes it.
    EXPECT_EQ(field->errorText(), QStringLiteral("Enter a name"));
    EXPECT_TRUE(field->validate());
    EXPECT_TRUE(field->errorText().isEmpty());
}

TEST_F(FieldTest, EditsAndReturnAreReportedAndNextMovesOn) {
    auto* first = add(new TlTextField(QStringLiteral("First")));
    auto* second = add(new TlTextField(QStringLiteral("Second")));
    first->setInputAction(TlInputAction::next);
    show();
    window->activateWindow();
    // Makes Qt treat the window as active at once, without waiting for the window system;
    // otherwise setFocus might not take effect before the keys are sent.
    QApplication::setActiveWindow(window.get());
    first->lineEdit()->setFocus();
    QSignalSpy edited(first, &TlTextField::edited);
    QSignalSpy submitted(first, &TlTextField::submitted);
    QTest::keyClicks(first->lineEdit(), QStringLiteral("ab"));
    // One report for each keystroke: "ab" makes two.
    EXPECT_EQ(edited.count(), 2);
    first->setText(QStringLiteral("set by code"));  // not an edit
    EXPECT_EQ(edited.count(), 2);
    QTest::keyClick(first->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(submitted.count(), 1);
    // The signal carries the text the field holds now, even though code set it after the last
    // keystroke.
    EXPECT_EQ(submitted.first().at(0).toString(), QStringLiteral("set by code"));
    EXPECT_TRUE(second->lineEdit()->hasFocus());
}

TEST_F(FieldTest, FocusRingFadesInOver240Milliseconds) {
    // Created before the focus change that starts the fade, so that the animation's time moves by
    // the steps given here and not by the machine's speed.
    test::FakeAnimationDriver driver;
    auto* field = add(new TlTextField(QStringLiteral("Name")));
    add(new TlTextField(QStringLiteral("Other")));
    show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    field->lineEdit()->setFocus();
    EXPECT_LT(field->focusFraction(), 1);
    // 120 of 240 ms is mid-fade, so the fraction lies strictly between the ends. The next step
    // brings the total to 320 ms, past the end, where it must rest at exactly 1.
    driver.advanceBy(120);
    EXPECT_GT(field->focusFraction(), 0);
    EXPECT_LT(field->focusFraction(), 1);
    driver.advanceBy(200);
    EXPECT_DOUBLE_EQ(field->focusFraction(), 1);
    // The ring lies inside the field's own box, so a parent that clips its children (a sheet's top edge, a
    // scroll area) cannot cut it: nothing is drawn around the box, and its top row is the ring.
    EXPECT_TRUE(!TlLayer::find(field) || TlLayer::find(field)->shadows().isEmpty());
    QWidget* box = field->fieldBox();
    QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the DrawChildren flag only the box's own painting lands in the image, so the line
    // edit inside cannot cover the sampled pixels.
    box->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(image.pixelColor(box->width() / 2, 0).rgb(), theme->colors().primary.rgb());
    EXPECT_EQ(image.pixelColor(box->width() / 2, box->height() - 1).rgb(), theme->colors().primary.rgb());
    // The middle keeps the surface colour, which shows that the ring is a frame and not a fill.
    EXPECT_EQ(image.pixelColor(box->width() / 2, box->height() / 2).rgb(), theme->colors().surface.rgb());
}

TEST_F(FieldTest, SearchClearButtonFollowsTheTextAndReportsOnce) {
    auto* search = add(new TlSearchField(QStringLiteral("Search")));
    show();
    QSignalSpy changed(search, &TlSearchField::changed);
    EXPECT_FALSE(search->clearButton()->isVisible());
    EXPECT_TRUE(TlLayer::of(search)->shadows().isEmpty());  // no glow without focus
    QTest::keyClicks(search->lineEdit(), QStringLiteral("a"));
    EXPECT_TRUE(search->clearButton()->isVisible());
    EXPECT_EQ(changed.count(), 1);
    click(search->clearButton());
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(search->clearButton()->isVisible());
    // One report for the typed letter and one for the click: clearing must not report a second
    // time through the line edit's own text change.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), QString());
}

}  // namespace
}  // namespace tallowen
