/*
 * Shows the client portal as a chosen client user would see it: menus pick the client and user, a
 * themed frame holds the tabs and body, and side cards list hidden items and role capabilities.
 * Control runs in one loop: a pick, tab or project change updates the page's fields and asks the
 * watcher to rebuild, and rebuild() reads the providers and passes the results to the frame, body
 * and panels. The body and panels remember what they last drew and skip equal data. Those memories
 * must be cleared whenever the content widget is thrown away, or the new content stays empty.
 */
#include "desktop/pages/client_portal/preview/preview_page.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/preview/client_dashboard.h"
#include "desktop/pages/client_portal/preview/preview_tabs.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/data/portal_settings_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kBusiness{0xe0af}, kVisibility{0xe8f4};
// Used whenever the settings hold no well-formed colour, and also while they are still loading.
const QColor kDefaultBrand(0x16, 0x77, 0xFF);
// Logical pixels. The logo's width follows from the picture's proportions at this height.
constexpr int kLogoHeight = 28;

// Sets the order of the tabs on screen. The tab bar identifies a tab by its enum value, not its
// position, so reordering this list does not change what a tap selects.
constexpr DeskCpPreviewTab kPreviewTabs[] = {DeskCpPreviewTab::dashboard, DeskCpPreviewTab::projects,
                                             DeskCpPreviewTab::discussions, DeskCpPreviewTab::approvals,
                                             DeskCpPreviewTab::changeRequests};

QString tabName(const AppLocalizations& l10n, DeskCpPreviewTab tab) {
    switch (tab) {
    case DeskCpPreviewTab::dashboard: return l10n.deskCpqTabDashboard();
    case DeskCpPreviewTab::projects: return l10n.deskProjects();
    case DeskCpPreviewTab::discussions: return l10n.deskCpqTabDiscussions();
    case DeskCpPreviewTab::approvals: return l10n.deskCplTypeApprovals();
    case DeskCpPreviewTab::changeRequests: return l10n.deskCpqTabChange();
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new tab has no name here.
    return {};
}

QString previewRoleName(const AppLocalizations& l10n, ClientRole role) {
    switch (role) {
    case ClientRole::admin: return l10n.deskCpcRoleAdmin();
    case ClientRole::member: return l10n.deskCpcRoleMember();
    case ClientRole::viewer: return l10n.deskCpcRoleViewer();
    }
    return {};
}

QString userLabel(const AppLocalizations& l10n, const PreviewUser& user) {
    return user.name + QStringLiteral(" · ") + previewRoleName(l10n, user.role);
}

}  // namespace

// The portal's logo at the top bar's height; nothing while it loads or when it fails.
class DeskCpPreviewFrame::Logo : public QWidget {
public:
    // Hidden until a picture is there, so an empty logo takes no room beside the title.
    Logo() { hide(); }

    // Tries again once the frame is in a window (the picture cache belongs to the window).
    void retry() {
        // A picture already held is kept; without an address there is nothing to fetch.
        if (m_url && m_image.isNull()) refresh();
    }

    // The frame passes the address on every rebuild of the page, so an unchanged one must return
    // early, or the picture would be dropped and looked up again each time.
    void setUrl(const std::optional<QString>& url) {
        if (url == m_url) return;
        m_url = url;
        refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), m_image);
    }

