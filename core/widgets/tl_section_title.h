#pragma once
#include <QWidget>

#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_button_base.h"

class QHBoxLayout;

namespace tallowen {

class TlLabel;

// A plain text button in `primaryText` (the section title's action and other inline links): its label in
// semibold at the size of a text role of the theme (`lead` by default, `body` or `caption` in denser places).
class TlTextButton : public TlButtonBase {
    Q_OBJECT
public:
    using StyleRole = TlTextStyle TlTextTheme::*;
    explicit TlTextButton(const QString& label, StyleRole role = &TlTextTheme::lead, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlTextStyle labelStyle() const;

    StyleRole m_role;
};

// The heading above a group of cards: the title across the remaining width, then an optional
// action (emits `action`) and an optional trailing widget. `small` uses a 13-pixel `text2` title.
class TlSectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit TlSectionTitle(const QString& title, bool small = false, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setActionLabel(const QString& label);  // empty removes the action
    void setTrailing(QWidget* trailing);        // owned; a previous one is deleted
    TlLabel* titleLabel() const { return m_title; }
    TlTextButton* actionButton() const { return m_action; }

signals:
    void action();

private:
    QHBoxLayout* m_row;
    TlLabel* m_title;
    TlTextButton* m_action = nullptr;
    QWidget* m_trailing = nullptr;
};

}  // namespace tallowen
