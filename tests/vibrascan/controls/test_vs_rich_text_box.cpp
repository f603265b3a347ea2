// The plot's rich-text box: text and selection by positions that count a line
// break as CR LF, rich text in and out, colours, cloning, and its drawing
// character by character into a metafile.

#include <QTextEdit>
#include <QtTest>

#include "tests/vibrascan/controls/plot_fixture.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/gdi_drawing.h"

using namespace vibrascan;

namespace {

// Colours are packed with red in the low byte, so 0x0000FF is pure red and 0x008000 a green of
// 128; the rich-text test below reads \red255\green0\blue0 back as this same red.
constexpr std::int32_t red = 0x0000FF;
constexpr std::int32_t green = 0x008000;

// Sized in points, as SetFont takes it.
QFont arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// Arial sized in whole pixels by fontPixelSize, so its metrics match the font the drawing records,
// whose height is the negative of that same pixel size.
QFont pixelFont(double points, int dpi)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPixelSize(points, dpi));
    return font;
}

// Positions count each line break as two, CR then LF; the start is set before the length.
void select(emfRichTextBox& box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

}  // namespace

class RichTextBoxTest : public QObject {
    Q_OBJECT
private slots:
    // In "[1] A\r\n[2] B" the break takes positions 5 and 6, so "[2] B" starts at 7; the range
    // from 3 through 8 covers " A", both halves of the break and "[2".
    void textAndSelectionCountLineBreaksAsTwo()
    {
        emfRichTextBox box(nullptr);
        box.setText(QStringLiteral("[1] A\r\n[2] B"));
        QCOMPARE(box.Text(), QStringLiteral("[1] A\r\n[2] B"));
        select(box, 7, 5);
        QCOMPARE(box.SelText(), QStringLiteral("[2] B"));
        QCOMPARE(box.SelStart(), 7);
        QCOMPARE(box.SelLength(), 5);
        select(box, 3, 6);
        QCOMPARE(box.SelText(), QStringLiteral(" A\r\n[2"));
        // A lone LF put in comes back as CR LF, so the text becomes "[1]" + "x\r\ny" + "] B".
        box.setSelText(QStringLiteral("x\ny"));
        QCOMPARE(box.Text(), QStringLiteral("[1]x\r\ny] B"));
    }

