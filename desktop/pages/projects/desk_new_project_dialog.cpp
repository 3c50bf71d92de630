/*
 * Builds and runs the dialog that creates a project: a form, a chooser of template cards, and a
 * footer with the status text and buttons. Each choice is kept in a field of the dialog; a setter
 * stores it and starts a rebuild pass, which writes the state back into the long-lived widgets and
 * replaces the chooser's content where needed. The typed name is the exception, as it stays in its
 * text field until it is read. Creating stops at a missing name, hands a library template to its
 * own confirmation dialog, or sends the request through a coroutine. Both successful ways end in
 * the same function, which drops the cached project lists before it opens the new project.
 */
#include "desktop/pages/projects/desk_new_project_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "desktop/widgets/imports/import_field_mapping.h"
#include "desktop/widgets/imports/import_source_dialog.h"
#include "desktop/widgets/imports/import_tasks_dialog.h"
#include "desktop/pages/projects/template_pictures.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_templates_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDashboard{0xe871};

}  // namespace

// Without a selection it looks up the default status and creates a blank project; with one it
// copies the template and neither needs a status nor sends `software`. The texts and the selection
// come by value because a coroutine outlives the call's arguments once it suspends. `scope` is a
// reference and has to outlive the task. `noStatusText` is resolved by the caller, since there is
// no widget here to find the catalogue from.
QCoro::Task<QString> createNewProject(Container& scope, std::optional<NewProjectStart> selection, QString name,
                                      QString colour, bool software, QString noStatusText) {
    Container* container = &scope;
    if (!selection) {
        const QList<ProjectStatus> statuses = co_await container->future(projectStatusesProvider);
        const std::optional<ProjectStatus> status = defaultProjectStatus(statuses);
        // A blank project cannot be sent without a status id, so the task ends here with the
        // caller's text before the API is asked for anything.
        if (!status) throw RequestException(noStatusText);
        const auto api = container->read(projectsApiProvider);
        const QString statusId = (*status)->id;
        co_return co_await api->create(name, colour, statusId, software);
    }
    // The name may be empty on this path, because create() insists on one just for a blank start.
    // Mind the argument order: the colour comes before the name here, while the blank creation
    // above takes the name first. All are strings, so the compiler would not notice a swap.
    const auto api = container->read(projectTemplatesApiProvider);
    const QString templateId = selection->project->id;
    co_return co_await api->createFromTallowen(templateId, colour, name);
}

namespace {

// A self-painted choice of the dialog: a click inside it, Space or Return (or the press action of
// assistive technology) picks it. Subclasses paint it, its selection and its focus mark.
class PickTile : public QWidget, public TlAccessibleControl {
public:
    // The role comes from the subclass: swatches are radio buttons, cards are plain buttons.
    // StrongFocus lets the tile take the focus by Tab as well as by a click, which the key
    // handling below depends on.
    PickTile(QString name, QAccessible::Role role, bool selected, std::function<void()> pick)
        : m_name(std::move(name)), m_role(role), m_selected(selected), m_pick(std::move(pick)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        tlSetAccessibleRole(this, m_role);
    }
    QAccessible::Role accessibleRole() const override { return m_role; }
    QString accessibleNameText() const override { return m_name; }
    // Reports the selection as a check mark whatever the role is, so a card with the button role
    // can also be told apart as the chosen one.
    void accessibleState(QAccessible::State& state) const override {
        state.checkable = true;
        state.checked = m_selected;
    }
    QStringList accessibleActions() const override { return {QAccessibleActionInterface::pressAction()}; }
    // The action's name can be ignored because accessibleActions() offers a single one.
    void doAccessibleAction(const QString&) override { m_pick(); }

    bool isSelected() const { return m_selected; }
    // Rebuild passes call this for swatches whose state did not change; the early return spares
    // them a repaint.
    void setSelected(bool selected) {
        if (selected == m_selected) return;
        m_selected = selected;
        update();
    }
    void setPick(std::function<void()> pick) { m_pick = std::move(pick); }

protected:
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The pick may rebuild the row that holds this tile, so nothing of it is touched afterwards.
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The position is in the tile's own coordinates, so a press dragged off the tile before
        // the release picks nothing: let go 5 px left of it and x is -5, outside rect().
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_pick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // A key that picks returns at once, for the same reason as the mouse release. Other keys
        // go to the base class, which leaves them unaccepted so that they can travel on to the
        // parent widgets.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) return m_pick();
        QWidget::keyPressEvent(event);
    }

private:
    QString m_name;
    QAccessible::Role m_role;
    bool m_selected;
    std::function<void()> m_pick;
};

