#pragma once
// The frame of the task workspace's own dialogs: a rounded surface with a heading, the content at the width
// the dialog asks for, and a row of buttons at the end. The content scrolls when it is taller than the
// window allows.
#include <QList>
#include <QString>
#include <QWidget>

namespace tallowen {

class TlLabel;

class TaskDialogFrame : public QWidget {
    Q_OBJECT
public:
    TaskDialogFrame(const QString& title, QWidget* content, const QList<QWidget*>& actions, int contentWidth,
                    QWidget* parent = nullptr);
    TlLabel* titleLabel() const { return m_title; }
    void setTitle(const QString& title);
    QWidget* content() const { return m_content; }
    // The row of buttons, for a button that stands at its start (a Delete).
    QWidget* actionRow() const { return m_actions; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // As high as the content needs (the overlay caps it at the window and the content scrolls).
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_body;
    TlLabel* m_title;
    QWidget* m_content;
    QWidget* m_scroll;
    QWidget* m_actions;
    int m_contentWidth;
};

}  // namespace tallowen
