#pragma once
#include <QWidget>

#include "core/theme/tl_icon.h"

namespace tallowen {

// A rounded square in the soft primary colour with an icon in the primary text colour: the picture at the
// head of the coming-soon and placeholder pages (72 square, corner radius 22, icon 30).
class DeskIconTile : public QWidget {
    Q_OBJECT
public:
    explicit DeskIconTile(const TlIcon& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlIcon m_icon;
};

}  // namespace tallowen
