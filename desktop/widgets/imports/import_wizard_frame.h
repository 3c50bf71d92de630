#pragma once
// What the two import dialogs share: a column for the steps above an error line, the compact buttons of
// their footer, their texts and rows, and the steps themselves: each step's page is made once and kept, so
// a change of the dialog's values hands new values to the controls a person is using instead of making
// them again.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_button.h"
#include "core/theme/tl_text_theme.h"

class QVBoxLayout;

namespace tallowen {

class TlComboField;

class TlLabel;
class TlTextField;

struct ImportWizardBody {
    QWidget* content;     // handed to the dialog frame
    QVBoxLayout* column;  // the steps' pages
};

// The content widget: the column above `errorLine`, which is named "errorLine" and hidden until set.
ImportWizardBody importWizardBody(TlLabel* errorLine);

// A compact footer button named `name`.
TlButton* importWizardButton(const QString& text, TlButtonVariant variant, const QString& name);

// Makes `frame` the whole of `dialog`.
void fillImportDialog(QWidget* dialog, QWidget* frame);

// A plain text of the dialogs in a fixed style, wrapped over lines unless `wrap` is false.
TlLabel* importWizardText(const QString& text, TlColorRole colour, const TlTextStyle& style, int weight = 400,
                          bool wrap = true);

// A page of a step, or a part of one: a widget whose column has no margins and puts `spacing` between items.
struct ImportStepPage {
    QWidget* page;
    QVBoxLayout* column;
};
ImportStepPage importStepPage(int spacing);

// A row of a mapping list: what the file or the source holds on the left, taking the room, and the control
// that maps it on the right, after an arrow when `arrow` is set.
class ImportMappingRow : public QWidget {
public:
    ImportMappingRow(const QString& name, QWidget* control, bool arrow, int spacing);
    template <class Control>
    Control* control() const {
        return static_cast<Control*>(m_control);
    }

private:
    QWidget* m_control;
};

// A kept field shows the dialog's value: its text is set only when it differs, so the caret and what the
// person is typing stay.
void importShowText(TlTextField* field, const QString& value, bool enabled);

// One entry of a drop-down: its text and the value it stands for.
struct ImportChoice {
    QString label;
    QString value;
    bool operator==(const ImportChoice&) const = default;
};

// Hands `box` its entries and its current value (`fallback`, an index, when `current` is none or not among
// them; -1 for none). New entries keep an open list and what is typed.
void importSetChoices(TlComboField* box, const QList<ImportChoice>& entries, const std::optional<QString>& current,
                      int fallback);

// The steps of a dialog in its body's column, from the column's item `first` on: one page a step, made the
// first time the step is shown and kept, only the current one visible.
//
//   m_steps->pass([&] {
//       QWidget* page = m_steps->show(QStringLiteral("people"), [&] { return peopleStep(); });
//       ...hand the page's controls their values...
//   }, m_primary);
//
// The dialog opens with the focus on its step's first control, and a pass that changes the step moves the
// focus to the new step's first control (`fallback` where it has none). A pass that keeps the step leaves
// the focus where it is; a control that lost it by being disabled (while the dialog is busy) takes it back
// once enabled again, unless the person moved it meanwhile. Tab follows the reading order: the steps'
// controls, made after the footer, still come before it.
class ImportWizardSteps : public QObject {
public:
    ImportWizardSteps(QWidget* dialog, QVBoxLayout* column);

    void pass(const std::function<void()>& apply, QWidget* fallback);
    // Within a pass: shows the page of `key`, made by `make` the first time.
    QWidget* show(const QString& key, const std::function<QWidget*()>& make);
    QWidget* page(const QString& key) const { return m_pages.value(key); }
    const QString& currentKey() const { return m_current; }
    // The first control of `page` in the Tab order that can take the focus now; none when there is none.
    static QWidget* firstControl(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusFirst();
    void chainTabs();
    void relayout();

    QWidget* m_dialog;
    QWidget* m_fallback = nullptr;
    bool m_shown = false;
    QList<QWidget*> m_chained;  // the Tab stops as last chained
    QVBoxLayout* m_column;
    QHash<QString, QWidget*> m_pages;
    QString m_current;
    QPointer<QWidget> m_held;     // lost the focus by being disabled
    QPointer<QWidget> m_movedTo;  // where the focus went then
};

}  // namespace tallowen
