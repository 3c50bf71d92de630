// The preferences store's integers and lists of texts, read back from the file after a reopen (the INI
// form keeps numbers as texts, a one-element list as a text and an empty list as nothing readable).
#include "core/storage/preferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

TEST(Preferences, IntegersAndListsSurviveAReopen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        const auto prefs = Preferences::openFile(path);
        test::waitFor(prefs->setInt(QStringLiteral("size"), 50));
        test::waitFor(prefs->setStringList(QStringLiteral("none"), {}));
        test::waitFor(prefs->setStringList(QStringLiteral("one"), {QStringLiteral("status")}));
        test::waitFor(prefs->setStringList(QStringLiteral("two"), {QStringLiteral("a, b"), QStringLiteral("c")}));
        test::waitFor(prefs->setString(QStringLiteral("word"), QStringLiteral("list")));
        EXPECT_EQ(prefs->getInt(QStringLiteral("size")), 50);
    }
    const auto prefs = Preferences::openFile(path);
    EXPECT_EQ(prefs->getInt(QStringLiteral("size")), 50);
    EXPECT_EQ(prefs->getInt(QStringLiteral("word")), std::nullopt);
    EXPECT_EQ(prefs->getInt(QStringLiteral("absent")), std::nullopt);
    EXPECT_EQ(prefs->getStringList(QStringLiteral("none")), QStringList());
    EXPECT_EQ(prefs->getStringList(QStringLiteral("one")), QStringList{QStringLiteral("status")});
    EXPECT_EQ(prefs->getStringList(QStringLiteral("two")), (QStringList{QStringLiteral("a, b"), QStringLiteral("c")}));
    EXPECT_EQ(prefs->getStringList(QStringLiteral("absent")), std::nullopt);
}

}  // namespace
}  // namespace tallowen
