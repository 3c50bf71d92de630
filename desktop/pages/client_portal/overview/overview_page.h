#pragma once
// The client portal's Overview at "/client-portal/overview": a dashboard of the portal's widgets on the
// twelve-column grid. Staff customise it in edit mode (add, hide, move, resize, with the edit bar or by
// dragging), save the arrangement on the service or reset it to the default one. The widgets' data loads
// in one call for the visible set and is refreshed on three portal events and every 60 seconds.
//
// After a save or a reset the page shows what it stored until a newer layout arrives, so a layout that
// fails to reload never brings the old arrangement back. Only one layout write runs at a time.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "desktop/pages/client_portal/overview/cards.h"
#include "features/portal/data/portal_overview_api.h"

namespace tallowen {

class DeskCpoSlotGrid;
class DeskFinHeader;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPopover;
class TlStateLayout;
class TlTextButton;

// The "Add widget" button: a menu of the hidden widgets, in the order of the slots; disabled when none is
// hidden. Choosing one emits `chosen`.
class DeskCpoAddWidgetMenu : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpoAddWidgetMenu(QWidget* parent = nullptr);
    void setSlots(const QList<OverviewSlot>& layout);
    QList<PortalWidget> hiddenWidgets() const;
    TlButton* button() const { return m_button; }
    // Opens the menu, or closes it when open; the popover while open.
    TlPopover* toggle();

signals:
    void chosen(PortalWidget widget);

private:
    TlButton* m_button;
    QList<OverviewSlot> m_layout;
};

class DeskCpOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpOverviewPage(Container& container, QWidget* parent = nullptr);
    ~DeskCpOverviewPage() override;

    // Customize: edit a copy of the shown arrangement.
    void customize();
    // Cancel: leave edit mode; nothing is sent.
    void cancelEditing();
    // Applies a change to the working layout (edit mode only).
    void edit(const CpoLayoutChange& change);
    // Saves the working layout; nothing while a layout write runs.
    void save();
    // Asks, then resets the arrangement to the default one; nothing while a layout write runs.
    void reset();
    // Loads the data of every card again.
    void reload();

    bool isEditing() const { return m_working.has_value(); }
    bool isSaving() const { return m_saving; }
    bool isResetting() const { return m_resetting; }
    bool isDirty() const;
    // The arrangement shown: the working layout in edit mode, else the saved one; none before it loads.
    std::optional<QList<OverviewSlot>> shownSlots() const;

    DeskFinHeader* header() const { return m_header; }
    TlButton* customizeButton() const { return m_customize; }
    DeskCpoAddWidgetMenu* addWidgetMenu() const { return m_addWidget; }
    TlButton* resetButton() const { return m_reset; }
    TlButton* cancelButton() const { return m_cancel; }
    TlButton* saveButton() const { return m_save; }
    DeskCpoSlotGrid* grid() const { return m_grid; }
    QWidget* errorBanner() const { return m_banner; }
    TlLabel* errorBannerText() const { return m_bannerText; }
    // The state view shown in place of the grid (loading, error, empty), or null.
    QWidget* stateView() const;
    DeskCpoWidgetCard* card(PortalWidget widget) const;

private:
    enum class Face { none, loading, error, empty, grid };
    void rebuild();
    void syncHeader(bool hasSlots);
    void showFace(Face face, const std::exception_ptr& error = {});
    QWidget* syncCard(const OverviewSlot& slot, QWidget* existing);
    std::optional<QList<OverviewSlot>> savedSlots() const;
    void startReset();
    void go(const QString& location);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskFinHeader* m_header = nullptr;
    TlButton* m_customize = nullptr;
    DeskCpoAddWidgetMenu* m_addWidget = nullptr;
    TlButton* m_reset = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
    TlStateLayout* m_body = nullptr;
    Face m_face = Face::none;
    QWidget* m_banner = nullptr;
    TlLabel* m_bannerText = nullptr;
    TlTextButton* m_bannerRetry = nullptr;
    DeskCpoSlotGrid* m_grid = nullptr;

    // The arrangement being edited; present exactly in edit mode.
    std::optional<QList<OverviewSlot>> m_working;
    // What the last save or reset stored, shown until the layout value brings newer data.
    std::optional<QList<OverviewSlot>> m_stored;
    std::optional<OverviewLayout> m_layoutValue;
    AsyncValue<OverviewData> m_data = AsyncValue<OverviewData>::loading();
    bool m_saving = false;
    bool m_resetting = false;
    TimerHandle m_tick;
};

}  // namespace tallowen
