// The field mapping dialog of an import from another service, offscreen: required rows stay on, the search and
// the "included only" switch list rows by their place in the working copy, the target menu, Reset, and a save
// that is still running locks the rows so that what the dialog gives back is what was stored.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/imports/import_field_mapping.h"
#include "features/imports/application/csv_import_rules.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

ImportFieldMapping mappingRow(const char* source, const char* target, bool include, bool required = false) {
    return ImportFieldMapping{.source = QString::fromUtf8(source), .target = QString::fromUtf8(target),
                              .isRequired = required, .include = include};
}

const QList<ImportFieldMapping> kProposed{
    mappingRow("Name", "key", false, true),  // required, its flag off
    mappingRow("Notes", "description", true),
    mappingRow("Section", "phase", false),
    mappingRow("Story Points!", "", false),
};

// A save that waits until the test lets it end, then succeeds or fails.
struct GatedSave {
    QTimer gate;
    bool fail = false;
    QList<QList<ImportFieldMapping>> calls;
    GatedSave() { gate.setSingleShot(true); }
    ImportMappingSave action() {
        return [this](QList<ImportFieldMapping> rows) -> QCoro::Task<> {
            calls.append(rows);
            gate.start(std::chrono::hours(1));
            co_await gate;
            if (fail) throw UnknownException(QStringLiteral("stored nowhere"));
        };
    }
    void finish(bool failing) {
        fail = failing;
        gate.start(0);
    }
};

void settleMapping(int turns = 10) {
    test::runTurns(2 * turns);
}

class ImportMappingScreens : public ::testing::Test {
protected:
    ImportMappingScreens() {
        window.resize(1200, 800);
        window.show();
    }
    ImportFieldMappingDialog* dialog() {
        TlOverlayHost* host = TlOverlayHost::find(&window);
        TlOverlayRoute* top = host ? host->top() : nullptr;
        return top ? top->findChild<ImportFieldMappingDialog*>() : nullptr;
    }
    QList<int> visibleRows(ImportFieldMappingDialog* d) {
        QList<int> out;
        for (int i = 0; i < d->rows().size(); ++i)
            if (d->rowWidget(i)->isVisibleTo(d)) out.append(i);
        return out;
    }
    QWidget window;
    GatedSave saver;
};

TEST_F(ImportMappingScreens, RequiredRowsStayOnAndSearchAndIncludedOnlyListRowsInPlace) {
    auto shown = showImportFieldMapping(&window, saver.action(), kProposed, QStringLiteral("Asana"));
    settleMapping();
    ImportFieldMappingDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    const AppLocalizations& l10n = tlCatalogue(d);

    // The required row shows on, takes no change and is marked; the others follow their flag.
    TlSwitch* required = d->includeSwitch(0);
    EXPECT_TRUE(required->value());
    EXPECT_FALSE(required->isEnabled());
    emit required->changeRequested(false);
    d->setInclude(0, false);
    EXPECT_EQ(d->rows().at(0), kProposed.at(0));
    EXPECT_TRUE(d->includeSwitch(1)->isEnabled());
    EXPECT_EQ(d->includeSwitch(1)->accessibleName(), l10n.ifmInclude());
    emit d->includeSwitch(1)->changeRequested(false);
    EXPECT_FALSE(d->rows().at(1).include);
    EXPECT_FALSE(d->includeSwitch(1)->value());

    // Search by source, key or localised name, trimmed and in any case; with "included only" both tests hold.
    d->setQuery(QStringLiteral("  POINTS "));
    EXPECT_EQ(visibleRows(d), QList<int>{3});
    d->setQuery(QStringLiteral("Phase"));
    EXPECT_EQ(visibleRows(d), QList<int>{2});
    d->setQuery(importFieldName(l10n, QStringLiteral("key")).toLower());
    EXPECT_EQ(visibleRows(d), QList<int>{0});
    d->setQuery(QString());
    d->setIncludedOnly(true);
    EXPECT_EQ(visibleRows(d), QList<int>{0});
    d->setQuery(QStringLiteral("notes"));
    EXPECT_TRUE(visibleRows(d).isEmpty());
    // A filter that hides every row shows no empty text.
    EXPECT_FALSE(d->emptyText()->isVisibleTo(d));
    // A change made while filtered goes to the row's place in the working copy.
    d->setIncludedOnly(false);
    emit d->includeSwitch(1)->changeRequested(true);
    EXPECT_TRUE(d->rows().at(1).include);

    QTest::keyClick(TlOverlayHost::find(&window)->top(), Qt::Key_Escape);
    EXPECT_EQ(test::waitFor(std::move(shown)), std::nullopt);
    EXPECT_TRUE(saver.calls.isEmpty());
}

