// Rich text as the text boxes store it: reading what Windows rich-text boxes
// write, refusing what is not readable, and writing text that reads back the
// same.

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "vibrascan/controls/rtf_reader.h"
#include "vibrascan/controls/rtf_writer.h"

using namespace vibrascan;

namespace {

// The font the reader falls back to for text with no font of its own; the comparisons below also
// resolve formats against it.
QFont defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    return font;
}

// The text of each paragraph in order, without the breaks.
QStringList paragraphs(const QTextDocument& document)
{
    QStringList list;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        list << block.text();
    return list;
}

// The resolved character format at a position of the document.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    // QTextCursor needs a non-const document; nothing is changed through it.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    // Selecting the one character makes charFormat report that character, not the one before the
    // cursor, which is what Qt returns without a selection.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

// As a rich-text box on Windows saves a header of two lines, the second in red
// 24-point bold italic, with a font entry carrying a skipped sub-destination.
const QString windowsHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 5.50.99.2014;}\\viewkind4\\uc1\\pard\\f0\\fs41 TP-100 - "
    "Configura\\'e7\\'e3o\\par\r\n"
    "\\cf1\\b\\i\\f1\\fs48 Mach\\tab 0.80 \\u8364?\\{x\\}\\\\\\cf0\\b0\\i0\\f0\\fs41\\par\r\n}\r\n");

}  // namespace

class RtfTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatWindowsRichTextBoxesWrite()
    {
        // A null document means refusal, and error says why.
        const RtfReading reading = readRtf(windowsHeader, defaultFont());
        QVERIFY2(reading.document, qPrintable(reading.error));
        const QTextDocument& document = *reading.document;
        // The closing \par ends the second paragraph and opens no third.
        QCOMPARE(paragraphs(document),
                 (QStringList{QString::fromUtf8("TP-100 - Configuração"),
                              QString::fromUtf8("Mach\t0.80 €{x}\\")}));

        // In the first paragraph only \f0 and \fs41 are in force; RTF sizes are half points, so
        // 20.5 points.
        const QTextCharFormat first = formatAt(document, 0);
        QCOMPARE(first.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(first.fontPointSize(), 20.5);
        QVERIFY(first.fontWeight() < QFont::DemiBold);
        // With no \cf the reader sets no foreground, leaving the colour to the box.
        QCOMPARE(first.foreground().style(), Qt::NoBrush);

        // The second paragraph is where \cf1\b\i\f1\fs48 take effect: Times New Roman, 24 points,
        // bold, italic, and colour-table entry 1, red, entry 0 being the empty default.
        const int mach = document.begin().next().position();
        const QTextCharFormat second = formatAt(document, mach);
        QCOMPARE(second.fontFamilies().toStringList(), QStringList{"Times New Roman"});
        QCOMPARE(second.fontPointSize(), 24.0);
        QCOMPARE(second.fontWeight(), int(QFont::Bold));
        QVERIFY(second.fontItalic());
        QCOMPARE(second.foreground().color(), QColor(Qt::red));
    }

    void paragraphBreaks_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("lines");
        // A \par just before the closing brace ends the last paragraph without opening another,
        // while a second \par opens an empty one.
        QTest::newRow("one line") << "{\\rtf1 A\\par}" << QStringList{"A"};
        QTest::newRow("an empty line after") << "{\\rtf1 A\\par\\par}" << QStringList{"A", ""};
        QTest::newRow("an empty line between") << "{\\rtf1 A\\par\\par B}"
                                               << QStringList{"A", "", "B"};
        // \line also splits the text into separate paragraphs here; line ends in the source are
        // ignored, and anything after the outer group closes is dropped.
        QTest::newRow("line break") << "{\\rtf1 A\\line B}" << QStringList{"A", "B"};
        QTest::newRow("nothing") << "{\\rtf1\\par}" << QStringList{""};
        QTest::newRow("line ends in the file are no breaks") << "{\\rtf1 A\r\nB}"
                                                             << QStringList{"AB"};
        QTest::newRow("what follows the end") << "{\\rtf1 A}}\\par B" << QStringList{"A"};
    }
    void paragraphBreaks()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, lines);
        const RtfReading reading = readRtf(rtf, defaultFont());
        QVERIFY2(reading.document, qPrintable(reading.error));
        QCOMPARE(paragraphs(*reading.document), lines);
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("reason");
        // Each refusal's error must contain the given word: plain text, a group never closed, \'
        // followed by non-hexadecimal digits, and a backslash ending the input.
        QTest::newRow("plain text") << "Insert Header" << "not rich text";
        QTest::newRow("cut short") << "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Head" << "missing";
        QTest::newRow("bad escape") << "{\\rtf1 A\\'g1}" << "hexadecimal";
        QTest::newRow("lone backslash") << "{\\rtf1 A\\" << "lone";
    }
    void refusesWhatItCannotRead()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, reason);
        const RtfReading reading = readRtf(rtf, defaultFont());
        QVERIFY(!reading.document);
        QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
    }

    void writtenTextReadsBackTheSame()
    {
        const RtfReading original = readRtf(windowsHeader, defaultFont());
        QVERIFY(original.document);
        // An empty line in 30 points between, so its own height is kept.
        QTextCursor cursor(original.document.get());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat big;
        big.setFontPointSize(30);
        big.setFontUnderline(true);
        big.setFontStrikeOut(true);
        // The inserted block takes the 30-point underlined, struck-out format as its break format
        // and stays empty; the next block goes back to the default format and holds "end".
        cursor.insertBlock(QTextBlockFormat(), big);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(QStringLiteral("end"));

        // Non-ASCII characters must come out escaped, and every line end must be CR LF.
        const QString rtf = writeRtf(*original.document);
        for (QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80, "rich text is plain ASCII");
        QVERIFY2(!rtf.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))),
                 "every line ends in CR LF");

        const RtfReading copy = readRtf(rtf, defaultFont());
        QVERIFY2(copy.document, qPrintable(copy.error));
        QCOMPARE(paragraphs(*copy.document), paragraphs(*original.document));
        // characterCount includes the document's final paragraph separator, so the last position
        // is left out; the separators between paragraphs are compared too.
        for (int position = 0; position < original.document->characterCount() - 1; ++position) {
            // Unset properties are resolved against the default font on both sides, so a size set
            // explicitly and one left to the default compare equal.
            const QFont was = formatAt(*original.document, position).font().resolve(defaultFont());
            const QFont is = formatAt(*copy.document, position).font().resolve(defaultFont());
            QCOMPARE(is.family(), was.family());
            QCOMPARE(is.pointSizeF(), was.pointSizeF());
            QCOMPARE(is.bold(), was.bold());
            QCOMPARE(is.italic(), was.italic());
            QCOMPARE(is.underline(), was.underline());
            QCOMPARE(is.strikeOut(), was.strikeOut());
            QCOMPARE(formatAt(*copy.document, position).foreground(),
                     formatAt(*original.document, position).foreground());
        }
        // Each paragraph starts with the format of the break before it, so an
        // empty line keeps its height.
        auto breakSize = [](const QTextDocument& document, int block) {
            // A block's char format is the format of the break that opened it.
            const QTextCharFormat format = document.findBlockByNumber(block).charFormat();
            return format.font().resolve(defaultFont()).pointSizeF();
        };
        for (int b = 1; b < original.document->blockCount(); ++b)
            QCOMPARE(breakSize(*copy.document, b), breakSize(*original.document, b));
        // Block 2 is the empty line inserted above.
        QCOMPARE(breakSize(*copy.document, 2), 30.0);
    }
};

QTEST_MAIN(RtfTest)
#include "test_vs_rtf.moc"
