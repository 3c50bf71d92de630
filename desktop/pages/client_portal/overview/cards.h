#pragma once
// The cards of the portal Overview: one per visible widget, with the widget's title, "View all" for lists
// and charts, the edit bar in edit mode, and a body by kind: a KPI tile, a list of rows that open their
// items, or a chart. A card keeps its widgets and updates them in place when its data changes.
//
// The rules the cards follow (titles, locations, KPI figures, rows, money) are free functions the tests
// read without widgets.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_button_base.h"
#include "features/portal/data/portal_overview_api.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class DeskCpoBars;
class DeskCpoDoughnut;
class TlCountUp;
class TlIconButton;
class TlLabel;
class TlTag;
class TlTextButton;

// A change of the arrangement: a function from the slots to new slots (the page's working layout).
using CpoLayoutChange = std::function<QList<OverviewSlot>(const QList<OverviewSlot>&)>;

// What a card may do: change the arrangement (the page applies it in edit mode only), reload the data
// of every card, open a location, and read the current time.
struct CpoCardActions {
    std::function<void(CpoLayoutChange)> edit;
    std::function<void()> retry;
    std::function<void(const QString&)> go;
    std::function<QDateTime()> now;
};

// ---- Rules ----

// "Pending approvals" for the KPI and the list of approvals, "Change requests to review" for both change
// request widgets, and one title for each other widget.
QString cpoTitle(const AppLocalizations& l10n, PortalWidget widget);
// The list a list or chart widget's "View all" opens; none for the KPIs and "Needs attention".
std::optional<QString> cpoViewAll(PortalWidget widget);
// The list a KPI card opens when clicked; none for the other widgets.
std::optional<QString> cpoKpiLocation(PortalWidget widget);
// An amount in the locale's currency format for the code; where that fails, the plain amount, a space and
// the code ("12.5 EURO").
QString cpoMoney(const QString& currency, const QLocale& locale, double amount);
// The widths the edit bar offers: 3, 4, 6, 8, 9 and 12 columns, leaving out those below the minimum.
QList<int> cpoWidthChoices(PortalWidget widget);

struct CpoKpi {
    int value = 0;
    TlColorRole color = &TlColors::text;
    QString subLine;
    friend bool operator==(const CpoKpi&, const CpoKpi&) = default;
};
// The KPI tile of a KPI widget's data: its value, the value's colour and the muted line below.
CpoKpi cpoKpi(const AppLocalizations& l10n, PortalWidget widget, const OverviewWidgetData& data,
              const QLocale& locale);

// One row of a list card.
struct CpoRow {
    enum class Trailing { none, chip, dangerChip, muted };
    QString title;
    QString subLine;  // not shown when empty
    Trailing trailing = Trailing::none;
    QString trailingText;
    bool unread = false;
    std::optional<QString> location;  // none: the row opens nothing (its item's id cannot stand in a location)
    friend bool operator==(const CpoRow&, const CpoRow&) = default;
};
// The rows of a list widget's data; empty for the KPI and chart widgets.
QList<CpoRow> cpoRows(const AppLocalizations& l10n, PortalWidget widget, const OverviewWidgetData& data,
                      const QDateTime& now, const QLocale& locale);
// What a list or chart card shows when it has nothing to show.
QString cpoEmptyText(const AppLocalizations& l10n, PortalWidget widget);

// ---- Widgets ----

// A row: an unread dot, the title (heavier when unread) and the sub-line, each one line with an ellipsis,
// and a chip (the kit's tag) or a muted text at the right; Return, Space or a click opens its location. A row
// without a location is inert. The texts are painted by the row itself, so a card of rows stays cheap to
// paint while it is dragged.
class DeskCpoRow : public TlButtonBase {
    Q_OBJECT
public:
    explicit DeskCpoRow(QWidget* parent = nullptr);
    void setRow(const CpoRow& row);
    const CpoRow& row() const { return m_row; }
    // The chip, shown for the chip kinds of trailing text.
    TlTag* chip() const { return m_chip; }
    // Title, sub-line and trailing text, as assistive technology reads the row.
    QString accessibleNameText() const override { return m_spoken; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void open(const QString& location);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChip();
    // The width the trailing chip or text takes, and the gap before it.
    qreal trailingWidth() const;

    CpoRow m_row;
    QString m_spoken;
    TlTag* m_chip;
};

// The rows in a scrolling list, 2 px apart; rows are kept and given new data in place.
class DeskCpoList : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpoList(QWidget* parent = nullptr);
    void setRows(const QList<CpoRow>& rows);
    QList<DeskCpoRow*> rows() const { return m_rows; }

signals:
    void open(const QString& location);

private:
    QWidget* m_column;
    QList<DeskCpoRow*> m_rows;
};