private:
    // Looks up the picture and sizes the widget to it. It is also the callback of its own request:
    // the first pass hides the widget and asks the cache, and the later pass finds the picture and
    // shows it. The old picture is dropped first, so a new address never shows the previous logo.
    void refresh() {
        m_image = QImage();
        // There may be no cache yet, as the frame is built before it is in a window. The logo then
        // stays hidden until retry() runs from the frame's showEvent.
        TlImageCache* cache = m_url ? TlImageCache::of(this) : nullptr;
        if (cache) {
            const QUrl url(*m_url);
            // The size passed on is eight logo heights in device pixels: 8 * 28 = 224 at a pixel
            // ratio of 1, 448 at a ratio of 2.
            m_image = cache->image(url, int(8 * kLogoHeight * devicePixelRatioF()));
            // An address that has failed is not requested again, so a refresh after a failure ends
            // in the hidden state instead of starting another request.
            if (m_image.isNull() && !cache->hasFailed(url)) cache->request(url, this, [this] { refresh(); });
        }
        // The height check also guards the division below.
        if (m_image.isNull() || m_image.height() == 0) {
            hide();
            return;
        }
        // Keeps the proportions in whole pixels: a 300 x 100 picture becomes 300 * 28 / 100 = 84
        // wide. A very narrow one, such as 10 x 1000, would come to 0, so the width is held at 1
        // or more.
        setFixedSize(std::max(1, m_image.width() * kLogoHeight / m_image.height()), kLogoHeight);
        show();
        update();
    }

    std::optional<QString> m_url;
    QImage m_image;
};

// A round badge in the brand colour with the user's first character in white.
class DeskCpPreviewFrame::Avatar : public QWidget {
public:
    Avatar() { setFixedSize(32, 32); }
    // Takes the finished badge text, which avatarText() has already cut to one character.
    void set(const QString& text, const QColor& color) {
        m_text = text;
        m_color = color;
        setAccessibleName(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
        p.setPen(TlContext::tl(this).onAccent);
        QFont font = tlTextRoles().heading.font();
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

// Gives the frame a theme of its own, so its children can be light or dark regardless of the
// window around it. The one-pixel margin leaves room for the border drawn in paintEvent(). The tab
// bar starts without tabs and the page fills it. setBranding() comes last because it writes to the
// title, logo, tabs, footer and avatar made above.
DeskCpPreviewFrame::DeskCpPreviewFrame(QWidget* parent) : QWidget(parent) {
    m_theme = new TlTheme(this);
    m_theme->setMode(TlThemeMode::light);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(18, 12, 18, 10);
    top->setSpacing(10);
    m_logo = new Logo;
    top->addWidget(m_logo);
    m_title = deskCpPreviewLabel(QString(), tlTextRoles().section, &TlColors::text);
    top->addWidget(m_title);
    top->addStretch(1);
    m_avatar = new Avatar;
    top->addWidget(m_avatar);
    column->addLayout(top);
    m_tabs = new TlTabBar({}, QVariant());
    column->addWidget(m_tabs);
    m_bodyHolder = new QVBoxLayout;
    m_bodyHolder->setContentsMargins(20, 20, 20, 16);
    column->addLayout(m_bodyHolder, 1);
    m_footer = deskCpPreviewLabel(QString(), tlTextRoles().micro, &TlColors::text3);
    m_footer->setAlignment(Qt::AlignRight);
    m_footer->setContentsMargins(20, 0, 20, 12);
    column->addWidget(m_footer);
    setBranding(m_branding);
}

// Cuts at a grapheme boundary rather than after one QChar, so an emoji or a letter with a
// combining mark is not split in half. "ada" gives "A" and an empty name gives "?". Upper-casing
// can lengthen the text: "ß" becomes "SS".
QString DeskCpPreviewFrame::avatarText(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    // toNextBoundary() returns -1 when it finds no boundary; the whole name is used then.
    return name.left(end > 0 ? end : name.size()).toUpper();
}

// Can be called repeatedly and in any order with setUserName(): each remembers its value, and both
// draw the avatar from the two remembered ones.
void DeskCpPreviewFrame::setBranding(const DeskCpPortalBranding& branding) {
    m_branding = branding;
    // The frame takes the portal's brightness at once, and follows the window's reduce-motion setting.
    const TlTheme* outer = parentWidget() ? TlTheme::find(parentWidget()) : nullptr;
    // Must come before setMode(): motion is held off while the brightness changes and gets its
    // real value afterwards. Without a parent, as during construction, there is no outer theme and
    // the final value is false.
    m_theme->setReduceMotion(true);
    m_theme->setMode(branding.dark ? TlThemeMode::dark : TlThemeMode::light);
    m_theme->setReduceMotion(outer && outer->reduceMotion());
    m_title->setText(branding.title);
    m_logo->setUrl(branding.logoUrl);
    m_tabs->setAccent(branding.brand);
    m_footer->setText(tlCatalogue(this).deskCpqPoweredBy());
    m_footer->setVisible(branding.footer);
    m_avatar->set(avatarText(m_userName), branding.brand);
    update();
}

void DeskCpPreviewFrame::setUserName(const QString& name) {
    m_userName = name;
    m_avatar->set(avatarText(name), m_branding.brand);
}

// The layout parents the body to the frame, which then owns it. Pass a new widget each time, since
// the present one is scheduled for deletion here, or null to leave the area empty. deleteLater()
// lets an old body whose own signal led here finish its handler first.
void DeskCpPreviewFrame::setBody(QWidget* body) {
    if (m_body) {
        m_bodyHolder->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = body;
    if (body) m_bodyHolder->addWidget(body, 1);
}

void DeskCpPreviewFrame::showEvent(QShowEvent*) {
    m_logo->retry();
}

void DeskCpPreviewFrame::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so the one-pixel border falls on whole pixels and is not
    // cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 14);
    p.fillPath(shape, c.background);
    // The clip keeps the header fill inside the rounded top corners. It is lifted again before the
    // border is drawn, because it would cut away the outer half of the line.
    p.save();
    p.setClipPath(shape);
    // QRect::bottom() is the last row inside the bar, hence the + 1: a bar at y 50 with height 40
    // has bottom 89, and the fill is 90 high.
    p.fillRect(QRectF(0, 0, width(), m_tabs->geometry().bottom() + 1), c.surface);
    p.restore();
    p.setPen(QPen(c.border, 1));
    p.drawPath(shape);
}

DeskCpPreviewPage::DeskCpPreviewPage(Container& container, std::optional<QString> projectId, QWidget* parent)
    : QWidget(parent), m_container(container) {
    // Sets the tab, project and picks before the watcher exists and can call rebuild(), which
    // reads them.
    reset(projectId);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 14, 24, 0);
    column->setSpacing(14);
    column->addWidget(new DeskFinHeader(l10n.deskCpqTitle(), l10n.deskCpqSubtitle(), {}));
    m_stack = new QStackedWidget;
    // This page is added first and so has index 0, which showState() relies on. The content page
    // is added later by buildContent().
    auto* states = new QWidget;
    m_stateHolder = new QVBoxLayout(states);
    m_stateHolder->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(states);
    column->addWidget(m_stack, 1);
    // Made before the texts are bound, as the callback below uses it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // New words: the content is made again around the same data.
        if (m_content) {
            // The frame and the discussions widget live inside the content, so their pointers are
            // cleared with it. Clearing m_bodyKey and m_panelPreview makes showBody() and
            // showPanels() draw again although the data is unchanged. Tab, project and picks are
            // kept, so the user stays in the same place.
            m_stack->removeWidget(m_content);
            m_content->deleteLater();
            m_content = nullptr;
            m_frame = nullptr;
            m_discussions = nullptr;
            m_bodyKey.reset();
            m_panelPreview.reset();
        }
        // With an empty form, showState() replaces a loading, empty or error view instead of
        // keeping the one in the old words.
        m_form.clear();
        m_watcher->rebuild();
    });
}

