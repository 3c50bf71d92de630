#pragma once
// Portal message texts on screen: shown (DeskRichText) and written (DeskRichField).
//
// Both work on the rich-text lines of the stored text (portalLines). A rich text is shown by the description
// view (plain text as it is). The field is the document editor in its description form (DocEditor): its
// toolbar and keys make words bold (Ctrl+B), italic (Ctrl+I), underlined or struck, lines headings and lists
// (the kind chip, Ctrl+Shift+8 and Ctrl+Shift+7, or "- " and "1. " typed at a line's start) and text a link
// (Ctrl+K opens the link dialog); its lines go back as portal HTML after every edit (portalRichValue).
//
//   m_reply = new DeskRichField({.initial = draft, .placeholder = l10n.hint(), .maxLength = 4000,
//                                .onChanged = [this](const auto& html, const QString& plain) { keep(html, plain); }});
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/docs/data/doc_line.h"

class QTextEdit;

namespace tallowen {

class DescriptionView;
class DocEditor;
class TlMentionSuggestions;
class TlLabel;

// A stored portal text, rich or plain, as one selectable text.
class DeskRichText : public QWidget {
    Q_OBJECT
public:
    explicit DeskRichText(const QString& text, QWidget* parent = nullptr);
    QString shownText() const;

private:
    TlLabel* m_label = nullptr;
    DescriptionView* m_view = nullptr;
};

class DeskRichField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> initial;
        QString placeholder;
        std::optional<QString> errorText;
        // The most plain-text characters allowed (4000 for messages, 2000 for approval texts).
        std::optional<int> maxLength;
        int maxHeight = 220;
        // The portal HTML (none when empty) and the plain text, after every edit.
        std::function<void(const std::optional<QString>& html, const QString& plain)> onChanged;
        // The people "@" offers, as (id, name), in a list over the editor that narrows as the name is typed
        // (TlMentionSuggestions); a pick writes "@Name " over the typed "@" and tells `onMentioned`.
        QList<std::pair<QString, QString>> mentionCandidates;
        std::function<void(const QString& id)> onMentioned;
    };

    explicit DeskRichField(Options options, QWidget* parent = nullptr);

    // The editable text (keys, focus, the caret); its document holds the lines.
    QTextEdit* editor() const;
    DocEditor* docEditor() const { return m_editor; }
    const QList<DocLine>& lines() const { return m_lines; }
    const std::optional<QString>& html() const { return m_value.first; }
    const QString& plainText() const { return m_value.second; }
    bool isOverLimit() const;
    // "n/max", empty without a limit.
    QString counterText() const;
    bool showsErrorBorder() const;
    void setErrorText(const std::optional<QString>& errorText);
    void setMentionCandidates(const QList<std::pair<QString, QString>>& candidates);
    // Writes "@Name " at the caret, over the "@" and the part of the name typed before it, and reports the id.
    void mention(const QString& id);
    // The "@" suggestions (hidden while no mention is typed).
    TlMentionSuggestions* mentionSuggestions() const { return m_suggestions; }

protected:
    void paintEvent(QPaintEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QList<DocLine>& lines);
    void syncLine();
    // The editor is as high as its text, between its least height and the field's maxHeight.
    void fitEditor();

    Options m_options;
    // The field's own lines, made once from the initial value.
    QList<DocLine> m_lines;
    std::pair<std::optional<QString>, QString> m_value;
    DocEditor* m_editor;
    TlLabel* m_placeholder = nullptr;
    bool m_ready = false;  // made: edits are reported from now on
    QWidget* m_box;
    QWidget* m_line = nullptr;
    TlLabel* m_error = nullptr;
    TlLabel* m_counter = nullptr;
    TlMentionSuggestions* m_suggestions = nullptr;
};

}  // namespace tallowen
