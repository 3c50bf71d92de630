/*
 * Builds the widgets the import dialogs share and switches between their step pages. A dialog
 * calls `pass` with a callback; the callback names the step through `show`, which makes the page
 * on first use, and hands values to the kept controls. `pass` then swaps the visible page,
 * rechains Tab, settles the focus and asks for a new layout, in that order. `m_current` carries
 * the chosen key from `show` to the rest of the pass.
 */
#include "desktop/widgets/imports/import_wizard_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_field.h"

namespace tallowen {

namespace {

constexpr TlIcon kArrowIcon{0xe5c8};  // arrow_forward

}  // namespace

ImportWizardBody importWizardBody(TlLabel* errorLine) {
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    // The pages get a column of their own inside the outer one, so a page added later still lands
    // above the error line.
    const ImportStepPage body = importStepPage(12);
    outer->addWidget(body.page);
    errorLine->setObjectName(QStringLiteral("errorLine"));
    errorLine->hide();
    outer->addWidget(errorLine);
    return {content, body.column};
}

TlButton* importWizardButton(const QString& text, TlButtonVariant variant, const QString& name) {
    auto* button = new TlButton(text, variant);
    button->setObjectName(name);
    button->setCompact(true);
    return button;
}

void fillImportDialog(QWidget* dialog, QWidget* frame) {
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

TlLabel* importWizardText(const QString& text, TlColorRole colour, const TlTextStyle& style, bool wrap) {
    auto* label = new TlLabel(text);
    // Names come from the imported file, so a value such as "<b>x</b>" must show as typed and not
    // be read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFixedStyle(style.withHeight(1.35), colour);
    if (wrap) label->setWrapping(true);
    return label;
}

ImportStepPage importStepPage(int spacing) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return {page, column};
}

// The row keeps `control` as a plain QWidget, and `control<T>()` casts it back unchecked, so
// callers must ask for the type they passed in.
ImportMappingRow::ImportMappingRow(const QString& name, QWidget* control, bool arrow, int spacing)
    : m_control(control) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(importWizardText(name, &TlColors::text, tlTextRoles().bodyEmphasis, false), 1);
    if (arrow) row->addWidget(new TlGlyph(kArrowIcon, 16, &TlColors::text3));
    row->addWidget(control);
}

void importShowText(TlTextField* field, const QString& value, bool enabled) {
    if (field->text() != value) field->setText(value);
    field->setEnabled(enabled);
}

// Entries go in first, then the value. With entries a, b, c and fallback 1, a current of "c" stays
// "c", while "x" or none gives "b". A fallback outside the list, such as -1 or 3, gives an empty
// value.
void importSetChoices(TlComboField* box, const QList<ImportChoice>& entries, const std::optional<QString>& current,
                      int fallback) {
    QList<TlComboOption> options;
    options.reserve(entries.size());
    bool listed = false;
    for (const ImportChoice& entry : entries) {
        options.append({entry.value, entry.label});
        listed = listed || (current && entry.value == *current);
    }
    box->setOptions(options);
    const QString value = listed ? *current : fallback >= 0 && fallback < entries.size() ? entries.at(fallback).value : QString();
    if (box->current() != value) box->setCurrent(value);
}

ImportWizardSteps::ImportWizardSteps(QWidget* dialog, QVBoxLayout* column)
    : QObject(dialog), m_dialog(dialog), m_column(column) {
    dialog->installEventFilter(this);
}

bool ImportWizardSteps::eventFilter(QObject* watched, QEvent* event) {
    // `m_shown` limits this to the first show; showing the dialog again later leaves the focus
    // where it was.
    if (watched == m_dialog && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        focusFirst();
    }
    return QObject::eventFilter(watched, event);
}

void ImportWizardSteps::focusFirst() {
    QWidget* page = m_pages.value(m_current);
    QWidget* first = page ? firstControl(page) : nullptr;
    if (!first) first = m_fallback;
    // Visibility is asked relative to the dialog, so the test also holds while the dialog itself
    // is not on screen yet.
    if (first && first->isEnabled() && first->isVisibleTo(m_dialog)) first->setFocus(Qt::TabFocusReason);
}

void ImportWizardSteps::chainTabs() {
    const QList<QWidget*> stops = tlTabStops(m_dialog);
    // Chaining again is needed only when a pass added, removed or hid a stop. The kept pointers
    // are compared and not followed, so they may outlive their controls.
    if (stops == m_chained) return;
    tlChainTabStops(nullptr, {m_dialog});
    m_chained = stops;
}

QWidget* ImportWizardSteps::show(const QString& key, const std::function<QWidget*()>& make) {
    QWidget* page = m_pages.value(key);
    if (!page) {
        page = make();
        // Hidden before it joins the column, because a layout shows a widget added under a visible
        // parent unless it was hidden explicitly. `pass` shows it once `apply` has filled it, so a
        // call outside a pass leaves the page hidden.
        page->hide();
        m_column->addWidget(page);
        m_pages.insert(key, page);
    }
    m_current = key;
    return page;
}

QWidget* ImportWizardSteps::firstControl(QWidget* page) {
    for (QWidget* stop : tlTabStops(page)) {
        if (stop != page && stop->isEnabled() && stop->isVisibleTo(page)) return stop;
    }
    return nullptr;
}

void ImportWizardSteps::pass(const std::function<void()>& apply, QWidget* fallback) {
    const QString before = m_current;
    // A QPointer, since `apply` may delete the control that has the focus.
    const QPointer<QWidget> focused = m_dialog->focusWidget();
    m_fallback = fallback;
    apply();
    QWidget* shown = m_pages.value(m_current);
    // The new page shows before the old one hides: a hidden page's focus would otherwise go to the
    // window's next control.
    if (shown) shown->show();
    for (QWidget* page : std::as_const(m_pages)) {
        if (page != shown) page->hide();
    }
    chainTabs();
    if (m_current != before) {
        // A control held from the previous step must not pull the focus back after the step has
        // changed.
        m_held.clear();
        focusFirst();
    } else if (focused && !focused->isEnabled() && m_dialog->focusWidget() != focused) {
        // Disabling a focused control makes Qt move the focus on. Both ends of that move are kept,
        // so a later pass can tell whether the person has moved it again since.
        m_held = focused.data();
        m_movedTo = m_dialog->focusWidget();
    } else if (m_held && m_held->isEnabled() && m_held->isVisibleTo(m_dialog)) {
        // The focus returns only if it still sits where Qt put it. Either way the hold ends here;
        // while the control stays disabled, the hold lasts over further passes.
        if (m_dialog->focusWidget() == m_movedTo.data()) m_held->setFocus(Qt::OtherFocusReason);
        m_held.clear();
    }
    relayout();
}

// A new step or a new line changes the dialog's height: every layout from the steps' column up to the
// dialog forgets the heights it measured, and the overlay places the dialog again, now and once the new
// controls' own layouts have run.
void ImportWizardSteps::relayout() {
    const auto measure = [dialog = m_dialog, body = m_column->parentWidget()] {
        // Walks from the steps' column up to and including the dialog, then stops.
        for (QWidget* w = body; w; w = w == dialog ? nullptr : w->parentWidget()) {
            if (w->layout()) w->layout()->invalidate();
            w->updateGeometry();
        }
        if (TlOverlayRoute* route = TlOverlayRoute::of(dialog))
            QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
    };
    measure();
    // Bound to `this`, a child of the dialog, so the delayed run is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, measure);
}

}  // namespace tallowen