// Starts the page over for a route: with a project it opens that project on the projects tab,
// without one the dashboard. It does not rebuild by itself, because the constructor calls it
// before there is a watcher; other callers must do so.
void DeskCpPreviewPage::reset(const std::optional<QString>& projectId) {
    m_pageProjectId = projectId;
    m_tab = projectId ? DeskCpPreviewTab::projects : DeskCpPreviewTab::dashboard;
    m_projectId = projectId;
    m_pickedUser.reset();
    m_pickedClient.reset();
}

// Compares with the project the route last gave, not the one open now. Arriving again with the
// same route therefore keeps the tab, the picks and any project opened since.
void DeskCpPreviewPage::setRoute(const DeskRouteMatch& match) {
    const std::optional<QString> project = match.queryParam(QStringLiteral("project"));
    if (project == m_pageProjectId) return;
    reset(project);
    m_watcher->rebuild();
}

// Accepts exactly a hash and six hex digits as a string: "#1677ff" becomes 0xFF1677FF. "#fff",
// "red", an eight-digit value, null or a number all give the default colour.
QColor DeskCpPreviewPage::brand(const QVariant& value) {
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9a-fA-F]{6}")));
    if (value.typeId() != QMetaType::QString) return kDefaultBrand;
    const QString text = value.toString();
    if (!hex.match(text).hasMatch()) return kDefaultBrand;
    // The pattern has already proved the six digits, so the conversion cannot fail and needs no
    // check.
    return QColor::fromRgb(QStringView(text).mid(1, 6).toUInt(nullptr, 16) | 0xFF000000u);
}

