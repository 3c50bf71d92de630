#pragma once
// The card of every desktop Home widget but the summary row, and the small pieces the desktop widgets
// share: the faces of a loaded value, the empty and error message, the info tip, a heading among menu
// entries and a coloured dot.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/async_value.h"
#include "core/widgets/tl_accessible.h"
#include "features/home/data/home_widget_id.h"
#include "features/home/presentation/desk_widget_menu.h"

class QVBoxLayout;

namespace tallowen {

class TlButton;
class TlLabel;

// The empty or error text of a desktop widget: a centred title (semi-bold when a body follows), an
// optional body and an optional secondary button.
class DeskHomeMessage : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString label;
        std::function<void()> run;
    };
    DeskHomeMessage(const QString& title, const std::optional<QString>& body = std::nullopt,
                    std::optional<Action> action = std::nullopt, QWidget* parent = nullptr);

    // New texts in place (after a change of locale); the parts present stay the same.
    void setTexts(const QString& title, const QString& body, const QString& actionLabel);

    TlLabel* titleLabel() const { return m_title; }
    TlLabel* bodyLabel() const { return m_body; }
    TlButton* actionButton() const { return m_button; }

private:
    TlLabel* m_title;
    TlLabel* m_body = nullptr;
    TlButton* m_button = nullptr;
};

// The faces of one loaded value in a desktop widget: the data (also while it reloads or after a failed
// reload), an error message with "Retry", or a spinner while it first loads. The typed part is
// DeskHomeStates<T>.
class DeskHomeStatesBase : public QWidget {
    Q_OBJECT
public:
    // "loading", "error" or "data".
    QString face() const { return m_face; }
    QWidget* shown() const { return m_shown; }

protected:
    DeskHomeStatesBase(std::function<void()> retry, QWidget* parent);
    void showLoading();
    void showError();
    void showData(QWidget* content);
    QWidget* dataWidget() const { return m_face == QLatin1String("data") ? m_shown : nullptr; }

private:
    void show(const QString& face, QWidget* widget);

    QVBoxLayout* m_column;
    std::function<void()> m_retry;
    QString m_face;
    QWidget* m_shown = nullptr;
};

template <class T>
class DeskHomeStates : public DeskHomeStatesBase {
public:
    // Makes or updates the content from the data; `shown` is what it returned last time (null the first
    // time or after another face).
    using Builder = std::function<QWidget*(const T& data, QWidget* shown)>;

    DeskHomeStates(std::function<void()> retry, Builder build, QWidget* parent = nullptr)
        : DeskHomeStatesBase(std::move(retry), parent), m_build(std::move(build)) {}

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

// An outlined info icon whose tooltip (at most 320 px wide) explains the card; it takes keyboard focus
// and then shows the tooltip.
class DeskInfoTip : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit DeskInfoTip(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);
    // The tooltip's markup: the text escaped, set 320 px wide when it needs more.
    static QString tooltipMarkup(const QString& text, const QFont& font);

    QSize sizeHint() const override { return {18, 18}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleNameText() const override { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_text;
};

// A filled circle of 8 px in a colour the service sent (a hex text), or in the faint text colour when
// none is given. An unreadable colour shows colorFromHex's fallback.
class DeskDot : public QWidget {
    Q_OBJECT
public:
    explicit DeskDot(const std::optional<QString>& hex, QWidget* parent = nullptr);
    QColor color() const;
    QSize sizeHint() const override { return {8, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_hex;
};

// The card: a bordered surface with a header (the title, an optional info tip, the card's options menu)
// over the widget's body.
class DeskHomeCard : public QWidget {
    Q_OBJECT
public:
    // `body` is owned by the card; `entries` go to the top of the options menu.
    DeskHomeCard(HomeWidgetId id, HomeColumn column, const QString& title, const std::optional<QString>& info,
                 QList<DeskMenuEntry> entries, QWidget* body, DeskWidgetMenuActions actions,
                 QWidget* parent = nullptr);

    HomeWidgetId kind() const { return m_id; }
    HomeColumn column() const { return m_column; }
    // New title and info texts in place (after a change of locale).
    void setTitle(const QString& title, const std::optional<QString>& info = std::nullopt);
    TlLabel* titleLabel() const { return m_title; }
    DeskInfoTip* infoTip() const { return m_info; }
    DeskWidgetMenu* menu() const { return m_menu; }
    QWidget* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeWidgetId m_id;
    HomeColumn m_column;
    TlLabel* m_title;
    DeskInfoTip* m_info = nullptr;
    DeskWidgetMenu* m_menu;
    QWidget* m_body;
};

}  // namespace tallowen
