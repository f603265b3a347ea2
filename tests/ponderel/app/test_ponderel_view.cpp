// The view "FEM": picking a GRID with the right button, by the projection the
// view draws with, and the mesh, the bay and its GRIDs on screen.

#include <memory>
#include <utility>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ponderel/app/view_panel.h"
#include "ponderel/core/grid_picking.h"
#include "tests/gui/screenshot.h"
#include "tests/ponderel/app/ponderel_program.h"
#include "views/gl_view_widget.h"

using ponderel_test::Program;
using testing_support::litBounds;
namespace control = ponderel_app::control;

namespace {

// Where the mouse must be, pixels from the upper left, to sit on a model point.
QPoint mouseOn(const ponderel_app::ViewPanel& view, const aero::VertexC3F& point)
{
    const ponderel::ViewCamera camera = view.camera();
    const ponderel::WindowPoint w = ponderel::projectToWindow(camera, point.x, point.y, point.z);
    return QPoint(qRound(w.x), qRound(camera.viewportHeight - w.y));
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        program->readPlate();
        program->chooseBay(0);
        views::GlView& camera = program->objects.glView;
        camera.zoom = 5;
        camera.rotX = 20;
        camera.rotY = -30;
        camera.panX = 3;
    }
    void cleanup() { program.reset(); }

    void pureProjectionPicksWhatTheGlCameraPicks();
    void rightClickOnAGridPutsItsIdIntoTheGridEdit();
    void viewShowsTheMeshAndTheBaysGrids();
    void leftDragTurnsTheCameraAndShiftZooms();
    void meshAndChosenBayAreFramed();
    void aTurnedMeshIsDrawnWholeInAnyLengthUnit();
    void exampleWingBayFittedByGradient();

private:
    ponderel_app::ViewPanel& view() { return *program->window.viewPanel(); }

    std::unique_ptr<Program> program;
};

void ViewTest::pureProjectionPicksWhatTheGlCameraPicks()
{
    views::GlViewWidget* gl = view().glWidget();
    gl->grabFramebuffer();  // a frame with this camera
    const auto& points = program->window.displayArrays().gridPoints;
    const int count = int(points.count);
    QCOMPARE(count, 5);
    for (int i = 0; i < count; ++i) {
        const QPoint mouse = mouseOn(view(), points.vertices[std::size_t(i)]);
        const std::size_t pure = ponderel::pickPoint(view().camera(), {points.vertices.data(),
                                                                       points.count},
                                                     mouse.x(), mouse.y(), 4, 4);
        QCOMPARE(int(pure), i);
        QCOMPARE(gl->pickPoint(points.vertices.data(), count, mouse, 4, 4), i);
    }
    const QPoint away(3, 3);
    QCOMPARE(gl->pickPoint(points.vertices.data(), count, away, 4, 4), count);
}

void ViewTest::rightClickOnAGridPutsItsIdIntoTheGridEdit()
{
    views::GlViewWidget* gl = view().glWidget();
    const auto& points = program->window.displayArrays().gridPoints;
    program->type(control::GridNumber, QStringLiteral("keep"));
    QTest::mouseClick(gl, Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(program->edit(control::GridNumber)->text(), QStringLiteral("keep"));

    QTest::mouseClick(gl, Qt::RightButton, {}, mouseOn(view(), points.vertices[2]));
    QCOMPARE(program->edit(control::GridNumber)->text(), QStringLiteral("     103"));
    program->click(control::Add);
    QCOMPARE(program->listed(control::GridList), QStringList{"     103"});
}

void ViewTest::viewShowsTheMeshAndTheBaysGrids()
{
    program->click(control::Selection);
    const QImage frame = view().glWidget()->grabFramebuffer();
    int red = 0, green = 0, white = 0, yellow = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c(frame.pixel(x, y));
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;  // seen through the box
            green += c == QColor(0, 255, 0);
            white += c.red() > 180 && c.green() > 180 && c.blue() > 180;
            yellow += c == QColor(255, 255, 0);
        }
    }
    QVERIFY(red > 0);     // GRIDs 101-104 carry the bay's mass
    QVERIFY(green > 0);   // GRID 105 does not
    QVERIFY(white > 0);   // the CQUAD4's edges
    QVERIFY(yellow > 0);  // the CBAR and the target cg
}