// Skips values that are not strings as well as empty ones. A string of spaces counts as text and
// is returned.
std::optional<QString> DeskCpPreviewPage::firstText(const QList<QVariant>& values) {
    for (const QVariant& v : values)
        if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()) return v.toString();
    return std::nullopt;
}

// Works without settings too: a null pointer is read as an empty map, so every field falls back to
// its default. The theme is dark only for the exact string "dark".
DeskCpPortalBranding DeskCpPreviewPage::branding(const QString& fallbackTitle, const JsonMap* settings) {
    static const JsonMap none;
    const JsonMap& s = settings ? *settings : none;
    DeskCpPortalBranding b;
    b.brand = brand(s.value(QStringLiteral("primary_color")));
    b.dark = s.value(QStringLiteral("portal_theme")).typeId() == QMetaType::QString &&
             s.value(QStringLiteral("portal_theme")).toString() == u"dark";
    b.title = firstText({s.value(QStringLiteral("portal_title")), s.value(QStringLiteral("company_name"))})
                  .value_or(fallbackTitle);
    b.logoUrl = firstText({s.value(QStringLiteral("logo_url")), s.value(QStringLiteral("organization_logo_url"))});
    const QVariant powered = s.value(QStringLiteral("show_powered_by"));
    // The footer goes only for a real boolean false. An absent key, null, the number 0 or the
    // string "false" leaves it showing.
    b.footer = !(powered.typeId() == QMetaType::Bool && !powered.toBool());
    return b;
}

// Chooses in this order: the picked user, then the page project's assigned users with admins
// first, then the first user. With users u1, u2, u3 and the assigned list u3 (member), u2 (admin),
// the result is u2. For a non-empty list the result is the id of one of the users, which rebuild()
// depends on.
QString DeskCpPreviewPage::previewedUserId(const QList<PreviewUser>& users, const ProjectAccess* access,
                                           const std::optional<QString>& picked) {
    if (users.isEmpty()) return {};
    std::optional<QString> id = picked;
    if (!id && access) {
        QList<ProjectAccessUser> candidates;
        // Assigned users who are absent from the preview list are left out, as they could not be
        // previewed.
        for (const ProjectAccessUser& a : access->assigned)
            if (std::any_of(users.begin(), users.end(), [&](const PreviewUser& u) { return u.id == a.id; }))
                candidates.append(a);
        // A stable partition, so the assigned order decides between several admins, or between the
        // others when there is no admin.
        std::stable_partition(candidates.begin(), candidates.end(),
                              [](const ProjectAccessUser& a) { return a.role == ClientRole::admin; });
        if (!candidates.isEmpty()) id = candidates.first().id;
    }
    // A picked user who has since left the list fails this test and gives way to the first user;
    // the project's access is not consulted in that case.
    if (id && std::any_of(users.begin(), users.end(), [&](const PreviewUser& u) { return u.id == *id; })) return *id;
    return users.first().id;
}

// Without a client id the earlier client pick stays, as when choosing another user of the same
// client. The open project is closed because it was chosen from the previous user's projects.
void DeskCpPreviewPage::pick(const QString& userId, const std::optional<QString>& clientId) {
    m_pickedUser = userId;
    if (clientId) m_pickedClient = clientId;
    m_projectId.reset();
    m_tab = DeskCpPreviewTab::dashboard;
    m_watcher->rebuild();
}

