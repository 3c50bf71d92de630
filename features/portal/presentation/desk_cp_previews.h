#pragma once
// Live miniatures of the portal Settings: the client portal's home screen in the chosen brand colour,
// theme, title and logo, and a sample invoice in the brand colour with its footer. They draw what they are
// given and read, send and change nothing; their sample figures are fixed texts.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_accessible.h"

namespace tallowen {

class DeskCpPortalPreview : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    struct Params {
        QColor brand;
        QString title;  // as typed; a blank one shows the default title
        bool dark = false;
        bool poweredBy = true;
        std::optional<QByteArray> logoBytes;   // a picked logo not yet uploaded
        std::optional<QString> logoAddress;    // used only without logo bytes
        friend bool operator==(const Params&, const Params&) = default;
    };

    explicit DeskCpPortalPreview(const Params& params, QWidget* parent = nullptr);
    void setParams(const Params& params);
    const Params& params() const { return m_params; }

    // What the header shows: the title line, whether there is a logo tile, and the logo drawn in it
    // (null while none is available).
    QString shownTitle() const;
    bool hasLogoTile() const;
    QImage logoImage() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleNameText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params m_params;
    QImage m_decoded;  // the logo bytes, decoded once per pick
};

class DeskCpInvoicePreview : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    struct Params {
        QColor accent;
        bool showLogo = true;
        QString footer;  // nothing is drawn when it is empty
        friend bool operator==(const Params&, const Params&) = default;
    };

    explicit DeskCpInvoicePreview(const Params& params, QWidget* parent = nullptr);
    void setParams(const Params& params);
    const Params& params() const { return m_params; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleNameText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params m_params;
};

}  // namespace tallowen