    void legendLinesTakeTheirSeriesColours()
    {
        // The legend box is coloured line by line from one line break to the
        // end of the next line.
        emfRichTextBox box(nullptr);
        box.setText(QStringLiteral("[1] Nominal\r\n[2] Stiffness +10%\r\n"));
        const QString text = box.Text();
        // Traced: the first pass starts at 0 and finds the break at 11, so p becomes 12 and twelve
        // positions, through the CR, turn red; the second starts at 12 on the LF, finds the next
        // break at 31 and colours twenty positions green.
        int p = 0;
        for (std::int32_t color : {red, green}) {
            box.setSelStart(p);
            p = int(text.indexOf(QStringLiteral("\r\n"), p + 1)) + 1;
            box.setSelLength(p - box.SelStart());
            box.setSelColor(color);
        }
        // Positions 0 to 10 are all red and 13 to 30 all green; 5 to 16 spans both, so no single
        // colour is reported.
        select(box, 0, 11);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(red));
        select(box, 13, 18);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(green));
        select(box, 5, 12);
        QCOMPARE(box.SelColor(), std::nullopt);  // mixed
    }

    void richTextInAndOut()
    {
        emfRichTextBox box(nullptr);
        box.SetFont(arial(10));
        box.setText(QStringLiteral("before"));

        // A value back means the reading failed, and the text is then left as it was.
        QVERIFY(box.setTextRTF(QStringLiteral("{\\rtf1 cut")).has_value());
        QCOMPARE(box.Text(), QStringLiteral("before"));

        QVERIFY(!box.setTextRTF(QStringLiteral("Empty")));  // not rich text: plain text
        QCOMPARE(box.Text(), QStringLiteral("Empty"));

        // No value back means success; the closing \par adds no empty line, and colour-table entry
        // 1 becomes red.
        QVERIFY(!box.setTextRTF(QStringLiteral(
            "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 Red\\cf0\\par Black\\par}")));
        QCOMPARE(box.Text(), QStringLiteral("Red\r\nBlack"));
        select(box, 0, 3);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(red));

        emfRichTextBox copy(nullptr);
        // The rich text written by TextRTF reads into a fresh box with the same text and colours.
        QVERIFY(!copy.setTextRTF(box.TextRTF()));
        QCOMPARE(copy.Text(), box.Text());
        select(copy, 0, 3);
        QCOMPARE(copy.SelColor(), std::optional<std::int32_t>(red));
    }

    void foreColorColoursWhatIsTypedNext()
    {
        emfRichTextBox box(nullptr);
        box.setText(QStringLiteral("abc"));
        // With the caret at the end and nothing selected, the fore colour applies to what is typed
        // next; the text already there keeps colour 0.
        box.setSelStart(3);
        box.setForeColor(red);
        QCOMPARE(box.ForeColor(), red);
        box.setSelText(QStringLiteral("d"));
        select(box, 0, 3);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(0));
        select(box, 3, 1);
        QCOMPARE(box.SelColor(), std::optional<std::int32_t>(red));
    }

    void cloneTakesOnlyTheFormattedText()
    {
        QWidget parent;
        emfRichTextBox source(&parent);
        source.setGeometry(10, 20, 200, 100);
        source.setText(QStringLiteral("Wing flutter"));
        select(source, 0, 4);
        source.setSelColor(green);
        emfRichTextBox target(&parent);
        target.setGeometry(50, 60, 100, 50);
        target.SetFont(arial(18));
        target.setForeColor(red);

        // Clone copies the text with its character colours; the target keeps its own geometry,
        // font and fore colour.
        target.Clone(source);
        QCOMPARE(target.Text(), source.Text());
        select(target, 0, 4);
        QCOMPARE(target.SelColor(), std::optional<std::int32_t>(green));
        QCOMPARE(target.geometry(), QRect(50, 60, 100, 50));
        QCOMPARE(target.Font().pointSizeF(), 18.0);
        QCOMPARE(target.ForeColor(), red);
    }

    void positionInTwips()
    {
        QWidget parent;
        emfRichTextBox box(&parent);
        // Left, Top, Width and Height are in twips, 1440 to the inch, converted to pixels at the
        // box's screen dpi.
        const int dpi = screenDpi(box);
        box.setLeft(1500);
        box.setTop(300);
        box.setWidth(6015);
        box.setHeight(1095);
        QCOMPARE(box.geometry(), QRect(twipsToPixels(1500, dpi), twipsToPixels(300, dpi),
                                       twipsToPixels(6015, dpi), twipsToPixels(1095, dpi)));
        // Reads convert back from the pixel geometry, so they are compared with pixelsToTwips of
        // it rather than with the twips set, which need not be a whole number of pixels.
        QCOMPARE(box.Left(), pixelsToTwips(box.x(), dpi));
        QCOMPARE(box.Height(), pixelsToTwips(box.height(), dpi));
    }

    void emptyTextDrawsNothing()
    {
        QWidget parent;
        parent.resize(300, 300);
        emfRichTextBox box(&parent);
        box.setText(QString());
        // drawn renders into a picture the size of the parent and lists its text records; an empty
        // box yields none.
        const emf_walk::Picture picture = plot_fixture::drawn(
            parent.size(), screenDpi(box), [&](QPainter& painter) { box.drawEMF(painter); });
        QVERIFY(picture.texts.empty());
    }

    void drawsEachCharacterInItsOwnFontAndColour()
    {
        QWidget parent;
        parent.resize(400, 300);
        emfRichTextBox box(&parent);
        box.setGeometry(40, 50, 300, 200);
        box.SetFont(arial(10));
        // Positions: A 0, B 1, break 2 and 3, C 4, break 5 and 6, the empty line's break 7 and 8,
        // D 9; so the selection at 1 of length 1 is B alone and 5 is right after C.
        box.setText(QStringLiteral("AB\r\nC\r\n\r\nD"));
        select(box, 1, 1);
        // The point size goes through the inner text edit the box exposes, the colour through
        // setSelColor.
        box.ucRichTextBox()->setFontPointSize(24);
        box.setSelColor(red);
        box.setSelStart(5);  // the caret, after C
        const QFont font = box.Font();

        const int dpi = screenDpi(box);
        const emf_walk::Picture picture = plot_fixture::drawn(
            parent.size(), dpi, [&](QPainter& painter) { box.drawEMF(painter); });
        // One text record per character, none for the breaks or the empty line.
        QCOMPARE(picture.strings(), (QStringList{"A", "B", "C", "D"}));
        const emf_walk::Text& a = picture.texts[0];
        const emf_walk::Text& b = picture.texts[1];
        const emf_walk::Text& c = picture.texts[2];
        const emf_walk::Text& d = picture.texts[3];

        const QFontMetrics small(pixelFont(10, dpi));
        const QFontMetrics large(pixelFont(24, dpi));
        // A and B share the first baseline, which lies one ascent of B below
        // the top edge; C lies lower by the height of B, and D by two line
        // heights more, one of them the empty line's.
        QCOMPARE(a.reference, QPoint(40, 50 + large.ascent()));
        QCOMPARE(b.reference, QPoint(40 + small.horizontalAdvance('A'), a.reference.y()));
        QCOMPARE(c.reference, QPoint(40, a.reference.y() + large.height()));
        QCOMPARE(d.reference.y(), c.reference.y() + 2 * small.height());
        // Characters never coloured report 0, black.
        QCOMPARE(a.color, 0u);
        QCOMPARE(b.color, std::uint32_t(red));
        QCOMPARE(c.color, 0u);
        // The recorded heights are negative pixel sizes, each from the character's own font.
        QCOMPARE(-a.font.height, fontPixelSize(10, dpi));
        QCOMPARE(-b.font.height, fontPixelSize(24, dpi));
        QCOMPARE(a.font.face, QStringLiteral("Arial"));

        // Neither the caret nor the box's font moved.
        QCOMPARE(box.SelStart(), 5);
        QCOMPARE(box.SelLength(), 0);
        QCOMPARE(box.Font(), font);
    }

    void reportsMouseButtons()
    {
        emfRichTextBox box(nullptr);
        box.resize(200, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Events go to the inner edit's viewport, which receives a Qt text edit's mouse input; the
        // window is shown and exposed first so they arrive.
        QSignalSpy downs(&box, &emfRichTextBox::MouseDown);
        QSignalSpy ups(&box, &emfRichTextBox::MouseUp);
        QWidget* surface = box.ucRichTextBox()->viewport();
        QTest::mousePress(surface, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
        QTest::mouseRelease(surface, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 6));
        QCOMPARE(downs.count(), 2);
        QCOMPARE(ups.count(), 2);
        // Arguments are button, shift state, x and y: the right button is 2, Shift is 1, and the
        // point comes as floats; the left button is 1.
        QCOMPARE(downs[0], (QList<QVariant>{2, 1, 30.0f, 40.0f}));
        QCOMPARE(downs[1][0].toInt(), 1);
    }
};

// Q_OBJECT in a source file needs the moc output included below.
QTEST_MAIN(RichTextBoxTest)
#include "test_vs_rich_text_box.moc"