// A 26 px colour circle; the chosen one carries a ring in the main text colour and a white tick.
class SwatchButton : public PickTile {
public:
    // The hex code serves both as the accessible name and as the colour paintEvent() fills with,
    // so the name of a swatch has to stay a readable colour code.
    SwatchButton(const QString& hex, bool selected, std::function<void()> pick)
        : PickTile(hex, QAccessible::RadioButton, selected, std::move(pick)) {
        setFixedSize(30, 30);
        setAccessibleName(hex);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, 26, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(name()));
        p.drawEllipse(circle);
        if (isSelected()) {
            // The 2 px pen is centred on a circle inset by 1 px, so the ring covers just the outer
            // 2 px of the disc: the disc starts at 2, the path at 3, and the ring spans 2 to 4.
            // The tick's box is 26 - 2 * 5 = 16 px, the icon size passed with it.
            p.setPen(QPen(c.text, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            TlIcons::check.paint(p, circle.adjusted(5, 5, -5, -5), 16, c.onAccent);
        }
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15));
    }
};

// A card of the template chooser: the picture (or a tile in the card's colour), the title and the subtitle.
class TemplateCard : public PickTile {
public:
    // Builds the fixed parts and leaves the values to setCard(), so that a new card and a reused
    // one are filled by the same code. Two things are settled here for the card's lifetime:
    // whether it is the blank one, and whether it has a preview button. setCard() can exchange the
    // preview callback later but does not add or remove the button.
    TemplateCard(const QString& title, QString subtitle, QString colour, std::optional<QString> picture, bool blank,
                 bool selected, std::function<void()> pick, std::function<void()> preview,
                 std::shared_ptr<TlImageCache> pictures)
        : PickTile(title, QAccessible::Button, selected, std::move(pick)), m_blank(blank), m_pictures(std::move(pictures)) {
        setMinimumSize(150, 160);
        setMaximumWidth(210);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(2);
        // The stretch pushes both labels to the bottom and leaves the upper part free for the
        // picture, which paintEvent() draws and no child widget occupies.
        column->addStretch(1);
        m_title = new TlLabel;
        m_title->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        // Template titles are data: as plain text, any markup in them is shown as typed instead of
        // being rendered.
        m_title->setTextFormat(Qt::PlainText);
        // With an ignored width a long title cannot widen the card or its column.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Clicks on the label then land on the card itself, whose release handler makes the pick.
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_subtitle = new TlLabel;
        m_subtitle->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWrapping(true, 2);
        m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(m_title);
        column->addWidget(m_subtitle);
        if (preview) {
            auto* eye = new TlIconButton(TlIcons::visibility, QString(), 26, this);
            eye->setRaised(true);
            // Reads m_preview at the moment of the click, so a callback that setCard() replaced in
            // the meantime is the one that runs.
            connect(eye, &TlIconButton::clicked, this, [this] {
                if (m_preview) m_preview();
            });
            m_eye = eye;
        }
        setCard(title, subtitle, colour, picture, selected, std::move(preview));
    }
    // A new pass hands the kept card what it shows now and what its pick and preview act on.
    void setCard(const QString& title, const QString& subtitle, const QString& colour, const std::optional<QString>& picture,
                 bool selected, std::function<void()> preview) {
        setName(title);
        m_title->setText(title);
        m_subtitle->setText(subtitle);
        m_colour = colorFromHex(colour);
        m_preview = std::move(preview);
        if (m_eye) {
            const QString tip = tlCatalogue(this).deskPreviewTemplate(title);
            m_eye->setToolTip(tip);
            m_eye->setAccessibleName(tip);
        }
        // Pictures come only over http and https; anything else keeps the colour tile.
        QUrl shown;
        if (picture) {
            const QUrl url(*picture);
            if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))) shown = url;
        }
        // Asks for a picture just when the address changed, so repeated passes over a kept card do
        // not request it again. A missing or refused address leaves `shown` empty, which also
        // clears the picture the card had before. The callback merely repaints; paintEvent()
        // fetches the image from the cache.
        if (shown != m_picture) {
            m_picture = shown;
            if (!m_picture.isEmpty() && m_pictures) m_pictures->request(m_picture, this, [this] { update(); });
        }
        setSelected(selected);
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // Cards are slightly taller than wide: 190 px of width gives 200 px of height. The grid in
    // rebuildChooser() uses the same ratio for its rows, so change both together.
    int heightForWidth(int width) const override { return qRound(width / 0.95); }
    QSize sizeHint() const override { return QSize(200, 210); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // The button is not part of the card's layout, so it has to be put back into the top right
        // corner after each resize.
        if (m_eye) m_eye->move(width() - m_eye->width() - 4, 4);
    }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half of the border's width falls outside its path. The 1 px inset keeps the 2 px border
        // of a selected card from being cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QPainterPath card = tlRoundedPath(r, 12);
        p.fillPath(card, c.surface);
        // The picture takes what the texts leave. A card of 200 x 210 has an inner rectangle of
        // 198 x 208 and so a picture area of 186 x 132, with 70 px below it for title and
        // subtitle. The 76 is the 6 px top gap plus those 70 px, so larger texts need a larger
        // number here.
        const QRectF area(r.left() + 6, r.top() + 6, r.width() - 12, r.height() - 76);
        const QPainterPath areaPath = tlRoundedPath(area, 8);
        QImage image;
        // The width is asked for in device pixels to stay sharp on scaled screens: 186 px at a
        // ratio of 2 asks for 372. A null result falls through to the coloured tile below.
        if (!m_picture.isEmpty() && m_pictures) image = m_pictures->image(m_picture, int(area.width() * devicePixelRatioF()));
        if (!image.isNull()) {
            p.save();
            p.setClipPath(areaPath);
            // Fills the area and crops what is too much, without distortion. A 400 x 200 image in
            // an area of 186 x 132 becomes 264 x 132 and, being centred, loses 39 px on each side;
            // the clip path set above does the cutting.
            const QSizeF scaled = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image);
            p.restore();
        } else {
            QColor tile = m_colour;
            tile.setAlphaF(0.14f);
            p.fillPath(areaPath, tile);
            (m_blank ? TlIcons::add : TlIcons::viewKanban)
                .paint(p, QRectF(area.center() - QPointF(14, 14), QSizeF(28, 28)), 28, m_colour);
        }
        p.setPen(QPen(isSelected() ? c.primary : c.border, isSelected() ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(card);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, card);
    }

