/*
 * Builds the scrolling frame that settings content stands in, with small helpers for that content:
 * a note, a card's inner column, the check of the user's rights and a dialog's two buttons. The
 * frame is made with an empty header; setTexts fills it and setContent puts a widget between the
 * header and the closing stretch. In a dialog, run hands the write to runDialogWrite, whose busy
 * callback comes back through setSaving to both buttons.
 */
#include "desktop/pages/settings/desk_set_frame.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_cards.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskSetFrame::DeskSetFrame(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new DeskFinHeader(QString(), QString(), {}, body);
    m_column->addWidget(m_header);
    // The header is item 0 and this stretch item 1. setContent inserts at index 1, so the content
    // lands between them and the stretch keeps a short page at the top.
    m_column->addStretch(1);
    tlSetScrollContent(scroll, body);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

void DeskSetFrame::setTexts(const QString& title, const QString& subtitle) {
    m_header->titleLabel()->setText(title);
    if (m_header->subtitleLabel()) {
        m_header->subtitleLabel()->setText(subtitle);
        m_header->subtitleLabel()->setWrapping(true);
    }
}

void DeskSetFrame::setContent(QWidget* content, int width) {
    // The old content is a child of the old holder and dies with it, so pointers a caller kept to
    // it are invalid from here. On the first call m_holder is null and nothing is deleted.
    delete m_holder;
    // The holder gives the content the form column's margins and width.
    m_holder = new QWidget;
    QVBoxLayout* column = deskFormColumn(m_holder);
    // A narrow form is a row's item too, so that its wrapped texts get the height its own width needs.
    content->setMaximumWidth(width);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The content takes the whole row up to its maximum width, and the trailing stretch takes the
    // rest: in a row of 700 px with `width` 480 it gets 480 and 220 stay empty after it.
    row->addWidget(content, 1);
    row->addStretch(0);
    column->addLayout(row);
    m_column->insertWidget(1, m_holder);
    m_content = content;
}

TlLabel* deskSetNote(const QString& text, QWidget* parent) {
    auto* label = new TlLabel(text, parent);
    label->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    label->setWrapping(true);
    return label;
}

QVBoxLayout* deskSetCardColumn(TlCard* card) {
    auto* inner = new QWidget;
    // The settings pages stand on the surface colour, as their other cards do: the card's outline shows it.
    card->setOutlined(true);
    card->setPadding(QMargins(20, 20, 20, 20));
    card->setChild(inner);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    return column;
}

bool deskSetManages(StateWatcher* watcher) {
    // Watching, not just reading, ties the caller's rebuild to the sign-in state. The local also
    // has to stay alive, because `user` points into it.
    const AsyncValue<std::optional<AuthUser>> auth = watcher->watch(authControllerProvider);
    const std::optional<AuthUser>* user = auth.valueOrNull();
    if (!user || !*user) return false;
    return (**user)->owner || (**user)->isAdmin;
}

DeskSetDialogButtons::DeskSetDialogButtons(QWidget* dialog, const QString& saveLabel, std::function<void()> save)
    : m_dialog(dialog) {
    m_cancel = new TlButton(tlCatalogue(dialog).cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    // The handler captures this object, which is no QObject, so it must stay at one address for as
    // long as the dialog can emit clicks.
    QObject::connect(m_cancel, &TlButton::clicked, dialog, [this] {
        if (!m_saving) TlOverlayRoute::of(m_dialog)->close(QVariant(false));
    });
    m_save = new TlButton(saveLabel, TlButtonVariant::primary);
    m_save->setCompact(true);
    QObject::connect(m_save, &TlButton::clicked, dialog, std::move(save));
}

QList<QWidget*> DeskSetDialogButtons::actions() const {
    return {m_cancel, m_save};
}

void DeskSetDialogButtons::run(QCoro::Task<> work, const QString& savedText, std::function<void()> saved) {
    runDialogWrite(m_dialog, std::move(work),
                   TlDialogWrite<>{.busy = [this](bool saving) { setSaving(saving); },
                                   .landed = std::move(saved),
                                   .notice = [savedText](const AppLocalizations&) { return savedText; }});
}

void DeskSetDialogButtons::setSaving(bool saving) {
    m_saving = saving;
    m_save->setLoading(saving);
    m_cancel->setEnabled(!saving);
}

}  // namespace tallowen

#include "moc_desk_set_frame.cpp"
