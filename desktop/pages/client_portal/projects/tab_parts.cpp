/*
 * Builds the parts that client portal tables and dialogs share: table cells, a label and value
 * line, dialog buttons with their Return key and save, and a bordered list of checkable links. The
 * cell functions refill the widget they are handed when it is of their own kind, so a table can
 * keep its widgets across refreshes. The dialog helpers hold no state; the busy test, the submit
 * and the save come from the caller. The link list reports a click by key through toggled, and
 * what it shows as checked comes from the next setItems.
 */
#include "desktop/pages/client_portal/projects/tab_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Equal stretches above and below keep the lines centred in the row. The layout skips a hidden
// line along with its spacing, so a title without a detail sits in the middle by itself.
class TaskTwoLineCell : public QWidget {
public:
    TaskTwoLineCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addStretch(1);
        m_title = new TlLabel;
        // Ignored keeps the text's own width out of the layout, so a long title cannot force the
        // cell wider than its column.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_title);
        m_detail = new TlLabel;
        m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_detail);
        column->addStretch(1);
    }
    void set(const QString& title, const QString& detail, TlColorRole detailColor, int weight) {
        m_title->setFixedStyle(tlTextRoles().body.withWeight(weight), &TlColors::text);
        m_title->setText(title);
        m_title->setVisible(!title.isEmpty());
        m_detail->setStyleRole(&TlTextTheme::caption, detailColor);
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
    }

private:
    TlLabel* m_title;
    TlLabel* m_detail;
};

class TaskSwitchCell : public QWidget {
public:
    TaskSwitchCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_switch = new TlSwitch;
        row->addWidget(m_switch);
        row->addStretch(1);
        // Connected once for the cell's whole life: the handler reads m_onChange at the time of
        // the change, so after a refill it calls the callback of the row now shown.
        connect(m_switch, &TlSwitch::changeRequested, this, [this](bool on) {
            if (m_onChange) m_onChange(on);
        });
    }
    void set(bool value, bool enabled, bool busy, const QString& name, std::function<void(bool)> onChange) {
        m_onChange = std::move(onChange);
        m_switch->setValue(value);
        // A busy switch stays enabled even when the caller passes enabled as false: false with
        // busy true gives true.
        m_switch->setEnabled(enabled || busy);
        m_switch->setBusy(busy);
        m_switch->setAccessibleName(name);
    }

private:
    TlSwitch* m_switch;
    std::function<void(bool)> m_onChange;
};
}  // namespace

QWidget* deskCpTwoLineCell(QWidget* reuse, const QString& title, const QString& detail, TlColorRole detailColor,
                           int titleWeight) {
    // The cast gives null both for no widget and for one of another kind. A new cell then comes
    // back without a parent, for the caller to place, and the widget passed in is left undeleted.
    auto* cell = dynamic_cast<TaskTwoLineCell*>(reuse);
    if (!cell) cell = new TaskTwoLineCell;
    cell->set(title, detail, detailColor, titleWeight);
    return cell;
}

QWidget* deskCpSwitchCell(QWidget* reuse, bool value, bool enabled, const QString& accessibleName,
                          std::function<void(bool)> onChange, bool busy) {
    auto* cell = dynamic_cast<TaskSwitchCell*>(reuse);
    if (!cell) cell = new TaskSwitchCell;
    cell->set(value, enabled, busy, accessibleName, std::move(onChange));
    return cell;
}

QWidget* deskCpLabelValueRow(const QString& label, const QString& value) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* name = new TlLabel(label);
    name->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    // The label takes all the spare width, which pushes the value to the right edge.
    row->addWidget(name, 1);
    auto* shown = new TlLabel(value);
    shown->setFixedStyle(tlTextRoles().bodyEmphasis.withHeight(1.4), &TlColors::text);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    return holder;
}

// Both buttons come back without a parent, for the caller to lay out. The connections use the
// dialog as context, so they end with it. An empty busy function would throw on the first cancel
// click.
DeskCpDialogActions deskCpDialogActions(QWidget* dialog, const QString& confirmLabel, std::function<bool()> busy,
                                        std::function<void()> submit) {
    auto* cancel = new TlButton(tlCatalogue(dialog).cancel(), TlButtonVariant::outline);
    cancel->setCompact(true);
    QObject::connect(cancel, &TlButton::clicked, dialog, [dialog, busy = std::move(busy)] {
        // The route is looked up at the click, so the buttons can be built before the dialog is on
        // an overlay.
        TlOverlayRoute* route = TlOverlayRoute::of(dialog);
        if (!busy() && route) route->close();
    });
    auto* confirm = new TlButton(confirmLabel, TlButtonVariant::primary);
    confirm->setCompact(true);
    QObject::connect(confirm, &TlButton::clicked, dialog, std::move(submit));
    return {cancel, confirm};
}