private:
    QColor m_colour;
    bool m_blank;
    QUrl m_picture;
    std::shared_ptr<TlImageCache> m_pictures;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    QWidget* m_eye = nullptr;
    std::function<void()> m_preview;
};

// The rounded box that sums up where the project starts from.
class StartBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 10), TlContext::tl(this).surface2);
    }
};

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
TlLabel* formCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    return label;
}

}  // namespace

// Keeps the templates whose name contains the trimmed search, ignoring case and preserving their
// order: "  web " finds "Website launch". A search of nothing but spaces returns the whole list,
// which matches how rebuildChooser() decides whether a search is on.
QList<ProjectTemplate> filterTemplates(const QList<ProjectTemplate>& templates, const QString& search) {
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty()) return templates;
    QList<ProjectTemplate> passed;
    for (const ProjectTemplate& t : templates)
        if (t->name.toLower().contains(needle)) passed.append(t);
    return passed;
}

void showNewProjectDialog(QWidget* context, Container& container) {
    tlOpenDeskDialog(context, new DeskNewProjectDialog(container));
}

// The widgets have to exist before the watcher's first pass, because rebuild() writes into the
// form, the chooser and the footer without checking for them. The colour starts as the first of
// the palette, which therefore must not be empty.
DeskNewProjectDialog::DeskNewProjectDialog(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_colour(projectColourCodes().first()) {
    setMaximumSize(980, 700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(new TlDivider);
    // Body: the form (scrolling) | the chooser.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(makeForm());
    auto* split = new TlDivider;
    split->setFixedWidth(1);
    split->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    body->addWidget(split);
    body->addWidget(makeChooser(), 1);
    column->addLayout(body, 1);
    column->addWidget(new TlDivider);
    column->addLayout(makeFooter());

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // The focus is set from the event loop, after the constructor has returned and the dialog
    // could be placed in its overlay. The line edit is the timer's context object, so the call is
    // dropped if the field is gone by then.
    QTimer::singleShot(0, m_name->lineEdit(), [edit = m_name->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

QWidget* DeskNewProjectDialog::makeHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 20, 16, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new TlLabel(l10n.newProject());
    title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    auto* subtitle = new TlLabel(l10n.deskNewProjectSubtitle());
    subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    auto* close = new TlIconButton(TlIcons::close, l10n.deskClose(), 32);
    // The route is looked up at the click because the dialog is built before it is given to an
    // overlay; without a route the click does nothing.
    connect(close, &TlIconButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    headerRow->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* DeskNewProjectDialog::makeForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* formScroll = new QScrollArea;
    formScroll->setFrameShape(QFrame::NoFrame);
    formScroll->setWidgetResizable(true);
    formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formScroll->setFixedWidth(340);
    formScroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to its fields, which it scrolls into view
    auto* form = new QWidget;
    form->setAutoFillBackground(false);
    formScroll->viewport()->setAutoFillBackground(false);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(24, 16, 20, 16);
    formColumn->setSpacing(8);
    m_name = new TlTextField(l10n.projectName());
    m_name->lineEdit()->setMaxLength(100);
    // Looks at the flag and not at the text, so an empty field is not marked as wrong until a
    // creation was tried with it. rebuildForm() runs the validation again whenever the flag may
    // have changed.
    m_name->setValidator([this](const QString&) -> std::optional<QString> {
        if (!m_nameMissing) return std::nullopt;
        return tlCatalogue(this).deskProjectNameRequired();
    });
    // The first edit takes the message away, even if the text is still blank; create() checks the
    // name anew. While no message is showing, typing costs no rebuild.
    connect(m_name, &TlTextField::edited, this, [this](const QString&) {
        if (!m_nameMissing) return;
        m_nameMissing = false;
        rebuildForm();
    });
    connect(m_name, &TlTextField::submitted, this, [this](const QString&) { create(); });
    formColumn->addWidget(m_name);
    formColumn->addSpacing(6);
    formColumn->addWidget(formCaption(l10n.deskProjectType()));
    // The segments carry plain booleans: true is a software project, false a general one. The
    // function turns the value into its label.
    m_type = new DeskSegmented({false, true}, false, [this](const QVariant& v) {
        const AppLocalizations& t = tlCatalogue(this);
        return v.toBool() ? t.deskProjectTypeSoftware() : t.deskProjectTypeGeneral();
    });
    connect(m_type, &DeskSegmented::changed, this, [this](const QVariant& v) { setSoftware(v.toBool()); });
    formColumn->addWidget(m_type, 0, Qt::AlignLeft);
    m_typeHint = new TlLabel(l10n.deskProjectTypeHint());
    m_typeHint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_typeHint->setWrapping(true);
    formColumn->addWidget(m_typeHint);
    formColumn->addSpacing(6);
    formColumn->addWidget(formCaption(l10n.colour()));
    m_swatches = new QWidget;
    auto* swatchWrap = new TlWrapLayout(m_swatches, 4, 4);
    swatchWrap->setContentsMargins(0, 0, 0, 0);
    // One swatch per colour, kept: a colour picked keeps its swatch and the focus on it.
    m_swatchList = new TlKeyedList<QString, QWidget>(
        swatchWrap, [](const QString& hex) { return hex; },
        [this](const QString& hex) -> QWidget* { return new SwatchButton(hex, false, [this, hex] { setColour(hex); }); },
        [this](QWidget* swatch, const QString& hex) { static_cast<SwatchButton*>(swatch)->setSelected(hex == m_colour); });
    QSizePolicy wrapPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wrapPolicy.setHeightForWidth(true);
    m_swatches->setSizePolicy(wrapPolicy);
    formColumn->addWidget(m_swatches);
    formColumn->addSpacing(6);
    addStartChoices(formColumn);
    formColumn->addStretch(1);
    formScroll->setWidget(form);
    form->setAutoFillBackground(false);  // setWidget turned it on: the dialog's surface shows through
    return formScroll;
}

// Adds the summary of the starting point and the other ways to begin. The two labels in the box
// stay empty here; rebuildForm() fills them from the effective selection.
void DeskNewProjectDialog::addStartChoices(QVBoxLayout* formColumn) {
    const AppLocalizations& l10n = tlCatalogue(this);
    formColumn->addWidget(formCaption(l10n.deskStartingFrom()));
    auto* startBox = new StartBox;
    auto* startColumn = new QVBoxLayout(startBox);
    startColumn->setContentsMargins(12, 10, 12, 10);
    m_startName = new TlLabel;
    m_startName->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    m_startName->setTextFormat(Qt::PlainText);
    m_startHint = new TlLabel;
    m_startHint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_startHint->setWrapping(true);
    startColumn->addWidget(m_startName);
    startColumn->addWidget(m_startHint);
    formColumn->addWidget(startBox);
    m_customiseRow = new TlSwitchRow(l10n.deskCustomizeBeforeCreate(), l10n.deskCustomizeHint());
    connect(m_customiseRow, &TlSwitchRow::changed, this, [this](bool on) { setCustomise(on); });
    formColumn->addWidget(m_customiseRow);
    // Instead of a blank or template start: the spreadsheet import, which creates the project itself.
    m_importCsv = new TlButton(l10n.deskImOpenFromConfig(), TlButtonVariant::ghost);
    m_importCsv->setObjectName(QStringLiteral("importCsv"));
    m_importCsv->setCompact(true);
    m_importCsv->setLeadingIcon(TlIcon{0xe2c6});  // upload
    connect(m_importCsv, &TlButton::clicked, this, [this] {
        if (m_busy) return;
        // The dialog closes after an import that reports success. On false it stays open with
        // everything entered so far.
        runFor(this, showImportTasksDialog(this, m_container), [this](bool imported) {
            if (!imported) return;
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        });
    });
    formColumn->addWidget(m_importCsv, 0, Qt::AlignLeft);
    // Or the import from another tool, which creates the project as well.
    m_importTools = new TlButton(l10n.impwImportHeader(), TlButtonVariant::ghost);
    m_importTools->setObjectName(QStringLiteral("importTools"));
    m_importTools->setCompact(true);
    m_importTools->setLeadingIcon(TlIcon{0xe2c4});  // file_download
    connect(m_importTools, &TlButton::clicked, this, [this] {
        if (m_busy) return;
        runFor(this, showImportSourceDialog(this, m_container, &showImportFieldMapping), [this](bool started) {
            if (!started) return;
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        });
    });
    formColumn->addWidget(m_importTools, 0, Qt::AlignLeft);
}

// Builds the toolbar and an empty body. rebuildChooser() decides what stands in the body and puts
// it there through showChooserContent().
QWidget* DeskNewProjectDialog::makeChooser() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_chooser = new QWidget;
    auto* chooserColumn = new QVBoxLayout(m_chooser);
    chooserColumn->setContentsMargins(20, 16, 20, 16);
    chooserColumn->setSpacing(12);
    auto* toolbar = new QHBoxLayout;
    m_list = new DeskSegmented({false, true}, false, [this](const QVariant& v) {
        const AppLocalizations& t = tlCatalogue(this);
        return v.toBool() ? t.deskYourLibrary() : t.deskTemplates();
    });
    connect(m_list, &DeskSegmented::changed, this, [this](const QVariant& v) { setLibrary(v.toBool()); });
    m_search = new DeskSearchField(l10n.deskSearchTemplates(), QString(), 220);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    toolbar->addWidget(m_list);
    toolbar->addStretch(1);
    toolbar->addWidget(m_search);
    m_chooserBody = new QWidget;
    auto* chooserBodyLayout = new QVBoxLayout(m_chooserBody);
    chooserBodyLayout->setContentsMargins(0, 0, 0, 0);
    chooserColumn->addLayout(toolbar);
    chooserColumn->addWidget(m_chooserBody, 1);
    return m_chooser;
}

QLayout* DeskNewProjectDialog::makeFooter() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 20, 16);
    footer->setSpacing(10);
    m_status = new TlLabel;
    m_status->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
    m_status->setWrapping(true);
    tlSetAccessibleRole(m_status, QAccessible::StaticText);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_create = new TlButton(l10n.create(), TlButtonVariant::primary);
    m_create->setCompact(true);
    m_create->setMinimumButtonHeight(36);
    connect(m_create, &TlButton::clicked, this, [this] { create(); });
    footer->addWidget(m_status, 1);
    footer->addWidget(m_cancel);
    footer->addWidget(m_create);
    return footer;
}

DeskNewProjectDialog::~DeskNewProjectDialog() = default;

QSize DeskNewProjectDialog::sizeHint() const {
    return QSize(980, 700);
}

void DeskNewProjectDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

QString DeskNewProjectDialog::statusText() const {
    return m_status->text();
}

// The selection that counts. A software project starts blank, so the chosen template is hidden
// from the form and from create() but not forgotten: pick a template, switch to software and back,
// and it is chosen again. Code that acts on the start should ask here and not read m_selection.
std::optional<DeskNewProjectDialog::Selection> DeskNewProjectDialog::effectiveSelection() const {
    if (m_software) return std::nullopt;
    return m_selection;
}

// Changes the chooser as well as the form, so a full pass is needed. It is run through the watcher
// because rebuildChooser() watches its provider there.
void DeskNewProjectDialog::setSoftware(bool software) {
    m_software = software;
    m_watcher->rebuild();
}

// The selection is left alone: a template picked in one list stays chosen while the other is
// shown. That works because Selection carries its own library flag, which create() reads instead
// of m_library.
void DeskNewProjectDialog::setLibrary(bool library) {
    m_library = library;
    m_watcher->rebuild();
}

// A colour outside the palette is ignored, so one of the swatches is always the selected one. The
// full pass is needed because the blank card in the chooser is painted in this colour too.
void DeskNewProjectDialog::setColour(const QString& colour) {
    if (projectColourCodes().contains(colour)) m_colour = colour;
    m_watcher->rebuild();
}

// No selection means a blank project, which is what the blank card passes.
void DeskNewProjectDialog::select(std::optional<Selection> selection) {
    m_selection = std::move(selection);
    m_watcher->rebuild();
}

// Nothing in the chooser depends on this switch, so updating the form is enough.
void DeskNewProjectDialog::setCustomise(bool customise) {
    m_customise = customise;
    rebuildForm();
}

void DeskNewProjectDialog::setSearch(const QString& search) {
    m_searchText = search;
    m_watcher->rebuild();
}

void DeskNewProjectDialog::rebuild() {
    rebuildForm();
    rebuildChooser();
    // Tab goes through the form, then the chooser, then Cancel and Create, as they read.
    QLayoutItem* item = m_chooserBody->layout()->itemAt(0);
    tlChainTabStops(nullptr, {m_name, m_type, m_swatches, m_customiseRow, m_importCsv, m_importTools, m_list, m_search,
                              item ? item->widget() : nullptr, m_cancel, m_create});
}

// Writes the dialog's state into the form and the footer. It creates no widgets of its own and can
// be called at any time after construction, also alone when the chooser is not affected.
void DeskNewProjectDialog::rebuildForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<Selection> effective = effectiveSelection();
    m_name->setHint(effective ? l10n.deskProjectNameOptional() : l10n.deskProjectNameHint());
    m_name->validate();
    m_type->setSelected(m_software);
    m_typeHint->setVisible(m_software);
    m_customiseRow->setValue(m_customise);

    // The palette is the same on each pass, but this call is what brings a changed m_colour to the
    // swatches.
    m_swatchList->setValues(projectColourCodes());

    m_startName->setText(effective ? effective->project->name : l10n.deskBlankProject());
    m_startHint->setText(effective    ? l10n.deskTemplateSelectedHint()
                         : m_software ? l10n.deskBlankSoftwareHint()
                                      : l10n.deskBlankSelectedHint());
    // The message of a failed creation goes before the one about the missing name; create() clears
    // it when it sends the next request.
    const QString status = m_error ? *m_error : m_nameMissing ? l10n.deskProjectNameRequired() : QString();
    m_status->setText(status);
    m_create->setLoading(m_busy);
}

// Puts `content` alone into the chooser's body; what stood there goes, hidden at once (until it is deleted it
// would still show under the new content).
void DeskNewProjectDialog::showChooserContent(QWidget* content) {
    QLayout* layout = m_chooserBody->layout();
    // Runs backwards because takeAt() moves the later items down by one.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (w == content) continue;
        // takeAt() hands over the layout item, which has to be deleted here; that does not delete
        // the widget it stood for.
        delete layout->takeAt(i);
        if (w) {
            w->hide();
            // Deleted later and not at once, since this may run inside a signal of that very
            // widget, such as the error view's retry.
            w->deleteLater();
        }
    }
    // Once something else takes the body, the grid is on its way out. Forgetting it makes the next
    // pass with templates build a new one instead of using a deleted widget.
    if (content != m_grid) m_grid = nullptr;
    if (layout->indexOf(content) < 0) layout->addWidget(content);
}

