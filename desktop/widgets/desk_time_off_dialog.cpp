/*
 * Builds the dialog body that edits one time off entry above a list of entries, and the small
 * helpers that format and check its values. The days, the full-day choice and the type live in
 * members, which retranslate() writes into the widgets, while the hours and the reason live in
 * their text fields. load() puts an entry or a blank form into that state, and save() reads it
 * back, checks the hours and sends the result. Rows of the list lead back into load() and
 * remove(). An optional member, fixed at construction, decides whose time off is read and written.
 */
#include "desktop/widgets/desk_time_off_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/calendar/application/calendar_time_off.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {


// The line height is fixed at 1.3 here, so the dialog's labels share the same spacing whatever
// text style they use.
TlLabel* timeOffText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), role);
    return label;
}

// A save of the signed-in user's own time off, refused with `refusal` when nothing could be sent (a user
// who is no member of the team).
QCoro::Task<> sentOrRefused(QCoro::Task<bool> save, QString refusal) {
    // A failed request throws out of the await by itself; this line turns a plain false into an
    // exception too, so the caller has one way to see that nothing was saved. Both parameters are
    // taken by value because they must outlive the suspension.
    if (!co_await std::move(save)) throw RequestException(refusal);
}

// m_editing tells the two modes apart: with an entry the form changes that entry, without one it
// makes a new one. Changing m_start, m_end or m_typeValue needs a retranslate() afterwards, or the
// widgets keep showing the old value.
class TimeOffDialogBody : public QWidget {
public:
    // The order matters: the widgets come first because load() and rebuildList() write into them,
    // then load() fills the state, then the watcher starts reading it. load() therefore runs once
    // while m_watcher is still null.
    TimeOffDialogBody(Container& container, std::optional<TimeOffEntry> entry, std::optional<TimeOffMember> member)
        : m_container(container), m_member(std::move(member)) {
        setMaximumSize(520, 680);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        outer->addWidget(scroll);
        auto* inner = new QWidget;
        m_column = new QVBoxLayout(inner);
        m_column->setContentsMargins(24, 22, 24, 20);
        m_column->setSpacing(12);
        // QScrollArea::setWidget switches the widget's background fill on, so the fill has to be
        // switched off after this call, not before it.
        scroll->setWidget(inner);
        // The scroll area fills what it holds; the rounded card drawn below must show through.
        inner->setAutoFillBackground(false);

        m_title = timeOffText(QString(), tlTextRoles().title, &TlColors::text);
        tlSetAccessibleRole(m_title, QAccessible::Heading);
        m_column->addWidget(m_title);
        m_for = timeOffText(QString(), tlTextRoles().body, &TlColors::text3);
        // Set once, because m_member does not change while the dialog is open.
        m_for->setVisible(m_member.has_value());
        m_column->addWidget(m_for);

        auto* days = new QHBoxLayout;
        days->setSpacing(8);
        m_fromLabel = timeOffText(QString(), tlTextRoles().bodyStrong, &TlColors::text2);
        m_toLabel = timeOffText(QString(), tlTextRoles().bodyStrong, &TlColors::text2);
        m_fromButton = dayButton([this] { pick(true); });
        m_toButton = dayButton([this] { pick(false); });
        days->addWidget(m_fromLabel);
        days->addWidget(m_fromButton);
        days->addSpacing(8);
        days->addWidget(m_toLabel);
        days->addWidget(m_toButton);
        days->addStretch(1);
        m_column->addLayout(days);

        // Left empty here; retranslate() puts the full or partial day control into it.
        m_dayRow = new QHBoxLayout;
        m_column->addLayout(m_dayRow);
        m_hours = new TlTextField(QString());
        // The filter takes the locale and decimals in force at construction; load() and save() use
        // the same decimals for the hours.
        tlNumberFilter(m_hours->lineEdit(), tlLocale(this), fieldDecimals(NumberKind::hours));
        m_column->addWidget(m_hours);
        m_type = new DeskMenuChip(QString(), TlIcon(), false, {});
        m_column->addWidget(m_type, 0, Qt::AlignLeft);
        m_reason = new TlTextField(QString());
        m_column->addWidget(m_reason);
        m_error = timeOffText(QString(), tlTextRoles().bodyEmphasis, &TlColors::redText);
        m_error->setWrapping(true);
        m_error->hide();
        m_column->addWidget(m_error);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        m_newEntry = new TlButton(QString(), TlButtonVariant::ghost);
        m_newEntry->setCompact(true);
        // Loading no entry returns the form to a new entry for today without closing the dialog.
        // The button shows only while an entry is edited.
        connect(m_newEntry, &TlButton::clicked, this, [this] { load(std::nullopt); });
        m_cancel = new TlButton(QString(), TlButtonVariant::secondary);
        connect(m_cancel, &TlButton::clicked, this, [this] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        });
        m_save = new TlButton(QString(), TlButtonVariant::primary);
        connect(m_save, &TlButton::clicked, this, [this] { save(); });
        buttons->addWidget(m_newEntry);
        buttons->addStretch(1);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_save);
        m_column->addLayout(buttons);

        m_listArea = new QWidget;
        m_list = new QVBoxLayout(m_listArea);
        m_list->setContentsMargins(0, 0, 0, 0);
        m_list->setSpacing(4);
        m_column->addWidget(m_listArea);
        m_column->addStretch(1);

        load(entry);
        // The watcher calls rebuildList() again when the watched time off changes, so saved or
        // deleted entries reach the list without this class editing it.
        m_watcher = new StateWatcher(container, this, [this] { rebuildList(); });
        // A change of language rewrites the form's texts and also rebuilds the rows, whose dates
        // and labels depend on the locale.
        tlBindTexts(this, [this](const AppLocalizations&) {
            retranslate();
            m_watcher->rebuild();
        });
    }

    // Adds 40 pixels to the layout's own height and stops at 680: a height of 500 asks for 540,
    // while 700 asks for 680 and the rest scrolls.
    QSize sizeHint() const override { return {520, std::min(680, QWidget::sizeHint().height() + 40)}; }

