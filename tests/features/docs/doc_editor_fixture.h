#pragma once
// The block editor shown in a themed window offscreen with the focus in its text, for the keyboard tests;
// results are compared as the stored content JSON with the generated ids masked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <memory>
#include <string>

#include "core/theme/tl_theme.h"
#include "features/docs/data/doc_content.h"
#include "features/docs/presentation/doc_editor.h"

namespace tallowen::test {

class DocEditorFixture : public ::testing::Test {
protected:
    // A 700 x 400 editor over `lines`, focused; the caret where the text puts it.
    void show(DocEditorOptions options, const QList<DocLine>& lines) {
        window = std::make_unique<QWidget>();
        auto* theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        window->resize(900, 700);
        options.initialLines = lines;
        editor = new DocEditor(std::move(options), window.get());
        editor->setGeometry(20, 20, 700, 400);
        window->show();
        QApplication::setActiveWindow(window.get());
        editor->textEdit()->setFocus();
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(editor->textEdit(), k, mods); }
    // The stored form of the editor's lines with every id written as "*".
    std::string json() const {
        QString text = QString::fromUtf8(contentFromLines(editor->lines(), 1));
        static const QRegularExpression ids(QStringLiteral(R"re("(id|listId)":"[^"]*")re"));
        return text.replace(ids, QStringLiteral(R"("\1":"*")")).toStdString();
    }

    std::unique_ptr<QWidget> window;
    DocEditor* editor = nullptr;
};

}  // namespace tallowen::test