// Picks what the chooser shows, in a fixed order: the hint for software projects, then the error
// or the loading view while there is no value, then the empty state, and last the grid of cards.
void DeskNewProjectDialog::rebuildChooser() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_list->setSelected(m_library);
    m_list->setVisible(!m_software);
    m_search->setVisible(!m_software);
    if (m_software) {
        auto* hint = new TlLabel(l10n.deskBlankSoftwareHint());
        hint->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        hint->setWrapping(true);
        hint->setAlignment(Qt::AlignCenter);
        showChooserContent(hint);
        return;
    }
    const auto& provider = m_library ? libraryTemplatesProvider : tallowenTemplatesProvider;
    const AsyncValue<QList<ProjectTemplate>> value = m_watcher->watch(provider);
    // The value is checked before the error, so the error view appears just when there are no
    // templates to show.
    if (!value.hasValue()) {
        if (value.hasError()) {
            auto* error = new TlErrorState(value.error(), true);
            // A copy, so that retry reloads the list whose error is on screen.
            const bool library = m_library;
            connect(error, &TlErrorState::retry, this, [this, library] {
                m_container.invalidate(library ? libraryTemplatesProvider : tallowenTemplatesProvider);
            });
            showChooserContent(error);
        } else {
            showChooserContent(new TlSkeletonList(4));
        }
        return;
    }
    const QList<ProjectTemplate> passed = filterTemplates(value.value(), m_searchText);
    const bool searching = !m_searchText.trimmed().isEmpty();
    // The built-in list without a search does not count as empty, because the blank card is still
    // there. A search decides the wording: an empty library being searched says that nothing
    // matched, not that the library is empty.
    if (passed.isEmpty() && (m_library || searching)) {
        auto* empty = searching
                          ? new TlEmptyState(l10n.deskNoTemplates(), {.message = l10n.emptyFilteredBody(), .icon = kDashboard, .compact = true})
                          : new TlEmptyState(l10n.deskYourLibrary(), {.message = l10n.deskNoLibraryTemplates(), .icon = kDashboard, .compact = true});
        showChooserContent(empty);
        return;
    }
    // Cards are made as they come into view (and their pictures asked for then): a long list of templates
    // costs what a screenful does. The grid is kept while it shows templates, its cards keyed by template: a
    // search typed, a pick or a new answer hands them their values, so the focused card and the scroll stay.
    if (!m_grid) {
        // Row height follows the cards' own ratio with a floor of 160 px, which takes effect for
        // columns narrower than 152 px.
        m_grid = new TlLazyCardGrid(170, [](int width) { return std::max(160, qRound(width / 0.95)); });
        showChooserContent(m_grid);
        m_grid->setTabNeighbours(m_search, m_cancel);
    }
    const bool blank = !m_library && !searching;
    const bool library = m_library;
    // The prefix keeps the two lists apart, so a card of one is not reused for a template of the
    // other that has the same id. The keys must stand in the order valueAt() counts in: the blank
    // card first, then the filtered templates.
    const QString listKey = library ? QStringLiteral("library:") : QStringLiteral("tallowen:");
    QStringList keys;
    if (blank) keys.append(QStringLiteral("blank"));
    for (const ProjectTemplate& t : passed) keys.append(listKey + t->id);
    const std::shared_ptr<TlImageCache> pictures = m_container.read(templatePicturesProvider);
    // What the card at an index shows and what its pick and preview act on.
    struct CardValue {
        QString title;
        QString subtitle;
        QString colour;
        std::optional<QString> picture;
        bool selected = false;
        std::function<void()> pick;
        std::function<void()> preview;
    };
    // Holds its own copy of the filtered list, because the grid calls it for cards made long after
    // this pass has returned. Colour and selection are read through `this` at the time of the
    // call.
    const auto valueAt = [this, blank, library, passed](int index) {
        const AppLocalizations& texts = tlCatalogue(this);
        if (blank && index == 0)
            return CardValue{texts.deskBlankProject(), texts.deskBlankProjectDesc(), m_colour, std::nullopt, !m_selection,
                             [this] { select(std::nullopt); }, {}};
        // The blank card shifts the templates by one: with it, index 3 is the template at position
        // 2; without it, index 3 is position 3.
        const ProjectTemplate& t = passed.at(index - (blank ? 1 : 0));
        return CardValue{t->name,
                         texts.deskTaskCount(t->taskCount) + QStringLiteral(" · ") + texts.deskTemplatePhases(t->phaseCount),
                         t->colorCode.value_or(QStringLiteral("#3b7ad4")),
                         t->imageUrl,
                         m_selection && m_selection->project->id == t->id,
                         [this, t, library] { select(Selection{t, library}); },
                         [this, t, library] { preview(t, library); }};
    };
    m_grid->setKeyedCards(
        keys,
        [valueAt, blank, pictures](int index) -> QWidget* {
            CardValue v = valueAt(index);
            return new TemplateCard(v.title, v.subtitle, v.colour, v.picture, blank && index == 0, v.selected,
                                    std::move(v.pick), std::move(v.preview), pictures);
        },
        [valueAt](QWidget* card, int index) {
            CardValue v = valueAt(index);
            auto* tile = static_cast<TemplateCard*>(card);
            // The pick has to be renewed along with the visible values. It carries its own copy of
            // the template, so a kept card would otherwise select the data of an earlier answer.
            tile->setPick(std::move(v.pick));
            tile->setCard(v.title, v.subtitle, v.colour, v.picture, v.selected, std::move(v.preview));
        });
}