// Choosing the current tab again does nothing, so an open project stays open. Leaving the projects
// tab closes it, and coming back shows the list.
void DeskCpPreviewPage::selectTab(DeskCpPreviewTab tab) {
    if (tab == m_tab) return;
    m_tab = tab;
    if (tab != DeskCpPreviewTab::projects) m_projectId.reset();
    m_watcher->rebuild();
}

// An empty id closes the project and returns to the list. The tab is left alone, so this is meant
// for calls from the projects tab.
void DeskCpPreviewPage::openProject(const std::optional<QString>& id) {
    if (id == m_projectId) return;
    m_projectId = id;
    m_watcher->rebuild();
}

// Goes step by step: no users yet gives a loading or error view, no users at all gives the empty
// view, and the content needs at least one user. The preview itself may still be loading or have
// failed; the menus and frame are shown then and only the body tells of it.
void DeskCpPreviewPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<PreviewUser>> usersValue = m_watcher->watch(portalPreviewUsersProvider);
    const QList<PreviewUser>* users = usersValue.valueOrNull();
    const auto showState = [this](const QString& form, QWidget* view) {
        // Takes ownership of the view and deletes it unused when the same form is already showing,
        // so repeated rebuilds while loading do not restart the skeleton.
        if (form == m_form && m_stateView) return void(delete view);
        m_form = form;
        tlClearLayout(m_stateHolder);
        m_stateView = view;
        m_stateHolder->addWidget(view, 1);
        m_stack->setCurrentIndex(0);
    };
    if (!users) {
        if (usersValue.hasError()) {
            auto* error = new TlErrorState(usersValue.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(portalPreviewUsersProvider); });
            m_form.clear();  // a new error is shown anew
            showState(QStringLiteral("error"), error);
        } else {
            showState(QStringLiteral("loading"), new TlSkeletonList(6));
        }
        return;
    }
    if (users->isEmpty()) {
        showState(QStringLiteral("empty"), new TlEmptyState(l10n.deskCpqNoUsers(), {.icon = kVisibility}));
        return;
    }

    const ProjectAccess* access = nullptr;
    // Declared outside the if because the pointer above refers to its value and is used after that
    // block.
    AsyncValue<ProjectAccess> accessValue = AsyncValue<ProjectAccess>::loading();
    if (m_pageProjectId) {
        accessValue = m_watcher->watch(portalProjectAccessProvider(*m_pageProjectId));
        access = accessValue.valueOrNull();
    }
    m_userId = previewedUserId(*users, access, m_pickedUser);
    // Dereferenced without a check: the list is not empty here and previewedUserId() returned an
    // id from it.
    const PreviewUser& user = *std::find_if(users->begin(), users->end(), [&](const PreviewUser& u) { return u.id == m_userId; });
    // An explicitly picked client wins over the organization of the entry found, which is the
    // first one with that id.
    m_organizationId = m_pickedClient.value_or(user.organizationId);

    const AsyncValue<ClientPreview> previewValue = m_watcher->watch(portalPreviewProvider(m_userId));
    const ClientPreview* preview = previewValue.valueOrNull();
    const AsyncValue<JsonMap> settingsValue = m_watcher->watch(portalLegacySettingsProvider);

    if (!m_content) buildContent();
    // Marks the state page as out of date, so a later loading or error state builds its view anew
    // even if the same one was shown before.
    m_form = QStringLiteral("content");
    m_stack->setCurrentWidget(m_content);

    // The menus: organizations in the order of their first users, then the users of the current one.
    QList<std::pair<QString, QString>> organizations;
    for (const PreviewUser& u : *users)
        if (std::none_of(organizations.begin(), organizations.end(), [&](const auto& o) { return o.first == u.organizationId; }))
            organizations.append({u.organizationId, u.organizationName});
    QString organizationName = l10n.deskColClient();
    QList<DeskChoice> clientChoices;
    const QPointer<DeskCpPreviewPage> self(this);
    // The menu callbacks run after this call has ended, when the users pointer is no longer valid,
    // so they carry a copy of the list.
    const QList<PreviewUser> list = *users;
    for (const auto& [id, name] : organizations) {
        if (id == m_organizationId) organizationName = name;
        const QString orgId = id;
        // Choosing a client previews its first user in list order.
        clientChoices.append({.label = name, .selected = id == m_organizationId, .onTap = [self, list, orgId] {
                                  if (!self) return;
                                  const auto first = std::find_if(list.begin(), list.end(),
                                                                  [&](const PreviewUser& u) { return u.organizationId == orgId; });
                                  if (first == list.end()) return;
                                  const QString id = first->id;
                                  // Queued so that the tap handler returns first: pick() leads to
                                  // a rebuild, which replaces the choices of the very menu that
                                  // was tapped.
                                  QMetaObject::invokeMethod(self, [self, id, orgId] {
                                      if (self) self->pick(id, orgId);
                                  }, Qt::QueuedConnection);
                              }});
    }
    m_clientChip->setLabel(organizationName);
    m_clientChip->setChildren(clientChoices);
    QList<DeskChoice> userChoices;
    for (const PreviewUser& u : *users) {
        if (u.organizationId != m_organizationId) continue;
        const QString id = u.id;
        userChoices.append({.label = userLabel(l10n, u), .selected = u.id == m_userId, .onTap = [self, id] {
                                if (self) QMetaObject::invokeMethod(self, [self, id] {
                                    if (self) self->pick(id);
                                }, Qt::QueuedConnection);
                            }});
    }
    m_userChip->setLabel(userLabel(l10n, user));
    m_userChip->setChildren(userChoices);
    // The loaded preview's role is preferred; until it arrives the role from the user list stands
    // in.
    m_rolePill->setLabel(previewRoleName(l10n, preview ? preview->role : user.role));

    m_frame->setBranding(branding(l10n.deskCpqTitle(), settingsValue.valueOrNull()));
    m_frame->setUserName(user.name);
    // Needed because the tab also changes without a tap on the bar, as when pick() returns to the
    // dashboard.
    m_frame->tabBar()->setCurrent(int(m_tab));
    showBody(preview, previewValue);
    showPanels(preview);
}

