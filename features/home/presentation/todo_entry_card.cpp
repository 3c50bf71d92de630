#include "features/home/presentation/todo_entry_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/todo/application/todo_controllers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The 40 px green-soft box with the checklist icon.
class TodoEntryIcon : public QWidget {
public:
    TodoEntryIcon() { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlTheme::of(this).colors();
        p.fillPath(tlRoundedPath(QRectF(rect()), 12), c.greenSoft);
        TlIcons::checklist.paint(p, QRectF(rect()), 21, c.greenText);
    }
};

class TodoEntryChevron : public QWidget {
public:
    TodoEntryChevron() { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TlIcons::chevronRight.paint(p, QRectF(rect()), 20, TlTheme::of(this).colors().text3);
    }
};

}  // namespace

QString todoEntrySubtitle(const AppLocalizations& l10n, std::optional<int> open) {
    // No count and a count of 0 differ: without a list only the general text shows, while an empty
    // or finished list still gets its count part.
    if (!open) return l10n.todoSubtitle();
    return l10n.todoLeft(*open) + QStringLiteral(" \u00b7 ") + l10n.todoSubtitle();
}

TodoEntryCard::TodoEntryCard(Container& container, std::function<void()> open, QWidget* parent)
    : TlCard(parent), m_title(new TlLabel), m_subtitle(new TlLabel) {
    setTappable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new TodoEntryIcon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setStyleRole(&TlTextTheme::titleSmall, &TlColors::text);
    m_subtitle->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
    m_subtitle->setWrapping(true, 2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(new TodoEntryChevron, 0, Qt::AlignVCenter);
    setChild(content);
    connect(this, &TlSurface::tapped, this, [open] {
        // Calling an empty std::function throws, so a card made without one ignores the tap.
        if (open) open();
    });
    // rebuild() reads through m_watcher, so it can run only once this assignment is done.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

TodoEntryCard::~TodoEntryCard() {
    // The watcher's callback calls rebuild(), so it is ended while this object and its labels
    // still exist.
    delete m_watcher;
    m_watcher = nullptr;
}

void TodoEntryCard::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const auto todos = m_watcher->watch(todosProvider);
    std::optional<int> open;
    if (const auto* list = todos.valueOrNull()) {
        int count = 0;
        // Counts what is left to do: three items with one done give 2.
        for (const auto& todo : *list) count += todo->done ? 0 : 1;
        open = count;
    }
    m_title->setText(l10n.personalTodo());
    m_subtitle->setText(todoEntrySubtitle(l10n, open));
    // Put together from the labels, so it has to come after both texts are set.
    setAccessibleName(m_title->text() + QStringLiteral(", ") + m_subtitle->text());
}

}  // namespace tallowen
