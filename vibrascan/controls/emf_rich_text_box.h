#pragma once
// A rich-text box for the texts of a V-g-f plot (header, legend, flutter
// mechanism): edited like any rich-text box, stored as rich text (RTF), and
// drawn character by character, each in its own font and colour, into any
// painter, in particular a metafile's.
//
// Positions in its text (SelStart, SelLength) count a line break as two
// characters, CR and LF, as Text writes it.

#include <cstdint>
#include <optional>

#include <QFont>
#include <QString>
#include <QWidget>

#include "vibrascan/app/data/app_error.h"
#include "vibrascan/controls/paste_guarded_text_edit.h"

class QPainter;

namespace vibrascan {

class emfRichTextBox : public QWidget {
    Q_OBJECT
public:
    explicit emfRichTextBox(QWidget* parent);

    // The box's own font. Setting it makes it the font of the whole text.
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);

    // Setting the fore colour colours the selection, or the text typed next.
    std::int32_t ForeColor() const { return foreColor_; }
    void setForeColor(std::int32_t colorRef);

    // Draws the text with the box's top-left corner as origin, one character
    // at a time in its own font and colour: the first line's top on the box's
    // top edge, each further line's baseline lower by the height of the
    // tallest character of the line before (its break included). Lines break
    // only where the text has a line break. Neither the caret nor the box's
    // font moves.
    void drawEMF(QPainter& target) const;

    // How a message names the box ("The plot's header").
    void setTextName(const QString& name);

    // The plain text, lines separated by CR LF. Every text set, by these
    // setters, Clone or a paste, is cut to what the box lays out at once
    // (PasteGuardedTextEdit::longestText), and textLeftOut tells the cut.
    QString Text() const;
    void setText(const QString& text);

    // The text as rich text. Setting a text that is not rich text sets it as
    // plain text; rich text that cannot be read is refused with the reason and
    // leaves the box as it was.
    QString TextRTF() const;
    Status setTextRTF(const QString& rtf);

    // The selection, by positions in Text.
    QString SelText() const;
    void setSelText(const QString& text);  // replaces the selection
    std::int32_t SelStart() const;
    void setSelStart(std::int32_t start);  // empties the selection
    std::int32_t SelLength() const;
    void setSelLength(std::int32_t length);
    // The colour of the selection (0x00BBGGRR); none when it is mixed.
    std::optional<std::int32_t> SelColor() const;
    void setSelColor(std::int32_t colorRef);

    // Position and size in twips of the parent, as workspaces store them.
    double Left() const;
    void setLeft(double twips);
    double Top() const;
    void setTop(double twips);
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);

    // Takes the rich text of `clonedObj`; nothing else.
    void Clone(const emfRichTextBox& clonedObj);

    QTextEdit* ucRichTextBox() const { return box_; }

signals:
    // Button 1 left, 2 right, 4 middle; Shift 1 shift, 2 control, 4 alt; X and
    // Y in pixels of the box.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void textLeftOut(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Presses the inner box leaves unhandled stay with the box.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupDocument();
    int dpi() const;

    PasteGuardedTextEdit* box_;
    QFont font_;
    std::int32_t foreColor_ = 0;
};

}  // namespace vibrascan
