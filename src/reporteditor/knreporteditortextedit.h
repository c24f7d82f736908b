#pragma once

#include <QTextEdit>

#include <functional>

// The text field of the report text editor. Rich text pasted or dropped into it, HTML or
// markdown (whose raw HTML Qt reads as HTML), is first turned into what the editor keeps, so
// that nothing arrives that the stored text cannot hold (a pasted table would be laid out as
// one, however deep it nests). Rich text that Qt would read slowly (KNMarkupCost) comes as
// plain characters.
class KNReportEditorTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // Takes the pasted rich text, Qt::RichText for HTML or Qt::MarkdownText, and gives the
    // HTML to insert.
    using Converter = std::function<QString(const QString& text, Qt::TextFormat format)>;

    explicit KNReportEditorTextEdit(QWidget* parent = nullptr);

    void setRichTextConverter(Converter converter);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    Converter converter;
};