// Three grey bars of growing width while a card's data loads.
class DeskCpoPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpoPlaceholder(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The edit bar of a card: move earlier, move later, the width menu (a check at the current width) and hide.
class DeskCpoEditBar : public QWidget {
    Q_OBJECT
public:
    DeskCpoEditBar(PortalWidget widget, std::function<void(CpoLayoutChange)> edit, QWidget* parent = nullptr);
    void setSlot(const OverviewSlot& slot) { m_slot = slot; }
    TlIconButton* earlierButton() const { return m_earlier; }
    TlIconButton* laterButton() const { return m_later; }
    TlIconButton* widthButton() const { return m_width; }
    TlIconButton* hideButton() const { return m_hide; }
    // Opens (or closes) the width menu under its button; the menu while open.
    QWidget* toggleWidthMenu();

private:
    PortalWidget m_widget;
    OverviewSlot m_slot;
    std::function<void(CpoLayoutChange)> m_edit;
    TlIconButton* m_earlier;
    TlIconButton* m_later;
    TlIconButton* m_width;
    TlIconButton* m_hide;
};

// One widget's card. A KPI card in view mode is a button that opens the KPI's list.
class DeskCpoWidgetCard : public TlButtonBase {
    Q_OBJECT
public:
    enum class Body { none, error, placeholder, kpi, list, empty, doughnut, bars };

    DeskCpoWidgetCard(PortalWidget widget, CpoCardActions actions, QWidget* parent = nullptr);

    // The card's slot, its entry in the data (none when the data has no entry for it), whether the data is
    // loading with nothing loaded before, and whether the page is in edit mode.
    void setState(const OverviewSlot& slot, const std::optional<OverviewWidgetResult>& entry, bool loading,
                  bool editing);

    PortalWidget widget() const { return m_widget; }
    Body body() const { return m_body; }
    QWidget* bodyWidget() const { return m_bodyWidget; }
    bool isEditing() const { return m_editing; }
    bool opensOnClick() const;
    TlLabel* titleLabel() const { return m_title; }
    DeskCpoEditBar* editBar() const { return m_editBar; }
    TlTextButton* viewAllButton() const { return m_viewAll; }
    // The list body's rows; empty for other bodies.
    QList<DeskCpoRow*> rows() const;
    // The KPI body's value and sub-line, the chart bodies; null for other bodies.
    TlCountUp* kpiValue() const;
    TlLabel* kpiSubLine() const;
    DeskCpoDoughnut* doughnut() const;
    DeskCpoBars* bars() const;
    // The error body's text and its "Try again".
    TlLabel* errorLabel() const;
    TlTextButton* retryButton() const;

    QAccessible::Role accessibleRole() const override;
    QString accessibleNameText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    void showBody(Body body, QWidget* widget);
    void updateBody(const std::optional<OverviewWidgetResult>& entry, bool loading);

    PortalWidget m_widget;
    CpoCardActions m_actions;
    OverviewSlot m_slot;
    std::optional<OverviewWidgetResult> m_entry;
    bool m_loading = false;
    bool m_editing = false;
    bool m_stateSet = false;
    QWidget* m_handleGap;
    QWidget* m_headerStrut = nullptr;
    TlLabel* m_title;
    DeskCpoEditBar* m_editBar;
    TlTextButton* m_viewAll = nullptr;
    QVBoxLayout* m_column;
    Body m_body = Body::none;
    QWidget* m_bodyWidget = nullptr;
};

}  // namespace tallowen
