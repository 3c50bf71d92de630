/*
 * Shows the files of an unsent portal message as chips under an attach button, and draws a sent
 * message's file that opens on a tap or key. The bar keeps no file list of its own:
 * DraftAttachments is the source, and its changed signal, like the bar's setters, leads to
 * rebuild(), which derives button, chips and note afresh. Picking and removing go the other way,
 * as calls on that object. A sent attachment is fixed at construction; opening it asks the
 * workspace API for an address and hands that to the browser. Both widgets hold the Container by
 * reference, so it must outlive them.
 */
#include "features/portal/presentation/draft_attachment_bar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/external_url.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/social_sign_in.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/data/portal_workspace_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAttach{0xe226};

// One attachment: its text and a delete button.
class AttachmentChip : public QWidget {
public:
    // A new chip has no text, and its button no name, until setContent() runs; the keyed list's
    // update callback below does that.
    AttachmentChip() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 3, 4, 3);
        row->setSpacing(4);
        label = new TlLabel;
        row->addWidget(label);
        remove = new TlIconButton(TlIcons::close, QString(), 22);
        remove->setIconSize(14);
        row->addWidget(remove);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // What the chip shows now (the upload's progress, a failure): the chip and the focus on its button stay.
    void setContent(const QString& text, bool failed, const QString& removeTip) {
        label->setText(text);
        // The style is set again only when the failure state flips. m_styled forces the first
        // pass: a new chip that has not failed already equals the default m_failed, so without the
        // flag it would never get its style.
        if (!m_styled || failed != m_failed)
            label->setFixedStyle(TlTheme::of(this).text().captionEmphasis, failed ? &TlColors::redText : &TlColors::text);
        m_styled = true;
        m_failed = failed;
        remove->setToolTip(removeTip);
        remove->setAccessibleName(removeTip);
    }
    TlLabel* label;
    TlIconButton* remove;

private:
    bool m_styled = false;
    bool m_failed = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // The half-pixel inset centres the 1-pixel border on whole pixels, so it stays crisp and
        // is not cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface2);
        p.drawRoundedRect(box, 8, 8);
    }
};

QString chipText(const DraftAttachment& item, const AppLocalizations& l10n) {
    switch (item.state) {
    case DraftState::uploading:
        // Progress is a fraction from 0 to 1, shown as a rounded whole percent: 0.426 becomes 42.6
        // and reads 43%.
        return item.name + QStringLiteral(" · ") + QString::number(int(std::lround(item.progress * 100))) +
               QLatin1Char('%');
    case DraftState::ready: return item.name;
    case DraftState::failed: return item.name + QStringLiteral(" · ") + l10n.cpdComposerAttachFailedShort();
    }
    return item.name;
}

}  // namespace

// `files` may be null and may be destroyed before the bar: m_files is a QPointer that then turns
// null, which is why its uses here are preceded by a check.
DraftAttachmentBar::DraftAttachmentBar(Container& container, DraftAttachments* files, QWidget* parent)
    : QWidget(parent), m_container(container), m_files(files) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_attach = new TlButton(l10n.cpdComposerAttach(), TlButtonVariant::outline);
    m_attach->setCompact(true);
    m_attach->setLeadingIcon(kAttach);
    auto* row = new QHBoxLayout;
    row->addWidget(m_attach);
    row->addStretch(1);
    column->addLayout(row);
    // The gaps above the chips and the note go with them: a bar with neither is as high as its button.
    m_chips = new QWidget;
    m_chips->setAccessibleName(l10n.cpdComposerAttachList());
    m_chips->setContentsMargins(0, 6, 0, 0);
    auto* wrap = new TlWrapLayout(m_chips, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    // One chip per attachment, kept by its local id: a progress step or a removal keeps the other chips and
    // the focus on their remove buttons.
    m_chipList = new TlKeyedList<DraftAttachment, QWidget>(
        wrap, [](const DraftAttachment& item) { return QString::number(item.localId); },
        [this](const DraftAttachment& item) -> QWidget* {
            auto* chip = new AttachmentChip;
            chip->setProperty("localId", item.localId);
            // The id is copied into the handler, since `item` is a reference that need not outlive
            // this callback. The handler leaves the chip itself alone; the row changes in
            // rebuild().
            connect(chip->remove, &QAbstractButton::clicked, this, [this, id = item.localId] {
                if (m_files) m_files->remove(id);
            });
            return chip;
        },
        [this](QWidget* chip, const DraftAttachment& item) {
            const AppLocalizations& l10n = tlCatalogue(this);
            // The cast holds because the callback above creates nothing but AttachmentChip;
            // another kind of child would need its own branch here.
            static_cast<AttachmentChip*>(chip)->setContent(chipText(item, l10n), item.state == DraftState::failed,
                                                           l10n.cpdComposerAttachRemove(item.name));
        });
    column->addWidget(m_chips);
    m_note = new TlLabel(l10n.cpdComposerAttachSharedNote());
    m_note->setFixedStyle(TlTheme::of(this).text().caption, &TlColors::text3);
    m_note->setWrapping(true);
    m_note->setContentsMargins(0, 4, 0, 0);
    column->addWidget(m_note);
    connect(m_attach, &QAbstractButton::clicked, this, &DraftAttachmentBar::pick);
    if (files) connect(files, &DraftAttachments::changed, this, &DraftAttachmentBar::rebuild);
    // No signal has arrived yet, so the starting state is derived here. It must come last:
    // rebuild() uses the button, the chip list and the note made above.
    rebuild();
}

