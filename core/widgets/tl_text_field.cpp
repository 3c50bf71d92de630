/*
 * Builds the kit's one-line inputs, a labelled form field and a search line, around a frameless
 * QLineEdit that holds the text. The line edit is the focus proxy of both, and an event filter on
 * it starts a tween whose value sets the strength of the painted focus ring. Colours are applied
 * at construction, on show and on a theme change, because they depend on where the widget sits.
 * The form check and the editor styling here also serve other widgets.
 */
#include "core/widgets/tl_text_field.h"

#include <QCoreApplication>
#include <cmath>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kFocusMs = 240;

QLineEdit* makeEdit() {
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setFont(tlFont(16, 500));
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

}  // namespace

// Starts from the editor's own palette, so roles not named here keep their colours. All three
// groups are set, since Qt picks the group by window activity and enabled state, and a group left
// out would bring back an opaque ground.
void tlStyleEditor(QWidget* editor, const TlColors& c) {
    QPalette pal = editor->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, Qt::transparent);
        pal.setColor(g, QPalette::Window, Qt::transparent);
        pal.setColor(g, QPalette::Text, g == QPalette::Disabled ? c.text3 : c.text);
        pal.setColor(g, QPalette::PlaceholderText, c.text3);
        pal.setColor(g, QPalette::Highlight, tlWithAlpha(c.primary, 0.25));
        pal.setColor(g, QPalette::HighlightedText, c.text);
    }
    editor->setPalette(pal);
}

// The rounded field: the kit's input box (tlPaintInputBox), its ring fading in with the focus.
class TlTextField::Box : public QWidget {
public:
    explicit Box(TlTextField* field) : m_field(field) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // State is read from the field at paint time and not stored here, so whatever changes it
        // must also update the box, as the focus tween and validate() do.
        tlPaintInputBox(p, this, QRectF(rect()),
                        {.focus = m_field->focusFraction(), .error = !m_field->errorText().isEmpty(),
                         .enabled = m_field->isEnabled()});
    }

private:
    TlTextField* m_field;
};

TlTextField::TlTextField(const QString& label, QWidget* parent)
    : QWidget(parent),
      m_label(new TlLabel(label)),
      m_labelLine(new QWidget),
      m_box(new Box(this)),
      m_edit(makeEdit()),
      m_errorLabel(new TlLabel),
      m_focus(new TlTween(0, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* labelRow = new QHBoxLayout(m_labelLine);
    labelRow->setContentsMargins(2, 0, 0, 6);
    labelRow->setSpacing(8);
    m_label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    labelRow->addWidget(m_label, 1);
    column->addWidget(m_labelLine);
    m_labelLine->setVisible(!label.isEmpty());
    // Every label line is one text line high, with or without a link at its end, so fields in a row
    // line up.
    m_labelLine->setFixedHeight(int(std::ceil(m_label->resolvedStyle().lineHeight())) + 6);

    auto* boxRow = new QHBoxLayout(m_box);
    boxRow->setContentsMargins(16, 0, 16, 0);
    boxRow->setSpacing(0);
    boxRow->addWidget(m_edit, 1);
    m_box->setMinimumHeight(56);
    column->addWidget(m_box);

    m_errorLabel->setStyleRole(&TlTextTheme::caption, &TlColors::redText);
    m_errorLabel->setWrapping(true);
    m_errorLabel->setContentsMargins(16, 8, 16, 0);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    setFocusProxy(m_edit);
    m_edit->setAccessibleName(label);
    m_edit->installEventFilter(this);
    connect(m_focus, &TlTween::changed, m_box, qOverload<>(&QWidget::update));
    // textEdited is not emitted for setText(), so `edited` stays silent when code fills the field.
    connect(m_edit, &QLineEdit::textEdited, this, &TlTextField::edited);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        emit submitted(m_edit->text());
        // The focus moves after `submitted` has been handled. The other actions do no more than
        // emit the signal.
        if (m_action == TlInputAction::next) focusNextChild();
    });
    applyColors();
    // The height is fixed to the size hint, so the field grows when the error line appears instead
    // of sharing out spare room.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TlTextField::text() const {
    return m_edit->text();
}
void TlTextField::setText(const QString& text) {
    m_edit->setText(text);
}
void TlTextField::setLabel(const QString& label) {
    m_label->setText(label);
    // A trailing widget keeps the line visible even when the label is empty.
    m_labelLine->setVisible(!label.isEmpty() || m_trailing);
    m_edit->setAccessibleName(label);
}
void TlTextField::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
}
void TlTextField::setValidator(Validator validator) {
    m_validator = std::move(validator);
}
qreal TlTextField::focusFraction() const {
    return m_focus->value();
}
QWidget* TlTextField::fieldBox() const {
    return m_box;
}