protected:
    // The body draws its own card with corners of radius 18; this is why the scroll area and its
    // content leave their backgrounds unfilled.
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 18), c.surface);
    }

private:
    TlButton* dayButton(std::function<void()> pick) {
        auto* button = new TlButton(QString(), TlButtonVariant::secondary);
        button->setCompact(true);
        button->setLeadingIcon(TlIcons::calendarToday);
        connect(button, &TlButton::clicked, this, std::move(pick));
        return button;
    }

    // Takes the day from the clock provider instead of the system clock, so a replaced clock also
    // moves the default day.
    QDate today() const { return localToday(*m_container.read(clockProvider)); }

    // Puts an entry (or nothing: a new entry for today) into the form.
    void load(const std::optional<TimeOffEntry>& entry) {
        // Set before anything else, since retranslate() and the list rebuild below both read it
        // for the title, the button and the highlighted row.
        m_editing = entry;
        // The stored moments become local days: 22:00 UTC on 4 May is 5 May for a user two hours
        // ahead of UTC.
        m_start = entry ? (*entry)->startDate.toLocalTime().date() : today();
        m_end = entry ? (*entry)->endDate.toLocalTime().date() : today();
        m_fullDay = entry ? (*entry)->isFullDay : true;
        // An entry without hours leaves the field empty, so switching it to a partial day requires
        // typing a number before it can be saved.
        m_hours->setText(entry && (*entry)->hoursOff
                             ? fieldNumberText(*(*entry)->hoursOff, fieldDecimals(NumberKind::hours), tlLocale(this))
                             : QString());
        m_reason->setText(entry ? (*entry)->reason.value_or(QString()) : QString());
        m_typeValue = entry ? (*entry)->type : std::nullopt;
        setError(std::nullopt);
        retranslate();
        // The row being edited is marked in the list, so the mark has to move whenever another
        // entry is loaded. The check covers the first load, made by the constructor.
        if (m_watcher) m_watcher->rebuild();
    }

    void setError(const std::optional<QString>& error) {
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
    }

    // Runs on a change of language and after each change of the days or the type. It sets only the
    // labels of the hours and reason fields, so text the user has typed there survives.
    void retranslate() {
        const AppLocalizations& l10n = tlCatalogue(this);
        const QLocale locale = tlLocale(this);
        m_title->setText(m_editing ? l10n.deskEditTimeOff() : l10n.deskMarkTimeOff());
        if (m_member) m_for->setText(l10n.deskTimeOffFor(m_member->name));
        m_fromLabel->setText(l10n.deskFrom());
        m_toLabel->setText(l10n.deskTo());
        m_fromButton->setText(formatDateSkeleton(m_start, "yMMMd", locale));
        m_toButton->setText(formatDateSkeleton(m_end, "yMMMd", locale));
        // The control is replaced, not updated, on each run. Deleting is immediate, so
        // retranslate() must not be called from this control's own signal; on the first run the
        // pointer is null and the delete does nothing.
        delete m_dayKind;
        m_dayKind = new DeskSegmented({true, false}, m_fullDay, [this](const QVariant& v) {
            const AppLocalizations& t = tlCatalogue(this);
            return v.toBool() ? t.deskFullDay() : t.deskPartialDay();
        });
        // Updates the control and the hours field in place, because a retranslate() here would
        // delete the control while it is still emitting.
        connect(m_dayKind, &DeskSegmented::changed, this, [this](const QVariant& v) {
            m_fullDay = v.toBool();
            m_dayKind->setSelected(m_fullDay);
            m_hours->setVisible(!m_fullDay);
        });
        m_dayRow->insertWidget(0, m_dayKind);
        m_dayRow->addStretch(1);
        m_hours->setLabel(l10n.deskHoursPerDay());
        m_hours->setVisible(!m_fullDay);
        m_reason->setLabel(l10n.deskReasonOptional());
        // The entry for no type stands first and is selected while m_typeValue is empty.
        QList<DeskChoice> types{DeskChoice{l10n.noneTimeOffType(), !m_typeValue, [this] { setType(std::nullopt); }}};
        // The menu offers just the types listed here, so a new enum value needs a place in this
        // list as well as in timeOffTypeLabel().
        for (TimeOffType type : {TimeOffType::vacation, TimeOffType::sick, TimeOffType::personal, TimeOffType::other})
            types.append(DeskChoice{timeOffTypeLabel(this, type), m_typeValue == type, [this, type] { setType(type); }});
        m_type->setLabel(l10n.deskTimeOffType() + QStringLiteral(": ") +
                         (m_typeValue ? timeOffTypeLabel(this, *m_typeValue) : l10n.noneTimeOffType()));
        m_type->setChildren(types);
        m_newEntry->setText(l10n.deskNewTimeOff());
        m_newEntry->setVisible(m_editing.has_value());
        m_cancel->setText(l10n.cancel());
        m_save->setText(l10n.save());
    }

    void setType(std::optional<TimeOffType> type) {
        m_typeValue = type;
        retranslate();
    }

    // Opens the date sheet on the day currently set, as local midnight. The answer arrives later,
    // so m_start and m_end are read again in the callback and not captured here.
    void pick(bool from) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const QDate current = from ? m_start : m_end;
        runFor(this,
               showDateSheet(this, QDateTime(current, QTime(0, 0), Qt::LocalTime),
                             m_container.read(clockProvider)->now(), from ? l10n.deskFrom() : l10n.deskTo()),
               [this, from](std::optional<DateSheetResult> result) {
                   // A dismissed sheet and a result without a date both leave the days as they
                   // were.
                   if (!result || !result->date) return;
                   // Both days are assigned together because picking one can move the other, as
                   // timeOffPick() decides.
                   std::tie(m_start, m_end) = timeOffPick(m_start, m_end, result->date->toLocalTime().date(), from);
                   retranslate();
               });
    }

    void save() {
        // Stops a second save while one is out; the busy callback below sets and clears the flag.
        if (m_busy) return;
        const AppLocalizations& l10n = tlCatalogue(this);
        std::optional<double> hours;
        // For a full day the hours stay empty, even if the hidden field still holds a number from
        // before.
        if (!m_fullDay) {
            hours = timeOffHoursFrom(m_hours->text(), tlLocale(this));
            // The hours as the field showed them save as stored.
            if (m_editing) hours = keptFieldNumber(hours, (*m_editing)->hoursOff, fieldDecimals(NumberKind::hours));
            // Nothing is sent for hours that cannot be read or lie out of range; the form stays
            // open with the message.
            if (!hours) {
                setError(l10n.deskHoursOffInvalid());
                return;
            }
        }
        setError(std::nullopt);
        const TimeOffValues values{m_start, m_end, m_fullDay, hours, m_reason->text(), m_typeValue};
        // Without an entry in the form no id goes along, which is what separates a new entry from
        // a change.
        const std::optional<QString> entryId = m_editing ? std::optional((*m_editing)->id) : std::nullopt;
        const auto mine = m_container.read(myTimeOffProvider);
        // The save reads the time off again itself; it lands whatever becomes of the dialog meanwhile.
        QCoro::Task<> work = m_member ? mine->saveFor(m_member->id, values, entryId)
                                      : sentOrRefused(mine->save(values, entryId), l10n.deskTimeOffNoMember());
        runDialogWrite<void>(this, std::move(work),
                             {.busy =
                                  [this](bool busy) {
                                      m_busy = busy;
                                      m_save->setLoading(busy);
                                      m_cancel->setEnabled(!busy);
                                  },
                              .failed = [this](const AppException& error) {
                                  setError(errorMessage(tlCatalogue(this), error));
                              },
                              .closeWith = QVariant()});
    }

    // The entry is copied into the callbacks, since the list may be rebuilt and its rows gone
    // before the question is answered or the removal ends.
    void remove(const TimeOffEntry& entry) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskDeleteTimeOffTitle(),
                                 {.message = l10n.deskDeleteTimeOffBody(), .icon = TlIcons::deleteIcon, .destructive = true});
        runFor(this, std::move(ask), [this, entry](bool confirmed) {
            if (!confirmed) return;
            const auto mine = m_container.read(myTimeOffProvider);
            auto work = m_member ? mine->removeFor(m_member->id, entry->id) : mine->remove(entry->id);
            runWrite(this, std::move(work), [this, entry] {
                // If the form still holds the removed entry, it becomes a new one; otherwise the
                // next save would name an id that is gone. Another entry loaded meanwhile stays as
                // it is.
                if (m_editing && (*m_editing)->id == entry->id) load(std::nullopt);
            });
        });
    }

    // Runs inside the watcher, so the watch() call here is also what subscribes to later changes.
    void rebuildList() {
        AsyncValue<QList<TimeOffEntry>> value = AsyncValue<QList<TimeOffEntry>>::loading();
        if (m_member) {
            // The provider is kept in a member, so the object handed to watch() lasts beyond this
            // call.
            m_memberValue = memberTimeOffProvider(m_member->id);
            value = m_watcher->watch(*m_memberValue);
        } else {
            value = m_watcher->watch(calendarTimeOffProvider);
        }
        // The rows are kept by the entry as shown (and whether it is the one edited): a row's edit or delete
        // button keeps the focus while the list loads again; a removed row goes on the next turn (its button
        // may be the caller, still reporting its click).
        if (!m_rows) m_rows = new TlKeyedChildren(m_list);
        // Without a value the list is empty, and the divider and heading disappear along with the
        // rows.
        const QList<TimeOffEntry> entries = value.hasValue() ? value.value() : QList<TimeOffEntry>();
        const AppLocalizations& l10n = tlCatalogue(this);
        const QLocale locale = tlLocale(this);
        QList<TlKeyedPart> parts;
        if (!entries.isEmpty()) {
            parts.append({QStringLiteral("divider"), [] { return new TlDivider; }});
            // The heading's own text is part of its key, so another language gives another key and
            // a new label.
            parts.append({QStringLiteral("heading:") + l10n.deskYourTimeOff(),
                          [&] { return timeOffText(l10n.deskYourTimeOff(), tlTextRoles().bodyStrong, &TlColors::text2); }});
        }
        for (const TimeOffEntry& entry : entries) {
            const bool editing = m_editing && (*m_editing)->id == entry->id;
            // The key holds whatever changes the look of a row: its data, the editing mark and the
            // locale. Starting to edit an entry adds "editing" to its key, so that row is built
            // again while the others keep theirs. The builder refers to l10n and locale by
            // reference and must run before this method returns.
            parts.append({entry.toString() + (editing ? QStringLiteral("\nediting") : QString()) + u'\n' + locale.name(),
                          [&, entry] { return row(entry, l10n, locale); }});
        }
        m_rows->setParts(parts);
    }

    QWidget* row(const TimeOffEntry& entry, const AppLocalizations& l10n, const QLocale& locale) {
        const bool editing = m_editing && (*m_editing)->id == entry->id;
        auto* holder = new QWidget;
        // The name carries the entry's id, so a row can be found by it.
        holder->setObjectName(QStringLiteral("timeoff:") + entry->id);
        if (editing) {
            holder->setAutoFillBackground(true);
            QPalette palette = holder->palette();
            palette.setColor(QPalette::Window, TlContext::tl(this).primarySoft);
            holder->setPalette(palette);
        }
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(8, 6, 4, 6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        const QDate first = entry->startDate.toLocalTime().date();
        const QDate last = entry->endDate.toLocalTime().date();
        // One day when both ends fall on the same local day, as the rows show them.
        const QString title = first == last ? formatDateSkeleton(first, "yMMMd", locale)
                                            : formatDateSkeleton(first, "yMMMd", locale) + QStringLiteral(" – ") +
                                                  formatDateSkeleton(last, "yMMMd", locale);
        texts->addWidget(timeOffText(title, tlTextRoles().bodyStrong, &TlColors::text));
        QStringList parts;
        // The hours show only for a partial day that has them stored; any other entry reads as a
        // full day.
        parts << (!entry->isFullDay && entry->hoursOff ? l10n.deskHoursOff(timeOffHoursText(*entry->hoursOff, locale))
                                                       : l10n.deskFullDay());
        if (entry->type) parts << timeOffTypeLabel(this, *entry->type);
        if (entry->reason && !entry->reason->isEmpty()) parts << *entry->reason;
        auto* subtitle = timeOffText(parts.join(QStringLiteral(" · ")), tlTextRoles().caption, &TlColors::text3);
        // An ignored width keeps a long reason from widening the row, and with it the dialog.
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* edit = new TlIconButton(TlIcons::edit, l10n.edit(), 30);
        connect(edit, &TlIconButton::clicked, this, [this, entry] { load(entry); });
        auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.delete_(), 30);
        remove->setIconColorRole(&TlColors::redText);
        // The local button is also called remove and hides the method, hence the explicit this.
        connect(remove, &TlIconButton::clicked, this, [this, entry] { this->remove(entry); });
        line->addWidget(edit);
        line->addWidget(remove);
        return holder;
    }

    Container& m_container;
    std::optional<TimeOffMember> m_member;
    // The type is spelled through decltype from the provider function; it stays unset when the
    // user's own time off is shown.
    decltype(memberTimeOffProvider(QString())) m_memberValue;
    StateWatcher* m_watcher = nullptr;
    std::optional<TimeOffEntry> m_editing;
    // First and last day, both included, as local dates. timeOffPick() keeps the first from
    // passing the last.
    QDate m_start;
    QDate m_end;
    bool m_fullDay = true;
    std::optional<TimeOffType> m_typeValue;
    bool m_busy = false;
    QVBoxLayout* m_column = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_for = nullptr;
    TlLabel* m_fromLabel = nullptr;
    TlLabel* m_toLabel = nullptr;
    TlButton* m_fromButton = nullptr;
    TlButton* m_toButton = nullptr;
    QHBoxLayout* m_dayRow = nullptr;
    // A guarded pointer, because retranslate() deletes the control and makes another.
    QPointer<DeskSegmented> m_dayKind;
    TlTextField* m_hours = nullptr;
    DeskMenuChip* m_type = nullptr;
    TlTextField* m_reason = nullptr;
    TlLabel* m_error = nullptr;
    TlButton* m_newEntry = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_list = nullptr;
    TlKeyedChildren* m_rows = nullptr;
};

}  // namespace