void DraftAttachmentBar::setProjectId(const std::optional<QString>& projectId) {
    m_projectId = projectId;
    rebuild();
}

// Affects the attach button alone; the remove buttons of existing chips go on working while input
// is disabled.
void DraftAttachmentBar::setEnabledForInput(bool enabled) {
    m_enabled = enabled;
    rebuild();
}

void DraftAttachmentBar::setShowSharedNote(bool show) {
    m_showSharedNote = show;
    rebuild();
}

// Asks for the note's own flag. isVisible() would also be false while the bar or its window is not
// on screen.
bool DraftAttachmentBar::isSharedNoteShown() const { return !m_note->isHidden(); }

void DraftAttachmentBar::rebuild() {
    const QList<DraftAttachment> items = m_files ? m_files->attachments() : QList<DraftAttachment>();
    // Uploading and failed files take up places too, as the count is of all attachments and not of
    // the finished ones.
    m_attach->setEnabled(m_enabled && m_projectId.has_value() && items.size() < DraftAttachments::kMostFiles);
    m_chipList->setValues(items);
    m_chips->setVisible(!items.isEmpty());
    // Goes by the file ids and not by the chips, so a draft with chips but no ids yet shows no
    // note.
    m_note->setVisible(m_showSharedNote && m_files && !m_files->fileIds().isEmpty());
    updateGeometry();
}

QStringList DraftAttachmentBar::chipTexts() const {
    QStringList texts;
    QLayout* chips = m_chips->layout();
    for (int i = 0; i < chips->count(); ++i) {
        if (auto* chip = dynamic_cast<AttachmentChip*>(chips->itemAt(i)->widget())) texts.append(chip->label->text());
    }
    return texts;
}

void DraftAttachmentBar::removeChipAt(int index) {
    QLayoutItem* item = m_chips->layout()->itemAt(index);
    // Clicks the real button, so the removal takes the same path as a person's click. An index
    // without a chip does nothing.
    if (auto* chip = item ? dynamic_cast<AttachmentChip*>(item->widget()) : nullptr) chip->remove->click();
}

void DraftAttachmentBar::pick() {
    if (!m_files || !m_projectId) return;
    // Copied before the picker opens: the files go to the project that was current at the click,
    // even if setProjectId() is called meanwhile.
    const QString projectId = *m_projectId;
    const auto afterPick = [this, projectId](const QList<PickedFile>& picked) {
        // An empty list means the person cancelled. m_files is tested again because the draft may
        // have gone while the picker was open.
        if (picked.isEmpty() || !m_files) return;
        // Nothing is left to do on completion, since the chips follow the changed signal.
        runFor(this, m_files->add(projectId, picked, tlCatalogue(this)), [] {});
    };
    // A picker supplied by the provider takes the place of Qt's dialog and answers later; the
    // dialog below blocks until it is closed. Both end in afterPick.
    if (DesktopFilePicker picker = m_container.read(desktopFilePickerProvider)) {
        runFor(this, picker(), afterPick);
        return;
    }
    QList<PickedFile> picked;
    for (const QString& path : QFileDialog::getOpenFileNames(this)) picked.append(PickedFile{.path = path});
    afterPick(picked);
}

