#pragma once
// The jump palette: one field that searches a pasted link, tasks, projects, clients, people and the pages of
// the navigation model, and answers the location of the entry the user picks. It only chooses; the shell
// goes there.
//
//   TlOverlayRoute* route = openJumpPalette(this, container, container.read(currentUserProvider));
//   connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& v) { go(tlRouteValue<QString>(v)); });
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/utils/clock.h"
#include "desktop/navigation/desk_nav.h"
#include "features/auth/data/auth_user.h"
#include "features/search/data/search_result.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class TlLabel;
class TlOverlayRoute;

// One row of the palette. A colour (hex) shows a swatch in place of the icon; an empty detail is none.
struct DeskPaletteEntry {
    std::optional<QString> color;
    QString detail;
    TlIcon icon;
    QString label;
    QString location;
    bool operator==(const DeskPaletteEntry&) const = default;
};

struct DeskPaletteGroup {
    QString heading;
    QList<DeskPaletteEntry> entries;
};

// The pages the user may open, areas in rail order, then groups and pages in order.
QList<DeskPlace> deskPalettePlaces(const AuthUser& user);

// Whether every white-space separated word of `text` (lower-cased) occurs in "<page label> <area label>"
// (lower-cased). No words match every place.
bool deskPaletteMatches(const AppLocalizations& l10n, const QString& text, const DeskPlace& place);

// The groups for the field's text and the current hits, in the order link, tasks, projects, clients,
// people, pages; empty groups are left out. Hits whose ids may not stand in a location are skipped. Pages
// whose label is the field's words (in order, single-spaced) come first, then those whose label starts with
// them, then the other matches; each in place order.
QList<DeskPaletteGroup> deskPaletteGroups(const AppLocalizations& l10n, const QString& text,
                                          const QList<SearchResult>& hits, const QList<DeskPlace>& places);

// The palette's card: the field, a divider and the list (or a message). Searches 300 ms after the last
// change of a text of two characters or more; only the answer to the newest text is applied.
class DeskJumpPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDebounceMs = 300;
    static constexpr int kWidth = 560;
    static constexpr int kListMaxHeight = 420;

    DeskJumpPalette(Container& container, AuthUser user, QWidget* parent = nullptr);
    ~DeskJumpPalette() override;

    QLineEdit* field() const { return m_field; }
    const QList<DeskPaletteGroup>& groups() const { return m_groups; }
    // Every entry of every group, in group order.
    QList<DeskPaletteEntry> entries() const;
    // The highlighted entry's index in entries(), or -1 when there is none.
    int highlighted() const;
    bool isLoading() const { return m_loading; }
    const QList<SearchResult>& hits() const { return m_hits; }
    // The message shown in place of an empty list ("Searching…", "Nothing matches …"), else empty.
    QString message() const;

    // Closes with the entry's location (and says so through `chosen`).
    void choose(int index);
    // The palette has closed: the pending search is dropped and a late answer is ignored.
    void dismissed();

signals:
    void chosen(const QString& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Row;
    class Spinner;
    void textChanged(const QString& text);
    void search(const QString& text);
    void rebuild();
    void recolour();
    void moveHighlight(int step);
    void showHighlight();
    const QList<DeskPlace>& places();

    Container& m_container;
    AuthUser m_user;
    Clock& m_clock;
    QLineEdit* m_field;
    Spinner* m_spinner;
    QWidget* m_divider;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    TlLabel* m_message;
    QList<Row*> m_rowWidgets;
    QList<DeskPaletteGroup> m_groups;
    QList<SearchResult> m_hits;
    std::optional<QList<DeskPlace>> m_places;
    TimerHandle m_timer;
    int m_highlight = 0;
    int m_generation = 0;
    bool m_loading = false;
    bool m_closed = false;
};

// Opens the palette over the context's window (scrim, a click outside or Escape closes it with no value);
// the route closes with the chosen location as a QString.
TlOverlayRoute* openJumpPalette(QWidget* context, Container& container, const AuthUser& user);

}  // namespace tallowen