// Builds the lasting part of the page once: menus, frame with tabs, and the empty side column.
// Everything that depends on data is filled in by rebuild(), so it must run before the chips,
// frame or panels are used.
void DeskCpPreviewPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(14);
    auto* menus = new QHBoxLayout;
    menus->setSpacing(8);
    menus->addWidget(deskCpPreviewLabel(l10n.deskCpqPreviewAs(), tlTextRoles().bodyEmphasis, &TlColors::text3));
    m_clientChip = new DeskMenuChip(l10n.deskColClient(), kBusiness, false, {});
    m_clientChip->setAccessibleName(l10n.deskColClient());
    menus->addWidget(m_clientChip);
    m_userChip = new DeskMenuChip(QString(), TlIcons::person, false, {});
    menus->addWidget(m_userChip);
    m_rolePill = new TlPill(QString());
    menus->addWidget(m_rolePill);
    menus->addStretch(1);
    column->addLayout(menus);
    auto* sides = new QHBoxLayout;
    sides->setSpacing(20);
    m_frame = new DeskCpPreviewFrame;
    QList<TlTabBar::Tab> tabs;
    for (DeskCpPreviewTab tab : kPreviewTabs) tabs.append({int(tab), tabName(l10n, tab)});
    m_frame->tabBar()->setTabs(tabs);
    m_frame->tabBar()->setCurrent(int(m_tab));
    // The tab bar hands back the integer given as the tab's id, so the cast restores the same enum
    // value.
    connect(m_frame->tabBar(), &TlTabBar::changed, this, [this](const QVariant& v) { selectTab(DeskCpPreviewTab(v.toInt())); });
    // Aligned to the top, so the frame and the side cards each keep their own height.
    sides->addWidget(m_frame, 1, Qt::AlignTop);
    m_panels = new QWidget;
    m_panels->setFixedWidth(300);
    auto* panels = new QVBoxLayout(m_panels);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(14);
    sides->addWidget(m_panels, 0, Qt::AlignTop);
    column->addLayout(sides);
    column->addStretch(1);
    // Holds the scroll area around the content, not the inner widget; this is what the stack shows
    // and what a language change removes.
    m_content = deskCpScrollArea(content);
    m_stack->addWidget(m_content);
    m_frame->setBranding(branding(l10n.deskCpqTitle(), nullptr));
}

