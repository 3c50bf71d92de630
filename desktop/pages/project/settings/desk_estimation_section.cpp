/*
 * Edits a project's story point scale as text in one field, which presets and the reset button
 * merely fill in. sync() parses that text and derives from it the error line, the marked preset,
 * the chips and whether saving is possible, so code that changes the field or m_saving calls it
 * afterwards. A watcher passes scale changes of the project to projectChanged(), which updates
 * m_saved but keeps an edit in progress. save() writes the parsed scale and then adopts what the
 * write returned.
 */
#include "desktop/pages/project/settings/desk_estimation_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/story_points.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// An empty list stands for a project without a scale of its own. Mapping it to the default here
// means m_saved, the field and the comparisons work with the scale in effect.
QList<double> orDefault(QList<double> scale) {
    return scale.isEmpty() ? defaultStoryPointScale() : scale;
}

QString presetName(const AppLocalizations& l10n, const QString& key) {
    if (key == QLatin1String("fibonacci")) return l10n.psePresetFibonacci();
    if (key == QLatin1String("modifiedFibonacci")) return l10n.psePresetModifiedFibonacci();
    if (key == QLatin1String("powersOfTwo")) return l10n.psePresetPowersOfTwo();
    // Any key not named above gets the linear text, so a new preset needs its own line here.
    return l10n.psePresetLinear();
}

}  // namespace

DeskEstimationSection::DeskEstimationSection(Container& container, QString projectId, bool editable, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_editable(editable) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = psText(l10n.psEstimationTitle(), tlTextRoles().section);
    column->addWidget(heading);
    column->addWidget(psMuted(l10n.pseEstimationDescription(), tlTextRoles().caption));
    column->addSpacing(6);
    column->addWidget(psText(l10n.psePresetsCard(), tlTextRoles().bodyStrong));
    m_presets = new QWidget;
    // The cards are not listed here: sync() hands over the presets. The click handler uses
    // m_field, which is created further down but is set long before a card can be clicked.
    m_presetCards = new TlKeyedList<StoryPointPreset, TlOptionRow>(
        new TlWrapLayout(m_presets, 10, 10), [](const StoryPointPreset& preset) { return preset.key; },
        [this](const StoryPointPreset& preset) {
            const QString values = formatScale(preset.values, tlLocale(this));
            auto* card = new TlOptionRow(nullptr, presetName(tlCatalogue(this), preset.key), values, false);
            card->setObjectName(QStringLiteral("preset-") + preset.key);
            card->setFixedWidth(330);
            connect(card, &TlOptionRow::clicked, this, [this, values] {
                // Choosing a preset only fills the field. Nothing is sent until the user saves,
                // and the card's mark comes from sync() comparing the values.
                m_field->setText(values);
                sync();
            });
            return card;
        });
    column->addWidget(m_presets);
    column->addSpacing(6);
    column->addWidget(psText(l10n.pseCustomScaleCard(), tlTextRoles().bodyStrong));
    column->addWidget(psMuted(l10n.pseCustomScaleHelp(), tlTextRoles().caption));
    m_field = new TlTextField(QString());
    m_field->setAccessibleName(l10n.pseCustomScaleCard());
    m_field->setHint(formatScale(defaultStoryPointScale(), tlLocale(this)));
    m_field->setInputHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_field);
    m_error = psText(l10n.pseScaleInvalid(), tlTextRoles().caption, &TlColors::redText);
    column->addWidget(m_error);
    m_chips = new QWidget;
    m_chipList = new TlKeyedList<QString, TlChip>(new TlWrapLayout(m_chips, 6, 6), [](const QString& text) { return text; },
                                                 [](const QString& text) {
                                                     auto* chip = new TlChip(text);
                                                     // The chips only display the parsed points, so they
                                                     // stay out of the keyboard's tab order.
                                                     chip->setFocusPolicy(Qt::NoFocus);
                                                     return chip;
                                                 });
    column->addWidget(m_chips);
    auto* row = new QHBoxLayout;
    m_reset = new TlButton(l10n.pseScaleReset(), TlButtonVariant::ghost);
    m_save = new TlButton(l10n.pseScaleSave(), TlButtonVariant::primary);
    m_save->setCompact(true);
    row->addWidget(m_reset);
    row->addStretch(1);
    row->addWidget(m_save);
    column->addLayout(row);
    connect(m_field, &TlTextField::edited, this, [this] { sync(); });
    connect(m_field, &TlTextField::submitted, this, [this] {
        // Enter follows the same condition as the save button, since save() itself does not test
        // whether the scale differs from the saved one.
        if (isChanged()) save();
    });
    connect(m_reset, &TlButton::clicked, this, [this] {
        m_field->setText(formatScale(defaultStoryPointScale(), tlLocale(this)));
        sync();
    });
    connect(m_save, &TlButton::clicked, this, &DeskEstimationSection::save);

    const AsyncValue<ProjectDetail> detail = container.read(projectDetailProvider(m_projectId));
    // When the project is not loaded yet, the default scale stands in. The watcher below replaces
    // it once the project arrives, unless the field has been edited by then.
    m_saved = orDefault(detail.hasValue() ? detail.value()->storyPointScale : QList<double>());
    m_field->setText(formatScale(m_saved, tlLocale(this)));
    m_watcher = new StateWatcher(container, this, [this] {
        const AsyncValue<ProjectDetail> value = m_watcher->watch(projectDetailProvider(m_projectId));
        if (!value.hasValue()) return;
        // The project can change in ways that leave its scale alone; these stop here. m_lastSeen
        // holds the raw list, which may be empty, and not the default that replaces it in m_saved.
        if (m_lastSeen && *m_lastSeen == value.value()->storyPointScale) return;
        const bool first = !m_lastSeen;
        m_lastSeen = value.value()->storyPointScale;
        // The first value is passed on only if it differs from what the constructor already put in
        // the field; later ones are passed on whenever the scale has changed.
        if (!first || value.value()->storyPointScale != m_saved) projectChanged(value.value()->storyPointScale);
    });
    m_watcher->rebuild();
    // The watcher's first pass may return without reaching projectChanged(), so the initial state
    // of the buttons, cards and chips is set here.
    sync();
}