void ViewTest::leftDragTurnsTheCameraAndShiftZooms()
{
    views::GlViewWidget* gl = view().glWidget();
    const auto move = [gl](QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), gl->mapToGlobal(QPointF(at)),
                          Qt::NoButton, buttons, keys);
        QCoreApplication::sendEvent(gl, &event);
    };
    views::GlView& camera = program->objects.glView;
    move(QPoint(100, 100), Qt::NoButton, Qt::NoModifier);
    move(QPoint(110, 105), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(camera.rotX, 30.0f);
    QCOMPARE(camera.rotY, -25.0f);
    move(QPoint(130, 105), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(camera.zoom, 7.0f);
}

void ViewTest::meshAndChosenBayAreFramed()
{
    program = std::make_unique<Program>();
    program->readPlate();
    // The plate runs 4 along x, up the screen, and 2 across: it fills 90 % of
    // the height, in the middle.
    const QImage frame = view().glWidget()->grabFramebuffer();
    const QRect lit = litBounds(frame);
    QVERIFY2(lit.height() > 0.85 * frame.height(), qPrintable(QString::number(lit.height())));
    QVERIFY(lit.height() < frame.height());
    QVERIFY(qAbs(lit.center().y() - frame.height() / 2) < 0.03 * frame.height());
    QVERIFY(qAbs(lit.center().x() - frame.width() / 2) < 0.03 * frame.width());

    // Bay 1: the plate and the bay's box (-0.5 to 2.5 in x and y), turned by
    // the user, about the bay's cg (1, 1, 0): the plate's far edge at x = 4
    // reaches farthest.
    program->objects.glView.rotX = 20;
    program->objects.glView.rotY = -30;
    program->chooseBay(0);
    const ponderel::ViewCamera camera = view().camera();
    const ponderel::Bay& bay = program->model().bays[0];
    QCOMPARE(camera.pivot, bay.cg);
    const std::array<float, 3> low{-0.5f, -0.5f, -0.5f}, high{4, 2.5f, 0.5f};
    double top = 0, bottom = camera.viewportHeight, left = camera.viewportWidth, right = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const ponderel::WindowPoint w = ponderel::projectToWindow(
            camera, (corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
            (corner & 4) ? high[2] : low[2]);
        top = qMax(top, w.y);
        bottom = qMin(bottom, w.y);
        left = qMin(left, w.x);
        right = qMax(right, w.x);
    }
    QVERIFY(bottom >= 0 && left >= 0);
    QVERIFY(top <= camera.viewportHeight && right <= camera.viewportWidth);
    // The cg stays in the middle, so the farthest corner sets the size.
    const double reach = qMax(qMax(top - camera.viewportHeight / 2.0,
                                   camera.viewportHeight / 2.0 - bottom) /
                                  camera.viewportHeight,
                              qMax(right - camera.viewportWidth / 2.0,
                                   camera.viewportWidth / 2.0 - left) /
                                  camera.viewportWidth);
    QVERIFY2(qAbs(reach - 0.45) < 0.01, qPrintable(QString::number(reach)));
    QVERIFY(litBounds(view().glWidget()->grabFramebuffer()).isValid());
}

// The plate in metres and in units 10,000 times smaller (a plate 40 m long
// given in millimetres), framed and then turned so that it reaches deep into
// the screen: both are drawn whole, as large on the screen.
void ViewTest::aTurnedMeshIsDrawnWholeInAnyLengthUnit()
{
    QTemporaryDir folder;
    const auto turnedFrame = [&](int scale) {
        QFile plate(ponderel_test::fixture("plate_mesh.dat"));
        if (!plate.open(QIODevice::ReadOnly))
            return QRectF();
        QString text;
        for (const QString& line : QString::fromLatin1(plate.readAll()).split(QLatin1Char('\n'))) {
            QString card = line;
            if (card.startsWith(QStringLiteral("GRID ")))
                for (int field = 3; field < 6; ++field) {
                    const double x = card.mid(8 * field, 8).trimmed().toDouble() * scale;
                    card.replace(8 * field, 8, QStringLiteral("%1.").arg(x, 7, 'f', 0));
                }
            text += card + QLatin1Char('\n');
        }
        const QString path = folder.filePath(QStringLiteral("plate_%1.dat").arg(scale));
        QFile scaled(path);
        if (!scaled.open(QIODevice::WriteOnly) || scaled.write(text.toLatin1()) < 0)
            return QRectF();
        scaled.close();
        program = std::make_unique<Program>();
        program->click(control::Wing);
        program->chooseFile(control::ChooseFem, path);
        program->click(control::ReadFem);
        views::GlView& camera = program->objects.glView;
        camera.rotX = 40;
        camera.rotY = -60;
        const QImage frame = view().glWidget()->grabFramebuffer();
        const QRect lit = litBounds(frame);
        return QRectF(double(lit.x()) / frame.width(), double(lit.y()) / frame.height(),
                      double(lit.width()) / frame.width(), double(lit.height()) / frame.height());
    };
    const QRectF metres = turnedFrame(1);
    QVERIFY(metres.height() > 0.2);
    const QRectF small = turnedFrame(10000);
    for (const auto& [m, s] : {std::pair{metres.left(), small.left()}, {metres.right(), small.right()},
                               {metres.top(), small.top()}, {metres.bottom(), small.bottom()}})
        QVERIFY2(qAbs(m - s) < 0.01, qPrintable(QStringLiteral("%1 against %2").arg(s).arg(m)));
}

// The README's picture (with SCREENSHOT_DIR set): the example wing with its
// inner bay fitted by the "Gradient" method.
void ViewTest::exampleWingBayFittedByGradient()
{
    program = std::make_unique<Program>();
    Program& p = *program;
    const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/ponderel/");
    p.readWing(examples + "wing_bays.dat", examples + "wing_mesh.dat");
    // Turned a little, as a drag would, before the bay is chosen.
    p.objects.glView.rotX = 30;
    p.objects.glView.rotY = -20;
    p.chooseBay(0);
    p.click(control::Selection);
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("      15"));
    p.click(control::Gradient);
    p.click(control::Run);
    QCOMPARE(p.listed(control::ResultList).size(), 8);
    QVERIFY(p.ui.messages.empty());
    const QImage frame = view().glWidget()->grabFramebuffer();
    QVERIFY(litBounds(frame).isValid());
    testing_support::saveScreenshot(view().glWidget(), frame, "ponderel.png");
}

QTEST_MAIN(ViewTest)
#include "test_ponderel_view.moc"
