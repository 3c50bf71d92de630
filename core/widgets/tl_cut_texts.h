#pragma once
#include <QPoint>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace tallowen {

// Texts a widget shows cut short are shown whole on hover. A painter that elides a text to its room notes
// where (tlDrawTextLine does it for every line it cuts); the widget painted on (a list's viewport for its
// rows) then shows the whole text as its tooltip while the pointer is over that part, unless the widget has
// a tooltip of its own. A part painted again without a cut forgets its text.
void tlNoteCutText(QPainter& painter, const QRectF& box, const QString& text);

// The whole text of what `widget` shows cut at `pos` (its own coordinates): a noted painted text, or a cut
// TlLabel child that lets the pointer through to `widget`; empty when nothing there is cut.
QString tlCutTextAt(const QWidget* widget, const QPoint& pos);

// Makes `widget` show the whole text of such a label on hover (painted texts need no call).
void tlShowCutTexts(QWidget* widget);

// A child widget that shows a text it may cut short (TlLabel is one): the hover of tlShowCutTexts asks it
// whether its text is cut and for the whole text.
class TlCutTextSource {
public:
    virtual bool isCut() const = 0;
    virtual QString wholeText() const = 0;

protected:
    ~TlCutTextSource() = default;
};

}  // namespace tallowen
