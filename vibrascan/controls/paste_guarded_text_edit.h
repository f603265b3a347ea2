#pragma once
// A rich-text edit for a title, a subtitle or a legend, which it lays out
// whole at every change, at a cost that grows with the square of a line's
// length (a pasted line of 100,000 characters holds the window for seconds, of
// a megabyte for minutes). It holds at most `longestText` characters: a paste
// and every text set through fitted() or fitDocument() are cut to that, and
// the part left out is told by textLeftOut.
//
// It ignores pasted or dropped data holding no format at all, as a clipboard
// gives when the program that filled it has ended. Qt 6.4 reads the first
// format of such data without looking whether there is one, and the program
// would end; data with a format is taken as by any edit.

#include <QString>
#include <QTextEdit>

class QTextDocument;

namespace vibrascan {

class PasteGuardedTextEdit : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

    // Some pages of title: laid out in a few milliseconds.
    static constexpr int longestText = 5000;

    // How the message that tells a cut names the box ("The title").
    void setTextName(const QString& name) { textName_ = name; }

    // `text` (lines parted by "\n") cut to what the box takes in place of its
    // selection, or as its whole text when `whole`.
    QString fitted(const QString& text, bool whole);
    // `document`, to become the box's, cut to what the box holds.
    void fitDocument(QTextDocument& document);

signals:
    // A text given to the box was cut: `message` says how much was left out.
    void textLeftOut(const QString& message);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    enum class Given { Pasted, Set };

    // Characters the box takes besides those it keeps.
    qsizetype room(bool whole) const;
    void tellLeftOut(qsizetype given, qsizetype kept, Given how);

    QString textName_ = QStringLiteral("The text box");
};

}  // namespace vibrascan