// ---- a sent message's attachment ----

DeskPortalAttachment::DeskPortalAttachment(Container& container, QString name, qint64 size,
                                           std::optional<QString> fileId, QWidget* parent)
    : QWidget(parent), m_container(container), m_name(std::move(name)), m_size(size), m_fileId(std::move(fileId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setToolTip(isAvailable() ? l10n.cpdlDownloadAttachment(m_name) : l10n.cpdlAttachmentRemoved());
    setAccessibleName(isAvailable() ? l10n.cpdlDownloadAttachment(m_name) : m_name);
    setFocusPolicy(isAvailable() ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(isAvailable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The hint is the greatest width: the layout may make the widget narrower, and paintEvent()
    // then shortens the name.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize DeskPortalAttachment::sizeHint() const {
    const QFontMetricsF name(tlFont(12.5, 400));
    const QFontMetricsF size(tlFont(11.5, 400));
    // From left to right: margin, icon, gap, name (320 at most), gap, size text, margin. A name
    // 100 wide and a size 40 wide give 173, and 174 with the spare pixel below. paintEvent() then
    // has 174 - 23 - 6 - 40 - 4 = 101 for the name, so it is not shortened. The fonts and
    // distances here must stay the same as those in paintEvent().
    const qreal width = 4 + 15 + 4 + std::min<qreal>(320, name.horizontalAdvance(m_name)) + 6 +
                        size.horizontalAdvance(portalFileSize(m_size, tlLocale(this))) + 4;
    return {int(std::ceil(width)) + 1, int(std::ceil(std::max<qreal>(name.height(), 15))) + 4};
}

void DeskPortalAttachment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 6);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    qreal x = 4;
    kAttach.paint(p, QRectF(x, (height() - 15) / 2.0, 15, 15), 15, colors.text3);
    x += 15 + 4;
    const QString sizeText = portalFileSize(m_size, tlLocale(this));
    QFont sizeFont = tlFont(11.5, 400);
    const qreal sizeWidth = QFontMetricsF(sizeFont).horizontalAdvance(sizeText);
    QFont nameFont = tlFont(12.5, 400);
    nameFont.setStrikeOut(!isAvailable());
    p.setFont(nameFont);
    p.setPen(isAvailable() ? colors.primaryText : colors.text3);
    // The name gets what the size text leaves over; the lower bound keeps the width from going
    // negative in a very narrow widget.
    const qreal nameWidth = std::max<qreal>(0, width() - x - 6 - sizeWidth - 4);
    p.drawText(QRectF(x, 0, nameWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(nameFont).elidedText(m_name, Qt::ElideRight, nameWidth));
    p.setFont(sizeFont);
    p.setPen(colors.text3);
    p.drawText(QRectF(width() - 4 - sizeWidth, 0, sizeWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, sizeText);
}

void DeskPortalAttachment::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the widget cancels the tap, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

void DeskPortalAttachment::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open();
        return;
    }
    // Other keys go to the base class, which ignores them so that they reach the parent.
    QWidget::keyPressEvent(event);
}

void DeskPortalAttachment::open() {
    // A removed file takes no keyboard focus but still receives mouse clicks, so the check is
    // needed here as well.
    if (!m_fileId) return;
    // Everything the callbacks need is fetched now and captured by value, so they do not use the
    // widget when the answer comes.
    const TlMessenger messenger = TlMessenger::of(this);
    const QString failedText = tlCatalogue(this).cpdlDownloadFailed();
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    const BrowserOpener opener = m_container.read(browserOpenerProvider);
    runFor(
        this, api->downloadUrl(*m_fileId),
        [messenger, failedText, opener](const QString& address) {
            // Only a web address goes to the browser.
            const QUrl url(address, QUrl::StrictMode);
            // The tests run from left to right and the opener is called last, so a rejected
            // address never reaches it. A mailto address is turned down whatever the first test
            // says. A missing opener, or one that returns false, gives the same notice as a failed
            // request.
            if (!isSafeExternalUrl(url) || url.scheme().toLower() == u"mailto" || !opener || !opener(url)) {
                messenger.show(failedText, {.kind = TlNoticeKind::error});
            }
        },
        [messenger, failedText](const AppException&) { messenger.show(failedText, {.kind = TlNoticeKind::error}); });
}

}  // namespace tallowen
