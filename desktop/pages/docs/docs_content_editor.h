#pragma once
// The editing area of a document page: the lines of the open page in the block editor, reported back after
// every edit. Setting new lines builds the editor afresh (a page applied, a reload).
#include <QList>
#include <QString>
#include <QWidget>
#include "features/docs/data/doc_line.h"

class QVBoxLayout;

namespace tallowen {

class DocEditor;

class DocsContentEditor : public QWidget {
    Q_OBJECT
public:
    explicit DocsContentEditor(QString projectId, QWidget* parent = nullptr);

    void setLines(const QList<DocLine>& lines);
    QList<DocLine> lines() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    DocEditor* editor() const { return m_editor; }

Q_SIGNALS:
    void changed();

private:
    QString m_projectId;
    QVBoxLayout* m_layout;
    DocEditor* m_editor = nullptr;
    bool m_readOnly = false;
};

}  // namespace tallowen
