#pragma once
// The helpers pages are assembled from: a column with the theme's page margins, section titles,
// rows, dividers, card grids and form fields with their error lines. Every gap comes from the
// theme's metrics (TlTheme::metrics()), never from numbers in a page.
//
//   TlPageBuilder page(this);
//   page.section(l10n.profile());
//   page.field(l10n.name(), nameEdit);                 // a TlFormField
//   page.row({saveButton, cancelButton});
//   page.divider();
//   TlCardGrid* grid = page.cardGrid(260);
//   grid->addCard(new ProjectCard(...));
//   page.stretch();
#include <QList>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class TlLabel;
class TlSectionTitle;

// Puts a page's content into its scroll area on the page surface. QScrollArea::setWidget fills the content
// with the palette's window colour (the grey of `background`), which would put a page of cards on a second
// surface below its header; the content and the viewport paint nothing instead.
void tlSetScrollContent(QScrollArea* scroll, QWidget* content);

// A 1-pixel line in the divider colour.
class TlDivider : public QWidget {
    Q_OBJECT
public:
    explicit TlDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(1, 1); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Cards in as many equal columns as fit at `minCardWidth` (at least one), rows as high as their
// tallest card.
class TlCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit TlCardGrid(int minCardWidth = 260, QWidget* parent = nullptr);
    void addCard(QWidget* card);
    int columnsFor(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int place(int width, bool apply) const;
    int m_minWidth;
    QList<QWidget*> m_cards;
};

// A grid of cards of one height in a scroll area of its own, made only for the rows in view and one row
// on either side, so a grid of many hundred cards costs what a screenful does: its columns are
// TlCardGrid's, and `rowHeight` gives the rows' height for a column's width. Tab goes through the made
// cards in reading order, between `setTabNeighbours`' two widgets; a card reached by Tab scrolls into view,
// and the rows beyond it are made as it does.
//
//   auto* grid = new TlLazyCardGrid(170, [](int w) { return qRound(w / 0.95); });
//   grid->setCards(int(items.size()), [items](int i) { return new ItemCard(items.at(i)); });
//
// Cards keyed by what they show are handed new values instead: a made card whose key is still there stays (with
// the focus, a hover, a pressed state) and moves to its new place, and `update` hands it its value; only cards of
// new keys are made, as they come into view; a card whose key went is removed, the focus going to the card now
// at its place.
//
//   grid->setKeyedCards(keys, [items](int i) { return new ItemCard(items.at(i)); },
//                       [items](QWidget* card, int i) { static_cast<ItemCard*>(card)->setItem(items.at(i)); });
class TlLazyCardGrid : public QScrollArea {
    Q_OBJECT
public:
    TlLazyCardGrid(int minCardWidth, std::function<int(int columnWidth)> rowHeight, QWidget* parent = nullptr);
    // The cards there are and how to make the one at an index; every made card is dropped.
    void setCards(int count, std::function<QWidget*(int index)> make);
    // One card per key, in that order: `make` makes a new key's card, `update` hands a kept one its value.
    void setKeyedCards(const QStringList& keys, std::function<QWidget*(int index)> make,
                       std::function<void(QWidget* card, int index)> update);
    int count() const { return m_count; }
    // The card made for a key, or null (a key out of view has none).
    QWidget* cardFor(const QString& key) const;
    int columns() const;
    // The cards made now, in reading order.
    QList<QWidget*> cards() const;
    void setTabNeighbours(QWidget* before, QWidget* after);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void place();

    int m_minWidth;
    std::function<int(int)> m_rowHeight;
    std::function<QWidget*(int)> m_make;
    int m_count = 0;
    QStringList m_keys;  // empty for cards without keys
    QWidget* m_canvas;
    QMap<int, QWidget*> m_made;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
};

// A labelled form control with its error line under it. The error is also the control's accessible
// description and is announced when it changes.
class TlFormField : public QWidget {
    Q_OBJECT
public:
    TlFormField(const QString& label, QWidget* control, QWidget* parent = nullptr);
    void setError(const QString& error);
    QString error() const { return m_error; }
    QWidget* control() const { return m_control; }
    TlLabel* errorLabel() const { return m_errorLabel; }

private:
    QWidget* m_control;
    TlLabel* m_errorLabel;
    QString m_error;
};

class TlPageBuilder {
public:
    explicit TlPageBuilder(QWidget* page);

    TlSectionTitle* section(const QString& title, const QString& actionLabel = {});
    // The widgets side by side (the last may stretch).
    QHBoxLayout* row(const QList<QWidget*>& widgets, bool stretchLast = false);
    TlDivider* divider();
    TlCardGrid* cardGrid(int minCardWidth = 260);
    TlFormField* field(const QString& label, QWidget* control);
    void add(QWidget* widget);
    void stretch();
    QVBoxLayout* column() const { return m_column; }

private:
    QWidget* m_page;
    QVBoxLayout* m_column;
    bool m_empty = true;
};

}  // namespace tallowen
