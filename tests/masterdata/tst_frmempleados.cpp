/*
 * Drives the employee form through Qt Test the way a user would. Each test fills a fresh test
 * database with Datos, opens the form with abrir, types into boxes with dar and presses buttons
 * with clic. It then checks the boxes, the message boxes recorded by msgbox_prueba and the rows
 * left in the database. Recorded messages pile up across steps, so mensajes both reads and clears
 * them, and init clears them before every test. Each _data method adds one row per case for the
 * test of the same name, which reads the columns with QFETCH.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Globales.h"
#include "declaration/frmDecJurada.h"
#include "masterdata/frmEmpleados.h"
#include "platform/Grid.h"
#include "platform/MsgBox.h"
#include "support/BaseDePrueba.h"

using namespace zul;
using F = frmEmpleados;

// Company 1: PEREZ (1) hired 2015, job 10 with no scale row for his years; GOMEZ (2) hired
// this year, left 15/04/2024 (DESPIDO), listed in a saved declaration. Company 2 uses 50.
static void Datos(const prueba::BaseDePrueba& b) {
    // The current year is spliced into GOMEZ's hire date so he is always hired this year. Dates in
    // these inserts sit between # signs as month/day/year, so #03/15/2015# is 15 March 2015.
    const QString anio = QString::number(QDate::currentDate().year());
    // A second company exists so that its employee 50 can be shown not to count for company 1.
    b.ejecutar("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (1, 'ACME SA'), (2, 'OTRA')");
    b.ejecutar("INSERT INTO Categoria VALUES ('A', 'Administrativo')");
    // Job 10 of category A has two scale rows, 800 and 880. The tests read the middle value as
    // years of service: someone hired this year gets 800 and someone hired last year gets 880.
    b.ejecutar(
        "INSERT INTO Empleo VALUES (10, 'A', 0, 'Cadete', 800), (10, 'A', 1, 'Cadete', 880)");
    // The values follow the twenty columns listed in grabaYActualiza, so PEREZ has salary 1000.5,
    // 8 hours and parts 600 and 400.5. GOMEZ's leaving reason 1 is what the form shows as DESPIDO,
    // and AJENO belongs to company 2.
    b.ejecutar(
        "INSERT INTO Empleado VALUES (1, 'PEREZ JUAN', #02/01/1980#, '20-12345678-6', "
        "#03/15/2015#, 1000.5, 'A', 1, 0, 1, 0, NULL, 10, 1, 1, 'ok', 0, 8, 600, 400.5), "
        "(2, 'GOMEZ ANA', #02/01/1990#, '20123456786', #01/02/" +
        anio +
        "#, 900, 'A', 0, 1, 0, 1, #04/15/2024#, 10, 0, 1, NULL, 1, 4, NULL, NULL), "
        "(50, 'AJENO', NULL, NULL, NULL, 1, 'A', 0, 0, 0, 0, NULL, 0, 0, 2, NULL, 0, 0, "
        "0, 0)");
    // Ties GOMEZ to declaration 7 of company 1, which is what stops his deletion in eliminar.
    b.ejecutar(
        "INSERT INTO EmpleadoXDDJJ (ExD_IdDDJJ, ExD_IdEmpleado, ExD_idempresa) "
        "VALUES (7, 2, 1)");
}

// Each private slot is one test case, and Qt Test runs init before each of them.
class TstFrmEmpleados : public QObject {
    Q_OBJECT

    static QPointer<F> abrir() {
        // Sets the global company to 1 before the form is built, matching the rows Datos writes
        // for that company.
        IdEmpresa = 1;
        auto* w = new F;
        w->show();
        QApplication::setActiveWindow(w);
        // Key events only reach the focused box of an active window; a failure here only warns and
        // does not fail the test.
        if (!QTest::qWaitForWindowActive(w)) qWarning("window not active");
        return w;
    }
    // Into the box, over what it holds, key by key; Enter leaves it (its check runs).
    static void dar(F* w, int caja, const QString& texto) {
        // Select-all plus Backspace empties the box, so the typed text replaces what it held. An
        // empty texto just clears the box and presses Enter, which is how tests ask for a new
        // number.
        QLineEdit* c = w->texto(caja);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        // Characters go in one key event at a time, so whatever the box does per key sees each
        // one, as it would with real typing.
        for (QChar ch : texto) QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, ch, {});
        QTest::keyClick(c, Qt::Key_Return);
        // Lets queued work such as focus moves and message boxes finish before the caller checks
        // anything.
        QApplication::processEvents();
    }
    static void clic(QAbstractButton* b) {
        // A real mouse click, so focus leaves the current box and its check runs before the button
        // acts.
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QStringList mensajes() {
        QStringList t;
        // Clearing after reading means each call returns only the messages shown since the
        // previous call.
        for (const auto& m : msgbox_prueba::mostrados()) t << m.texto;
        msgbox_prueba::limpiar();
        return t;
    }
    // Dates are built from the current year so the expected seniority and scale rows do not change
    // as time passes.
    static QString anio(int mas = 0) { return QString::number(QDate::currentDate().year() + mas); }
    static const QString kNombre;
    // A new employee, number 3, with every box a save needs.
    static void completar(F* w, const QString& egreso = QString()) {
        // cajas and textos pair up by index, all twelve of them. The empty number comes first and
        // gives out 3, because company 1 uses 1 and 2 while 50 belongs to company 2.
        const int cajas[] = {F::kCodigo,     F::kNombre,    F::kFechaNac, F::kCuil,
                             F::kFechaIng,   F::kSueldo,    F::kHoras,    F::kRemunera,
                             F::kNoRemunera, F::kCategoria, F::kEmpleo,   F::kFechaEgreso};
        const QString ingreso = "01/03/" + anio();
        // Amounts use the Argentine form, with points for thousands and a comma for decimals;
        // grabaYActualiza shows "1.234.567,89" stored as 1234567.89.
        const QStringList textos = {"",           kNombre,
                                    "07/09/1985", "27-12345678-0",
                                    ingreso,      "1.234.567,89",
                                    "8",          "1.000.000,25",
                                    "234.567,64", "A",
                                    "10",         egreso};
        for (int i = 0; i < textos.size(); ++i) dar(w, cajas[i], textos[i]);
    }
    static QVariant campo(const prueba::BaseDePrueba& b, const QString& columna) {
        // Reads one column of employee 3 of company 1. With no such row the QVariant is invalid,
        // which grabacionRechazada relies on.
        return b.valor("SELECT " + columna + " FROM Empleado WHERE ado_IdEmpresa=1 AND Ado_Id=3");
    }

  private slots:
    void init() { msgbox_prueba::limpiar(); }

    // Not on file, or no number: the next one above every number the company uses anywhere.
    void numeroNuevo_data() {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("tipeado");
        QTest::addColumn<QString>("numero");
        const auto fila = [](const char* n, const char* sql, const char* tipeado, const char* nro) {
            QTest::newRow(n) << QString(sql) << QString(tipeado) << QString(nro);
        };
        // Company 1 uses 1 and 2, so an empty box gives out 3.
        fila("vacio", "", "", "3");
        fila("letras", "", "abc", "3");
        // 50 exists only for company 2, so for company 1 it counts as not on file.
        fila("de otra empresa", "", "50", "3");
        // A loan still naming deleted employee 9 raises the next number to 10. The typed 999 is
        // not on file, so it is replaced by that new number.
        fila("prestamo de un borrado",
             "INSERT INTO Prestamo (pre_Id, pre_idEmpleado, pre_IdEmpresa) VALUES (1, 9, 1)", "999",
             "10");
        // A leaving record for employee 12 counts too, giving 13.
        fila("baja de un borrado",
             "INSERT INTO Bajas (Baj_DDJJ, Baj_Empleado, baj_idempresa) VALUES (7, 12, 1)", "",
             "13");
        // None follows the last number of 32 bits: no number is given out.
        fila("tras el último",
             "INSERT INTO Empleado (Ado_Id, ado_IdEmpresa) VALUES (2147483647, 1)", "", "");
    }
    void numeroNuevo() {
        QFETCH(QString, fila);
        QFETCH(QString, tipeado);
        QFETCH(QString, numero);
        prueba::BaseDePrueba base;
        Datos(base);
        // Only rows that carry extra SQL run it, after Datos.
        if (!fila.isEmpty()) base.ejecutar(fila);
        QPointer<F> w = abrir();
        dar(w, F::kCodigo, tipeado);
        // The box shows the number given out, or stays empty when none is left.
        QCOMPARE(w->texto(F::kCodigo)->text(), numero);
        if (numero.isEmpty()) {  // said, and the box stays open for another try
            QVERIFY(mensajes().value(0).startsWith("Error Nro.: 6 No quedan números de empleado"));
            QVERIFY(w->texto(F::kCodigo)->isEnabled());
            delete w;
            return;
        }
        // Once a number is given out the box locks, Modo is 2 and typing moves on to the name.
        QVERIFY(!w->texto(F::kCodigo)->isEnabled());
        QCOMPARE(int(w->Modo), 2);
        QCOMPARE(QApplication::focusWidget(), w->texto(F::kNombre));
        delete w;
    }

    void cargaYLimpia() {
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<F> w = abrir();
        dar(w, F::kCodigo, "1");
        // The stored 1000.5 is shown with a decimal comma and no trailing zero.
        QCOMPARE(w->texto(F::kSueldo)->text(), QString("1000,5"));
        QCOMPARE(w->texto(F::kNombreCategoria)->text(), QString("Administrativo"));
        // Seniority is the hire year subtracted from the current year, for example 2015 hired and
        // the current year 2025 give 10.
        QCOMPARE(w->texto(F::kAntiguedad)->text(), QString::number(anio().toInt() - 2015));
        // No scale row for his years: the stored job stays, also through every box passed
        // without typing, and the row is saved with every column as it was.
        QCOMPARE(w->texto(F::kEmpleo)->text(), QString("10"));
        // PEREZ has no leaving date, so the leaving-reason label is hidden and its combo is
        // disabled.
        QVERIFY(w->Label3()->isHidden() && !w->CmbEgreso()->isEnabled());
        // Snapshots the table so that, after the save, any column the form changed would show up.
        base.ejecutar("CREATE TABLE Antes AS SELECT * FROM Empleado");
        // Tabs through every box until the save button, so each box's leave check runs on loaded
        // data. The bound of 40 ends the loop even if the button is never reached.
        for (int i = 0; i < 40 && QApplication::focusWidget() != w->btnGrabar(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        clic(w->btnGrabar());
        QCOMPARE(mensajes(), QStringList{"Los datos se grabaron correctamente"});
        // EXCEPT lists rows of Empleado with no identical row in Antes, so 0 means the save
        // rewrote every column unchanged.
        QCOMPARE(base.valor("SELECT count(*) FROM (SELECT * FROM Empleado EXCEPT SELECT * FROM "
                            "Antes)"),
                 QVariant(0));
        dar(w, F::kCodigo, "2");
        // GOMEZ has a leaving date, so the reason combo is shown and enabled, with his stored
        // reason DESPIDO.
        QVERIFY(!w->Label3()->isHidden() && w->CmbEgreso()->isEnabled());
        QCOMPARE(w->CmbEgreso()->currentText(), QString("DESPIDO"));
        QCOMPARE(w->texto(F::kNombreEmpleo)->text(), QString("Cadete"));
        // GOMEZ was hired this year, so the label shows the 800 scale row.
        QCOMPARE(w->LblSueldo()->text(), QString("Sueldo sugerido: 800"));
        // Cleared: the suggested salary stays until the next job.
        clic(w->btnCancelar());
        // Cancel empties the boxes, hides the leaving label, unchecks the contributions and puts
        // focus back on the number box.
        QVERIFY(w->texto(F::kNombre)->text().isEmpty() && w->Label3()->isHidden());
        QVERIFY(!w->chkAporte(F::kAporteCS)->isChecked());
        QCOMPARE(w->LblSueldo()->text(), QString("Sueldo sugerido: 800"));
        QCOMPARE(QApplication::focusWidget(), w->texto(F::kCodigo));
        delete w;
    }

    // Scale 800 for 8 hours; the salary parts may add up to the salary, not more.
    void chequeosDelSueldo_data() {
        QTest::addColumn<QString>("ingreso");
        QTest::addColumn<QString>("sueldo");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("partes");
        QTest::addColumn<QString>("mensaje");
        const QString aviso = "El Sueldos es menor al sugerido!!";
        const QString mayor =
            "La suma de sueldo remunerativo más el no remunerativo no puede "
            "ser mayor al Sueldo";
        // hoy gives 0 years of service and antes gives 1. With 4 of 8 hours the minimum is half
        // the scale: 400 this year and 440 last year.
        const QString hoy = "01/01/" + anio(), antes = "31/12/" + anio(-1);
        const auto fila = [](const char* n, const QString& ingreso, const char* sueldo,
                             const char* queda, const char* partes, const QString& mensaje) {
            QTest::newRow(n) << ingreso << QString(sueldo) << QString(queda) << QString(partes)
                             << mensaje;
        };
        // 399 is below 400, so only the warning shows.
        fila("peso menos", hoy, "399", "399", "", aviso);
        // 400 equals the minimum, so nothing is said.
        fila("justo", hoy, "400", "400", "", "");
        // A point followed by two digits reads as a decimal point, so 439.99 is kept as 439,99 and
        // is still below 440.
        fila("anio pasado sugiere 440", antes, "439.99", "439,99", "", aviso);
        // 600,5 plus 399.5 makes 1000, equal to the salary, so it is allowed.
        fila("partes iguales", hoy, "1.000,00", "1000", "600,5/399.5", "");
        // 600 plus 400 makes 1000, which is above 999.99, so it is refused.
        fila("partes mayores", hoy, "999.99", "999,99", "600/400", mayor);
        fila("no es numero", hoy, "mil", "mil", "",
             "El sueldo no es un importe: escríbalo con cifras, como 1234,50 o 1.234,50");
        // A lone point before three digits also reads as decimal, so 1.234 is about 1,234 and far
        // below 400.
        fila("punto decimal ante tres cifras", hoy, "1.234", "1,234", "", aviso);
    }
    void chequeosDelSueldo() {
        QFETCH(QString, ingreso);
        QFETCH(QString, sueldo);
        QFETCH(QString, queda);
        QFETCH(QString, partes);
        QFETCH(QString, mensaje);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<F> w = abrir();
        // An empty number gives out a new one, putting the form in new-employee mode.
        dar(w, F::kCodigo, "");
        // Hire date, hours, category and job come before the salary so the minimum is known when
        // the salary is checked; the category is typed in lower case.
        dar(w, F::kFechaIng, ingreso);
        dar(w, F::kHoras, "4");
        dar(w, F::kCategoria, "a");
        dar(w, F::kEmpleo, "10");
        dar(w, F::kSueldo, sueldo);
        QCOMPARE(w->texto(F::kSueldo)->text(), queda);
        if (!partes.isEmpty()) {
            // Text before the slash goes to the paid part and text after it to the unpaid part.
            dar(w, F::kRemunera, partes.section('/', 0, 0));
            dar(w, F::kNoRemunera, partes.section('/', 1));
        }
        QCOMPARE(mensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // Only the parts and a salary that reads as none keep the focus; the suggestion is a
        // warning.
        QCOMPARE(QApplication::focusWidget() == w->texto(F::kNoRemunera), mensaje.startsWith("La"));
        QCOMPARE(QApplication::focusWidget() == w->texto(F::kSueldo), mensaje.contains("importe"));
        delete w;
    }

    // The CUIL stored is the one checked: without the blanks around it, its separators
    // wherever the check digit ignores them.
    void cuilGuardado_data() {
        QTest::addColumn<QString>("tipeado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("blancos alrededor") << " 27123456780 "
                                           << "27123456780";
        QTest::newRow("blancos y guiones") << "27-12345678-0  "
                                           << "27-12345678-0";
        QTest::newRow("separador corrido") << "271-2345678-0"
                                           << "271-2345678-0";
    }
    void cuilGuardado() {
        QFETCH(QString, tipeado);
        QFETCH(QString, guardado);
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<F> w = abrir();
        completar(w);
        // Retyped after completar, so the box's own check runs on exactly this text before saving.
        dar(w, F::kCuil, tipeado);
        clic(w->btnGrabar());
        QCOMPARE(mensajes(), QStringList{"Los datos se grabaron correctamente"});
        QCOMPARE(campo(base, "Ado_Cuil").toString(), guardado);
        delete w;
    }

    // All twenty columns: amounts the Argentine way, flags 1/0; saved again, the row changes.
    void grabaYActualiza() {
        prueba::BaseDePrueba base;
        Datos(base);
        QPointer<F> w = abrir();
        completar(w);
        // A CUIL whose check digit does not match is refused on leaving the box.
        dar(w, F::kCuil, "20123456785");
        QCOMPARE(mensajes(), QStringList{"El CUIT no es válido"});
        dar(w, F::kCuil, "27123456780");
        w->chkAporte(F::kAporte2)->setChecked(true);
        w->afiliado()->setChecked(true);
        // A reason is picked with no leaving date, and the expected row stores reason 0.
        w->CmbEgreso()->setCurrentIndex(1);  // no leaving date: no reason
        clic(w->btnGrabar());
        QCOMPARE(mensajes(), QStringList{"Los datos se grabaron correctamente"});
        const QString columnas =
            "Ado_Id,Ado_Nombre,Ado_FechaNac,Ado_Cuil,Ado_FechaIng,Ado_Sueldo,Ado_Categoria,"
            "Ado_Aporte2,Ado_Aporte25,Ado_Aporte1,Ado_AporteCS,Ado_FechaEgreso,Ado_Empleo,"
            "Ado_Afiliado,ado_IdEmpresa,ado_observ,ado_motivoegreso,ado_horas,Ado_Remunera,"
            "Ado_noRemunera";
        QStringList fila;
        // Each column is read on its own and joined with |, and NULL columns come back as empty
        // text.
        for (const QString& c : columnas.split(',')) fila << campo(base, c).toString();
        // The birth date 07/09/1985 is read day first, giving 1985-09-07. Only Aporte2 and the
        // affiliation were checked, so they are 1 and the other flags are 0.
        QCOMPARE(fila.join('|'), "3|" + kNombre + "|1985-09-07|27123456780|" + anio() +
                                     "-03-01|1234567.89|A|1|0|0|0||10|1|1||0|8|1000000.25|"
                                     "234567.64");
        // Loading number 3 again edits the saved row, so the second save updates it and the count
        // stays 1.
        dar(w, F::kCodigo, "3");
        // A point followed by one digit reads as decimal, so 1300000.5 is stored as 1300000.5.
        dar(w, F::kSueldo, "1300000.5");
        w->chkAporte(F::kAporte2)->setChecked(false);
        clic(w->btnGrabar());
        QCOMPARE(base.valor("SELECT count(*) FROM Empleado WHERE Ado_Id=3").toInt(), 1);
        QCOMPARE(campo(base, "Ado_Sueldo").toDouble(), 1300000.5);
        QCOMPARE(campo(base, "Ado_Aporte2").toInt(), 0);
        delete w;
    }

    // Required boxes in order; a refused save writes nothing, keeps every box, says it once.
    void grabacionRechazada_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        // Each case breaks one box after a full completar, so only that box can cause the refusal.
        QTest::newRow("sin nombre") << int(F::kNombre) << ""
                                    << "Debe ingresar el apellido y nombres";
        QTest::newRow("sin ingreso") << int(F::kFechaIng) << ""
                                     << "Debe ingresar la fecha de ingreso";
        const QString noEsImporte =
            " no es un importe: escríbalo con cifras, como 1234,50 o 1.234,50";
        QTest::newRow("sueldo no numero") << int(F::kSueldo) << "mucho"
                                          << "El sueldo" + noEsImporte;
        // Amounts are stored as typed, or refused.
        QTest::newRow("sueldo con dos comas") << int(F::kSueldo) << "12,345,678"
                                              << "El sueldo" + noEsImporte;
        // Five decimals is more than the four allowed.
        QTest::newRow("sueldo con cinco decimales")
            << int(F::kSueldo) << "1234,56789"
            << "El importe admite hasta 4 decimales y no puede superar 99.999.999.999,9999";
        QTest::newRow("remunerativo con dos comas") << int(F::kRemunera) << "1,2,3"
                                                    << "El importe remunerativo" + noEsImporte;
        // A date that does not exist, typed whole or in part, is refused naming its box.
        QTest::newRow("nacimiento imposible")
            << int(F::kFechaNac) << "31021980"
            << "La Fecha Nacimiento ingresada (31/02/1980) no es una fecha válida.";
        QTest::newRow("ingreso imposible")
            << int(F::kFechaIng) << "29022027"
            << "La Fecha Ingreso ingresada (29/02/2027) no es una fecha válida.";
        QTest::newRow("egreso imposible")
            << int(F::kFechaEgreso) << "31112026"
            << "La Fecha Egreso ingresada (31/11/2026) no es una fecha válida.";
        // Seven digits leave a three-digit year, 202, which is refused.
        QTest::newRow("egreso a medias")
            << int(F::kFechaEgreso) << "1503202"
            << "La Fecha Egreso ingresada (15/03/202) no es una fecha válida.";
        QTest::newRow("remunerativo negativo")
            << int(F::kRemunera) << "-1"
            << "El importe remunerativo no puede ser negativo: ingrese 0 o un importe mayor";
        QTest::newRow("no remunerativo negativo")
            << int(F::kNoRemunera) << "-0.5"
            << "El importe no remunerativo no puede ser negativo: ingrese 0 o un importe mayor";
        // The observation is valid; this case reaches the insert and is stopped by the trigger,
        // showing an error-number message.
        QTest::newRow("base bloqueada") << int(F::kObservaciones) << "x"
                                        << "Error Nro.:";
    }
    void grabacionRechazada() {
        QFETCH(int, caja);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        prueba::BaseDePrueba base;
        Datos(base);
        // The trigger aborts any insert into Empleado. Every other case must therefore be refused
        // before the insert, or its single message would not match.
        base.ejecutar(
            "CREATE TRIGGER bloqueo BEFORE INSERT ON Empleado BEGIN "
            "SELECT RAISE(ABORT, 'archivo bloqueado'); END");
        QPointer<F> w = abrir();
        completar(w);
        dar(w, caja, valor);
        // Drops messages shown while typing so that only those from the save are counted.
        msgbox_prueba::limpiar();
        clic(w->btnGrabar());
        // The raw list is kept before mensajes clears it, so the icon of the first message can
        // still be read.
        const auto mostrados = msgbox_prueba::mostrados();
        const QStringList m = mensajes();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].startsWith(mensaje));
        // A refused amount or date is told with the one icon of every refusal.
        if (mensaje.contains("negativo") || mensaje.contains("admite") ||
            mensaje.contains("no es un"))
            QCOMPARE(mostrados[0].estilo, int(vbExclamation));
        // A refused save keeps the given number and the formatted CUIL in their boxes, and writes
        // no row for 3.
        QCOMPARE(w->texto(F::kCodigo)->text(), QString("3"));
        QCOMPARE(w->texto(F::kCuil)->text(), QString("27-12345678-0"));
        QVERIFY(!campo(base, "Ado_Id").isValid());
        delete w;
    }

    // A stored text longer than its box lets a user type is shown and saved back whole; the
    // box's limit still bounds what is typed.
    void textoGuardadoEntero_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<int>("limite");
        QTest::newRow("observaciones de 276") << int(F::kObservaciones) << "ado_observ" << 100;
    }
    void textoGuardadoEntero() {
        QFETCH(int, caja);
        QFETCH(QString, columna);
        QFETCH(int, limite);
        prueba::BaseDePrueba base;
        Datos(base);
        // Twenty characters repeated 14 times make 280, cut to 276, with accents, ñ and
        // apostrophes included.
        const QString largo = QString("Núñez D'Alessandro, ").repeated(14).left(276);
        // Apostrophes are doubled so the text fits inside the SQL literal.
        base.ejecutar("UPDATE Empleado SET " + columna + "='" + QString(largo).replace("'", "''") +
                      "' WHERE Ado_Id=1");
        QPointer<F> w = abrir();
        dar(w, F::kCodigo, "1");
        // The 276 characters are shown whole even though the box's limit is 100.
        QCOMPARE(w->texto(caja)->text(), largo);
        clic(w->btnGrabar());
        QCOMPARE(mensajes(), QStringList{"Los datos se grabaron correctamente"});
        QCOMPARE(base.valor("SELECT " + columna + " FROM Empleado WHERE Ado_Id=1").toString(),
                 largo);
        // A new employee, so the same text typed by hand is cut to the limit, here the first 100
        // characters.
        dar(w, F::kCodigo, "");
        dar(w, caja, largo);
        QCOMPARE(w->texto(caja)->text(), largo.left(limite));
        delete w;
    }

    // A saved declaration keeps its employees; loans do not, and stay behind.
    void eliminar_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<int>("quedan");
        // PEREZ has a loan yet is deleted, with the loan left behind. GOMEZ is listed in
        // declaration 7, so he stays.
        QTest::newRow("con prestamo") << "1" << int(vbYes) << 0;
        QTest::newRow("declarado") << "2" << int(vbYes) << 1;
    }
    void eliminar() {
        QFETCH(QString, codigo);
        QFETCH(int, respuesta);
        QFETCH(int, quedan);
        prueba::BaseDePrueba base;
        Datos(base);
        // Gives PEREZ a loan that must survive his deletion.
        base.ejecutar(
            "INSERT INTO Prestamo (pre_Id, pre_idEmpleado, pre_IdEmpresa) VALUES (1, 1, 1)");
        QPointer<F> w = abrir();
        dar(w, F::kCodigo, codigo);
        // Sets the answer the next message box returns, here accepting the delete confirmation.
        msgbox_prueba::responder(respuesta);
        clic(w->btnEliminar());
        const QString sql = "SELECT count(*) FROM Empleado WHERE ado_IdEmpresa=1 AND Ado_Id=";
        QCOMPARE(base.valor(sql + codigo).toInt(), quedan);
        QCOMPARE(mensajes().contains("No se puede eliminar el empleado porque existen datos "
                                     "asociados"),
                 codigo == "2");
        // The loan table keeps its single row in both cases.
        QCOMPARE(base.valor("SELECT count(*) FROM Prestamo").toInt(), 1);
        delete w;
    }

    // "Alta de Empleado" on a new declaration: a leaver and an active one join the grids and
    // the totals; on a saved declaration nothing changes.
    void altaDesdeLaDeclaracion() {
        prueba::BaseDePrueba base;
        Datos(base);
        IdEmpresa = 1;
        QPointer<frmDecJurada> dj = new frmDecJurada;
        dj->show();
        // Box 5 of the declaration form is read before and after and must grow by one.
        const QString antes = dj->texto(5)->text();
        QTimer espera;
        // The click below does not return while the employee form is open, so a timer polls every
        // 10 ms for a visible employee form among the top-level windows and works it from there.
        QObject::connect(&espera, &QTimer::timeout, [&espera] {
            F* w = nullptr;
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<F*>(v); f && f->isVisible()) w = f;
            if (!w) return;
            espera.stop();
            QVERIFY(w->isModal());
            // Number 3 with a leaving date.
            completar(w, "15/04/2024");
            clic(w->btnGrabar());
            completar(w);  // number 4, active
            clic(w->btnGrabar());
            // Leaving the empty number box for the button gives out a number first.
            clic(w->btnSalir());
            // The second click is the one that leaves the form and hands control back to the
            // declaration form.
            clic(w->btnSalir());
        });
        espera.start(10);
        // The declaration's btnEmpleados button is what opens the employee form.
        clic(dj->findChild<QPushButton*>("btnEmpleados"));
        QCOMPARE(dj->texto(5)->text(), QString::number(antes.toInt() + 1));
        // Employee 3, the leaver, sits second from the end of Grilla2.
        QCOMPARE(dj->Grilla2()->TextoClave(dj->Grilla2()->Rows() - 2, "codigo"), QString("3"));
        delete dj;
    }
};

// A static const QString member needs this definition outside the class.
const QString TstFrmEmpleados::kNombre = "Núñez D'Alessandro, María de los Ángeles";

// Creates the application object and runs every private slot of the class; the moc include is
// required because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TstFrmEmpleados)
#include "tst_frmempleados.moc"