// Stops at the first missing entry: with name present, project missing and note missing, project
// gets the focus and the result is false. An entry without a widget is passed over. Showing the
// errors is left to the caller, before this call.
bool tlFormComplete(std::initializer_list<std::pair<QWidget*, bool>> fields) {
    for (const auto& [field, missing] : fields) {
        if (!missing || !field) continue;
        QWidget* target = field->focusProxy() ? field->focusProxy() : field;
        if (auto* text = qobject_cast<TlTextField*>(field)) target = text->lineEdit();
        // A disabled or hidden target gets no focus, but the form still counts as incomplete.
        if (target->isEnabled() && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// No validator, no result and an empty error string all count as valid, because validity is judged
// by m_error being empty. The error changes nowhere else, so typing alone does not clear it.
bool TlTextField::validate() {
    const std::optional<QString> error = m_validator ? m_validator(m_edit->text()) : std::nullopt;
    const QString before = m_error;
    m_error = error.value_or(QString());
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_box->update();
    // Validating again with the same error announces nothing, so a repeated press does not make a
    // screen reader repeat it.
    if (m_error != before) {
        // The error is read with the field, and announced when it changes.
        m_edit->setAccessibleDescription(m_error);
        QAccessibleEvent changed(m_edit, QAccessible::DescriptionChanged);
        tlNotifyAccessible(&changed);
    }
    return m_error.isEmpty();
}

void TlTextField::setInputHints(Qt::InputMethodHints hints) {
    // A password field adds these back whatever the caller passes, so setting other hints cannot
    // turn suggestions on.
    if (m_obscureSet)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    m_edit->setInputMethodHints(hints);
}

// Switches the password mode on or off and may be called repeatedly. After setObscure(true) and a
// press on the toggle the text is shown, and a second setObscure(true) leaves it shown.
// setObscure(false) resets both flags, so the next true starts hidden again.
void TlTextField::setObscure(bool obscure) {
    if (!m_obscureSet) m_obscured = obscure;  // set once; later changes keep the user's choice
    m_obscureSet = obscure;
    if (obscure && !m_toggle) {
        m_toggle = new TlIconButton(TlIcons::visibilityOutlined, QString(), 40);
        m_toggle->setStyle(TlIconButtonStyle::ghost);
        m_toggle->setIconSize(22);
        m_toggle->setIconColorRole(&TlColors::text3);
        static_cast<QHBoxLayout*>(m_box->layout())->addWidget(m_toggle);
        m_box->layout()->setContentsMargins(16, 0, 8, 0);
        connect(m_toggle, &TlIconButton::clicked, this, [this] {
            m_obscured = !m_obscured;
            updateToggle();
        });
        // The filter refreshes the toggle's texts just before its tooltip is shown.
        m_toggle->installEventFilter(this);
    } else if (!obscure && m_toggle) {
        delete m_toggle;
        m_toggle = nullptr;
        m_box->layout()->setContentsMargins(16, 0, 16, 0);
        m_obscured = false;
    }
    // The four password hints are taken off first and setInputHints() restores them if the mode is
    // on; that is how switching it off removes them. updateToggle() must follow, since setting the
    // echo mode alters the hints again.
    setInputHints(m_edit->inputMethodHints() & ~(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                                 Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase));
    updateToggle();
}

bool TlTextField::isObscured() const {
    return m_obscured;
}

// Brings echo mode, hints, icon and texts in line with m_obscured. It can be called at any time,
// with or without a toggle. ImhHiddenText is not added back here, so text being shown is not
// marked as hidden.
void TlTextField::updateToggle() {
    m_edit->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // Changing the echo mode resets these hints; a password field keeps suggestions off when shown.
    if (m_obscureSet) {
        m_edit->setInputMethodHints(m_edit->inputMethodHints() | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    if (!m_toggle) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The icon and the text name what a press will do, not the present state: hidden text offers
    // to show it.
    const QString tip = m_obscured ? l10n.showPassword() : l10n.hidePassword();
    m_toggle->setIcon(m_obscured ? TlIcons::visibilityOutlined : TlIcons::visibilityOffOutlined);
    m_toggle->setToolTip(tip);
    m_toggle->setAccessibleName(tip);
}

void TlTextField::setLabelTrailing(QWidget* widget) {
    // The field owns the trailing widget and deletes the previous one here, so callers must not
    // keep a pointer to it after replacing it. Null just removes it.
    delete m_trailing;
    m_trailing = widget;
    if (widget) static_cast<QHBoxLayout*>(m_labelLine->layout())->addWidget(widget);
}

void TlTextField::applyColors() {
    const TlColors& c = TlTheme::of(this).colors();
    tlStyleEditor(m_edit, c);
    if (m_toggle) m_toggle->update();
}

void TlTextField::updateFocus(bool animate) {
    const bool focused = m_edit->hasFocus();
    // A duration of 0 is passed when no animation is wanted. The target comes from the editor's
    // actual focus, so a repeated call is harmless.
    m_focus->animateTo(focused ? 1 : 0, animate ? TlMotion::of(this, kFocusMs) : 0, TlCurves::standard());
}

bool TlTextField::event(QEvent* e) {
    if (e->type() == TlThemeChangeEvent::eventType()) {
        applyColors();
        update();
        // The event ends here and does not reach QWidget::event().
        return true;
    }
    if (e->type() == QEvent::LanguageChange) updateToggle();
    return QWidget::event(e);
}

bool TlTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateFocus(true);
    } else if (watched == m_toggle && event->type() == QEvent::ToolTip) {
        updateToggle();  // the catalogue may have changed language since
    }
    return false;
}

void TlTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The field may have been built before it had its parent, so colours and toggle texts are
    // looked up again for its present place.
    applyColors();
    updateToggle();
    // Taken on the first show alone: a field hidden and shown again does not pull the focus back.
    if (m_autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

// The search line's clear button: a 22-pixel `muted` circle with a close icon, 10 of padding.
class TlSearchField::ClearButton : public TlButtonBase {
public:
    ClearButton() : TlButtonBase(1) { setFixedSize(42, 42); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath round;
        // A radius of 20 in the 42-pixel button leaves one pixel free on each side for the smooth
        // edge.
        round.addEllipse(QRectF(rect()).center(), 20, 20);
        tlPaintInk(p, this, round, inkState());
        const QRectF circle(10, 10, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(c.muted);
        p.drawEllipse(circle);
        TlIcons::close.paint(p, circle, 14, c.text2);
    }
};

TlSearchField::TlSearchField(const QString& hint, QWidget* parent)
    : QWidget(parent), m_edit(makeEdit()), m_clear(new ClearButton), m_focus(new TlTween(0, this)) {
    auto* row = new QHBoxLayout(this);
    // The left margin keeps the text clear of the icon painted in paintEvent(): 14 before it, 20
    // for it and 10 after, 44 in all. Change both together.
    row->setContentsMargins(14 + 20 + 10, 0, 6, 0);
    row->setSpacing(0);
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(48);
    m_edit->setInputMethodHints(Qt::ImhNoAutoUppercase);
    row->addWidget(m_edit, 1);
    row->addWidget(m_clear);
    m_clear->hide();
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    m_edit->setAccessibleName(hint);
    m_edit->installEventFilter(this);
    // Visibility follows textChanged, which also covers text set by code, while `changed` follows
    // textEdited and so reports typing.
    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_edit, &QLineEdit::textEdited, this, &TlSearchField::changed);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_edit->clear();
        // clear() does not emit textEdited, so the empty text is reported by hand, exactly once.
        emit changed(QString());
    });
    connect(m_focus, &TlTween::changed, this, qOverload<>(&QWidget::update));
    updateClearName();
    applyColors();
}

void TlSearchField::updateClearName() {
    m_clear->setToolTip(tlCatalogue(this).clear());
    m_clear->setAccessibleName(m_clear->toolTip());
}

void TlSearchField::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(hint);
}

QString TlSearchField::text() const {
    return m_edit->text();
}
QWidget* TlSearchField::clearButton() const {
    return m_clear;
}
qreal TlSearchField::focusFraction() const {
    return m_focus->value();
}

void TlSearchField::applyColors() {
    tlStyleEditor(m_edit, TlTheme::of(this).colors());
}

void TlSearchField::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInputBox(p, this, QRectF(rect()), {.focus = m_focus->value(), .enabled = isEnabled()});
    TlIcons::search.paint(p, QRectF(14, 0, 20, height()), 20, c.text3);
}

bool TlSearchField::event(QEvent* e) {
    if (e->type() == TlThemeChangeEvent::eventType()) {
        applyColors();
        update();
        return true;
    }
    // A new parent may bring another catalogue, so the clear button's name is looked up again.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::ParentChange) updateClearName();
    return QWidget::event(e);
}

bool TlSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        // Escape empties a search with text (reported as the clear button does); an empty search
        // leaves Escape to the window.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_edit->text().isEmpty()) {
            m_edit->clear();
            emit changed(QString());
            // Consumes the key, so the same press does not also close a surrounding dialog.
            return true;
        }
    }
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focus->animateTo(m_edit->hasFocus() ? 1 : 0, TlMotion::of(this, kFocusMs), TlCurves::standard());
    }
    return false;
}

void TlSearchField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyColors();
    if (m_autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tallowen
