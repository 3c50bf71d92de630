/*
 * Builds the form for one logged entry and turns it into a single update request. The constructor
 * copies the entry into the fields and wires the buttons. The day and time pickers both end in
 * setStart, which stores the start and calls refresh to bring button texts and enabled states in
 * line. save reads the fields back through timeEntrySeconds, stops with a message when the time is
 * too short, and otherwise hands the request to runDialogWrite. While that runs, m_saving keeps
 * both the Save and Cancel buttons disabled.
 */
#include "desktop/pages/time/time_entry_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_time_picker.h"
#include "features/auth/application/auth_controller.h"
#include "core/widgets/tl_date_sheet.h"
#include "features/time/data/time_entries_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDayIcon{0xe935};
constexpr TlIcon kClockIcon{0xe8b5};

// An empty text, one with other characters or one beyond the range of int makes toInt fail, and
// the result is then 0, so an emptied hours field simply adds no hours.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The task and project of the entry on a muted box.
class EntryInfo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so a repaint after a theme change picks up the
        // new one.
        p.setBrush(TlTheme::of(this).colors().muted);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

class ColorDot : public QWidget {
public:
    explicit ColorDot(QColor color) : m_color(std::move(color)) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

}  // namespace

std::optional<QDateTime> timeEntryStart(const TimeEntryRow& entry) {
    // An absent and an unreadable creation time give the same empty result, and callers need to
    // test only the optional.
    if (!entry->createdAt) return std::nullopt;
    const QDateTime read = QDateTime::fromString(*entry->createdAt, Qt::ISODateWithMs);
    if (!read.isValid()) return std::nullopt;
    return read.toLocalTime();
}

// An entry of 5025 seconds starts as 1 hour 23 minutes. With both texts untouched the result is
// 5025, not the 4980 the fields add up to; with the minutes changed to 24 it is 3600 + 1440 =
// 5040. The comparison is between texts, so "01" counts as a change from "1".
qint64 timeEntrySeconds(const TimeEntryRow& entry, const QString& hoursText, const QString& minutesText) {
    const int seconds = entry->seconds;
    if (hoursText.trimmed() == QString::number(seconds / 3600) &&
        minutesText.trimmed() == QString::number(seconds % 3600 / 60))
        return seconds;
    // The widening to qint64 comes before the multiplication, because a large hours text that
    // still fits an int would overflow when multiplied by 3600 as one.
    return qint64(wholeNumber(hoursText)) * 3600 + qint64(wholeNumber(minutesText)) * 60;
}

// m_start is computed from m_entry, not from the parameter, which has been moved from by then.
// This relies on m_entry being declared before m_start in the class, as members are initialised in
// declaration order.
TimeEntryDialog::TimeEntryDialog(Container& container, TimeEntryRow entry, std::function<void()> saved,
                                 QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_entry(std::move(entry)),
      m_saved(std::move(saved)),
      m_start(timeEntryStart(m_entry)),
      m_day(new TlButton(QString(), TlButtonVariant::outline)),
      m_time(new TlButton(QString(), TlButtonVariant::outline)),
      m_hours(new TlTextField(QString())),
      m_minutes(new TlTextField(QString())),
      m_note(new TlTextArea(QString(), 1, 3)),
      m_error(new TlLabel),
      m_cancel(new TlButton(QString(), TlButtonVariant::secondary)),
      m_save(new TlButton(QString(), TlButtonVariant::primary)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* info = new EntryInfo;
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(12, 10, 12, 10);
    infoColumn->setSpacing(4);
    auto* task = new TlLabel(m_entry->taskName);
    task->setStyleRole(&TlTextTheme::heading);
    infoColumn->addWidget(task);
    auto* projectRow = new QHBoxLayout;
    projectRow->setSpacing(6);
    projectRow->addWidget(new ColorDot(colorFromHex(m_entry->projectColor.value_or(QString()))), 0, Qt::AlignVCenter);
    auto* project = new TlLabel(m_entry->projectName);
    project->setStyleRole(&TlTextTheme::body, &TlColors::text2);
    projectRow->addWidget(project, 1);
    infoColumn->addLayout(projectRow);
    const AsyncValue<std::optional<AuthUser>> auth = container.read(authControllerProvider);
    // Stays empty while no signed-in user is known. An entry with a user id then differs from it,
    // so the "logged by" line appears if the entry has a name to show.
    std::optional<QString> me;
    if (const auto* user = auth.valueOrNull(); user && *user) me = (**user)->id;
    if (m_entry->userId && m_entry->userId != me && m_entry->userName && !m_entry->userName->isEmpty()) {
        m_loggedBy = new TlLabel(l10n.deskTeLoggedBy(*m_entry->userName));
        m_loggedBy->setStyleRole(&TlTextTheme::caption, &TlColors::text2);
        infoColumn->addWidget(m_loggedBy);
    }
    column->addWidget(info);

    auto* when = new QHBoxLayout;
    when->setSpacing(8);
    m_day->setLeadingIcon(kDayIcon);
    m_day->setCompact(true);
    m_time->setLeadingIcon(kClockIcon);
    m_time->setCompact(true);
    when->addWidget(m_day, 1);
    when->addWidget(m_time, 1);
    column->addLayout(when);

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(8);
    m_hours->setLabel(l10n.deskHours());
    m_minutes->setLabel(l10n.deskMinutes());
    m_hours->setInputHints(Qt::ImhDigitsOnly);
    m_minutes->setInputHints(Qt::ImhDigitsOnly);
    // These two expressions must match the ones in timeEntrySeconds, which detects an untouched
    // time by comparing the field texts with them.
    m_hours->setText(QString::number(m_entry->seconds / 3600));
    m_minutes->setText(QString::number(m_entry->seconds % 3600 / 60));
    amounts->addWidget(m_hours, 1);
    amounts->addWidget(m_minutes, 1);
    column->addLayout(amounts);

    auto* noteLabel = new TlLabel(l10n.deskColDescription());
    noteLabel->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    column->addWidget(noteLabel);
    m_note->setText(m_entry->description.value_or(QString()));
    m_note->setAccessibleName(l10n.deskColDescription());
    column->addWidget(m_note);
    m_error->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);

    m_cancel->setText(l10n.cancel());
    m_save->setText(l10n.save());
    auto* dialog = new TlDialog(l10n.deskTeEditTitle(), {.content = content, .actions = {m_cancel, m_save}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(false);
    });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_day, &QAbstractButton::clicked, this, [this] {
        // The callback keeps this moment, so the check against today uses the same day the sheet
        // was opened with, even if midnight passes while it is open.
        const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
        runFor(this, showDateSheet(this, m_start, now, tlCatalogue(this).logDate()),
               [this, now](const std::optional<DateSheetResult>& result) {
                   // A closed sheet and a result without a date both leave the start as it was.
                   if (!result || !result->date) return;
                   const QDate day = result->date->toLocalTime().date();
                   // Days after today or before 2000 cannot be taken.
                   if (day > now.date() || day < QDate(2000, 1, 1)) return;
                   // Only the day changes; the time of day is kept to the minute. A start at
                   // 14:37:52 moved to 3 March becomes 3 March 14:37:00, and an entry without a
                   // start gets 00:00.
                   const QTime time = m_start ? QTime(m_start->time().hour(), m_start->time().minute()) : QTime(0, 0);
                   setStart(QDateTime(day, time));
               });
    });
    connect(m_time, &QAbstractButton::clicked, this, [this] {
        const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
        const QTime current = m_start ? m_start->time() : now.time();
        runFor(this, showTlTimePicker(this, QTime(current.hour(), current.minute()), tlCatalogue(this).logStart()),
               [this, now](const std::optional<QTime>& picked) {
                   if (!picked) return;
                   // When no start is known, choosing a time also settles the day as today, which
                   // is enough to enable Save.
                   setStart(QDateTime(m_start ? m_start->date() : now.date(), QTime(picked->hour(), picked->minute())));
               });
    });
    refresh();
}

