// The link dialog: a refused address keeps it open with its error until the next change, an accepted one
// closes with what was typed, removing closes without an address, and "Open link" hands out only the stored
// address and only when it is a web or mail address.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

struct LinkDialogRun {
    QWidget window;
    TlTheme theme{&window};
    DocLinkDialog* dialog = nullptr;
    TlOverlayRoute* route = nullptr;
    std::optional<QVariant> closedWith;

    LinkDialogRun(const std::optional<QString>& href, bool askForText) {
        window.resize(800, 600);
        window.show();
        dialog = new DocLinkDialog(href, askForText);
        route = tlOpenDeskDialog(&window, dialog);
        QObject::connect(route, &TlOverlayRoute::closed, &window, [this](const QVariant& v) { closedWith = v; });
    }
};

}  // namespace

TEST(DocLinkDialogTest, ARefusedAddressStaysWithItsErrorAndAnAcceptedOneCloses) {
    LinkDialogRun run(std::nullopt, true);
    ASSERT_NE(run.dialog->textField(), nullptr);
    EXPECT_EQ(run.dialog->removeButton(), nullptr);
    EXPECT_EQ(run.dialog->openButton(), nullptr);
    run.dialog->textField()->setText(QStringLiteral("  the plan  "));
    QTest::keyClicks(run.dialog->addressField()->lineEdit(), QStringLiteral("javascript:alert(1)"));
    run.dialog->apply();
    QApplication::processEvents();
    EXPECT_TRUE(run.dialog->showsError());
    EXPECT_FALSE(run.closedWith);
    // Any change takes the error away.
    run.dialog->addressField()->lineEdit()->clear();
    QTest::keyClicks(run.dialog->addressField()->lineEdit(), QStringLiteral("example.com/plan"));
    EXPECT_FALSE(run.dialog->showsError());
    QTest::keyClick(run.dialog->addressField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return run.closedWith.has_value(); }, 2000));
    const auto result = tlRouteValue<DocLinkResult>(*run.closedWith);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (DocLinkResult{QStringLiteral("https://example.com/plan"), QStringLiteral("the plan")}));
}

TEST(DocLinkDialogTest, AnExistingLinkCanBeRemovedAndOpenedOnlyWhenSafe) {
    const struct {
        const char* href;
        bool opened;
    } cases[] = {{"https://example.com/a", true},
                 {"mailto:someone@example.com", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false}};
    for (const auto& c : cases) {
        LinkDialogRun run(QString::fromLatin1(c.href), false);
        EXPECT_EQ(run.dialog->textField(), nullptr);
        ASSERT_NE(run.dialog->openButton(), nullptr);
        QList<QUrl> opened;
        run.dialog->setOpener([&opened](const QUrl& url) { opened << url; });
        // The stored address is what opens, not what the field holds now.
        run.dialog->addressField()->setText(QStringLiteral("https://elsewhere.test"));
        run.dialog->openButton()->click();
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0) << c.href;
        if (c.opened && !opened.isEmpty()) {
            EXPECT_EQ(opened[0].toString(), QLatin1String(c.href));
        }
    }
    LinkDialogRun run(QStringLiteral("https://example.com"), false);
    ASSERT_NE(run.dialog->removeButton(), nullptr);
    run.dialog->removeButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return run.closedWith.has_value(); }, 2000));
    EXPECT_EQ(tlRouteValue<DocLinkResult>(*run.closedWith), (DocLinkResult{std::nullopt, QString()}));
}

}  // namespace tallowen