// Blocks the ways to start a second project while one is being created: create() and the import
// buttons test the flag, and the import buttons are also disabled. Cancel stays usable.
void DeskNewProjectDialog::setBusy(bool busy) {
    m_busy = busy;
    m_create->setLoading(busy);
    if (m_importCsv) m_importCsv->setEnabled(!busy);
    if (m_importTools) m_importTools->setEnabled(!busy);
}

// The preview answers whether the template is to be used. On false the earlier selection stays as
// it was.
void DeskNewProjectDialog::preview(const ProjectTemplate& project, bool library) {
    runFor(this, showTemplatePreview(this, m_container, project, library), [this, project, library](bool use) {
        if (use) select(Selection{project, library});
    });
}

// Runs for the button and for Return in the name field; the busy check keeps a second Return from
// sending the project twice.
void DeskNewProjectDialog::create() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString name = m_name->text().trimmed();
    const std::optional<Selection> selection = effectiveSelection();
    // A template can lend its name, a blank project cannot. The name was trimmed above, so one
    // made of spaces is missing too, and a software project needs one even with a template still
    // picked.
    if (name.isEmpty() && !selection) {
        m_nameMissing = true;
        rebuildForm();
        return;
    }
    // The callbacks below may run after the dialog is gone, so they get the container and the
    // switch's value as copies instead of reading them through `this`.
    Container* container = &m_container;
    const bool customise = m_customise;
    if (selection && selection->library) {
        // The confirmation starts with a usable name: the typed one, or the template's own when
        // the field is empty.
        const QString confirmName = name.isEmpty() ? selection->project->name : name;
        // The confirmation sends the creation; once it landed the new project opens, and this dialog, when
        // still open, closes.
        showLibraryTemplateDialog(this, m_container, selection->project, confirmName, m_colour,
                                  [container, customise, dialog = QPointer(this)](const QString& id) {
                                      // The guarded pointer is null once the dialog was deleted.
                                      // The new project is opened in either case.
                                      if (dialog) {
                                          if (TlOverlayRoute* route = TlOverlayRoute::of(dialog)) route->close();
                                      }
                                      openCreatedProject(*container, id, customise);
                                  });
        return;
    }
    // Removes the message of an earlier attempt before the new request starts, so it does not
    // stand beside the loading button.
    m_error.reset();
    rebuildForm();
    // The creation and the opening of the new project go through whatever became of the dialog meanwhile.
    runDialogWrite<QString>(this, createNewProject(m_container, selection, name, m_colour, m_software, l10n.errorGenericBody()),
                            {.busy = [this](bool busy) { setBusy(busy); },
                             .landed = [container, customise](const QString& id) { openCreatedProject(*container, id, customise); },
                             .failed = [this](const AppException& error) {
                                 // Kept in the field and not written straight to the label,
                                 // because each rebuildForm() sets the status anew. The dialog
                                 // stays open with its entries for another try.
                                 m_error = errorMessage(tlCatalogue(this), error);
                                 rebuildForm();
                             }});
}

// The lists and the calendar's projects are invalidated before the id is looked at, so they are
// renewed even if the id is not fit to be part of a route and the navigation is left out. With
// `customise` the project's settings open instead of the project itself.
void openCreatedProject(Container& container, const QString& projectId, bool customise) {
    container.invalidate(projectsProvider);
    container.invalidate(projectListPageProvider);
    container.invalidate(projectGroupPageProvider);
    container.invalidate(calendarProjectsProvider);
    if (!Routes::isSafeId(projectId)) return;
    container.read(deskRouterProvider)->go(customise ? Routes::projectSettings(projectId) : Routes::project(projectId));
}

}  // namespace tallowen

#include "moc_desk_new_project_dialog.cpp"
