#pragma once
// The editing area of a document page: the lines of the open page in the block editor, reported back after
// every edit. Setting new lines builds the editor afresh (a page applied, a reload).
#include <QList>
#include <QString>
#include <QWidget>
#include "features/docs/data/doc_line.h"
#include "features/docs/presentation/doc_editor.h"

class QVBoxLayout;

namespace tallowen {

class DocEditor;

class DocsContentEditor : public QWidget {
    Q_OBJECT
public:
    explicit DocsContentEditor(QString projectId, QWidget* parent = nullptr);

    // What every editor built here gets besides its lines (menus' sources, mention and task callbacks).
    void setOptions(DocEditorOptions options) { m_base = std::move(options); }
    // The names behind the mentions of the open page.
    void setMentions(const DocMentions& mentions);
    void setLines(const QList<DocLine>& lines);
    QList<DocLine> lines() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    DocEditor* editor() const { return m_editor; }

Q_SIGNALS:
    void changed();

private:
    QString m_projectId;
    DocEditorOptions m_base;
    QVBoxLayout* m_layout;
    DocEditor* m_editor = nullptr;
    QList<DocLine> m_lines;  // as last reported by the editor
    bool m_readOnly = false;
};

}  // namespace tallowen
