#pragma once
// A text box of several lines on the kit's input fill (`surface` and a primary border while focused): between
// `minLines` and `maxLines` lines high, scrolling beyond. Tab moves the focus on (it types no tab).
//
//   auto* emails = new TlTextArea(l10n.deskAddGuestEmailsHint(), 3, 5);
//   connect(emails, &TlTextArea::edited, this, [this](const QString& text) { ... });
#include <QWidget>

#include "core/state/composer_drafts.h"

class QPlainTextEdit;

namespace tallowen {

class TlTextArea : public QWidget {
    Q_OBJECT
public:
    TlTextArea(const QString& hint, int minLines, int maxLines, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setHint(const QString& hint);
    QPlainTextEdit* editor() const { return m_edit; }
    // A composer's field: takes the user's draft for its place when it is empty, and keeps every change as
    // the draft (an emptied field forgets it). A send goes through sendThenForgetDraft with draftPlace().
    void keepDraft(DraftPlace place);
    const DraftPlace& draftPlace() const { return m_draft; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void edited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyColors();
    int linesHeight(int lines) const;

    QPlainTextEdit* m_edit;
    DraftPlace m_draft;
    int m_minLines;
    int m_maxLines;
};

}  // namespace tallowen
