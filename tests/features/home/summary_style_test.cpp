// The summary card's style as kept in the preferences store: what a stored text gives, the wrap of a step,
// and a store that cannot be written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "features/home/application/summary_style.h"

namespace tallowen {
namespace {

std::unique_ptr<Container> styleScope(std::shared_ptr<Preferences> store) {
    Container::Options options;
    options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(std::move(store)));
    return std::make_unique<Container>(std::move(options));
}

void drainStyleWrites() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(SummaryStyleTest, StoredTextPicksTheStyleAndAnythingElseIsClassic) {
    QTemporaryDir dir;
    const QList<QPair<std::optional<QString>, SummaryStyle>> cases = {
        {std::nullopt, SummaryStyle::classic},      {QStringLiteral("tiles"), SummaryStyle::tiles},
        {QStringLiteral("orbit"), SummaryStyle::orbit}, {QStringLiteral("dial"), SummaryStyle::dial},
        {QStringLiteral("Orbit"), SummaryStyle::classic}, {QStringLiteral("spiral"), SummaryStyle::classic},
        {QString(), SummaryStyle::classic},
    };
    int n = 0;
    for (const auto& [stored, style] : cases) {
        auto store = Preferences::openFile(dir.filePath(QStringLiteral("p%1.ini").arg(n++)));
        if (stored) (void)store->setString(QStringLiteral("home_summary_style"), *stored);
        drainStyleWrites();
        auto scope = styleScope(store);
        EXPECT_EQ(scope->read(summaryStyleProvider), style) << stored.value_or(QStringLiteral("<none>")).toStdString();
    }
    // A stored number is no style either.
    auto store = Preferences::openFile(dir.filePath(QStringLiteral("int.ini")));
    (void)store->setInt(QStringLiteral("home_summary_style"), 2);
    drainStyleWrites();
    EXPECT_EQ(styleScope(store)->read(summaryStyleProvider), SummaryStyle::classic);
}

TEST(SummaryStyleTest, StepsWrapAroundAndAreStored) {
    QTemporaryDir dir;
    auto store = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
    auto scope = styleScope(store);
    auto& style = scope->notifier(summaryStyleProvider);
    style.select(SummaryStyle::tiles);
    style.step(-1);
    EXPECT_EQ(scope->read(summaryStyleProvider), SummaryStyle::classic);
    style.step(1);
    style.step(1);
    EXPECT_EQ(scope->read(summaryStyleProvider), SummaryStyle::orbit);
    drainStyleWrites();
    EXPECT_EQ(store->getString(QStringLiteral("home_summary_style")), QStringLiteral("orbit"));
    // A new scope over the same store opens in the stored style.
    EXPECT_EQ(styleScope(store)->read(summaryStyleProvider), SummaryStyle::orbit);

    EXPECT_EQ(summaryStyleStep(SummaryStyle::classic, 1), SummaryStyle::tiles);
    EXPECT_EQ(summaryStyleStep(SummaryStyle::tiles, -5), SummaryStyle::classic);
}

TEST(SummaryStyleTest, AStoreThatFailsGivesClassicAndKeepsAChoiceInMemory) {
    // A store whose file is a folder: nothing reads, every write fails.
    QTemporaryDir dir;
    auto broken = Preferences::openFile(dir.path());
    auto scope = styleScope(broken);
    EXPECT_EQ(scope->read(summaryStyleProvider), SummaryStyle::classic);
    scope->notifier(summaryStyleProvider).select(SummaryStyle::dial);
    drainStyleWrites();
    EXPECT_EQ(scope->read(summaryStyleProvider), SummaryStyle::dial);

    // No store at all behaves the same.
    Container bare;
    EXPECT_EQ(bare.read(summaryStyleProvider), SummaryStyle::classic);
    bare.notifier(summaryStyleProvider).step(1);
    EXPECT_EQ(bare.read(summaryStyleProvider), SummaryStyle::tiles);
}

}  // namespace
}  // namespace tallowen
