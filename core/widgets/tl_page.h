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
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class TlLabel;
class TlSectionTitle;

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
