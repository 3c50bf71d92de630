#pragma once
// The drop-down that filters as typed: a field showing the chosen option's label, with a list under it
// that offers the options whose label contains what is typed (letter case and accents ignored).
//
//   auto* org = new TlComboField(l10n.organization(), options, chosenId);
//   org->setHint(l10n.selectOrganization());
//   connect(org, &TlComboField::changed, this, [this](const QString& id) { setOrganization(id); });
//   auto* currency = new TlComboField(QString(), codes, "EUR", TlComboField::Density::dense);  // in a table row
//
// Keys: typing filters and opens the list; Down and Up open it and move through it; Return chooses the
// marked entry, and so does Tab, which then moves on; Escape closes the list, then puts the chosen label
// back. Leaving the field otherwise puts the chosen label back too, unless what was typed is exactly one
// option's label (then that option is chosen). An empty match says so in the list.
//
// The same field serves free text with suggestions (a job title, a branch name: setFreeText): the typed text
// is the value, the list offers the options that contain it, nothing is marked until Down or Up moves, and
// Return without a mark is the field's own (a dialog's submit). Choosing a suggestion puts its label in the
// field, as Tab does once Down or Up marked one; leaving and Escape keep what was typed. No list shows while
// nothing matches.
//
//   auto* job = new TlComboField(l10n.deskColJobTitle(), suggestions(titles), detail->jobTitle);
//   job->setFreeText(true);
//   connect(job, &TlComboField::changed, this, [this](const QString& text) { m_jobTitle = text; });
//
// The form density is the kit's text field (its label above, box, border and focus ring); the dense one
// matches the filter row's 32-high search field and chips.
#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/widgets/tl_accessible.h"

namespace tallowen {

class TlComboList;
class TlIconButton;
class TlTextField;

struct TlComboOption {
    QString value;
    QString label;
    bool operator==(const TlComboOption&) const = default;
};

class TlComboField : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    enum class Density { form, dense };

    TlComboField(const QString& label, const QList<TlComboOption>& options, const QString& current,
                 Density density = Density::form, QWidget* parent = nullptr);
    ~TlComboField() override;

    // New options (a list that loads) keep what is typed and an open list.
    void setOptions(const QList<TlComboOption>& options);
    const QList<TlComboOption>& options() const { return m_options; }
    // The chosen value; its label shows unless the person is typing. A value no option has shows empty
    // (in free text: the text shown, whatever the options).
    void setCurrent(const QString& value);
    // A field that cannot be typed into (a short fixed list: the languages): Space, Return, Down or Up,
    // and a click open the list, whose keys choose as always.
    void setTypeable(bool typeable);
    bool isTypeable() const { return m_typeable; }
    // Free text with suggestions (above); set it before the field shows.
    void setFreeText(bool freeText);
    bool isFreeText() const { return m_freeText; }
    const QString& current() const { return m_current; }
    // The label above a form field; in both densities the field's name for assistive technology.
    void setLabel(const QString& label);
    // The field's name for assistive technology only, for a form field whose label stands beside it already.
    void setAccessibleLabel(const QString& label);
    void setHint(const QString& hint);
    // What the list says when nothing matches (by default the catalogue's "No matches").
    void setEmptyText(const QString& text);
    // A form field's error line under it (and its red border); empty clears it.
    void setError(const QString& error);

    QLineEdit* lineEdit() const { return m_edit; }
    TlIconButton* arrowButton() const { return m_arrow; }
    // The form density's text field, null in the dense one.
    TlTextField* textField() const { return m_field; }
    TlComboList* list() const { return m_list; }
    bool isListOpen() const;
    // Opens the list offering every option, the chosen one marked.
    void openList();
    void closeList();
    // Chooses option `index` of the options as a click on its entry does.
    void choose(int index);

    // The indexes of the options whose label contains `text`, letter case and accents ignored, in option
    // order; every option for a blank text.
    static QList<int> matches(const QList<TlComboOption>& options, const QString& text);
    // The text as matches compares it: decomposed, without combining marks, case-folded.
    static QString folded(const QString& text);

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleNameText() const override { return m_label; }
    void accessibleState(QAccessible::State& state) const override;
    QSize sizeHint() const override;

signals:
    // A new option was chosen (in free text: the text changed, by typing or by a suggestion); the field
    // shows it already.
    void changed(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TlComboList;
    void showList(const QString& filter);
    void filterTo(const QString& text);
    void restoreText();
    void leave();
    QString labelOf(const QString& value) const;
    void applyColors();

    QList<TlComboOption> m_options;
    QString m_current;
    QString m_label;
    QString m_emptyText;
    Density m_density;
    TlTextField* m_field = nullptr;
    QLineEdit* m_edit = nullptr;
    TlIconButton* m_arrow = nullptr;
    QPointer<TlComboList> m_list;
    QString m_filter;  // the text the open list was filtered by
    bool m_hasError = false;
    bool m_freeText = false;
    bool m_typeable = true;
};

// The list of a combo field: a popup under the field in the kit's menu look. The keyboard stays with the
// field: keys the list does not move by go on to its text.
class TlComboList : public QWidget, public TlAccessibleControl, public TlAccessibleItems {
    Q_OBJECT
public:
    explicit TlComboList(TlComboField* field);

    // The options' indexes shown, and the one marked (-1 for none).
    void setShown(const QList<int>& shown, int marked);
    const QList<int>& shown() const { return m_shown; }
    int marked() const { return m_marked; }
    // The option index under the mark, -1 when nothing is marked.
    int markedOption() const;
    QRect rowRect(int row) const;
    void place();

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override;
    QAccessible::Role accessibleItemRole(int) const override;
    QString accessibleItemName(int index) const override;
    void accessibleItemState(int index, QAccessible::State& state) const override;
    QRect accessibleItemRect(int index) const override { return rowRect(index); }
    void pressAccessibleItem(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mark(int row);
    void reveal();
    int rowAt(const QPoint& pos) const;
    int visibleRows() const;

    TlComboField* m_field;
    QList<int> m_shown;
    int m_marked = -1;
    int m_scroll = 0;
};

}  // namespace tallowen
