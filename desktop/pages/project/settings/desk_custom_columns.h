#pragma once
// Custom columns of a project: the dialog that creates, edits and deletes one (its title, type, number
// settings, options, and the grouping of a dependent selection column's options under its parent column's),
// and the section of the project settings that lists them.
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/tasks/data/custom_column.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlKeyedChildren;
struct TlKeyedPart;
class TlLabel;
class TlTextField;

// The text of a field type.
QString customFieldTypeName(const AppLocalizations& l10n, CustomFieldType type);

// The type choice: a plain column of a type, a selection column grouped under the column `parentId`, or a
// new main selection column (`parentId` kNewParentChoice).
struct CustomTypeChoice {
    std::optional<QString> parentId;
    CustomFieldType type = CustomFieldType::text;
    bool operator==(const CustomTypeChoice&) const = default;
};
inline const QString kNewParentChoice = QStringLiteral("__new_parent__");

class CustomColumnDialog : public QWidget {
    Q_OBJECT
public:
    // Edit mode with a column, create mode without.
    CustomColumnDialog(Container& container, QString projectId, std::optional<CustomColumn> column,
                       QWidget* parent = nullptr);

    bool isEditing() const { return m_original.has_value(); }
    const CustomTypeChoice& choice() const { return m_choice; }
    // The type menu's entries, in order, with their texts.
    QList<std::pair<CustomTypeChoice, QString>> typeEntries() const;
    void pick(const CustomTypeChoice& choice);
    void setFormat(CustomNumberFormat format);
    void setDecimals(int decimals);
    void setLabelPosition(const QString& position);

    const QList<CustomOption>& options() const { return m_options; }
    // Appends a new option (an empty name; the given colour, or the palette's next).
    void addOption(const std::optional<QString>& parentOptionId = std::nullopt,
                   const std::optional<QString>& color = std::nullopt);
    // The id is taken by value: a caller may name an option by a reference into the list these change.
    void setOptionName(QString id, const QString& name);
    void setOptionColor(QString id, const QString& color);
    void setOptionParent(QString id, const QString& parentOptionId);
    void removeOption(QString id);

    // What a save sends.
    CustomColumnForm draft() const;
    // "Preview: …" of the number form.
    QString previewText() const;
    bool typeChanged() const;
    QStringList dependentNames() const;
    bool isBusy() const { return m_busy; }

    TlTextField* titleField() const { return m_title; }
    TlButton* primaryButton() const { return m_primary; }
    TlButton* cancelButton() const { return m_cancel; }
    TlButton* deleteButton() const { return m_delete; }
    QWidget* typeButton() const { return m_typeButton; }
    QWidget* formArea() const { return m_form; }

    void save();
    void remove();

private:
    void rebuild();
    void rebuildForm();
    // Its steps: the type's box, then the selection form's lines.
    void showTypeMenu(const AppLocalizations& l10n, const QStringList& dependents);
    QList<TlKeyedPart> selectionParts(const AppLocalizations& l10n);
    QList<TlKeyedPart> dependentOptionParts(const AppLocalizations& l10n, const CustomColumn& parent);
    // An option's line, kept by its id.
    TlKeyedPart optionPart(const CustomOption& option, bool dependent, const std::optional<CustomColumn>& parent,
                           const AppLocalizations& l10n);
    void setBusy(bool busy);
    void closeDialog();
    // Runs a save or a removal of the column (`removing`) through the kit's dialog write.
    void runWrite(QCoro::Task<> write, bool removing);
    std::optional<CustomColumn> parentColumn() const;
    QWidget* optionRow(const CustomOption& option, bool dependent);
    QWidget* numberForm();
    void showNumberForm();

    Container& m_container;
    QString m_projectId;
    std::optional<CustomColumn> m_original;
    StateWatcher* m_watcher;
    QList<CustomColumn> m_columns;

    CustomTypeChoice m_choice;
    CustomNumberFormat m_format = CustomNumberFormat::formatted;
    int m_decimals = 0;
    QString m_labelPosition = QStringLiteral("left");
    QList<CustomOption> m_options;
    bool m_busy = false;
    std::optional<QString> m_focusOption;  // the new option whose field takes the focus

    TlTextField* m_title;
    TlTextField* m_label;
    QWidget* m_typeButton = nullptr;
    TlButton* m_typeSelect = nullptr;
    QWidget* m_typeBox = nullptr;
    QWidget* m_numberForm = nullptr;
    QWidget* m_formatBox = nullptr;
    TlButton* m_formatButton = nullptr;
    QWidget* m_decimalsBox = nullptr;
    TlButton* m_decimalsButton = nullptr;
    QWidget* m_labelRow = nullptr;
    QWidget* m_positionBox = nullptr;
    TlButton* m_positionButton = nullptr;
    QWidget* m_selectionForm = nullptr;
    TlKeyedChildren* m_selectionParts = nullptr;  // the selection form's lines
    TlLabel* m_typeHint;
    QWidget* m_warning;
    QWidget* m_form;
    QVBoxLayout* m_formLayout;
    TlLabel* m_preview = nullptr;
    TlButton* m_primary;
    TlButton* m_cancel;
    TlButton* m_delete = nullptr;
};

// Opens the dialog in create mode for the project; ends when it has closed.
QCoro::Task<> addCustomColumn(QWidget* context, Container& container, QString projectId);

// The list of a project's custom columns with the way to add and edit them (`mayManage`: the right to
// manage the project's settings).
class DeskCustomColumnsSection : public QWidget {
    Q_OBJECT
public:
    DeskCustomColumnsSection(Container& container, QString projectId, bool mayManage, QWidget* parent = nullptr);
    void setMayManage(bool mayManage);
    TlButton* addButton() const { return m_add; }
    QWidget* body() const { return m_body; }

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    bool m_mayManage;
    StateWatcher* m_watcher;
    TlButton* m_add;
    QVBoxLayout* m_bodyLayout;
    QPointer<QWidget> m_body;
};


}  // namespace tallowen