// The widget passed as place only supplies the language. The empty result after the switch is for
// a value outside the listed types.
QString timeOffTypeLabel(const QWidget* place, TimeOffType type) {
    const AppLocalizations& l10n = tlCatalogue(place);
    switch (type) {
        case TimeOffType::vacation: return l10n.deskTimeOffVacation();
        case TimeOffType::sick: return l10n.deskTimeOffSick();
        case TimeOffType::personal: return l10n.deskTimeOffPersonal();
        case TimeOffType::other: return l10n.deskTimeOffOther();
    }
    return {};
}

// For display only: the pattern rounds to one decimal, so this text should not be read back as the
// stored hours.
QString timeOffHoursText(double hours, const QLocale& locale) {
    return patternNumber(hours, QStringLiteral("0.#"), locale);
}

std::optional<double> timeOffHoursFrom(const QString& text, const QLocale& locale) {
    const std::optional<double> hours = parseLocaleNumber(text, locale);
    // Written as not above zero so that a value that is not a number fails too. 0 and 24.5 are
    // refused, 0.5 and 24 are accepted.
    if (!hours || !(*hours > 0) || *hours > 24) return std::nullopt;
    return hours;
}

std::pair<QDate, QDate> timeOffPick(QDate start, QDate end, QDate picked, bool from) {
    // Picking the first day pushes the last one along: with 10 to 12 May, picking 15 gives 15 to
    // 15, and picking 11 gives 11 to 12.
    if (from) return {picked, end < picked ? picked : end};
    // Picking the last day does not move the first: with 10 to 12 May, picking 8 gives 10 to 10.
    return {start, picked < start ? start : picked};
}

TlOverlayRoute* showTimeOffDialog(QWidget* context, Container& container, std::optional<TimeOffEntry> entry,
                                  std::optional<TimeOffMember> member) {
    return tlOpenDeskDialog(context, new TimeOffDialogBody(container, std::move(entry), std::move(member)));
}

}  // namespace tallowen
