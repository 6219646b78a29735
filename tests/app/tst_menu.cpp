/*
 * Tests Menu, the main window that holds the program's other windows in an MDI area. It covers the
 * title built from the current company, the shape of the menu bar and tool buttons, and the notice
 * shown when a company is needed. It also covers the status bar, how MostrarVentana keeps one
 * frame per window and how the exit closes them all. Entries that start outside programs are
 * tested by replacing Menu::IniciarPrograma and PATH. Each test gets a database from
 * prueba::BaseDePrueba, loads the window with MDIForm_Load and checks what msgbox_prueba recorded.
 * VentanasCargadas counts the main window, so one open form makes it 2.
 */
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "app/Menu.h"
#include "app/SelEmpresa.h"
#include "common/Globales.h"
#include "declaration/frmDecJurada.h"
#include "masterdata/Empleos.h"
#include "masterdata/frmActSueld.h"
#include "masterdata/frmCategoria.h"
#include "masterdata/frmPrestamos.h"
#include "platform/MsgBox.h"
#include "platform/Ventana.h"
#include "support/BaseDePrueba.h"
#include "utilities/About.h"
#include "utilities/ImpreArc.h"
#include "utilities/backup.h"

using namespace zul;

namespace {

const QString kTitulo = QStringLiteral("ZUL - Telvaro Declaración Jurada");

// Reads the label named Panel<n> among the window's children.
QString TextoPanel(const Menu& m, int n) {
    return m.findChild<QLabel*>(QStringLiteral("Panel%1").arg(n))->text();
}

// A window that would rather not close: the exit closes it all the same.
class Terca : public QWidget {
  public:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// Puts a fake program on PATH for the calculator and help tests.
struct Path {
    // Members are built in declaration order, so this holds the caller's PATH before the
    // constructor replaces it.
    QByteArray antes = qgetenv("PATH");
    QTemporaryDir dir;
    // PATH holds only the temporary folder, so only the listed names can be found, and an empty
    // list leaves nothing to find. Each program is a shell script that exits with 0.
    explicit Path(const QStringList& programas) {
        for (const QString& p : programas) {
            QFile f(dir.filePath(p));
            if (!f.open(QIODevice::WriteOnly)) qFatal("no se puede crear el programa");
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            // Owner execute permission lets a lookup on PATH accept the script.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    // PATH comes back before the folder and its scripts are removed.
    ~Path() { qputenv("PATH", antes); }
};

}  // namespace

class TstMenu : public QObject {
    Q_OBJECT
  private slots:
    void titulo_data();
    void titulo();
    void arbolDelMenuYBarra();
    void guardiaDeEmpresa();
    void barraDeEstado();
    void unaVentanaPorClaseYCierrePropio();
    void salirCierraTodasLasVentanas();
    void abreLaDeclaracionYLaSeleccion();
    void calculadoraYAyuda();
    void abreLasUtilidades();
};

// sql sets emp_empresanro in the row with emp_id 0, which holds the stored current company.
// empresa is the IdEmpresa expected after loading. aviso is how the only message starts, or empty
// when none may appear. 2147483648 is one past the largest signed 32-bit value, so it cannot
// become IdEmpresa.
void TstMenu::titulo_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("sin empresa") << "" << 0 << kTitulo << "";
    QTest::newRow("cero") << "UPDATE Empresa SET emp_empresanro=0 WHERE emp_id=0" << 0 << kTitulo
                          << "";
    QTest::newRow("con empresa") << "UPDATE Empresa SET emp_empresanro=5 WHERE emp_id=0" << 5
                                 << kTitulo + " - Empresa: 5 - D'Angelo Hnos."
                                 << "";
    // The stored company was deleted: it stays current, the title shows none.
    QTest::newRow("borrada") << "UPDATE Empresa SET emp_empresanro=7 WHERE emp_id=0" << 7 << kTitulo
                             << "";
    // Beyond the companies' numbers: none is current, and the clerk is told why.
    QTest::newRow("número de 32 bits sin signo")
        << "UPDATE Empresa SET emp_empresanro=2147483648 WHERE emp_id=0" << 0 << kTitulo
        << "La empresa actual de los datos del estudio tiene en el archivo el número 2147483648";
}

void TstMenu::titulo() {
    QFETCH(QString, sql);
    QFETCH(int, empresa);
    QFETCH(QString, titulo);
    QFETCH(QString, aviso);
    prueba::BaseDePrueba base;
    // Company 5 exists in every row; only the rows that point the stored company at it show its
    // name in the title.
    base.ejecutar("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (5, 'D''Angelo Hnos.')");
    if (!sql.isEmpty()) base.ejecutar(sql);
    Menu m;
    QVERIFY(m.MDIForm_Load());
    QCOMPARE(IdEmpresa, empresa);
    QCOMPARE(m.windowTitle(), titulo);
    const auto mensajes = msgbox_prueba::mostrados();
    QCOMPARE(mensajes.size(), aviso.isEmpty() ? 0 : 1);
    if (!aviso.isEmpty()) QVERIFY(mensajes[0].texto.startsWith(aviso));
}

// Checks structure by object name: the top menu's order, separators inside mnuZUL written as '-',
// and two entries that stay hidden and disabled.
void TstMenu::arbolDelMenuYBarra() {
    prueba::BaseDePrueba base;
    Menu m;
    QStringList arriba;
    for (QAction* a : m.menuBar()->actions()) arriba << a->objectName();
    QCOMPARE(arriba, QStringList({"mnuZUL", "mutil", "mayuda", "macerca", "mnuSalir"}));
    QStringList zul;
    for (QAction* a : m.findChild<QMenu*>("mnuZUL")->actions())
        zul << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(zul,
             QStringList({"mnuEmpresa", "-", "mnuEmpresas", "mnuSelEmpresa", "-", "mnuCategorias",
                          "mEmpleos", "mnuActSueld", "mActSueld", "-", "mnuEmpleados", "-",
                          "mnuPrestamos", "-", "mnuDDJJ", "mEnviarMail"}));
    for (const char* oculta : {"mActSueld", "mEnviarMail"}) {
        QAction* a = m.findChild<QAction*>(oculta);
        QVERIFY(!a->isVisible());
        QVERIFY(!a->isEnabled());
    }
    QCOMPARE(m.findChild<QAction*>("mnuActSueld")->text(),
             QStringLiteral("Actualización de Sueldos "));
    // No action anywhere in the window has a keyboard shortcut.
    for (QAction* a : m.findChildren<QAction*>()) QVERIFY(a->shortcut().isEmpty());
    const QStringList tips = {"Declaración Jurada", "Empleados", "Préstamos", "Cambiar Empresa",
                              "Salir del Sistema"};
    // The five tool buttons Image1 to Image5 each carry their tip and an icon.
    for (int i = 0; i < 5; ++i) {
        auto* b = m.findChild<QToolButton*>(QStringLiteral("Image%1").arg(i + 1));
        QVERIFY(b);
        QCOMPARE(b->toolTip(), tips[i]);
        QVERIFY(!b->icon().isNull());
    }
    // Left to right: change company, employees, loans, declaration, exit.
    QStringList orden = {"Image4", "Image2", "Image3", "Image1", "Image5"};
    for (int i = 1; i < orden.size(); ++i)
        QVERIFY(m.findChild<QToolButton*>(orden[i - 1])->x() <
                m.findChild<QToolButton*>(orden[i])->x());
    QVERIFY(m.findChild<QLabel*>("ImgContable"));
}

// No company is current after loading. Loans open anyway, while the declaration and employees
// answer with a notice, whether reached by menu, button or direct call.
void TstMenu::guardiaDeEmpresa() {
    prueba::BaseDePrueba base;
    Menu m;
    QVERIFY(m.MDIForm_Load());
    // Loans open without a company, one window however often asked for.
    m.findChild<QAction*>("mnuPrestamos")->trigger();
    m.findChild<QToolButton*>("Image3")->click();
    QVERIFY(VentanaCargada<frmPrestamos>());
    // The main window plus one loans window: the button brought forward the window the menu had
    // opened.
    QCOMPARE(VentanasCargadas(), 2);
    m.findChild<QAction*>("mnuDDJJ")->trigger();
    m.findChild<QToolButton*>("Image1")->click();
    m.mnuEmpleados_Click();
    m.Image2_Click();
    const auto avisos = msgbox_prueba::mostrados();
    QCOMPARE(avisos.size(), 4);
    const QString ddjj = QStringLiteral(
        "Antes de Ingresar a la Declaración Jurada debe primero Seleccionar una Empresa");
    QCOMPARE(avisos[0].texto, ddjj);
    QCOMPARE(avisos[1].texto, ddjj);
    QCOMPARE(avisos[2].texto,
             QStringLiteral("Antes de Ingresar un Empleado debe primero Seleccionar una Empresa"));
    // The button's text lacks one word of the menu's, which tells the two paths apart.
    QCOMPARE(avisos[3].texto,
             QStringLiteral("Antes de Ingresar un Empleado debe Seleccionar una Empresa"));
    for (const auto& a : avisos) {
        QCOMPARE(a.estilo, 64);
        QCOMPARE(a.titulo, QStringLiteral("AVISO"));
    }
    msgbox_prueba::limpiar();
    // Setting IdEmpresa directly is enough to pass the guard: the same four calls now show
    // nothing.
    IdEmpresa = 3;
    m.mnuDDJJ_Click();
    m.Image1_Click();
    m.mnuEmpleados_Click();
    m.Image2_Click();
    QVERIFY(msgbox_prueba::mostrados().isEmpty());
}

void TstMenu::barraDeEstado() {
    prueba::BaseDePrueba base;
    Menu m;
    QVERIFY(m.MDIForm_Load());
    // The executable's last modification date, in dd/MM/yyyy, is what panel 1 must show after the
    // fixed prefix.
    const QString fecha = QFileInfo(QCoreApplication::applicationFilePath())
                              .lastModified()
                              .toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(TextoPanel(m, 1), QStringLiteral("Fecha última atualización: ") + fecha);
    // Panel 2 shows the database's folder; the window's own TextoPanel then replaces a panel's
    // text.
    QCOMPARE(TextoPanel(m, 2), base.carpeta());
    QCOMPARE(m.findChild<QLabel*>("Panel2")->toolTip(), QStringLiteral("Ruta Acceso"));
    m.TextoPanel(1, QStringLiteral("otro"));
    QCOMPARE(TextoPanel(m, 1), QStringLiteral("otro"));
}

void TstMenu::unaVentanaPorClaseYCierrePropio() {
    prueba::BaseDePrueba base;
    Menu m;
    QVERIFY(m.MDIForm_Load());
    m.show();
    QCOMPARE(VentanaPrincipal(), &m);
    QCOMPARE(VentanasCargadas(), 1);
    auto* a = new QWidget;
    // a gets a size before being shown, so the test can see that the frame keeps it.
    a->resize(300, 200);
    auto* b = new QWidget;
    MostrarVentana(a);
    MostrarVentana(b);
    QCOMPARE(VentanasCargadas(), 3);
    QCOMPARE(m.Area()->activeSubWindow()->widget(), b);
    // The window keeps its own size inside its frame.
    QCOMPARE(a->size(), QSize(300, 200));
    // Shown again: the same window comes to the front, no second frame.
    MostrarVentana(a);
    QCOMPARE(m.Area()->subWindowList().size(), 2);
    QCOMPARE(m.Area()->activeSubWindow()->widget(), a);
    // A window that closes itself takes its frame along.
    QPointer<QMdiSubWindow> marco = m.Area()->activeSubWindow();
    // a lacks WA_DeleteOnClose, so it outlives its close; its frame still goes, and QTRY_ waits
    // for that deferred removal before the count drops.
    a->close();
    QTRY_VERIFY(!marco);
    QCOMPARE(VentanasCargadas(), 2);
    // With WA_DeleteOnClose the window itself is deleted, and the count follows it down to the
    // main window alone.
    b->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> pb(b);
    b->close();
    QTRY_VERIFY(!pb);
    QTRY_COMPARE(VentanasCargadas(), 1);
}

void TstMenu::salirCierraTodasLasVentanas() {
    prueba::BaseDePrueba base;
    // On the heap so it can be deleted after the exit; the Terca among the windows refuses to
    // close, yet must not stay visible.
    auto* m = new Menu;
    QVERIFY(m->MDIForm_Load());
    m->show();
    QList<QPointer<QWidget>> ventanas;
    for (int i = 0; i < 2; ++i) {
        ventanas << new QWidget;
        MostrarVentana(ventanas.last());
    }
    ventanas << new Terca;
    MostrarVentana(ventanas.last());
    QCOMPARE(VentanasCargadas(), 4);
    m->findChild<QAction*>("mnuSalir")->trigger();
    QVERIFY(!m->isVisible());
    // Deferred deletions are carried out here, so a window the exit deleted is seen as gone, not
    // pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& v : ventanas) QVERIFY(!v || !v->isVisible());
    QCOMPARE(VentanasCargadas(), 1);  // only the (hidden) main window object remains
    delete m;

    // The exit image closes the main window too.
    Menu otro;
    QVERIFY(otro.MDIForm_Load());
    otro.show();
    MostrarVentana(new QWidget);
    otro.findChild<QToolButton*>("Image5")->click();
    QVERIFY(!otro.isVisible());
    QVERIFY(otro.Area()->subWindowList().isEmpty());
}

// The declaration (behind the company guard), the company selection, the categories and the
// salary scale open in the frame, one window of each kind however often they are asked for.
void TstMenu::abreLaDeclaracionYLaSeleccion() {
    prueba::BaseDePrueba base;
    // Company 3 is created and made current through emp_empresanro, so the guard lets the
    // declaration open.
    base.ejecutar("insert into Empresa(Emp_Id,Emp_Nombre,Emp_CUIT) values(3,'Acme SA','')");
    base.ejecutar("update empresa set emp_empresanro= 3 where emp_id=0");
    Menu m;
    QVERIFY(m.MDIForm_Load());
    m.show();
    QCOMPARE(IdEmpresa, 3);
    m.findChild<QAction*>("mnuDDJJ")->trigger();
    m.findChild<QToolButton*>("Image1")->click();
    QVERIFY(VentanaCargada<frmDecJurada>());
    QCOMPARE(VentanasCargadas(), 2);
    // The main window grew to show it, as far as the screen allows; the rest scrolls.
    const QSize marco = VentanaCargada<frmDecJurada>()->parentWidget()->size();
    const QSize pantalla = m.screen()->availableGeometry().size();
    const QSize visible = m.Area()->viewport()->size();
    // In each dimension either the viewport holds the whole frame, or the main window has reached
    // the screen's available size, with 2 pixels of slack.
    QVERIFY(visible.width() >= marco.width() || m.frameGeometry().width() >= pantalla.width() - 2);
    QVERIFY(visible.height() >= marco.height() ||
            m.frameGeometry().height() >= pantalla.height() - 2);
    QCOMPARE(m.Area()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Changing company by button and then by menu opens a single SelEmpresa, which ends up in
    // front.
    m.findChild<QToolButton*>("Image4")->click();
    m.findChild<QAction*>("mnuSelEmpresa")->trigger();
    QVERIFY(VentanaCargada<SelEmpresa>());
    QCOMPARE(VentanasCargadas(), 3);
    QCOMPARE(m.Area()->activeSubWindow()->widget(), VentanaCargada<SelEmpresa>());
    QAction* categorias = m.findChild<QAction*>("mnuCategorias");
    QVERIFY(categorias->isEnabled());
    // Each master-data entry is triggered twice and must add exactly one window.
    categorias->trigger();
    categorias->trigger();
    QVERIFY(VentanaCargada<frmCategoria>());
    QCOMPARE(VentanasCargadas(), 4);
    QCOMPARE(m.Area()->activeSubWindow()->widget(), VentanaCargada<frmCategoria>());
    QAction* empleos = m.findChild<QAction*>("mEmpleos");
    QVERIFY(empleos->isEnabled());
    empleos->trigger();
    empleos->trigger();
    QVERIFY(VentanaCargada<Empleos>());
    QCOMPARE(VentanasCargadas(), 5);
    QAction* actualizar = m.findChild<QAction*>("mnuActSueld");
    QVERIFY(actualizar->isEnabled());
    actualizar->trigger();
    actualizar->trigger();
    QVERIFY(VentanaCargada<frmActSueld>());
    QCOMPARE(VentanasCargadas(), 6);
    QVERIFY(msgbox_prueba::mostrados().isEmpty());
    m.close();
}

void TstMenu::calculadoraYAyuda() {
    prueba::BaseDePrueba base;
    Menu m;
    QVERIFY(m.MDIForm_Load());
    QStringList iniciados;
    bool arranca = true;
    // Records 'program arguments' instead of starting anything; arranca decides whether the start
    // reports success.
    Menu::IniciarPrograma = [&](const QString& p, const QStringList& args) {
        iniciados << QFileInfo(p).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        return arranca;
    };
    {
        Path path({QStringLiteral("xcalc"), QStringLiteral("galculator")});
        m.findChild<QAction*>("mcalculadora")->trigger();
        // With both calculators on PATH, galculator is started, with no arguments, hence the
        // trailing space.
        QCOMPARE(iniciados, QStringList({"galculator "}));
        arranca = false;
        // A start that reports failure ends in one message.
        m.mcalculadora_Click();
        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        QCOMPARE(msgbox_prueba::mostrados()[0].estilo, 48);
    }
    {
        Path path({});
        msgbox_prueba::limpiar();
        // With no calculator on PATH at all, the message names the calculator.
        m.mcalculadora_Click();
        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        QVERIFY(msgbox_prueba::mostrados()[0].texto.contains("calculadora"));
    }
    iniciados.clear();
    arranca = true;
    const QString ayuda = base.carpeta() + QStringLiteral("/AyudaDJZUL.html");
    {
        Path path({QStringLiteral("xdg-open")});
        msgbox_prueba::limpiar();
        // The help file in the database's folder does not exist yet, so nothing is started and the
        // message gives its full path.
        m.findChild<QAction*>("mayuda")->trigger();  // no help file yet
        QCOMPARE(iniciados.size(), 0);
        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        QVERIFY(msgbox_prueba::mostrados()[0].texto.contains(ayuda));
        QFile f(ayuda);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        msgbox_prueba::limpiar();
        // Once the file exists, even empty, it is handed to xdg-open.
        m.mayuda_Click();
        QCOMPARE(iniciados, QStringList({"xdg-open " + ayuda}));
        QVERIFY(msgbox_prueba::mostrados().isEmpty());
    }
    {
        Path path({});
        // Without xdg-open on PATH, the help request ends in one message.
        m.mayuda_Click();
        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
    }
    // The main window stays usable after every failed start.
    QVERIFY(m.isEnabled());
}

// The printer choice, the backup and the about box: enabled, one window of each kind.
void TstMenu::abreLasUtilidades() {
    prueba::BaseDePrueba base;
    Menu m;
    QVERIFY(m.MDIForm_Load());
    m.show();
    for (int vez = 0; vez < 2; ++vez) {
        // Two rounds over the three entries: the second round only brings each open window
        // forward.
        for (const char* entrada : {"mimpresora", "mcopia", "macerca"}) {
            QAction* a = m.findChild<QAction*>(entrada);
            QVERIFY(a->isEnabled());
            a->trigger();
        }
    }
    QVERIFY(VentanaCargada<ImpreArc>());
    QVERIFY(VentanaCargada<backup>());
    // The about box was triggered last, so it is the active window.
    QCOMPARE(m.Area()->activeSubWindow()->widget(), VentanaCargada<About>());
    // The main window plus one window of each kind.
    QCOMPARE(VentanasCargadas(), 4);
    // The backup's warning, once: the second time the open window came to the front.
    QCOMPARE(msgbox_prueba::mostrados().size(), 1);
    m.close();
}

QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
