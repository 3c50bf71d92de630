#pragma once
// The parts sheets are built from, and the side panel of pages.
//
//   auto* list = new TlSheetList({new TlOptionRow(avatar, "Ada", {}, true), ...}, true);
//   auto* sheet = new TlSheet(l10n.assignee(), {.child = list});
//   const std::optional<QString> id = co_await showTlSheet<QString>(this, sheet);
//
// Rows close their sheet through its route: TlOverlayRoute::of(row)->close(value).
#include <QPointer>
#include <QWidget>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_cards.h"

namespace tallowen {

class TlIconButton;
class TlLabel;
class TlTween;

// A sheet's column: a header (title, optional subtitle and trailing widget), the body and an
// optional footer, 20 in from the sides and the bottom. With `expand` the body takes all the height
// the sheet is given.
class TlSheet : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString subtitle;
        QWidget* trailing = nullptr;  // owned
        QWidget* child = nullptr;     // owned: the body
        QWidget* footer = nullptr;    // owned: usually a TlButton
        bool expand = false;
    };
    TlSheet(const QString& title, const Options& options, QWidget* parent = nullptr);

    TlLabel* titleLabel() const { return m_title; }
    QWidget* body() const { return m_body; }

private:
    TlLabel* m_title;
    QWidget* m_body;
};

// The rows of a sheet on one bordered surface (radius 20) with a line between neighbours. Without
// `shrinkWrap` the rows scroll inside the height the list is given.
class TlSheetList : public QWidget {
    Q_OBJECT
public:
    explicit TlSheetList(const QList<QWidget*>& children, bool shrinkWrap = true, QWidget* parent = nullptr);
    TlListCard* card() const { return m_card; }

private:
    TlListCard* m_card;
};

// An action of a sheet: a tone tile with an icon and the label; red when destructive.
class TlActionRow : public TlButtonBase {
    Q_OBJECT
public:
    TlActionRow(const TlIcon& icon, const QString& label, TlTone tone = TlTone::gray, bool destructive = false,
                QWidget* parent = nullptr);
    QSize sizeHint() const override;
    TlTone effectiveTone() const { return m_destructive ? TlTone::red : m_tone; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlIcon m_icon;
    TlTone m_tone;
    bool m_destructive;
};

// A choice of a picker: a leading widget, the title and subtitle, and a check that grows in when
// selected over a soft blue fill. A tap emits `clicked`; the caller decides.
class TlOptionRow : public TlButtonBase {
    Q_OBJECT
public:
    TlOptionRow(QWidget* leading, const QString& title, const QString& subtitle = {}, bool selected = false,
                QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    qreal checkScale() const;
    qreal fillFraction() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QWidget* m_leading;
    TlLabel* m_title;
    TlLabel* m_subtitle = nullptr;
    bool m_selected;
    TlTween* m_fill;
    TlTween* m_check;
};

// The panel that slides in at the right edge of a page (task details and similar views): as wide as
// asked but never wider than the page, the full height, on `surface` with a line on its left. It
// covers only its own strip and stays above whatever the page shows later (an error view included).
// It takes the keyboard focus when it opens (onto its close button, unless the focus is already
// inside; opened on a page not yet on screen, when it first shows); Escape inside it and the close
// button in its top-right corner emit `closeRequested`, and the caller removes it. Removed or hidden
// with the focus inside, it hands the focus back.
class DeskSidePanel : public QWidget {
    Q_OBJECT
public:
    DeskSidePanel(QWidget* child, int width, QWidget* page);
    ~DeskSidePanel() override;
    QWidget* child() const { return m_child; }
    TlIconButton* closeButton() const { return m_close; }
    int preferredWidth() const { return m_width; }
    // Hands the keyboard to `target`, a widget inside the panel: now, or when the panel first shows if it is
    // not on screen yet (Qt gives no focus to a hidden widget).
    void takeFocus(QWidget* target);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    void giveFocusBack();
    QWidget* m_child;
    int m_width;
    bool m_raising = false;
    TlIconButton* m_close;
    QPointer<QWidget> m_returnFocus;
    QPointer<QWidget> m_pendingFocus;
};

}  // namespace tallowen
