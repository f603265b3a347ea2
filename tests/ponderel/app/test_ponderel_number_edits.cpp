// The panel's number edits on the example wing in millimetres: every value the
// panel writes into an edit is held whole, shows whole, and is read back as it
// was written.

#include <memory>

#include <QFile>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QtTest>

#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/app/view_panel.h"
#include "tests/ponderel/app/ponderel_program.h"

using ponderel_test::Program;
namespace control = ponderel_app::control;

namespace {

const QString exampleFolder = QString::fromUtf8(FIXTURES_DIR) + QStringLiteral("/../../examples/ponderel/");
constexpr double kMillimetres = 1000.0;

// The fields of `line` that hold lengths (first column, width, count) and
// square lengths, rewritten in millimetres, the other columns as they are.
struct ScaledFields {
    std::size_t column;
    int width;
    int count;
    double factor;
};

QByteArray scaledLine(QByteArray line, std::initializer_list<ScaledFields> fields)
{
    for (const ScaledFields& f : fields) {
        for (int k = 0; k < f.count; ++k) {
            const qsizetype column = qsizetype(f.column) + k * f.width;
            const double value = line.mid(column, f.width).trimmed().toDouble();
            line.replace(column, f.width,
                         QByteArray::fromStdString(common::fitReal(value * f.factor, f.width, 3)));
        }
    }
    return line;
}

// The GRID ids of a mesh line moved by `offset`: the id of a GRID card, the
// GRIDs of a CQUAD4 or CBAR.
QByteArray movedIds(QByteArray line, int offset)
{
    const int fields = line.startsWith("GRID") ? 1 : line.startsWith("CQUAD4") ? 4
                                                  : line.startsWith("CBAR")  ? 2
                                                                            : 0;
    for (int k = 0; k < fields; ++k) {
        const qsizetype column = fields == 1 ? 8 : 24 + 8 * k;
        const int id = line.mid(column, 8).trimmed().toInt();
        line.replace(column, 8, QByteArray::number(id + offset).rightJustified(8));
    }
    return line;
}

// examples/ponderel with its lengths (coordinates, CG and box) `length` times
// and its masses `mass` times theirs, the inertias with them; the GRID ids
// `idOffset` higher.
void writeScaledExample(const QString& folder, double length, double mass = 1.0, int idOffset = 0)
{
    const auto rewrite = [&](const char* name, auto scaleLine) {
        QFile in(exampleFolder + QString::fromUtf8(name));
        QFile out(folder + QStringLiteral("/") + QString::fromUtf8(name));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            qFatal("cannot copy %s", name);
        while (!in.atEnd())
            out.write(scaleLine(in.readLine()));
    };
    rewrite("wing_mesh.dat", [idOffset, length](const QByteArray& line) {
        const QByteArray moved = movedIds(line, idOffset);
        return line.startsWith("GRID") ? scaledLine(moved, {{24, 8, 3, length}}) : moved;
    });
    rewrite("wing_bays.dat", [length, mass](const QByteArray& line) {
        return scaledLine(line, {{55, 10, 1, mass},
                                 {65, 10, 3, length},
                                 {95, 10, 3, mass * length * length},
                                 {125, 10, 6, length}});
    });
}

// Whether the edit shows all of its text, in a font no smaller than the
// panel's: the text is narrower than the room the edit gives it (two pixels
// kept free at each side, one for the cursor).
bool showsWholeText(const QLineEdit& edit)
{
    const QWidget* panel = edit.parentWidget();
    while (panel && !qobject_cast<const ponderel_app::ControlPanel*>(panel))
        panel = panel->parentWidget();
    if (!panel || edit.font().pointSizeF() < panel->font().pointSizeF())
        return false;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    const int available = room.width() - margins.left() - margins.right() - 4;
    return edit.fontMetrics().horizontalAdvance(edit.text()) + 2 <= available;
}

// An edit narrower than its text scrolls to keep the cursor in view: with the
// cursor at the start the leading digits show.
bool showsItsStart(const QLineEdit& edit)
{
    return showsWholeText(edit) || edit.cursorPosition() == 0;
}

// The edits that hold numbers, not paths or the bay's description.
bool holdsANumber(const QLineEdit& edit)
{
    static const QStringList texts = {ponderel_app::controlName(control::FemPath),
                                      ponderel_app::controlName(control::BayTablePath),
                                      ponderel_app::controlName(control::DistributionPath),
                                      ponderel_app::controlName(control::Description)};
    return !texts.contains(edit.objectName());
}

// The example written into `folder` read, its bay 1 shown and fitted by "Gradient".
void fitBayOneOfTheExampleIn(const QTemporaryDir& folder, Program& p)
{
    p.readWing(folder.filePath("wing_bays.dat"), folder.filePath("wing_mesh.dat"));
    p.chooseBay(0);
    p.click(control::Selection);
    p.click(control::Gradient);
    p.click(control::Run);
}

QString described(const QLineEdit& edit)
{
    return edit.objectName() + QStringLiteral(" \"") + edit.text() + QStringLiteral("\"");
}

}  // namespace

class NumberEditsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        writeScaledExample(folder.path(), kMillimetres);
        program = std::make_unique<Program>();
        Program& p = *program;
        p.readWing(folder.filePath("wing_bays.dat"), folder.filePath("wing_mesh.dat"));
        QVERIFY(p.messageTexts().isEmpty());
    }
    void cleanup() { program.reset(); }

    void bayValuesShowWholeAndAreReadBackWhole();
    void everyNumberWrittenShowsItsStart();
    void sevenDigitIdsAndMillimetreInertiasShowWhole();
    void idNumbersTypedAreToldWhenAMeshReadSetsThemBack();
    void heavyGridMassesShowWholeInThePanelsFont();

private:
    std::unique_ptr<Program> program;
    QTemporaryDir folder;
};

// Bay 1 of the example in millimetres: the box, the CG and the inertias show
// whole, the panel widened for them; RUN takes the box back from the edits as
// it was shown.
void NumberEditsTest::bayValuesShowWholeAndAreReadBackWhole()
{
    Program& p = *program;
    p.chooseBay(0);
    const struct {
        int id;
        double value;
        bool whole;
    } shown[] = {
        {control::Mass, 120.0, true},
        {control::CgX, 750.0, true},
        {control::CgY, 1500.0, true},
        {control::CgZ, 20.0, true},
        {control::Ixx, 180032000.0, true},
        {control::Iyy, 52532000.0, true},
        {control::Izz, 232500000.0, true},
        {control::ToleranceIxx, 10.0, true},
        {control::clipEdits[0], -250.0, true},
        {control::clipEdits[1], 2250.0, true},
        {control::clipEdits[2], -250.0, true},
        {control::clipEdits[3], 3250.0, true},
        {control::clipEdits[4], -250.0, true},
        {control::clipEdits[5], 250.0, true},
    };
    for (const auto& field : shown) {
        const QLineEdit& edit = *p.edit(field.id);
        QCOMPARE(common::typedReal(edit.text().toStdString()), std::optional<double>(field.value));
        QVERIFY2(field.whole ? showsWholeText(edit) : showsItsStart(edit),
                 qPrintable(described(edit)));
    }

    p.click(control::Selection);
    p.click(control::Gradient);
    p.click(control::Run);
    const ponderel::Bay& bay = p.model().bays[0];
    QCOMPARE(bay.boxMin, (std::array<float, 3>{-250.0f, -250.0f, -250.0f}));
    QCOMPARE(bay.boxMax, (std::array<float, 3>{2250.0f, 3250.0f, 250.0f}));
    QCOMPARE(p.listed(control::ResultList).value(0), QStringLiteral("Mass:    120.000"));
}

// Every number edit of the panel, after the commands that fill them: a bay
// shown, a slider moved, SELECTION, RUN, a GRID picked. What the program shows
// shows whole, what the user types from its start.
void NumberEditsTest::everyNumberWrittenShowsItsStart()
{
    Program& p = *program;
    p.chooseBay(0);
    p.click(control::clipMinusButtons[1]);
    p.click(control::Selection);
    p.click(control::Gradient);
    p.click(control::Run);
    emit p.window.viewPanel()->gridPicked(1001);
    int checked = 0;
    for (const QLineEdit* edit : p.panel().findChildren<QLineEdit*>()) {
        if (!holdsANumber(*edit))
            continue;
        QVERIFY2(!edit->text().isEmpty(), qPrintable(described(*edit)));
        QVERIFY2(edit->isReadOnly() ? showsWholeText(*edit) : showsItsStart(*edit), qPrintable(described(*edit)));
        ++checked;
    }
    QVERIFY(checked > 0);
}

