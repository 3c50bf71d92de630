/*
 * Shows two cards, general notification switches and digest times, each an AsyncValueView that
 * rebuild feeds from its provider. A general switch saves the whole record at once through the
 * provider's notifier. Digest edits go only into the local copy m_digests, which the rows are
 * drawn from, until the save button sends it through digestApiProvider. Both builders reuse the
 * widgets they are handed as long as m_textsGeneration is unchanged; a text update raises it, so
 * the rows are made again in the new language.
 */
#include "desktop/pages/settings/desk_set_notifications_page.h"

#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "desktop/utils/desk_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

int numberOr(QStringView part, int fallback) {
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QWidget* column(QWidget* parent, int spacing) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

}  // namespace

// Reads a stored time leniently: "7:05" gives 7 and 5, "8" gives 8 and 0, and a part that is no
// number becomes 9 for the hour or 0 for the minute. Ranges are not checked, so "25:00" gives 25
// and 0 and the caller has to test the pair.
std::pair<int, int> digestPickerStart(const QString& time) {
    const QList<QStringView> parts = QStringView(time).split(u':');
    const int hour = numberOr(parts.value(0), 9);
    const int minute = parts.size() > 1 ? numberOr(parts[1], 0) : 0;
    return {hour, minute};
}

// Gives the chosen time as HH:mm, or nullopt when the dialog closes without a value. The start
// time is taken by value, so the coroutine owns its copy and does not depend on the caller's
// string while it is suspended.
QCoro::Task<std::optional<QString>> pickTime24(QWidget* context, QString start) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const auto [hour, minute] = digestPickerStart(start);
    auto* edit = new QTimeEdit;
    // Always the 24-hour clock, whatever the system's habit.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // An hour or minute out of range, such as 25:00, makes the QTime invalid and opens the picker
    // at 09:00.
    edit->setTime(QTime(hour, minute).isValid() ? QTime(hour, minute) : QTime(9, 0));
    edit->setWrapping(true);
    edit->setAccessibleName(l10n.deskDsnSendAt());
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
    auto* dialog = new TlDialog(l10n.deskDsnSendAt(), {.content = edit, .actions = {cancel, done}});
    // The route is looked up at the click, as the dialog is shown only by the last statement.
    // Closing without a value means cancelled.
    QObject::connect(cancel, &TlButton::clicked, dialog, [dialog] { TlOverlayRoute::of(dialog)->close(); });
    auto finish = [dialog, edit] {
        TlOverlayRoute::of(dialog)->close(QVariant(edit->time().toString(QStringLiteral("HH:mm"))));
    };
    QObject::connect(done, &TlButton::clicked, dialog, finish);
    // Qt emits editingFinished both on Enter and when the field loses focus. In the second case
    // the field no longer has the focus, so moving to the cancel button does not accept the time.
    QObject::connect(edit, &QAbstractSpinBox::editingFinished, dialog, [edit, finish] {
        if (edit->hasFocus()) finish();
    });
    edit->setFocus();
    co_return co_await showDeskDialog<QString>(context, dialog);
}

DeskSetNotificationsPage::DeskSetNotificationsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    QWidget* content = column(nullptr, 16);
    m_general = new AsyncValueView<NotificationSettings>(
        [this](const NotificationSettings& settings, QWidget* shown) { return buildGeneral(settings, shown); });
    m_general->setRetryEnabled(true);
    connect(m_general, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(notificationSettingsProvider); });
    m_digestView = new AsyncValueView<DigestPrefs>([this](const DigestPrefs& loaded, QWidget* shown) {
        // The first data fills the local copy; later loads leave the edits alone.
        if (!m_digests) m_digests = loaded;
        return buildDigests(shown);
    });
    m_digestView->setRetryEnabled(true);
    connect(m_digestView, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(digestPrefsProvider); });
    auto* generalCard = new DeskFinCard(QString(), m_general, nullptr, content);
    auto* digestCard = new DeskFinCard(QString(), m_digestView, nullptr, content);
    content->layout()->addWidget(generalCard);
    content->layout()->addWidget(digestCard);
    m_frame->setContent(content, 640);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this, generalCard, digestCard](const AppLocalizations& l10n) {
        m_frame->setTexts(l10n.deskNotifications(), l10n.deskDsnGeneralDesc());
        generalCard->titleLabel()->setText(l10n.deskDsnGeneral());
        digestCard->titleLabel()->setText(l10n.deskDsnDigests());
        // Raised before the rebuild, since the builders compare against it; the other way round
        // they would keep the rows in the old language.
        ++m_textsGeneration;
        m_watcher->rebuild();
    });
}

