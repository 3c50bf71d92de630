// The form pages at 1280 x 800 against the stand-in's demo team stand in one column: the organisation settings,
// the integrations and the administration centre's overview and settings start their cards at one left edge and
// end them at one right edge; a narrow form (the profile, the password) starts at the same left edge.
#include <gtest/gtest.h>

#include <QMap>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_cards.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class FormWidths : public render::StandinScreenTest {
protected:
    struct Span {
        int left = 0;
        int right = 0;  // one past the last column
        int top = 0;
    };
    // The cards of type Card shown on the page once there (settling for up to 10 s), in window coordinates.
    template <class Card>
    static QList<Span> cardsOf(ScreenSession& session) {
        QList<Span> spans;
        settleFor(session, [&] {
            spans.clear();
            for (Card* card : session.window()->findChildren<Card*>()) {
                if (!card->isVisible() || card->width() < 100) continue;
                const QPoint at = card->mapTo(session.window(), QPoint(0, 0));
                spans.append({at.x(), at.x() + card->width(), at.y()});
            }
            return !spans.isEmpty();
        }, 10000);
        return spans;
    }
};

TEST_F(FormWidths, FormPagesShareOneLeftAndRightEdgeAt1280) {
    const char* locations[] = {"/settings/configuration", "/settings/organization-currency", "/settings/integrations",
                               "/admin-center/overview", "/admin-center/settings"};
    QMap<QString, std::pair<int, int>> edges;  // each page's leftmost card start and rightmost card end
    for (const char* location : locations) {
        SCOPED_TRACE(location);
        auto session = startScreen({.location = QString::fromLatin1(location), .size = QSize(1280, 800)});
        const QList<Span> cards = cardsOf<DeskFinCard>(*session);
        ASSERT_FALSE(cards.isEmpty());
        int left = cards.first().left;
        int right = cards.first().right;
        for (const Span& card : cards) left = std::min(left, card.left), right = std::max(right, card.right);
        edges.insert(QString::fromLatin1(location), {left, right});
        // The cards fill the column: a card alone in its line spans it (but for a grid's shorter last line), and
        // a line of several (the services to come) ends at its right edge as the cards above do.
        QMap<int, QList<Span>> lines;
        for (const Span& card : cards) lines[card.top].append(card);
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            int end = 0;
            for (const Span& card : it.value()) end = std::max(end, card.right);
            if (it.value().size() > 1) EXPECT_EQ(end, right) << "the line at y " << it.key() << " ends short";
            else if (std::next(it) != lines.cend())
                EXPECT_EQ(it.value().first().right - it.value().first().left, right - left)
                    << "the card at y " << it.key() << " does not span the column";
        }
    }
    const std::pair<int, int> first = edges.first();
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        EXPECT_EQ(it.value().first, first.first) << it.key().toStdString() << " starts at another left edge";
        EXPECT_EQ(it.value().second, first.second) << it.key().toStdString() << " ends at another right edge";
    }
    // The column's width is the same at every page and leaves the window's edge clear.
    EXPECT_LE(first.second, 1280 - 24);

    // The narrow forms keep their own width and start where the wide ones do.
    for (const char* location : {"/settings/profile", "/settings/password"}) {
        SCOPED_TRACE(location);
        auto session = startScreen({.location = QString::fromLatin1(location), .size = QSize(1280, 800)});
        const QList<Span> cards = cardsOf<TlCard>(*session);
        ASSERT_FALSE(cards.isEmpty());
        for (const Span& card : cards) {
            EXPECT_EQ(card.left, first.first);
            EXPECT_LE(card.right - card.left, 460);
        }
    }
}

}  // namespace
}  // namespace tallowen
