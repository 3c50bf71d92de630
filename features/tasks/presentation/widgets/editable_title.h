#pragma once
// A task's name that edits in place: plain heading text when editing is not allowed, else a borderless
// field that wraps over as many lines as the name needs. Leaving the field (or Return, which only
// leaves it) saves what it holds: a blank text brings the name back, the same name sends nothing, a
// refusal brings the name back and says why. A new name from elsewhere replaces the field's text only
// while nobody edits it.
#include <QCoroTask>
#include <QTextEdit>
#include <QWidget>
#include <functional>

namespace tallowen {

class TlLabel;

class EditableTitle : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(QString)>;

    EditableTitle(const QString& title, Save save, const QString& label, bool enabled, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // The name as it now is elsewhere (after a save, a refusal or another person's rename).
    void setTitle(const QString& title);
    // What the field shows (the title itself when editing is not allowed).
    QString text() const;
    bool isEditable() const { return m_edit != nullptr; }
    QTextEdit* editor() const { return m_edit; }
    TlLabel* label() const { return m_label; }

    // The height the title needs at a width (the widget keeps to it as its width changes).
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void save();
    void applyColors();
    void fitHeight();

    QString m_title;
    Save m_save;
    TlLabel* m_label = nullptr;
    QTextEdit* m_edit = nullptr;
};

}  // namespace tallowen