void DeskSetNotificationsPage::rebuild() {
    m_general->setValue(m_watcher->watch(notificationSettingsProvider));
    m_digestView->setValue(m_watcher->watch(digestPrefsProvider));
}

QWidget* DeskSetNotificationsPage::buildGeneral(const NotificationSettings& settings, QWidget* shown) {
    struct Row {
        QString title;
        QString description;
        bool NotificationSettingsFields::*field;
    };
    const AppLocalizations& l10n = tlCatalogue(this);
    // One table serves both paths: it creates the switches in row order, and on later calls switch
    // i is given the field of rows[i]. The two orders have to stay the same.
    const QList<Row> rows = {
        {l10n.emailNotifications(), l10n.emailNotificationsDesc(), &NotificationSettingsFields::emailNotificationsEnabled},
        {l10n.dailyDigest(), l10n.dailyDigestDesc(), &NotificationSettingsFields::dailyDigestEnabled},
        {l10n.deskDsnPopup(), l10n.deskDsnPopupDesc(), &NotificationSettingsFields::popupNotificationsEnabled},
        {l10n.deskDsnUnread(), l10n.deskDsnUnreadDesc(), &NotificationSettingsFields::showUnreadItemsCount},
    };
    if (shown && m_generalBuilt == m_textsGeneration) {
        const QList<TlSwitchRow*> switches = shown->findChildren<TlSwitchRow*>();
        for (qsizetype i = 0; i < switches.size() && i < rows.size(); ++i) {
            // Without the blocker, showing a stored value could pass for a user's change and start
            // a save.
            const QSignalBlocker quiet(switches[i]);
            switches[i]->setValue((*settings).*(rows[i].field));
        }
        return shown;
    }
    m_generalBuilt = m_textsGeneration;
    QWidget* body = column(nullptr, 4);
    for (const Row& row : rows) {
        auto* switchRow = new TlSwitchRow(row.title, row.description, body);
        switchRow->setValue((*settings).*(row.field));
        connect(switchRow, &TlSwitchRow::changed, this, [this, field = row.field](bool value) {
            // The whole record as shown now, with this one field changed.
            const AsyncValue<NotificationSettings> current = m_container.read(notificationSettingsProvider);
            if (!current.hasValue()) return;
            const NotificationSettings next = current.value().copyWith([&](auto& f) { f.*field = value; });
            // The clicked switch already shows the new value, so after a failure the rebuild sets
            // the switches back to what the provider holds.
            runFor(this, m_container.notifier(notificationSettingsProvider).save(next), [] {},
                   [this](const AppException& error) {
                       TlMessenger::of(this).error(error);
                       m_watcher->rebuild();
                   });
        });
        body->layout()->addWidget(switchRow);
    }
    return body;
}