// Replaces the body only when the tab, project, user, form or preview data has changed. Rebuilds
// for other reasons, such as newly loaded settings, leave the widget and what the user did in it
// alone.
void DeskCpPreviewPage::showBody(const ClientPreview* preview, const AsyncValue<ClientPreview>& value) {
    const QString form = preview ? QStringLiteral("content") : value.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    const BodyKey key{m_tab, m_tab == DeskCpPreviewTab::projects ? m_projectId : std::nullopt, m_userId, form};
    // Without a preview there is no data to compare, so the key alone decides.
    const bool sameData = !preview || (m_bodyPreview && *m_bodyPreview == *preview);
    if (m_bodyKey == key && sameData) return;
    // Must be read before the key is overwritten. It means the whole key matched and only the data
    // is new.
    const bool sameTab = m_bodyKey == key;
    m_bodyKey = key;
    if (preview) m_bodyPreview = *preview;
    else m_bodyPreview.reset();
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    if (!preview) {
        // The discussions widget belongs to the frame, and setBody() below schedules it for
        // deletion, so the pointer goes first.
        m_discussions = nullptr;
        if (value.hasError()) {
            auto* error = new TlErrorState(value.error(), true);
            // Copied, so that a retry reloads the user whose preview failed, not whoever is
            // previewed by then.
            const QString id = m_userId;
            connect(error, &TlErrorState::retry, this, [this, id] { m_container.invalidate(*portalPreviewProvider(id)); });
            m_frame->setBody(error);
        } else {
            m_frame->setBody(new TlSkeletonList(6));
        }
        return;
    }
    // Without a role definition commenting is off.
    const bool mayComment = preview->roleDefinition && preview->roleDefinition->allows(QStringLiteral("comment"));
    // The discussion tab keeps its filters and open thread over new data of the same user.
    if (sameTab && m_discussions && m_tab == DeskCpPreviewTab::discussions) {
        m_discussions->setThreads(preview->threads, mayComment);
        return;
    }
    m_discussions = nullptr;
    const QPointer<DeskCpPreviewPage> self(this);
    QWidget* body = nullptr;
    switch (m_tab) {
    case DeskCpPreviewTab::dashboard: body = new DeskCpPreviewDashboard(*preview); break;
    case DeskCpPreviewTab::projects:
        if (m_projectId)
            body = new DeskCpPreviewProjectDetail(m_container, {m_userId, *m_projectId}, [self] {
                if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->openProject(std::nullopt); }, Qt::QueuedConnection);
            });
        else
            body = deskCpPreviewProjects(l10n, locale, preview->projects, [self](const QString& id) {
                if (self) QMetaObject::invokeMethod(self, [self, id] { if (self) self->openProject(id); }, Qt::QueuedConnection);
            });
        break;
    case DeskCpPreviewTab::discussions:
        m_discussions = new DeskCpPreviewDiscussions(preview->threads, mayComment);
        body = m_discussions;
        break;
    case DeskCpPreviewTab::approvals: body = deskCpPreviewApprovals(l10n, locale, preview->approvals); break;
    case DeskCpPreviewTab::changeRequests: body = deskCpPreviewChangeRequests(l10n, locale, preview->changeRequests); break;
    }
    m_frame->setBody(body);
}