TEST_F(ImportMappingScreens, TheMenuAndResetChangeTargetsAndIncludeFlags) {
    auto shown = showImportFieldMapping(&window, saver.action(), kProposed, QStringLiteral("Asana"));
    settleMapping();
    ImportFieldMappingDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    const AppLocalizations& l10n = tlCatalogue(d);

    // The menu opens from the keyboard; its last entry creates a custom field named after the source.
    TlButtonBase* button = d->targetButton(3);
    EXPECT_EQ(button->text(), QStringLiteral("—"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    settleMapping();
    TlPopover* popover = TlPopover::openFor(button);
    ASSERT_NE(popover, nullptr);
    const QList<TlPopoverItem*> entries = popover->findChildren<TlPopoverItem*>();
    ASSERT_EQ(entries.size(), 18);
    EXPECT_EQ(entries.at(6)->label(), importFieldName(l10n, QStringLiteral("phase")));
    EXPECT_EQ(entries.last()->label(), l10n.ifmCreateCustom(QStringLiteral("Story Points!")));
    entries.last()->click();
    settleMapping();
    EXPECT_EQ(d->rows().at(3), mappingRow("Story Points!", "story_points", true));
    EXPECT_EQ(button->text(), QStringLiteral("story_points"));

    // A task field for an excluded row leaves it excluded; Reset keeps the targets and sets the flags from them.
    d->setTarget(1, QStringLiteral("phase"));
    d->setTarget(2, QStringLiteral("labels"));
    EXPECT_FALSE(d->rows().at(2).include);
    d->resetButton()->click();
    EXPECT_EQ(d->rows(), (QList<ImportFieldMapping>{mappingRow("Name", "key", true, true), mappingRow("Notes", "phase", false),
                                                    mappingRow("Section", "labels", true),
                                                    mappingRow("Story Points!", "story_points", false)}));
    d->cancelButton()->click();
    EXPECT_EQ(test::waitFor(std::move(shown)), std::nullopt);
}

TEST_F(ImportMappingScreens, RowsAreLockedWhileSavingAndTheStoredListComesBack) {
    auto shown = showImportFieldMapping(&window, saver.action(), kProposed, QStringLiteral("Asana"));
    settleMapping();
    ImportFieldMappingDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    d->setInclude(2, true);
    d->saveButton()->click();
    settleMapping();
    ASSERT_EQ(saver.calls.size(), 1);
    EXPECT_TRUE(d->isSaving());
    EXPECT_TRUE(d->saveButton()->isLoading());
    EXPECT_FALSE(d->cancelButton()->isEnabled());
    EXPECT_FALSE(d->resetButton()->isEnabled());
    for (int i = 0; i < kProposed.size(); ++i) {
        EXPECT_FALSE(d->includeSwitch(i)->isEnabled()) << i;
        EXPECT_FALSE(d->targetButton(i)->isEnabled()) << i;
    }
    // Edits that reach the dialog meanwhile change nothing; a second press starts no second save.
    d->setInclude(1, false);
    d->setTarget(3, QStringLiteral("labels"));
    d->resetToRecommended();
    d->save();
    const QList<ImportFieldMapping> sent = saver.calls.at(0);
    EXPECT_EQ(d->rows(), sent);
    EXPECT_EQ(saver.calls.size(), 1);

    // A failure shows only the dialog's own line, keeps the edits and unlocks the rows.
    saver.finish(true);
    settleMapping();
    EXPECT_FALSE(d->isSaving());
    EXPECT_EQ(d->errorLine(), std::optional<QString>(tlCatalogue(d).ifmSaveFailed()));
    EXPECT_TRUE(d->includeSwitch(1)->isEnabled());
    EXPECT_TRUE(d->rows().at(2).include);

    d->setTarget(3, QStringLiteral("story_points"));
    d->save();
    settleMapping();
    EXPECT_EQ(d->errorLine(), std::nullopt);
    saver.finish(false);
    const auto saved = test::waitFor(std::move(shown));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, saver.calls.last());
    EXPECT_EQ(saved->at(3), mappingRow("Story Points!", "story_points", true));
    EXPECT_EQ(saved->at(2), mappingRow("Section", "phase", true));
}

TEST_F(ImportMappingScreens, AnEmptyMappingShowsItsText) {
    auto shown = showImportFieldMapping(&window, saver.action(), {}, QStringLiteral("Jira"));
    settleMapping();
    ImportFieldMappingDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->emptyText()->isVisibleTo(d));
    EXPECT_EQ(d->emptyText()->text(), tlCatalogue(d).ifmEmpty());
    TlOverlayHost::find(&window)->top()->close();
    EXPECT_EQ(test::waitFor(std::move(shown)), std::nullopt);
}

}  // namespace
}  // namespace tallowen