QWidget* DeskSetNotificationsPage::buildDigests(QWidget* shown) {
    // The rows follow the local copy: each edit hands them its values, so the control that made it keeps the
    // focus; only a new language makes them again.
    const DigestPrefsFields& f = **m_digests;
    // Same order as rows and m_digestRows below, daily, week start, week end, because show matches
    // them by index.
    const QList<std::pair<bool, QString>> values = {
        {f.dailyEnabled, f.dailyTime}, {f.weeklyStartEnabled, f.weeklyStartTime}, {f.weeklyEndEnabled, f.weeklyEndTime}};
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto show = [this, &values, &l10n] {
        for (qsizetype i = 0; i < values.size() && i < m_digestRows.size(); ++i) {
            const DigestRow& row = m_digestRows.at(i);
            if (!row.toggle || !row.time) continue;
            // Keeps setValue from coming back as a change, which would call editDigests in the
            // middle of a build.
            const QSignalBlocker quiet(row.toggle);
            row.toggle->setValue(values.at(i).first);
            row.time->setText(values.at(i).second);
            row.time->setSemanticLabel(l10n.deskDsnSendAt() + QLatin1Char(' ') + values.at(i).second);
        }
        if (m_save) m_save->setLoading(m_saving);
    };
    if (shown && m_digestsBuilt == m_textsGeneration) {
        show();
        return shown;
    }
    m_digestsBuilt = m_textsGeneration;
    QWidget* body = column(nullptr, 10);
    body->layout()->addWidget(deskSetNote(l10n.deskDsnDigestsDesc(), body));
    struct Row {
        QString title;
        QString description;
        bool DigestPrefsFields::*flag;
        QString DigestPrefsFields::*timeField;
    };
    const QList<Row> rows = {
        {l10n.deskDsnDaily(), l10n.deskDsnDailyDesc(), &DigestPrefsFields::dailyEnabled, &DigestPrefsFields::dailyTime},
        {l10n.deskDsnWeekStart(), l10n.deskDsnWeekStartDesc(), &DigestPrefsFields::weeklyStartEnabled,
         &DigestPrefsFields::weeklyStartTime},
        {l10n.deskDsnWeekEnd(), l10n.deskDsnWeekEndDesc(), &DigestPrefsFields::weeklyEndEnabled,
         &DigestPrefsFields::weeklyEndTime},
    };
    // The old entries belong to the body that is being replaced.
    m_digestRows.clear();
    for (const Row& row : rows) {
        auto* switchRow = new TlSwitchRow(row.title, row.description, body);
        connect(switchRow, &TlSwitchRow::changed, this, [this, flag = row.flag](bool value) {
            editDigests(m_digests->copyWith([&](auto& fields) { fields.*flag = value; }));
        });
        body->layout()->addWidget(switchRow);
        auto* timeRow = new QHBoxLayout;
        timeRow->setContentsMargins(16, 0, 0, 6);
        timeRow->setSpacing(10);
        auto* sendAt = new TlLabel(l10n.deskDsnSendAt(), body);
        sendAt->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
        timeRow->addWidget(sendAt);
        auto* time = new TlButton(QString(), TlButtonVariant::outline, body);
        time->setCompact(true);
        connect(time, &TlButton::clicked, this, [this, timeField = row.timeField] {
            if (!m_digests) return;
            runFor(this, pickTime24(this, (**m_digests).*timeField),
                   [this, timeField](const std::optional<QString>& picked) {
                       // No value means the dialog was cancelled. The copy is made from m_digests
                       // as it is now, not as it was when the dialog opened, so a change made in
                       // between is kept.
                       if (!picked || !m_digests) return;
                       editDigests(m_digests->copyWith([&](auto& fields) { fields.*timeField = *picked; }));
                   });
        });
        timeRow->addWidget(time);
        timeRow->addStretch(1);
        // The cast holds because column installs a QVBoxLayout; QLayout itself offers no
        // addLayout.
        static_cast<QVBoxLayout*>(body->layout())->addLayout(timeRow);
        m_digestRows.append({switchRow, time});
    }
    m_save = new TlButton(l10n.deskDsnSaveDigests(), TlButtonVariant::primary, body);
    connect(m_save, &TlButton::clicked, this, [this] { saveDigests(); });
    static_cast<QVBoxLayout*>(body->layout())->addWidget(m_save, 0, Qt::AlignRight);
    // The rows were made without their values and times; the step that refreshes kept rows fills
    // them here.
    show();
    return body;
}

// Brings a changed copy onto the screen, whether from a switch, the time picker or a finished
// save. m_digests is set first because the builder draws from the member, not from the value it is
// passed.
void DeskSetNotificationsPage::editDigests(const DigestPrefs& prefs) {
    m_digests = prefs;
    m_digestView->setValue(AsyncValue<DigestPrefs>::data(prefs));
}

void DeskSetNotificationsPage::saveDigests() {
    // One save at a time: a second click while the first is running does nothing.
    if (m_saving || !m_digests) return;
    m_saving = true;
    m_save->setLoading(true);
    runFor(this, m_container.read(digestApiProvider)->save(*m_digests),
           [this](const DigestPrefs& saved) {
               // Cleared before editDigests, whose build sets the button's loading state from this
               // flag; the other order would leave it loading. The record that came back then
               // replaces the local copy.
               m_saving = false;
               editDigests(saved);
               TlMessenger::of(this).success(tlCatalogue(this).deskDsnSaved());
           },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               m_saving = false;
               // A failed save brings no new values to show, so the button is reset directly. The
               // local edits stay and can be sent again.
               m_save->setLoading(false);
           });
}

}  // namespace tallowen

#include "moc_desk_set_notifications_page.cpp"