// Redraws both cards from scratch when the preview differs from the last one drawn. Without a
// preview the cards still appear, with no counts and with every capability marked as not allowed.
void DeskCpPreviewPage::showPanels(const ClientPreview* preview) {
    const std::optional<ClientPreview> shown = preview ? std::optional(*preview) : std::nullopt;
    if (m_panelPreview && *m_panelPreview == shown) return;
    m_panelPreview = shown;
    const AppLocalizations& l10n = tlCatalogue(this);
    QLayout* panels = m_panels->layout();
    tlClearLayout(panels);

    auto* hidden = new QWidget;
    auto* hiddenColumn = new QVBoxLayout(hidden);
    hiddenColumn->setContentsMargins(0, 0, 0, 0);
    hiddenColumn->setSpacing(8);
    TlLabel* note = deskCpPreviewLabel(l10n.deskCpqHiddenDesc(), tlTextRoles().caption, &TlColors::text3);
    note->setWrapping(true);
    hiddenColumn->addWidget(note);
    if (preview) {
        const std::pair<QString, int> counts[] = {{l10n.deskCpqHiddenMilestones(), preview->hidden.milestones},
                                                  {l10n.deskCpqHiddenTasks(), preview->hidden.tasks},
                                                  {l10n.deskCpqHiddenFiles(), preview->hidden.files},
                                                  {l10n.deskCpqHiddenDrafts(), preview->hidden.draftApprovals}};
        // Zero counts get a row too, so the card keeps the same four rows for every user.
        for (const auto& [name, count] : counts) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 6, 0, 6);
            line->addWidget(deskCpPreviewLabel(name, tlTextRoles().body, &TlColors::text));
            line->addStretch(1);
            line->addWidget(deskCpPreviewLabel(QString::number(count), tlTextRoles().bodyStrong, &TlColors::text));
            hiddenColumn->addWidget(row);
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            // Auto-fill paints with the palette's Window colour, which is how the line gets its
            // colour.
            divider->setAutoFillBackground(true);
            QPalette palette = divider->palette();
            palette.setColor(QPalette::Window, TlContext::tl(this).border);
            divider->setPalette(palette);
            hiddenColumn->addWidget(divider);
        }
    }
    panels->addWidget(new DeskFinCard(l10n.deskCpqHiddenTitle(), hidden, new TlPill(l10n.deskCpqStaffOnly())));

    const std::optional<PortalRoleDefinition> role = preview ? preview->roleDefinition : std::nullopt;
    auto* can = new QWidget;
    auto* canColumn = new QVBoxLayout(can);
    canColumn->setContentsMargins(0, 0, 0, 0);
    canColumn->setSpacing(8);
    const std::pair<const char*, QString> capabilities[] = {
        {"view", l10n.deskCpsCapView()},       {"comment", l10n.deskCpsCapComment()},
        {"upload", l10n.deskCpsCapUpload()},   {"submit_change_request", l10n.deskCpsCapChange()},
        {"approve", l10n.deskCpsCapApprove()}, {"manage_users", l10n.deskCpsCapManage()}};
    for (const auto& [key, text] : capabilities) {
        const QString capability = QString::fromLatin1(key);
        const bool allowed = role && role->allows(capability);
        // The preview pointer is valid when it is read here: allowed needs a role, and a role
        // exists only with a preview. A role that may manage users keeps its check mark while the
        // portal has this switched off; just the words change.
        const bool off = allowed && capability == u"manage_users" && !preview->manageUsersEnabled;
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* mark = new TlGlyph(allowed ? TlIcons::check : TlIcons::remove, 16, allowed ? &TlColors::greenText : &TlColors::text3);
        mark->setAccessibleName(allowed ? l10n.deskCpsAllowed() : l10n.deskCpsNotAllowed());
        line->addWidget(mark, 0, Qt::AlignTop);
        TlLabel* words = deskCpPreviewLabel(off ? l10n.deskCpqManageUsersOff() : text, tlTextRoles().caption, &TlColors::text);
        words->setWrapping(true);
        line->addWidget(words, 1);
        if (!allowed) {
            // The effect dims the mark and the words together, and the row owns it.
            auto* faded = new QGraphicsOpacityEffect(row);
            faded->setOpacity(0.5);
            row->setGraphicsEffect(faded);
        }
        canColumn->addWidget(row);
    }
    const QString title = role ? l10n.deskCpqCanTitle(role->label) : l10n.deskCpqCanTitleNoRole();
    panels->addWidget(new DeskFinCard(title, can));
}

}  // namespace tallowen

#include "moc_preview_page.cpp"
