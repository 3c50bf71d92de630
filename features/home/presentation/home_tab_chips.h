#pragma once
// The my-tasks card's row of tab chips and its switch between tasks assigned to the member and tasks the
// member assigned. Both keep no state: the card gives the label, count, selection and action of each.
//
//   auto* chip = new HomeTabChip(l10n.homeTabToday(), counts.today, query.tab == HomeTab::today,
//                                [ctl] { ctl->setTab(HomeTab::today); });
//   auto* mine = new HomeToMeOrByMe(query.assignedByMe, [ctl](bool byMe) { ctl->setAssignedByMe(byMe); });
#include <QString>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"

namespace tallowen {

class TlTween;

// A tab chip: the label, followed by " (count)" when a count is known; soft blue when selected, an
// outlined surface otherwise. A press runs the action (also when selected).
class HomeTabChip : public TlButtonBase {
    Q_OBJECT
public:
    HomeTabChip(const QString& label, std::optional<qint64> count, bool selected, std::function<void()> action,
                QWidget* parent = nullptr);

    static QString chipText(const QString& label, std::optional<qint64> count);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    bool m_selected;
    TlTween* m_selection;  // 0 unselected .. 1 selected
};

// One side of HomeToMeOrByMe.
class HomeMineSegment : public TlButtonBase {
    Q_OBJECT
public:
    HomeMineSegment(const QString& label, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor fillColor() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    bool m_selected;
    TlTween* m_selection;
};

// "Assigned to me" | "Assigned by me" on a grey box only as wide as the two need. Pressing a side runs the
// action with its value (false for to me, true for by me), also when that side is already chosen.
class HomeToMeOrByMe : public QWidget {
    Q_OBJECT
public:
    HomeToMeOrByMe(bool assignedByMe, std::function<void(bool assignedByMe)> action, QWidget* parent = nullptr);

    void setAssignedByMe(bool assignedByMe);
    HomeMineSegment* toMeSegment() const { return m_toMe; }
    HomeMineSegment* byMeSegment() const { return m_byMe; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeMineSegment* m_toMe;
    HomeMineSegment* m_byMe;
};

}  // namespace tallowen
