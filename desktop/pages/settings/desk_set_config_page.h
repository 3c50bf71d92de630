#pragma once
// "/settings/configuration": the organisation's task-creation restriction and time-log back-dating limit,
// each saved as it changes, and the entry points of the task import.
#include <QString>

#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/org_config_api.h"

namespace tallowen {

class TlButton;
class TlLabel;
class TlSwitchRow;
class TlTextField;

class DeskSetConfigPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetConfigPage(Container& container, QWidget* parent = nullptr);

    TlSwitchRow* restrictSwitch() const { return m_restrict; }
    TlSwitchRow* backdateSwitch() const { return m_backdate; }
    // The days field (shown only while a limit is saved).
    TlTextField* daysField() const { return m_days; }
    TlButton* chooseCsvButton() const { return m_choose; }
    TlButton* importSourceButton() const { return m_source; }
    // What the days field holds: a whole number from 1 to 365 other than the saved limit is sent; any
    // other text is put back to the saved limit.
    void commitDays();
    bool isBusy() const { return m_busy; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    void apply(OrgConfigChange change);

    OrgConfig m_config;
    QString m_daysText;
    bool m_busy = false;
    TlSwitchRow* m_restrict = nullptr;
    TlSwitchRow* m_backdate = nullptr;
    QWidget* m_daysBox = nullptr;
    TlTextField* m_days = nullptr;
    TlButton* m_choose = nullptr;
    TlButton* m_source = nullptr;
};

}  // namespace tallowen
