#pragma once
// The dialog in which staff create an approval request (a portal project, a title, an existing item the
// client can see or a free-form item, approvers, instructions, a due date; saved as a draft or sent) or
// edit one that is a draft or awaits the client. It saves itself, shows its notice, runs the opener's
// callback and closes; a failure keeps it open with everything entered.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_approvals_api.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskRichField;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlStatePart;
class TlTextField;
template <class Value, class Child>
class TlKeyedList;

class DeskCpApprovalForm : public QWidget {
    Q_OBJECT
public:
    enum class Link { existing, freeform };

    DeskCpApprovalForm(Container& container, std::optional<PortalApproval> edit, std::function<void()> saved,
                       QWidget* parent = nullptr);

    bool isEdit() const { return m_edit.has_value(); }
    bool isFreeform() const;
    bool hasItem() const;
    bool isValid() const;
    bool tried() const { return m_tried; }
    bool isSaving() const { return m_saving; }

    void setProject(const std::optional<QString>& projectId);
    void setLink(Link link);
    void setItem(const std::optional<QString>& itemId);
    // Ticks or unticks one approver.
    void toggleApprover(const QString& id);
    const QStringList& approvers() const { return m_approvers; }
    void setDue(const std::optional<QDate>& due);
    const std::optional<QDate>& due() const { return m_due; }
    // Opens the date sheet for the due date.
    void pickDue();
    void save(bool send);

    TlComboField* projectField() const { return m_project; }
    TlTextField* titleField() const { return m_title; }
    TlTextField* nameField() const { return m_name; }
    TlComboField* itemField() const { return m_item; }
    DeskRichField* instructionsField() const { return m_instructions; }
    DeskRichField* descriptionField() const { return m_description; }
    QWidget* approverBox() const { return m_approverBox; }
    bool approverBoxMarked() const;
    TlLabel* itemHint() const { return m_itemHint; }
    TlButton* dueButton() const { return m_dueButton; }
    TlButton* draftButton() const { return m_draft; }
    TlButton* sendButton() const { return m_send; }
    TlButton* cancelButton() const { return m_cancel; }
    // The errors the required fields show now.
    QString projectError() const;
    QString itemError() const;

    // The approvers of the chosen project's loaded options; none when nothing is chosen or loaded.
    QList<ApprovalApprover> approverOptions() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void refresh();
    void fillApprovers();
    // The form's parts, made in their reading order.
    void addProjectField(QVBoxLayout* column);
    void addTitleField(QVBoxLayout* column);
    void addLinkedItem(QVBoxLayout* column);
    void addApprovers(QVBoxLayout* column);
    void addInstructions(QVBoxLayout* column);
    void addDueDate(QVBoxLayout* column);
    QList<QWidget*> makeActions();

    Container& m_container;
    std::optional<PortalApproval> m_edit;
    std::function<void()> m_saved;
    StateWatcher* m_watcher;

    std::optional<QString> m_projectId;
    Link m_link = Link::existing;
    std::optional<QString> m_itemId;
    std::optional<QString> m_descHtml;
    bool m_descTouched = false;
    std::optional<QString> m_instrHtml;
    bool m_instrTouched = false;
    QStringList m_approvers;
    std::optional<QDate> m_due;
    bool m_saving = false;
    bool m_tried = false;

    std::optional<ApprovalOptions> m_options;
    bool m_optionsFailed = false;
    bool m_optionsLoading = false;
    QList<ApprovalOption> m_shownItems;
    QList<ApprovalApprover> m_shownApprovers;

    TlComboField* m_project = nullptr;
    TlLabel* m_noProjects = nullptr;
    TlTextField* m_title = nullptr;
    DeskSegmented* m_linkSwitch = nullptr;
    QWidget* m_existingPart = nullptr;
    QWidget* m_freeformPart = nullptr;
    TlComboField* m_item = nullptr;
    TlLabel* m_noItems = nullptr;
    TlLabel* m_itemHint = nullptr;
    TlTextField* m_name = nullptr;
    DeskRichField* m_description = nullptr;
    QVBoxLayout* m_approverPart = nullptr;
    QWidget* m_approverBox = nullptr;  // the box of rows while it shows
    QWidget* m_box = nullptr;  // the rounded box of the approvers' rows
    TlStatePart* m_approverState = nullptr;
    TlKeyedList<ApprovalApprover, QWidget>* m_approverRows = nullptr;
    TlLabel* m_approverHint = nullptr;
    DeskRichField* m_instructions = nullptr;
    TlButton* m_dueButton = nullptr;
    TlButton* m_clearDue = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_draft = nullptr;
    TlButton* m_send = nullptr;
};

}  // namespace tallowen
