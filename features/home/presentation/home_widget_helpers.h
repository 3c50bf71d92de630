#pragma once
// Pieces the Home's compact cards share: the frame of a card that loads its data, the empty card, the
// header and body of a group of tasks, and the link button at the foot of the desktop cards.
#include <QString>
#include <QWidget>
#include <functional>

#include "core/state/async_value.h"
#include "core/utils/tl_tone.h"
#include "core/widgets/tl_button_base.h"

class QVBoxLayout;

namespace tallowen {

class TlLabel;
class TlPill;
class TlSectionTitle;
class TlStateSwitcher;
class TlTextButton;
class TlTween;

// A section showing one loaded value: an optional title line (with an optional trailing widget) over the
// content. The content is the data once there is any (also while it reloads or after a failed reload),
// a card saying the load failed with "Try again" when there is none, or two placeholder rows while it
// first loads; the change from placeholder to data cross-fades. The typed part is HomeSection<T>.
class HomeSectionBase : public QWidget {
    Q_OBJECT
public:
    // "loading", "error" or "data".
    QString face() const { return m_face; }
    TlSectionTitle* titleBar() const { return m_title; }
    TlStateSwitcher* switcher() const { return m_switcher; }
    // The retry button of the error face (null in the other faces).
    TlTextButton* retryButton() const { return m_retryButton; }

protected:
    HomeSectionBase(const QString& title, QWidget* trailing, std::function<void()> retry, QWidget* parent);
    void showLoading();
    void showError();
    void showData(QWidget* content);
    QWidget* dataWidget() const;

private:
    TlSectionTitle* m_title = nullptr;
    TlStateSwitcher* m_switcher;
    std::function<void()> m_retry;
    TlTextButton* m_retryButton = nullptr;
    QString m_face;
};

template <class T>
class HomeSection : public HomeSectionBase {
public:
    // Makes or updates the content from the data; `shown` is what it returned last time (null the first
    // time or after another face), so returning it updated keeps its state.
    using Builder = std::function<QWidget*(const T& data, QWidget* shown)>;

    // An empty title shows no title line; `trailing` (owned) stands at the title line's end.
    HomeSection(const QString& title, QWidget* trailing, Builder build, std::function<void()> retry,
                QWidget* parent = nullptr)
        : HomeSectionBase(title, trailing, std::move(retry), parent), m_build(std::move(build)) {}

    void setValue(const AsyncValue<T>& value) {
        if (value.hasValue()) {
            showData(m_build(value.value(), dataWidget()));
        } else if (value.hasError()) {
            showError();
        } else {
            showLoading();
        }
    }

private:
    Builder m_build;
};

// A card with a compact empty view: a picture (an asset path), a title and a message.
QWidget* homeEmptyCard(const QString& asset, const QString& title, const QString& message);

// The header of a group of tasks: a chevron (pointing down while expanded, right while collapsed), the
// title and a pill with the count. The whole row is one button that tells assistive technology whether
// the group is expanded; a press calls `onTap`, and the owner answers with setExpanded().
class HomeGroupHeader : public TlButtonBase {
    Q_OBJECT
public:
    HomeGroupHeader(const QString& title, TlTone tone, int count, bool expanded, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Turns the chevron over 250 ms (at once with reduced motion).
    void setExpanded(bool expanded);
    // The chevron's turn in degrees: 0 expanded, -90 collapsed.
    qreal chevronAngle() const;
    TlTween* turnTween() const { return m_turn; }
    TlLabel* titleLabel() const { return m_title; }
    TlPill* countPill() const { return m_count; }

    QString accessibleNameText() const override;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded;
    TlTween* m_turn;  // 1 expanded, 0 collapsed
    TlLabel* m_title;
    TlPill* m_count;
};

// The body of a group of tasks: the rows in one list card, or a card saying "Nothing here" when there are
// none. The rows (one per task, built by the caller) are owned by the body.
class HomeGroupBody : public QWidget {
    Q_OBJECT
public:
    explicit HomeGroupBody(const QList<QWidget*>& rows, QWidget* parent = nullptr);
    bool isEmpty() const { return m_empty; }

private:
    bool m_empty;
};

// The link of the desktop Home cards: a compact text button (13 px semi-bold, at least 30 high) placed at
// the start of its line.
TlTextButton* homeLink(const QString& label, std::function<void()> onPress);

}  // namespace tallowen
