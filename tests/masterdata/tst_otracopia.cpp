// The maintenance windows while another copy of the program works on the same file: a record
// it deleted, a key changed on screen, a dependant saved while this copy deletes. The other copy
// is a plain SQLite connection of its own; what is stored is read back through one as well.

#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/Globales.h"
#include "masterdata/Empleos.h"
#include "masterdata/frmActSueld.h"
#include "masterdata/frmCategoria.h"
#include "masterdata/frmDatosEmpresa.h"
#include "masterdata/frmEmpleados.h"
#include "masterdata/frmEmpresas.h"
#include "masterdata/frmPrestamos.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"
#include "support/BaseDePrueba.h"
#include "support/Teclear.h"

using namespace zul;

namespace {

// Start of the message expected when the loaded record is gone. Each expected text is this start,
// then Recargar(ventana), then kSinCambios, so the trailing space separates it from the advice.
const QString kYaNoExiste = QStringLiteral(
    "El registro ya no existe: se eliminó (en otra ventana o en otra copia del programa) después "
    "de cargarlo. ");
// Start of the message expected when a row with the loaded key exists but its contents differ from
// what was loaded, as in the "reemplazada" and "cambiado" rows.
const QString kCambiado = QStringLiteral(
    "El registro cambió (en otra ventana o en otra copia del programa) después de cargarlo. ");
// Start of the message expected when the key on screen, or IdEmpresa, no longer matches the record
// loaded, even if a row with that key exists.
const QString kOtraClave =
    QStringLiteral("El código en pantalla (o la empresa actual) no es el del registro cargado. ");
// Ends every expected refusal. The leading space separates it from the advice sentence before it.
const QString kSinCambios = QStringLiteral(" No se realizó ningún cambio.");
// What the window says to do next.
QString Recargar(const QString& ventana) {
    // frmDatosEmpresa is loaded with no key typed, so its advice is to reopen the window rather
    // than cancel and search again.
    return ventana == "frmDatosEmpresa" ? QStringLiteral("Cierre la ventana y vuelva a abrirla.")
                                        : QStringLiteral("Presione Cancelar y vuelva a buscarlo.");
}

// Company 8 with employee 1 and loan 1 (six instalments); categories A, A'1 and C; scale row
// (10, A'1, 5).
void Datos(const prueba::BaseDePrueba& b) {
    // Company 8 is the IdEmpresa that Abrir sets, so each window finds employee 1, loan 1 and the
    // scale row under the current company.
    b.ejecutar(
        "INSERT INTO Empresa (Emp_Id, Emp_Nombre, Emp_Domicilio, Emp_Localidad, Emp_CUIT, "
        "Emp_Telefono, emp_fecini, emp_perjur, emp_rubro) VALUES (8, 'Ñandú D''Angelo SA', "
        "'Güemes 1234', 'Río Cuarto', '30-71234567-1', '4444', #03/15/2019#, 1, 5)");
    // The key A'1 holds a quote, written doubled inside the SQL literal. The Empleos rows type it
    // as A'1.
    b.ejecutar(
        "INSERT INTO Categoria VALUES ('A', 'Administrativo'), ('A''1', 'Auxiliar'), ('C', "
        "'Cajero')");
    // The only scale row. The Empleos rows load it through the key parts 10, A'1 and 5, so the
    // other copy's unfiltered "delete from Empleo" removes exactly the loaded record.
    b.ejecutar("INSERT INTO Empleo VALUES (10, 'A''1', 5, 'Cadete', 800)");
    b.ejecutar(
        "INSERT INTO Empleado VALUES (1, 'PEREZ JUAN', #02/01/1980#, '20-12345678-6', "
        "#03/15/2015#, 1000.5, 'A', 1, 0, 1, 0, NULL, 10, 1, 8, 'ok', 0, 8, 600, 400.5)");
    // Loan 1 belongs to employee 1. Its instalments below start in February 2025, which is why
    // prestamoDeclarado declares month 2 to reach the first one.
    b.ejecutar("INSERT INTO Prestamo VALUES (1, 1, 600, 6, #01/02/2025#, #02/10/2025#, 8)");
    // Instalment i falls due on the 10th of month i+1, padded to two digits: i=1 gives
    // #02/10/2025# and i=6 gives #07/10/2025#. The six instalments of 100 add up to 600.
    for (int i = 1; i <= 6; ++i)
        b.ejecutar(QString("INSERT INTO PrestamoCuota VALUES (1, %1, 1, 100, #%2/10/2025#, 8)")
                       .arg(i)
                       .arg(i + 1, 2, 10, QChar('0')));
}

// Another copy of the program: a connection of its own on the same file.
class OtraCopia {
  public:
    // A second connection on the test file, separate from the program's own. Its transactions and
    // write locks compete with the window's the way another process's would.
    explicit OtraCopia(const QString& ruta) {
        sqlite3_open(ruta.toUtf8().constData(), &db_);
        // The text keys' collation, as the program compares ASCII.
        sqlite3_create_collation(db_, "JET", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     // Case-insensitive over the shorter length (sqlite3_strnicmp
                                     // folds ASCII only), then the shorter text sorts first. For
                                     // example, "ab" against "ABC" compares equal over two bytes
                                     // and returns 2-3 = -1.
                                     const int r = sqlite3_strnicmp(static_cast<const char*>(a),
                                                                    static_cast<const char*>(b),
                                                                    std::min(na, nb));
                                     return r != 0 ? r : na - nb;
                                 });
    }
    // Closing the connection rolls back any transaction that ejecutar left open without a COMMIT.
    ~OtraCopia() { sqlite3_close(db_); }
    // sqlite3_exec runs every semicolon-separated statement and stops at the first error,
    // returning its code. A string starting with "BEGIN IMMEDIATE;" leaves the write lock held
    // after this call returns, until a later call sends COMMIT.
    int ejecutar(const QString& sql) {
        return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // Each row, its columns joined by "|".
    QStringList filas(const QString& sql) {
        // Reads every column as text. NULL yields an empty string, and a real value comes back in
        // SQLite's text form, so a stored salary of 1000 reads "1000.0", as leidoAlGrabar expects.
        QStringList r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList c;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                c << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            r << c.join('|');
        }
        // Finalizing releases the statement, so this connection holds no read lock once the rows
        // are returned.
        sqlite3_finalize(st);
        return r;
    }
    // Every row of the tables the windows write.
    QStringList tablas() {
        // Each row is prefixed with its table's name, so comparing two snapshots detects a row
        // added, removed or changed in any of these tables, including the declaration tables the
        // other copy writes.
        QStringList r;
        for (const QString t : {"Categoria", "Empleo", "Empresa", "Empleado", "Prestamo",
                                "PrestamoCuota", "DDJJ", "EmpleadoXDDJJ"})
            for (const QString& f : filas("select * from " + t)) r << t + '|' + f;
        return r;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Maps the name from a data row to a new window owned by the caller. Any name not listed gives
// frmDatosEmpresa.
Mantenimiento* Crear(const QString& ventana) {
    if (ventana == "frmCategoria") return new frmCategoria;
    if (ventana == "Empleos") return new Empleos;
    if (ventana == "frmEmpresas") return new frmEmpresas;
    if (ventana == "frmEmpleados") return new frmEmpleados;
    if (ventana == "frmPrestamos") return new frmPrestamos;
    if (ventana == "frmActSueld") return new frmActSueld;
    return new frmDatosEmpresa;
}

// The window, with the record of `clave` loaded: the key parts typed from the key box on, each
// left with Enter.
QPointer<Mantenimiento> Abrir(const QString& ventana, const QStringList& clave) {
    // The current company is set before the window is created, because Datos stores every record
    // under company 8. Rows that pick another company change IdEmpresa only after the load.
    IdEmpresa = 8;
    // A QPointer, so the later checks can tell whether the window deleted itself.
    QPointer<Mantenimiento> w = Crear(ventana);
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w)) qWarning("ventana inactiva");
    for (int i = 0; i < clave.size(); ++i) {
        // Key part i goes into the i-th box after CajaClave(). For Empleos, "10", "A'1" and "5"
        // fill three consecutive boxes.
        QLineEdit* caja = w->texto(w->CajaClave() + i);
        caja->setFocus();
        caja->selectAll();
        // The appended '\r' is the Enter that leaves the box. processEvents lets the window act on
        // it before the next part is typed.
        prueba::Teclear(caja, clave[i] + '\r');
        QApplication::processEvents();
    }
    // Drops any message shown while loading, so the later counts of one or two messages cover only
    // the save or the delete.
    msgbox_prueba::limpiar();
    return w;
}