// Returns true only when it has submitted and accepted the event. On false the event is untouched
// and the caller should pass it on.
bool deskCpDialogKey(QKeyEvent* event, const QList<QWidget*>& editors, const std::function<void()>& submit) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    const QWidget* focus = QApplication::focusWidget();
    // With the focus inside one of these editors, Return keeps its own meaning there, such as a
    // new line.
    for (const QWidget* editor : editors)
        if (focus && editor->isAncestorOf(focus)) return false;
    submit();
    event->accept();
    return true;
}

void deskCpSaveDialog(QWidget* dialog, QCoro::Task<> save, QString done, std::function<void(bool)> busy,
                      std::function<void()> saved) {
    // The notice keeps its own copy of the text, since a reference to the parameter would dangle
    // once this function returns.
    runDialogWrite(dialog, std::move(save),
                   TlDialogWrite<>{.busy = std::move(busy),
                                   .landed = std::move(saved),
                                   .notice = [done](const AppLocalizations&) { return done; }});
}

// A check row and the visibility tag at its end.
class DeskCpLinkList::Row : public QWidget {
public:
    explicit Row(DeskCpLinkList* list) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 8, 0);
        row->setSpacing(8);
        m_check = new DeskCpCheckRow(QString(), QString(), false);
        row->addWidget(m_check, 1);
        m_tag = new TlLabel;
        row->addWidget(m_tag, 0, Qt::AlignVCenter);
        // The key is still empty here and is filled by set, so the handler reads it at the click.
        connect(m_check, &DeskCpCheckRow::clicked, this, [this, list] { emit list->toggled(m_key); });
    }
    void set(const DeskCpLinkItem& item, const AppLocalizations& l10n) {
        m_key = item.key;
        m_check->setTexts(item.label, QString());
        m_check->setChecked(item.checked);
        m_tag->setFixedStyle(tlTextRoles().micro.withWeight(500), item.clientVisible ? &TlColors::greenText : &TlColors::text3);
        m_tag->setText(item.clientVisible ? l10n.deskCpmColVisible() : l10n.deskCpmTagInternal());
    }
    const QString& key() const { return m_key; }
    DeskCpCheckRow* check() const { return m_check; }

private:
    QString m_key;
    DeskCpCheckRow* m_check;
    TlLabel* m_tag;
};

DeskCpLinkList::DeskCpLinkList(const QString& emptyText, int maxHeight, QWidget* parent)
    : QWidget(parent), m_maxHeight(maxHeight) {
    auto* outer = new QVBoxLayout(this);
    // One pixel on each side leaves room for the border drawn in paintEvent.
    outer->setContentsMargins(1, 1, 1, 1);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(0);
    m_empty = new TlLabel(emptyText);
    m_empty->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_empty->setWrapping(true);
    m_empty->setContentsMargins(8, 6, 8, 6);
    m_column->addWidget(m_empty);
    m_column->addStretch(1);
    m_scroll = deskCpScrollArea(content);
    outer->addWidget(m_scroll);
    // Must come last: setItems uses the column, the empty label and the scroll area made above.
    setItems({});
}

void DeskCpLinkList::setEmptyText(const QString& text) {
    m_empty->setText(text);
}

// Rows are matched by key, so a row whose key comes again stays the same widget, even when the
// owner calls this from a toggled handler. With rows A, B, C and items C, A, D, it reuses C and A,
// creates D and deletes B.
void DeskCpLinkList::setItems(const QList<DeskCpLinkItem>& items) {
    m_items = items;
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<Row*> kept;
    QList<Row*> spare = m_rows;
    for (const DeskCpLinkItem& item : items) {
        Row* row = nullptr;
        for (Row* old : spare)
            if (old->key() == item.key) row = old;
        // A row taken leaves the spares, so a second item with the same key gets a row of its own.
        if (row) spare.removeOne(row);
        else row = new Row(this);
        row->set(item, l10n);
        kept.append(row);
    }
    for (Row* row : spare) delete row;
    m_rows = kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // Moving each row to its index puts them in item order and keeps the empty label and the
        // stretch behind them.
        m_column->removeWidget(kept[i]);
        m_column->insertWidget(int(i), kept[i]);
    }
    m_empty->setVisible(items.isEmpty());
    // Ten covers the column's margins of 4 above and 4 below, plus 2. Three rows of 36 give 118;
    // with a maximum of 100 the area stays at 100 and the rest scrolls.
    int height = 10;
    for (Row* row : kept) height += row->sizeHint().height();
    if (items.isEmpty()) height += m_empty->sizeHint().height();
    m_scroll->setFixedHeight(std::min(height, m_maxHeight));
}

// An unknown key does nothing.
void DeskCpLinkList::toggle(const QString& key) {
    // The click rebuilds the rows through the owner: look first, then press.
    const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(), [&key](const Row* r) { return r->key() == key; });
    if (row != m_rows.cend()) (*row)->check()->click();
}

void DeskCpLinkList::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the pen on whole pixels: a width of 200 is drawn from 0.5 to
    // 199.5, so the line stays sharp and is not cut at the edge.
    p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8));
}

}  // namespace tallowen

#include "moc_tab_parts.cpp"