// The width is fixed at 480, while the height follows the layout and so grows when the error line
// is shown.
QSize TimeEntryDialog::sizeHint() const {
    return {480, QWidget::sizeHint().height()};
}

void TimeEntryDialog::setStart(const std::optional<QDateTime>& start) {
    m_start = start;
    refresh();
}

// Derives the button texts and states from m_start and m_saving, so whatever changes either of
// them has to call this afterwards.
void TimeEntryDialog::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    m_day->setText(m_start ? formatSkeleton(*m_start, "yMMMd", locale) : l10n.notSet());
    m_time->setText(m_start ? formatSkeleton(*m_start, "Hm", locale) : l10n.notSet());
    // The visible text is just the value, so the spoken label puts the field's name in front of
    // it.
    m_day->setSemanticLabel(l10n.logDate() + QStringLiteral(", ") + m_day->text());
    m_time->setSemanticLabel(l10n.logStart() + QStringLiteral(", ") + m_time->text());
    // Without a known start there is nothing to send until the member picks one.
    m_save->setEnabled(m_start.has_value() && !m_saving);
    m_save->setLoading(m_saving);
    m_cancel->setEnabled(!m_saving);
}

void TimeEntryDialog::save() {
    // This method is public and can be reached without the button, so it repeats the conditions
    // that disable Save. The check of m_start also makes the dereference in the request below
    // valid.
    if (m_saving || !m_start) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const qint64 seconds = timeEntrySeconds(m_entry, m_hours->text(), m_minutes->text());
    // Anything under a full minute is refused here, before a request is made, and the dialog stays
    // open with its message.
    if (seconds < 60) {
        m_error->setText(l10n.deskTeNeedTime());
        m_error->show();
        return;
    }
    // Clears the message of an earlier attempt, so that it does not stand beside a running
    // request.
    m_error->hide();
    const auto api = m_container.read(timeEntriesApiProvider);
    // The project and task ids go back as they were loaded; the note, the duration and the start
    // are what the member can change.
    runDialogWrite<void>(this,
                         api->updateEntry(m_entry->id, m_note->text(), std::chrono::seconds(seconds), m_entry->projectId,
                                          *m_start, m_entry->taskId),
                         {.busy =
                              [this](bool busy) {
                                  // The flag is set before refresh, which reads it to lock or
                                  // release the buttons.
                                  m_saving = busy;
                                  refresh();
                              },
                          .landed = m_saved,
                          .notice = [](const AppLocalizations& l10n) { return l10n.deskTeSaved(); },
                          .failed = [this](const AppException& error) {
                              // A failed write leaves the fields alone, so the member can correct
                              // them or press Save again.
                              m_error->setText(errorMessage(tlCatalogue(this), error));
                              m_error->show();
                          }});
}

}  // namespace tallowen

#include "moc_time_entry_dialog.cpp"
