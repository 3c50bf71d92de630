#pragma once
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>

namespace tallowen {

class TlIconButton;
class TlLabel;
class TlTween;
struct TlColors;

// Colours of a frameless editor (a line or text edit) that sits on a kit fill: transparent ground, the
// palette's text and hint colours, a soft primary selection.
void tlStyleEditor(QWidget* editor, const TlColors& colors);

// The kit's rule for a form's primary button: it stays enabled while required fields are blank (only a
// running write disables it, so the keyboard reaches it and a press explains what is missing). A press
// with something missing shows each missing field's error (the caller's validators) and puts the focus in
// the first of them; nothing is sent. `fields` lists the required fields in form order with whether each is
// missing; true when none is.
//
//   m_tried = true;   // the validators now report "Required"
//   m_name->validate();
//   if (!tlFormComplete({{m_name, m_name->text().trimmed().isEmpty()}, {m_project, !m_projectId}})) return;
bool tlFormComplete(std::initializer_list<std::pair<QWidget*, bool>> fields);

// What Return does in a field besides emitting `submitted`: `next` also moves the focus on.
enum class TlInputAction { none, next, done, search, send };

// The labelled form field: a small label (and an optional widget at the right end of its line)
// above the kit's input box (tlPaintInputBox: filled, rounded, a primary ring inside it while focused);
// a validator's error shows under it in red with a red ring. A password field (setObscure) starts hidden and has a show/hide toggle.
// The text lives in the field's QLineEdit (lineEdit()); `edited` reports user edits.
class TlTextField : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    explicit TlTextField(const QString& label, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The label above the field (also the field's name for assistive technology); empty hides it.
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    void setValidator(Validator validator);
    // Runs the validator and shows its error (or clears it); true when the text is valid. The error
    // stays until the next validation.
    bool validate();
    QString errorText() const { return m_error; }
    void setInputHints(Qt::InputMethodHints hints);
    void setInputAction(TlInputAction action) { m_action = action; }
    // A password field: the text starts hidden, a toggle shows it; suggestions stay off either way.
    void setObscure(bool obscure);
    bool isObscured() const;
    void setLabelTrailing(QWidget* widget);
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }

    QLineEdit* lineEdit() const { return m_edit; }
    TlIconButton* obscureToggle() const { return m_toggle; }
    // The rounded field box (for tests and layouts that align with it).
    QWidget* fieldBox() const;
    qreal focusFraction() const;

signals:
    void edited(const QString& text);
    void submitted(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Box;
    void updateFocus(bool animate);
    void updateToggle();
    void applyColors();

    TlLabel* m_label;
    QWidget* m_labelLine;
    QWidget* m_trailing = nullptr;
    Box* m_box;
    QLineEdit* m_edit;
    TlIconButton* m_toggle = nullptr;
    TlLabel* m_errorLabel;
    Validator m_validator;
    QString m_error;
    TlInputAction m_action = TlInputAction::none;
    TlTween* m_focus;
    bool m_obscured = false;
    bool m_obscureSet = false;
    bool m_autofocus = false;
    bool m_autofocusDone = false;
};

// The large search line of pickers and lists: a search icon, the text, and a clear button while
// there is text, in the kit's input box (its ring while focused). Every edit (and the clear button, once, with
// the empty text) is reported through `changed`.
class TlSearchField : public QWidget {
    Q_OBJECT
public:
    explicit TlSearchField(const QString& hint, QWidget* parent = nullptr);

    QString text() const;
    // The hint in the empty field, which is also the field's name for assistive technology.
    void setHint(const QString& hint);
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }
    QLineEdit* lineEdit() const { return m_edit; }
    QWidget* clearButton() const;
    qreal focusFraction() const;

signals:
    void changed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class ClearButton;
    void updateClearName();
    void applyColors();

    QLineEdit* m_edit;
    ClearButton* m_clear;
    TlTween* m_focus;
    bool m_autofocus = false;
    bool m_autofocusDone = false;
};

}  // namespace tallowen
