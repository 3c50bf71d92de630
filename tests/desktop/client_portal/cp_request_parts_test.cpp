// The figures of change-request estimates: how the lists show them, how a typed one reads (either decimal
// mark, unreadable text refused) and how a stored one fills a field; the tab a location names.
#include <gtest/gtest.h>

#include "desktop/pages/client_portal/desk_cp_change_request_page.h"
#include "desktop/pages/client_portal/desk_cp_request_parts.h"

namespace tallowen {
namespace {

TEST(CpRequestFigures, ListsShowGroupedFiguresWithAtMostTwoDecimals) {
    EXPECT_EQ(cpNum("en", 1234.5), "1,234.5");
    EXPECT_EQ(cpNum("en", 2.0), "2");
    EXPECT_EQ(cpNum("en", 3.456), "3.46");
    EXPECT_EQ(cpNum("en", 1500), "1,500");
    EXPECT_EQ(cpNum("de", 1234.5), "1.234,5");
}

TEST(CpRequestFigures, TypedFiguresReadInEitherMarkAndUnreadableOnesGiveNone) {
    const struct {
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {" 2 ", 2.0}, {"2", 2.0}, {"", std::nullopt}, {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(cpParse(QString::fromLatin1(c.typed), "en"), c.read);
    }
}

TEST(CpRequestFigures, StoredFiguresFillAFieldInTheirShortestForm) {
    EXPECT_EQ(cpNumText(std::nullopt), "");
    EXPECT_EQ(cpNumText(2.0), "2");
    EXPECT_EQ(cpNumText(2.5), "2.5");
    EXPECT_EQ(cpNumText(0.1), "0.1");
}

TEST(CpRequestTabs, ATabIsNamedExactly) {
    using Tab = DeskCpChangeRequestPage::Tab;
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("history")), Tab::history);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("work")), Tab::work);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("Work")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("nope")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(std::nullopt), Tab::request);
}

}  // namespace
}  // namespace tallowen
