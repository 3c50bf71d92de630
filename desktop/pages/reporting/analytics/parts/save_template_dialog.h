#pragma once
// "Save as Template": a name (at most 60 characters), "Set as my default" and, for the team's owner or an
// administrator, "Share with workspace". Saving stores the report's filters as a template, reloads every
// list of saved reports and closes; a refusal stays under the name with the input kept.
#include <QWidget>
#include <optional>

#include "features/reporting/data/analytics_api.h"

namespace tallowen {

class AppLocalizations;
class Container;
class TlButton;
class TlCheckBox;
class TlLabel;
class TlTextField;

class AnalyticsSaveTemplateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameLimit = 60;

    AnalyticsSaveTemplateDialog(Container& container, AnalyticsReport report, AnalyticsFilters filters,
                                QWidget* parent = nullptr);

    // The name's error: empty after trimming, or longer than 60 characters; none when it is fine.
    static std::optional<QString> check(const AppLocalizations& l10n, const QString& name);
    // Validates, then saves (Return in the name and "Save" do this).
    void save();

    TlTextField* nameField() const { return m_name; }
    QWidget* defaultRow() const { return m_defaultRow; }
    QWidget* shareRow() const { return m_shareRow; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }
    QString errorText() const;
    bool isSaving() const { return m_saving; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setError(const std::optional<QString>& error);
    void setSaving(bool saving);

    Container& m_container;
    AnalyticsReport m_report;
    AnalyticsFilters m_filters;
    bool m_isDefault = false;
    bool m_isShared = false;
    bool m_saving = false;
    TlTextField* m_name;
    TlLabel* m_counter;
    TlLabel* m_error;
    QWidget* m_defaultRow;
    QWidget* m_shareRow = nullptr;
    TlButton* m_cancel;
    TlButton* m_save;
};

// Opens the dialog over `context`; nobody waits for it.
void showAnalyticsSaveTemplateDialog(QWidget* context, Container& container, AnalyticsReport report,
                                     const AnalyticsFilters& filters);

}  // namespace tallowen
