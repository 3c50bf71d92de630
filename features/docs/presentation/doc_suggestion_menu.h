#pragma once
// The card of the block editor's suggestion menus: an optional hint line, the items (a block kind's icon, a
// task's key, the label) with one highlighted, an empty text or a loading ring. It never takes focus: the
// caret stays in the text, which drives it by keyboard; a click on a row picks it.
#include <QFrame>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/docs/presentation/doc_editor_base.h"

#include "core/theme/tl_icon.h"

namespace tallowen {

class AppLocalizations;

// The icon of a block kind in the editor's menus.
TlIcon docKindIcon(DocBlockKind kind);
// The shown name of a block kind (the menus and the toolbar's kind chip).

class DocSuggestionMenu : public QFrame {
    Q_OBJECT
public:
    explicit DocSuggestionMenu(QWidget* parent);

    void setContent(const QString& accessibleName, const std::optional<QString>& hint, const QString& emptyText,
                    bool loading, const QList<DocMenuItem>& items, int index);
    const QList<DocMenuItem>& items() const { return m_items; }
    int index() const { return m_index; }
    bool loading() const { return m_loading; }
    // Called with the row clicked.
    std::function<void(int)> onChoose;

    QSize sizeHint() const override;
    static constexpr int kWidth = 280;
    static constexpr int kMaxHeight = 300;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
    int rowTop(int row) const;
    void keepHighlightInView();

    std::optional<QString> m_hint;
    QString m_empty;
    bool m_loading = false;
    QList<DocMenuItem> m_items;
    int m_index = 0;
    int m_scroll = 0;
};

}  // namespace tallowen