void DeskEstimationSection::projectChanged(QList<double> scale) {
    const QList<double> next = orDefault(std::move(scale));
    const QLocale locale = tlLocale(this);
    const std::optional<QList<double>> parsed = parseStoryPointScale(m_field->text(), locale);
    // Must be worked out before m_saved is replaced. With 1, 2, 3 saved and still in the field, a
    // change to 1, 2, 4 updates the field; with 1, 2, 5 typed, the text stays and is from then on
    // compared with 1, 2, 4. Text that doesn't parse counts as an edit and is kept too.
    const bool inStep = parsed && formatScale(*parsed, locale) == formatScale(m_saved, locale);
    m_saved = next;
    if (inStep) m_field->setText(formatScale(next, locale));
    sync();
}

bool DeskEstimationSection::isChanged() const {
    const QLocale locale = tlLocale(this);
    const std::optional<QList<double>> parsed = parseStoryPointScale(m_field->text(), locale);
    // Comparing the formatted forms ignores how the scale was typed: two texts that parse to the
    // same values are no change. Text that doesn't parse is never a change, so it can't enable
    // saving.
    return parsed && formatScale(*parsed, locale) != formatScale(m_saved, locale);
}

void DeskEstimationSection::sync() {
    const bool open = m_editable && !m_saving;
    const QString text = m_field->text();
    const QLocale locale = tlLocale(this);
    const std::optional<QList<double>> parsed = parseStoryPointScale(text, locale);
    // An empty field shows no error, since the user may just have cleared it to type a new scale.
    m_error->setVisible(!text.trimmed().isEmpty() && !parsed);
    m_field->setEnabled(open);
    m_reset->setEnabled(open);
    m_save->setEnabled(m_editable && isChanged() && !m_saving);
    m_save->setLoading(m_saving);

    // Comes before the loop below, which looks up each card by its key and uses the result without
    // a null check.
    m_presetCards->setValues(storyPointPresets());
    const auto selected = [&](const StoryPointPreset& preset) {
        // The mark depends on the values alone, so typing a preset's numbers by hand selects its
        // card just as clicking it does.
        return parsed && formatScale(*parsed, locale) == formatScale(preset.values, locale);
    };
    for (const StoryPointPreset& preset : storyPointPresets()) {
        TlOptionRow* card = m_presetCards->childFor(preset.key);
        card->setSelected(selected(preset));
        card->setEnabled(open);
    }
    // Stays empty when the text doesn't parse, which clears the chips before they are hidden.
    QStringList points;
    if (parsed)
        for (double value : *parsed) points.append(formatPoints(value, locale));
    m_chipList->setValues(points);
    m_chips->setVisible(bool(parsed));
}

void DeskEstimationSection::save() {
    const std::optional<QList<double>> parsed = parseStoryPointScale(m_field->text(), tlLocale(this));
    // Repeats the conditions of the button because save() can also be called directly. The
    // m_saving test keeps a second write from starting while one is under way.
    if (!parsed || !m_editable || m_saving) return;
    m_saving = true;
    sync();
    // Copied into locals so that the announcement captures no pointer to this section, which may
    // be gone by the time it runs. Code added there must not use members.
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    auto api = container->read(tasksApiProvider);
    // The project's refresh and the notice follow the write, also when the section was left meanwhile (a
    // page shown later then reads the new scale).
    const auto announce = [container, projectId, messenger, l10n](const QList<double>&) {
        container->invalidate(*projectDetailProvider(projectId));
        messenger.success(l10n->pseScaleSaved());
    };
    runFor(
        this, followedBy(api->setStoryPointScale(projectId, *parsed), announce),
        [this](const QList<double>& stored) {
            // What the write returned becomes the saved scale, even where it differs from what was
            // typed. The field is rewritten from it, so the two agree and the save button closes.
            m_saved = orDefault(stored);
            m_field->setText(formatScale(m_saved, tlLocale(this)));
            m_saving = false;
            sync();
        },
        [this, messenger, l10n](const AppException&) {
            // The field and m_saved are untouched, so the typed scale remains and can be saved
            // again.
            m_saving = false;
            sync();
            messenger.show(l10n->pseScaleSaveError(), TlNoticeOptions{.kind = TlNoticeKind::error});
        });
}

}  // namespace tallowen

#include "moc_desk_estimation_section.cpp"