// Collects the texts of the boxes among the first sixteen indices that exist, skipping those for
// which texto returns null. Two such lists compare the screen before and after a click.
QStringList Pantalla(const Mantenimiento* w) {
    QStringList t;
    for (int i = 0; i < 16; ++i)
        if (QLineEdit* c = w->texto(i)) t << c->text();
    return t;
}

// Selecting everything first makes the typing replace the box's text. No Enter or Tab is sent, so
// the box stays focused unless the text itself carries a key, as in leidoAlGrabar's "0=10\t".
void Escribir(Mantenimiento* w, int caja, const QString& texto) {
    w->texto(caja)->setFocus();
    w->texto(caja)->selectAll();
    prueba::Teclear(w->texto(caja), texto);
}

// processEvents lets the click's handling, and any message boxes it raises, finish before the test
// reads the outcome.
void Clic(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace

class TstOtraCopia : public QObject {
    Q_OBJECT

    // The rows a save or a delete refuses: the record loaded was deleted, or deleted and its key
    // given to a new record, by the other copy after this one loaded it; or the key on screen is
    // not the one loaded (typed over, the box not left; or another company chosen meanwhile).
    static void registroAusente_data(bool eliminar) {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QStringList>("clave");
        QTest::addColumn<QString>("otraCopia");  // what it did meanwhile
        QTest::addColumn<int>("caja");           // typed over, or -1
        QTest::addColumn<QString>("encima");
        QTest::addColumn<int>("empresa");  // the company chosen meanwhile, or 0
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("categoría borrada")
            << "frmCategoria" << QStringList{"C"} << "delete from Categoria where Cat_Id='C'" << -1
            << "" << 0 << kYaNoExiste;
        // With a single scale row, deleting without a filter removes the loaded record.
        QTest::newRow("empleo borrado") << "Empleos" << QStringList{"10", "A'1", "5"}
                                        << "delete from Empleo" << -1 << "" << 0 << kYaNoExiste;
        QTest::newRow("empresa borrada")
            << "frmEmpresas" << QStringList{"8"} << "delete from Empresa where Emp_Id=8" << -1 << ""
            << 0 << kYaNoExiste;
        QTest::newRow("empleado borrado") << "frmEmpleados" << QStringList{"1"}
                                          << "delete from Empleado" << -1 << "" << 0 << kYaNoExiste;
        // The instalments and the loan go in one transaction, so the window never sees a loan
        // without its instalments or the reverse.
        QTest::newRow("préstamo borrado")
            << "frmPrestamos" << QStringList{"1"}
            << "begin; delete from PrestamoCuota; delete from Prestamo; commit" << -1 << "" << 0
            << kYaNoExiste;
        // frmDatosEmpresa gets no delete rows. Its rows act on the company row with Emp_Id 0,
        // which is what that window loads.
        if (!eliminar)
            QTest::newRow("estudio borrado")
                << "frmDatosEmpresa" << QStringList{} << "delete from Empresa where Emp_Id=0" << -1
                << "" << 0 << kYaNoExiste;

        // Same key, different contents: the window has to tell this apart from a deletion and
        // answer kCambiado.
        QTest::newRow("categoría reemplazada")
            << "frmCategoria" << QStringList{"C"}
            << "begin; delete from Categoria where Cat_Id='C'; insert into Categoria values ('C', "
               "'Cobranzas'); commit"
            << -1 << "" << 0 << kCambiado;
        QTest::newRow("empleo reemplazado")
            << "Empleos" << QStringList{"10", "A'1", "5"}
            << "begin; delete from Empleo; insert into Empleo values (10, 'A''1', 5, 'Chofer', "
               "950); commit"
            << -1 << "" << 0 << kCambiado;
        // For a company, updating the name and CUIT while keeping the key is enough to produce
        // kCambiado.
        QTest::newRow("empresa reemplazada")
            << "frmEmpresas" << QStringList{"8"}
            << "update Empresa set Emp_Nombre='Otra SA', Emp_CUIT='30-70000000-1' where Emp_Id=8"
            << -1 << "" << 0 << kCambiado;
        QTest::newRow("empleado reemplazado")
            << "frmEmpleados" << QStringList{"1"}
            << "begin; delete from Empleado; insert into Empleado (Ado_Id, Ado_Nombre, "
               "Ado_Categoria, ado_IdEmpresa) values (1, 'GOMEZ ANA', 'C', 8); commit"
            << -1 << "" << 0 << kCambiado;
        QTest::newRow("préstamo reemplazado")
            << "frmPrestamos" << QStringList{"1"}
            << "begin; delete from PrestamoCuota; delete from Prestamo; insert into Prestamo "
               "values (1, 1, 900, 3, '2025-03-01', '2025-04-10', 8); insert into PrestamoCuota "
               "values (1, 1, 1, 300, '2025-04-10', 8); commit"
            << -1 << "" << 0 << kCambiado;
        if (!eliminar)
            QTest::newRow("estudio cambiado")
                << "frmDatosEmpresa" << QStringList{}
                << "update Empresa set Emp_Nombre='Otro Estudio' where Emp_Id=0" << -1 << "" << 0
                << kCambiado;

        // The other copy does nothing here. The category box is typed over with "C" and never
        // left, and no row (10, C, 5) exists, yet the message is about the mismatched key.
        QTest::newRow("empleo, otra categoría sin fila")
            << "Empleos" << QStringList{"10", "A'1", "5"} << "" << int(Empleos::kCategoria) << "C"
            << 0 << kOtraClave;
        // The other copy stores an employee 1 in company 9, and company 9 becomes current. A row
        // now matches the screen's key in the current company, but it is not the loaded record, so
        // the window refuses with kOtraClave.
        QTest::newRow("empleado, otra empresa")
            << "frmEmpleados" << QStringList{"1"}
            << "insert into Empleado (Ado_Id, Ado_Nombre, Ado_Categoria, ado_IdEmpresa) values "
               "(1, 'LOPEZ ANA', 'C', 9)"
            << -1 << "" << 9 << kOtraClave;
        // As in the row above, but the amount is also typed over with 700. These unsaved edits
        // must survive the refusal.
        QTest::newRow("préstamo, otra empresa")
            << "frmPrestamos" << QStringList{"1"}
            << "insert into Prestamo values (1, 1, 300, 1, '2025-03-01', '2025-04-10', 9)"
            << int(frmPrestamos::kImporte) << "700" << 9 << kOtraClave;
    }

    static void registroAusente(bool eliminar) {
        QFETCH(QString, ventana);
        QFETCH(QStringList, clave);
        QFETCH(QString, otraCopia);
        QFETCH(int, caja);
        QFETCH(QString, encima);
        QFETCH(int, empresa);
        QFETCH(QString, mensaje);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<Mantenimiento> w = Abrir(ventana, clave);
        // The load must have succeeded before the other copy acts.
        QCOMPARE(int(w->Modo), 1);
        OtraCopia otra(base.ruta());
        // The other copy's statement, or its own BEGIN...COMMIT, is committed before the window is
        // touched again.
        QCOMPARE(otra.ejecutar(otraCopia), SQLITE_OK);
        if (caja >= 0) Escribir(w, caja, encima);
        if (empresa) IdEmpresa = empresa;
        // The snapshot is taken after every change of the other copy, so any later difference can
        // only come from the window's click.
        const QStringList antes = otra.tablas();
        const QStringList pantalla = Pantalla(w);

        // A Yes is queued for the confirmation, so the refusal under test comes after the user has
        // confirmed the delete.
        if (eliminar) msgbox_prueba::responder(vbYes);
        Clic(eliminar ? w->btnEliminar() : w->btnGrabar());

        auto m = msgbox_prueba::mostrados();
        // takeFirst removes the confirmation, leaving only the refusal to count.
        if (eliminar) QCOMPARE(m.takeFirst().texto, "Confirma eliminación del registro? ");
        QCOMPARE(m.size(), 1);
        // For example, the "categoría borrada" row expects kYaNoExiste + "Presione Cancelar y
        // vuelva a buscarlo." + " No se realizó ningún cambio.".
        QCOMPARE(m[0].texto, mensaje + Recargar(ventana) + kSinCambios);
        QCOMPARE(m[0].estilo, int(vbExclamation));
        QCOMPARE(m[0].titulo, QString());
        QCOMPARE(otra.tablas(), antes);
        // Nothing typed is lost, and the window goes on.
        QVERIFY(w && w->isVisible());
        QCOMPARE(Pantalla(w), pantalla);
        delete w;
    }

  private slots:
    // Each row starts with no recorded messages, whatever the previous row left behind.
    void init() { msgbox_prueba::limpiar(); }

    // The same rows drive both save and delete. With true, registroAusente_data leaves out the two
    // frmDatosEmpresa rows and registroAusente expects a confirmation first.
    void grabarSinRegistro_data() { registroAusente_data(false); }
    void grabarSinRegistro() { registroAusente(false); }
    void eliminarSinRegistro_data() { registroAusente_data(true); }
    void eliminarSinRegistro() { registroAusente(true); }

    // The other copy saves a row that keeps the record while this one is deleting it: it holds
    // the write lock with the row not yet committed when this copy confirms the delete.
    void dependienteGrabadoAlEliminar_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("dependiente");
        // "1|1" is expected: the record is kept and the dependant the other copy saved is stored.
        QTest::addColumn<QString>("registro");  // counts the record and its dependant
        QTest::addColumn<QString>("rechazo");
        QTest::newRow("empresa y declaración")
            << "frmEmpresas"
            << "8"
            << "insert into DDJJ (DDJJ_Id, DDJJ_Periodo, ddjj_idempresa) values (50, "
               "'2025-05-01', 8)"
            << "select (select count(*) from Empresa where Emp_Id=8), (select count(*) from "
               "DDJJ where ddjj_idempresa=8)"
            << "No se puede eliminar la empresa porque existen datos asociados";
        QTest::newRow("empleado y línea de declaración")
            << "frmEmpleados"
            << "1"
            << "insert into EmpleadoXDDJJ (ExD_IdDDJJ, ExD_IdEmpleado, ExD_idempresa) values "
               "(50, 1, 8)"
            << "select (select count(*) from Empleado where Ado_Id=1), (select count(*) from "
               "EmpleadoXDDJJ where ExD_IdEmpleado=1)"
            << "No se puede eliminar el empleado porque existen datos asociados";
        QTest::newRow("categoría y empleado")
            << "frmCategoria"
            << "C"
            << "insert into Empleado (Ado_Id, Ado_Nombre, Ado_Categoria, ado_IdEmpresa) values "
               "(2, 'GOMEZ ANA', 'C', 8)"
            << "select (select count(*) from Categoria where Cat_Id='C'), (select count(*) "
               "from Empleado where Ado_Categoria='C')"
            << "No se puede eliminar la categoria porque existen datos asociados";
    }
    void dependienteGrabadoAlEliminar() {
        QFETCH(QString, ventana);
        QFETCH(QString, clave);
        QFETCH(QString, dependiente);
        QFETCH(QString, registro);
        QFETCH(QString, rechazo);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<Mantenimiento> w = Abrir(ventana, {clave});

        // Atomics, because the other thread writes both values while the main thread reads them.
        std::atomic<bool> bloqueada = false;
        std::atomic<int> resultado = -1;
        // The path is copied into the thread, and OtraCopia is built there, so that connection is
        // used by one thread only.
        std::thread otra([&, ruta = base.ruta()] {
            OtraCopia c(ruta);
            int rc = c.ejecutar("BEGIN IMMEDIATE; " + dependiente);
            bloqueada = true;
            // The lock is held for 400 ms with the dependant uncommitted while the main thread
            // confirms and clicks. The window's delete meets the lock and is expected to end up
            // seeing the committed dependant.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (rc == SQLITE_OK) rc = c.ejecutar("COMMIT");
            resultado = rc;
        });
        while (!bloqueada) std::this_thread::yield();
        msgbox_prueba::responder(vbYes);
        Clic(w->btnEliminar());
        // The thread is joined before resultado is read, so the COMMIT code checked is final.
        otra.join();
        QCOMPARE(int(resultado), SQLITE_OK);

        const auto m = msgbox_prueba::mostrados();
        // Exactly two messages: the confirmation, then the refusal naming the associated data.
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[1].texto, rechazo);
        // A fresh connection reads only what is committed.
        QCOMPARE(OtraCopia(base.ruta()).filas(registro), QStringList{"1|1"});
        delete w;
    }

    // The other copy's write, begun before the click, is committed just before it ("antes") or
    // as this copy's save begins its transaction ("al empezar"): what the save relies on must be
    // read inside that transaction, never before it.
    void leidoAlGrabar_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QStringList>("clave");
        QTest::addColumn<QStringList>("escribir");  // "box=text", each typed after the load
        QTest::addColumn<QString>("otraCopia");
        QTest::addColumn<QString>("momento");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("esperado");
        // Box 0 is left with Tab. The expected 1000.0 is the 900 committed by the other copy plus
        // the 100 typed, not 800 plus 100, so the salary was read inside the save's transaction.
        QTest::newRow("actualización masiva y sueldo grabado")
            << "frmActSueld" << QStringList{} << QStringList{"0=10\t", "3=100"}
            << "update Empleo set emp_sueldo=900 where emp_codigo=10"
            << "al empezar"
            << "select emp_sueldo from Empleo"
            << "1000.0";
        // The category typed is deleted before the click. A count of 1 means the employee still
        // joins an existing category: C was not stored.
        QTest::newRow("empleado y categoría borrada")
            << "frmEmpleados" << QStringList{"1"} << QStringList{"7=C\t"}
            << "delete from Categoria where Cat_Id='C'"
            << "antes"
            << "select count(*) from Empleado, Categoria where Ado_Categoria=Cat_Id"
            << "1";
        // The current company is chosen in the firm's row: no column the window shows.
        QTest::newRow("estudio y empresa elegida")
            << "frmDatosEmpresa" << QStringList{} << QStringList{"4=4444-5555"}
            << "update Empresa set emp_empresanro=2 where Emp_Id=0"
            << "antes"
            << "select Emp_Telefono, emp_empresanro from Empresa where Emp_Id=0"
            << "4444-5555|2";
        // The loan's employee is gone before the click, so the typed 700 must not be saved and the
        // amount stays 600.0.
        QTest::newRow("préstamo y empleado borrado")
            << "frmPrestamos" << QStringList{"1"} << QStringList{"2=700"} << "delete from Empleado"
            << "antes"
            << "select pre_importe from Prestamo"
            << "600.0";
    }
    void leidoAlGrabar() {
        QFETCH(QString, ventana);
        QFETCH(QStringList, clave);
        QFETCH(QStringList, escribir);
        QFETCH(QString, otraCopia);
        QFETCH(QString, momento);
        QFETCH(QString, consulta);
        QFETCH(QString, esperado);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<Mantenimiento> w = Abrir(ventana, clave);
        for (const QString& e : escribir)
            Escribir(w, e.section('=', 0, 0).toInt(), e.section('=', 1));
        OtraCopia otra(base.ruta());
        // The other copy takes the write lock before the click, so its write is pending until
        // terminar commits it.
        QCOMPARE(otra.ejecutar("BEGIN IMMEDIATE; " + otraCopia), SQLITE_OK);
        int rc = -1;
        // Commits at most once: rc stays -1 only until the first COMMIT, so later calls do
        // nothing.
        const auto terminar = [&] {
            if (rc == -1) rc = otra.ejecutar("COMMIT");
        };
        // "antes" commits before the click. Otherwise the commit waits for the hook.
        if (momento == "antes") terminar();
        {
            // What a save does first beyond reading is to begin its transaction.
            Restriccion gancho(Database::open(RutaBase), [&](Database::Acceso a, const QString&) {
                if (a == Database::Acceso::Otro) terminar();
                return true;
            });
            Clic(w->btnGrabar());
        }
        // The other copy's commit must have succeeded, so the save really met that write.
        QCOMPARE(rc, SQLITE_OK);
        QCOMPARE(otra.filas(consulta), QStringList{esperado});
        delete w;
    }

    // The other copy saves a declaration of the loan's employee as this copy's write begins its
    // transaction: the instalments of a declared month, stored or typed, are kept.
    void prestamoDeclarado_data() {
        QTest::addColumn<QString>("escribir");  // "box=text" typed after the load; none: delete
        QTest::addColumn<int>("mes");           // declared, of 2025
        QTest::addColumn<QString>("mensaje");
        const QString declarado = QStringLiteral(
            "El préstamo ya fue declarado: una declaración jurada grabada después de cargarlo (en "
            "otra ventana o en otra copia del programa) incluye a su empleado en el mes de la "
            "primera cuota, y un préstamo declarado solo se puede consultar. Presione Cancelar.");
        // Month 2 is the stored first instalment's month (due 02/10/2025), so the loan itself
        // becomes declared.
        QTest::newRow("grabar") << "2=700" << 2 << declarado;
        // Box 5 gets the first due date 10/03/2025. The declared month 3 matches only the typed
        // date, not the stored one.
        QTest::newRow("grabar, vencimiento en un mes declarado")
            << "5=10032025" << 3
            << "Una declaración jurada grabada incluye al empleado 1 en el mes del primer "
               "vencimiento (03/2025): las cuotas de un mes declarado no se pueden cambiar. "
               "Corrija el empleado o la fecha del primer vencimiento, o presione Cancelar.";
        QTest::newRow("eliminar") << "" << 2 << declarado;
    }
    void prestamoDeclarado() {
        QFETCH(QString, escribir);
        QFETCH(int, mes);
        QFETCH(QString, mensaje);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<Mantenimiento> w = Abrir("frmPrestamos", {"1"});
        if (!escribir.isEmpty())
            Escribir(w, escribir.section('=', 0, 0).toInt(), escribir.section('=', 1));
        OtraCopia otra(base.ruta());
        // With mes 2 the period is '2025-02-01'. A single digit covers the months 2 and 3 used
        // here.
        QCOMPARE(otra.ejecutar(QString("BEGIN IMMEDIATE; insert into DDJJ (DDJJ_Id, DDJJ_Periodo, "
                                       "ddjj_idempresa) values (50, '2025-0%1-01', 8); insert into "
                                       "EmpleadoXDDJJ (ExD_IdDDJJ, ExD_IdEmpleado, ExD_idempresa) "
                                       "values (50, 1, 8)")
                                   .arg(mes)),
                 SQLITE_OK);
        // The other copy takes this snapshot with its own uncommitted rows included, so equality
        // afterwards means the declaration is stored and nothing else changed.
        const QStringList antes = otra.tablas();
        int rc = -1;
        Restriccion gancho(Database::open(RutaBase), [&](Database::Acceso a, const QString&) {
            // Commits when the window begins its write transaction, and only the first time.
            if (a == Database::Acceso::Otro && rc == -1) rc = otra.ejecutar("COMMIT");
            return true;
        });
        if (escribir.isEmpty()) msgbox_prueba::responder(vbYes);
        Clic(escribir.isEmpty() ? w->btnEliminar() : w->btnGrabar());
        QCOMPARE(rc, SQLITE_OK);
        // The last message is taken because a delete shows its confirmation first.
        QCOMPARE(msgbox_prueba::mostrados().last().texto, mensaje + kSinCambios);
        QCOMPARE(otra.tablas(), antes);
        delete w;
    }
};

QTEST_MAIN(TstOtraCopia)
#include "tst_otracopia.moc"
