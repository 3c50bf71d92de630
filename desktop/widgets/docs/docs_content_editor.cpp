/*
 * Holds one block editor and replaces it whenever new lines are set; the options, mentions and
 * read-only state are kept here and handed to each new editor. Edits come back through a callback
 * that stores the lines first and then emits changed(), so a listener calling lines() gets the new
 * ones.
 */
#include "desktop/widgets/docs/docs_content_editor.h"

#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "features/docs/presentation/doc_editor.h"

namespace tallowen {

DocsContentEditor::DocsContentEditor(QString projectId, QWidget* parent)
    : QWidget(parent), m_projectId(std::move(projectId)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLines({});
}

void DocsContentEditor::setLines(const QList<DocLine>& lines) {
    delete m_editor;
    DocEditorOptions options = m_base;
    options.documentMode = true;
    options.projectId = m_projectId;
    options.initialLines = lines;
    // Guarded pointer: a callback that runs after this widget is gone does nothing.
    QPointer<DocsContentEditor> self(this);
    options.onChanged = [self](const QList<DocLine>& now) {
        if (!self) return;
        self->m_lines = now;  // the page reads them right away; they are not read twice
        Q_EMIT self->changed();
    };
    m_editor = new DocEditor(std::move(options), this);
    m_layout->addWidget(m_editor, 1);
    m_editor->setReadOnly(m_readOnly);
    // Read back from the new editor, so lines() matches it before any edit.
    m_lines = m_editor->lines();
}

void DocsContentEditor::setMentions(const DocMentions& mentions) {
    // Kept for the next rebuild as well, since setLines() starts from m_base.
    m_base.mentions = mentions;
    if (m_editor) m_editor->setMentions(mentions);
}

QList<DocLine> DocsContentEditor::lines() const { return m_lines; }

void DocsContentEditor::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    m_editor->setReadOnly(readOnly);
}

}  // namespace tallowen

#include "moc_docs_content_editor.cpp"
