#pragma once
// A text shown in a table cell that turns into a one-line field on a click: Enter commits, Escape or a
// click elsewhere ends editing without a change. Without a commit action it is a plain, elided text.
#include <QString>
#include <QWidget>
#include <functional>

#include "core/theme/tl_text_theme.h"

class QLineEdit;

namespace tallowen {

class TlLabel;

class InlineText : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const QString& text)>;

    // `commit` empty: not editable.
    InlineText(const QString& value, const QString& label, const TlTextStyle& style, Commit commit,
               QWidget* parent = nullptr);

    QString value() const { return m_value; }
    // A new value from outside; the field follows it while not editing.
    void setValue(const QString& value);
    bool isEditable() const { return static_cast<bool>(m_commit); }
    bool isEditing() const;
    QLineEdit* field() const { return m_field; }
    TlLabel* text() const { return m_text; }

    void startEditing();
    // Ends editing; runs the commit action with the field's text when it differs from the value (both
    // trimmed).
    void commitEditing();
    void cancelEditing();

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateName();

    QString m_value;
    QString m_label;
    Commit m_commit;
    TlLabel* m_text;
    QLineEdit* m_field = nullptr;
};

}  // namespace tallowen