// A company mesh numbers its GRIDs with 7 digits and gives inertias in kg mm^2:
// after RUN every id and number the program shows in the panel shows whole,
// one typed whole in its tooltip where its field is narrower (the result list's
// Error column too).
void NumberEditsTest::sevenDigitIdsAndMillimetreInertiasShowWhole()
{
    QTemporaryDir company;
    QVERIFY(company.isValid());
    writeScaledExample(company.path(), kMillimetres, 1.0, 1000000);
    Program p;
    fitBayOneOfTheExampleIn(company, p);
    QVERIFY(p.messageTexts().isEmpty());
    QCOMPARE(p.edit(control::SmallerMassGrid)->text().trimmed(), QStringLiteral("1001005"));

    for (const QLineEdit* edit : p.panel().findChildren<QLineEdit*>()) {
        if (!holdsANumber(*edit) || showsWholeText(*edit))
            continue;
        QVERIFY2(!edit->isReadOnly(), qPrintable(described(*edit)));
        QVERIFY2(edit->toolTip() == edit->text().trimmed(), qPrintable(described(*edit)));
    }
    for (int id : {int(control::GridList), int(control::ResultList)}) {
        const auto* list = p.control<QListWidget>(id);
        QVERIFY(list->count() > 0);
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const int room = list->viewport()->width() - 2 * list->frameWidth();
            const bool whole = list->fontMetrics().horizontalAdvance(item->text()) <= room;
            QVERIFY2(whole || item->toolTip() == item->text().trimmed(), qPrintable(item->text()));
        }
    }
}

// A mesh read sets "CONM2" and "Right side GRID" to the numbers every mesh
// starts from; the user who typed others is told, and nobody else.
void NumberEditsTest::idNumbersTypedAreToldWhenAMeshReadSetsThemBack()
{
    Program& p = *program;
    const auto readMesh = [&] {
        p.ui.messages.clear();
        p.chooseFile(control::ChooseFem, folder.filePath("wing_mesh.dat"));
        p.click(control::ReadFem);
    };
    readMesh();
    QCOMPARE(p.messageTexts(), QStringList());

    p.type(control::Conm2Base, QStringLiteral("1000000"));
    readMesh();
    QCOMPARE(p.edit(control::Conm2Base)->text(), QStringLiteral("10000000"));
    QCOMPARE(p.messageTexts(),
             QStringList{QStringLiteral(
                 "Reading the FEM mesh sets \"CONM2\" to 10000000 (it held 1000000), the numbers "
                 "every mesh starts from. Type yours again if the files of this mesh are to use "
                 "them.")});

    p.type(control::Conm2Base, QStringLiteral(" 10000000 "));
    p.type(control::RightSideOffset, QStringLiteral("2000000"));
    readMesh();
    QCOMPARE(p.edit(control::RightSideOffset)->text(), QStringLiteral("1000000"));
    QCOMPARE(p.messageTexts(),
             QStringList{QStringLiteral(
                 "Reading the FEM mesh sets \"Right side GRID\" to 1000000 (it held 2000000), the "
                 "numbers every mesh starts from. Type yours again if the files of this mesh are "
                 "to use them.")});
}

// The example's masses ten thousand times theirs: the masses and inertias the
// panel shows, up to the heaviest GRID's "119396.078", show whole in the
// panel's own font; the panel widened, the window with it, the view as it was.
void NumberEditsTest::heavyGridMassesShowWholeInThePanelsFont()
{
    QTemporaryDir heavy;
    QVERIFY(heavy.isValid());
    writeScaledExample(heavy.path(), 1.0, 10000.0);
    Program p;
    const QSize viewSize = p.window.viewPanel()->size();
    const int panelWidth = p.panel().width();
    fitBayOneOfTheExampleIn(heavy, p);
    QCOMPARE(p.edit(control::BiggerMass)->text(), QStringLiteral("119396.078"));

    for (int id : {control::Mass, control::Ixx, control::Iyy, control::Izz, control::SmallerMass,
                   control::SmallerMassGrid, control::BiggerMass, control::BiggerMassGrid})
        QVERIFY2(showsWholeText(*p.edit(id)), qPrintable(described(*p.edit(id))));
    QVERIFY(p.panel().width() > panelWidth);
    QCOMPARE(p.window.viewPanel()->size(), viewSize);
    QVERIFY(p.panel().geometry().right() < p.window.centralWidget()->width());
}

QTEST_MAIN(NumberEditsTest)
#include "test_ponderel_number_edits.moc"
