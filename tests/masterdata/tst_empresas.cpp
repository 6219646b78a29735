/*
 * Drives the companies window (frmEmpresas) and the firm's data window (frmDatosEmpresa) as a user
 * would, by typing, leaving boxes, clicking and pressing F2, then checks two things: the messages
 * captured by msgbox_prueba and the Empresa rows read back through BaseDePrueba. Each test builds
 * its own BaseDePrueba, opens a window with Abrir, fills it with Escribir or Llenar, presses
 * buttons with Clic, and compares Mostrados and Fila with expected text. The expectations assume
 * the database starts with a single Empresa row, id 0, which is the firm's own. init empties the
 * captured messages and cleanup deletes every top-level window left behind, so each test starts
 * from the same state.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/Menu.h"
#include "lookup/consulta.h"
#include "masterdata/frmDatosEmpresa.h"
#include "masterdata/frmEmpresas.h"
#include "platform/MsgBox.h"
#include "support/BaseDePrueba.h"
#include "support/Teclear.h"

using namespace zul;
using F = frmEmpresas;
using E = frmDatosEmpresa;

namespace {

// Text of the save confirmation. The companies window adds "\nEmpresa: N" to it, while the firm's
// window shows it alone.
const QString kGrabado = QStringLiteral("Los datos se grabaron correctamente");
// The accents, the apostrophe and the ampersand check that a name goes through SQL quoting and
// back unchanged.
const QString kNombreLargo = QStringLiteral("Compañía Núñez D'Alessandro & Hijos S.R.L.");
const QString kFecha = QStringLiteral("Debe ingresar la fecha de inicio de actividades");

// Keeps only the text of each captured message, in the order shown, so tests that compare whole
// lists ignore titles and styles.
QStringList Mostrados() {
    QStringList t;
    for (const auto& m : msgbox_prueba::mostrados()) t << m.texto;
    return t;
}

// Columns of one Empresa row joined by "|", Null as "~".
QString Fila(const prueba::BaseDePrueba& b, int id, const QStringList& columnas) {
    // Wrapping each column in ifnull makes a Null read as "~" and an empty text read as nothing,
    // so the two can be told apart. For example, {"Emp_Nombre","emp_rubro"} for id 3 gives "Ñandú
    // D'Angelo SA|5".
    QStringList c;
    for (const QString& col : columnas) c << "ifnull(" + col + ",'~')";
    return b.valor(QString("SELECT %1 FROM Empresa WHERE emp_id=%2").arg(c.join("||'|'||")).arg(id))
        .toString();
}

// Counts every Empresa row, the firm's id 0 included, so a fresh database counts 1.
int Filas(const prueba::BaseDePrueba& b) {
    return b.valor("SELECT count(*) FROM Empresa").toInt();
}

// The window is created without a parent, so the test or cleanup must delete it. The QPointer
// becomes null if the window deletes itself, as the firm's window does after saving.
template <class T>
QPointer<T> Abrir() {
    auto* w = new T;
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w)) qWarning("ventana inactiva");
    return w;
}

// Types into a box as the user does (entering selects its text) and leaves it with a key.
void Escribir(Mantenimiento* w, int caja, const QString& t, Qt::Key salida = Qt::Key_Tab) {
    QLineEdit* e = w->texto(caja);
    // Setting focus with TabFocusReason makes the box behave as if the user reached it with Tab.
    // Skipping this when the box already has focus leaves its current state untouched.
    if (QApplication::focusWidget() != e) e->setFocus(Qt::TabFocusReason);
    prueba::Teclear(e, t);
    // The exit key fires the window's handling for leaving the box. processEvents then lets any
    // message or focus change it queues finish before the caller checks anything.
    QTest::keyClick(e, salida);
    QApplication::processEvents();
}

void Clic(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

// A new company typed from the code box on; the typed code is not the one it gets.
void Llenar(F* w, const QString& fecha) {
    // t is indexed by the box constants themselves. This only works because the name, address,
    // town, CUIT and phone boxes are numbered 0 to 4 in that order, as the stored columns in
    // altaNumeradaAlGrabar confirm.
    const QStringList t = {kNombreLargo, "Av. Hipólito Yrigoyen 12.345, 3º \"B\"",
                           "San Nicolás de los Arroyos", "30-71234567-1", "(0336) 442-1234"};
    Escribir(w, F::kCodigo, "55");
    for (int i = F::kNombre; i <= F::kTelefono; ++i) Escribir(w, i, t[i]);
    // The date is typed as bare digits, day, month, year: "15032019" is stored as 2019-03-15.
    Escribir(w, F::kFechaInicio, fecha);
}

// Company 3 complete, 4 written elsewhere with Nulls, 5 with a sector not in the list.
void Empresas(const prueba::BaseDePrueba& b) {
    // Dates between # are written month/day/year, so company 3 starts on 15/03/2019. After this
    // insert the table holds 4 rows, counting the firm's.
    b.ejecutar(
        "INSERT INTO Empresa (Emp_Id, Emp_Nombre, Emp_Domicilio, Emp_Localidad, Emp_CUIT, "
        "Emp_Telefono, emp_fecini, emp_perjur, emp_rubro) VALUES (3, 'Ñandú D''Angelo SA', "
        "'Güemes 1234', 'Río Cuarto', '30-71234567-1', '4444', #03/15/2019#, 0, 5), "
        "(4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(5, 'Cinco', 'x', 'y', '20123456786', '', #01/02/2003#, 1, 99)");
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class TstEmpresas : public QObject {
    Q_OBJECT
  private slots:
    void init() { msgbox_prueba::limpiar(); }
    // A failed test leaves its window open: it must not stand in for the next test's.
    void cleanup() {
        // Pointers are collected first because deleting one window can delete others among them. A
        // QPointer turns null when that happens, and deleting null does nothing.
        QList<QPointer<QWidget>> abiertas;
        for (QWidget* w : QApplication::topLevelWidgets()) abiertas << w;
        for (const QPointer<QWidget>& w : abiertas) delete w.data();
    }

    // The number comes after every number any table gives a company, whatever was typed.
    void altaNumeradaAlGrabar_data() {
        // previo is SQL run before the window opens. numero is the number the new company must
        // get: one past the highest company id that any of those tables holds.
        QTest::addColumn<QString>("previo");
        QTest::addColumn<int>("numero");
        QTest::newRow("sin empresas") << "" << 1;
        QTest::newRow("empresa") << "INSERT INTO Empresa (Emp_Id) VALUES (4)" << 5;
        // The employee refers to company 9, which has no Empresa row; its number is still not
        // reused, so the new company gets 10.
        QTest::newRow("empleados de una borrada")
            << "INSERT INTO Empleado (Ado_Id, ado_IdEmpresa) VALUES (1, 9)" << 10;
        QTest::newRow("préstamo") << "INSERT INTO Prestamo (pre_Id, pre_IdEmpresa) VALUES (1, 12)"
                                  << 13;
        QTest::newRow("cuota") << "INSERT INTO PrestamoCuota (pcu_idPrestamo, pcu_nrocuota, "
                                  "pcu_IdEmpresa) VALUES (1, 1, 14)"
                               << 15;
        QTest::newRow("declaración")
            << "INSERT INTO DDJJ (DDJJ_Id, ddjj_idempresa) VALUES (1, 20)" << 21;
        // The firm's row keeps a company number of its own in emp_empresanro. Setting it to 30
        // moves the next company to 31.
        QTest::newRow("actual del estudio")
            << "UPDATE Empresa SET emp_empresanro=30 WHERE emp_id=0" << 31;
    }
    void altaNumeradaAlGrabar() {
        QFETCH(QString, previo);
        QFETCH(int, numero);
        prueba::BaseDePrueba b;
        if (!previo.isEmpty()) b.ejecutar(previo);
        const int antes = Filas(b);
        QPointer<F> w = Abrir<F>();
        Llenar(w, "15032019");
        // Física is chosen because the window opens with jurídica checked. The stored emp_perjur
        // of 0 then shows that física is saved as 0.
        w->OptPersona(F::kFisica)->setChecked(true);
        // The sector is chosen by its item data, 5, not by its position in the list.
        w->CmbRubro()->setCurrentIndex(w->CmbRubro()->findData(5));
        Clic(w->btnGrabar());
        QCOMPARE(Mostrados(), QStringList{kGrabado + "\nEmpresa: " + QString::number(numero)});
        QCOMPARE(msgbox_prueba::mostrados()[0].titulo, QString("Mensaje"));
        QCOMPARE(Filas(b), antes + 1);
        // The date comes back in ISO form, "2019-03-15", and every typed text is compared
        // character for character.
        QCOMPARE(Fila(b, numero,
                      {"Emp_Nombre", "Emp_Domicilio", "Emp_Localidad", "Emp_CUIT", "Emp_Telefono",
                       "emp_fecini", "emp_perjur", "emp_rubro"}),
                 kNombreLargo +
                     "|Av. Hipólito Yrigoyen 12.345, 3º \"B\"|San Nicolás de los "
                     "Arroyos|30-71234567-1|(0336) 442-1234|2019-03-15|0|5");
        // Cleared for the next company.
        QVERIFY(w->texto(F::kCodigo)->isEnabled() && w->texto(F::kCodigo)->text().isEmpty());
        // After a save the options return to what the window opens with: jurídica and the first
        // sector.
        QVERIFY(w->OptPersona(F::kJuridica)->isChecked());
        QCOMPARE(w->CmbRubro()->currentIndex(), 0);
        delete w;
    }

    // A missing field stops the save with its message: nothing written, no number taken; once
    // given, the save inserts once.
    void requeridos_data() {
        // caja is the box to spoil, valor the bad text, mensaje the message expected on saving,
        // and correcto the text that then lets the save go through.
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("correcto");
        QTest::newRow("razón social") << int(F::kNombre) << ""
                                      << "Debe ingresar la razón social"
                                      << "Acme";
        QTest::newRow("domicilio") << int(F::kDomicilio) << ""
                                   << "Debe ingresar el domicilio"
                                   << "Calle 1";
        QTest::newRow("cuit") << int(F::kCuit) << ""
                              << "Debe ingresar el número de C.U.I.T."
                              << "20123456786";
        // Thirteen dashes are all separators and carry no digits, so the CUIT check rejects them.
        QTest::newRow("cuit inválido") << int(F::kCuit) << "-------------"
                                       << "El CUIT no es válido"
                                       << "20-12345678-6";
        QTest::newRow("fecha en blanco") << int(F::kFechaInicio) << "" << kFecha << "28022020";
        // 31/02/2020 does not exist, while the correction, 29/02/2020, does because 2020 is a leap
        // year.
        QTest::newRow("fecha imposible")
            << int(F::kFechaInicio) << "31022020"
            << "La Fec. Inicio Act. ingresada (31/02/2020) no es una fecha válida. Escriba una "
               "fecha que exista, en la forma día/mes/año."
            << "29022020";
    }
    void requeridos() {
        QFETCH(int, caja);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QFETCH(QString, correcto);
        prueba::BaseDePrueba b;
        QPointer<F> w = Abrir<F>();
        Llenar(w, "01012020");
        // The bad value is typed without leaving the box, so the only check that fires is the one
        // made on saving.
        w->texto(caja)->setFocus(Qt::TabFocusReason);
        prueba::Teclear(w->texto(caja), valor);
        // An empty valor types nothing. Delete then removes the text that entering the box
        // selected, leaving the box blank.
        if (valor.isEmpty()) QTest::keyClick(w->texto(caja), Qt::Key_Delete);
        Clic(w->btnGrabar());
        QCOMPARE(Mostrados(), QStringList{mensaje});
        if (mensaje.contains("no es una fecha"))
            QCOMPARE(msgbox_prueba::mostrados()[0].estilo, int(vbExclamation));
        // The save puts the focus back on the box that failed.
        QCOMPARE(QApplication::focusWidget(), w->texto(caja));
        QCOMPARE(Filas(b), 1);
        // The first successful save still gets number 1, so the refused save took no number.
        msgbox_prueba::limpiar();
        Escribir(w, caja, correcto);
        Clic(w->btnGrabar());
        QCOMPARE(Mostrados(), QStringList{kGrabado + "\nEmpresa: 1"});
        QCOMPARE(Filas(b), 2);
        delete w;
    }

    // The CUIT stored is the one checked, the same in the firm's window and the companies':
    // without the blanks around it, its separators wherever the check digit ignores them.
    void cuitGuardado_data() {
        // estudio picks the firm's window, which saves row 0; otherwise the companies window saves
        // a new company, which gets id 1.
        QTest::addColumn<bool>("estudio");
        QTest::addColumn<QString>("tipeado");
        QTest::addColumn<QString>("guardado");
        for (const bool estudio : {false, true}) {
            const auto fila = [estudio](const char* n, const char* tipeado, const char* guardado) {
                QTest::addRow("%s %s", estudio ? "estudio" : "empresa", n)
                    << estudio << QString(tipeado) << QString(guardado);
            };
            fila("blancos alrededor", " 20123456786 ", "20123456786");
            fila("blancos y guiones", "  20-12345678-6", "20-12345678-6");
            fila("separador corrido", "201-2345678-6", "201-2345678-6");
            // An inner blank and a point are kept, since the check digit ignores them.
            fila("separadores blancos", "2012345678 .6", "2012345678 .6");
        }
    }
    void cuitGuardado() {
        QFETCH(bool, estudio);
        QFETCH(QString, tipeado);
        QFETCH(QString, guardado);
        prueba::BaseDePrueba b;
        QPointer<Mantenimiento> w;
        if (estudio) {
            // The firm's window loads row 0 when it opens, so only the CUIT needs typing; the
            // companies window needs the other required fields first.
            w = Abrir<E>();
        } else {
            w = Abrir<F>();
            Llenar(static_cast<F*>(w.data()), "01012020");
        }
        Escribir(w, F::kCuit, tipeado);
        Clic(w->btnGrabar());
        // One message means the save was confirmed and the CUIT raised no complaint.
        QCOMPARE(Mostrados().size(), 1);
        QCOMPARE(Fila(b, estudio ? 0 : 1, {"Emp_CUIT"}), guardado);
        delete w;
    }

    // F2 lists the companies, not the firm, and puts the number chosen in the code box; the
    // company shows once the box is left, and saving updates it.
    void consultaYModificacion() {
        prueba::BaseDePrueba b;
        Empresas(b);
        QPointer<F> w = Abrir<F>();
        QStringList vistos;
        // Pressing F2 opens the lookup modally, so this zero-time timer runs inside the dialog's
        // event loop. It records the title and column 1 of every row, picks the first row and
        // accepts.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<consulta*>(QApplication::activeModalWidget());
            QVERIFY(d);
            vistos << d->windowTitle();
            for (int r = 0; r < d->filas(); ++r) vistos << d->celda(r, 1);
            d->grilla()->setCurrentIndex(d->grilla()->model()->index(0, 0));
            d->aceptar_Click();
        });
        w->texto(F::kCodigo)->setFocus();
        QTest::keyClick(w->texto(F::kCodigo), Qt::Key_F2);
        // Companies 3, 4 and 5 are listed in id order. Company 4's Null name shows as an empty
        // cell, and row 0 is absent.
        QCOMPARE(vistos, (QStringList{"Consulta de Emplesas", "Ñandú D'Angelo SA", "", "Cinco"}));
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Nothing is typed: Return leaves the code box holding the number the lookup put there,
        // and that loads company 3.
        Escribir(w, F::kCodigo, "", Qt::Key_Return);
        // The code box stays disabled while a company is loaded, so its number cannot change
        // mid-edit.
        QVERIFY(!w->texto(F::kCodigo)->isEnabled());
        QStringList cajas;
        for (int i = F::kNombre; i <= F::kFechaInicio; ++i) cajas << w->texto(i)->text();
        QCOMPARE(cajas, (QStringList{"Ñandú D'Angelo SA", "Güemes 1234", "Río Cuarto",
                                     "30-71234567-1", "4444", "15/03/2019"}));
        // emp_perjur 0 shows as física, matching how a save stores física.
        QVERIFY(w->OptPersona(F::kFisica)->isChecked());
        QCOMPARE(w->CmbRubro()->currentData().toInt(), 5);

        Escribir(w, F::kNombre, kNombreLargo);
        // 29/02/2024 is accepted because 2024 is a leap year.
        Escribir(w, F::kFechaInicio, "29022024");
        Clic(w->btnGrabar());
        QCOMPARE(Mostrados(), QStringList{kGrabado + "\nEmpresa: 3"});
        // Still 4 rows: saving a loaded company updates it instead of adding one.
        QCOMPARE(Filas(b), 4);
        QCOMPARE(Fila(b, 3, {"Emp_Nombre", "emp_fecini", "emp_perjur", "emp_rubro"}),
                 kNombreLargo + "|2024-02-29|0|5");
        delete w;
    }

    // Rows written elsewhere: Nulls show empty and as the options the window starts with.
    void nulosYRubroAjeno_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("nulos") << 4 << "";
        QTest::newRow("rubro fuera de la lista") << 5 << "Cinco";
    }
    void nulosYRubroAjeno() {
        QFETCH(int, codigo);
        QFETCH(QString, nombre);
        prueba::BaseDePrueba b;
        Empresas(b);
        QPointer<F> w = Abrir<F>();
        Escribir(w, F::kCodigo, QString::number(codigo), Qt::Key_Return);
        QCOMPARE(w->texto(F::kNombre)->text(), nombre);
        // A Null emp_perjur and an emp_perjur of 1 both leave jurídica checked, the window's
        // opening choice.
        QVERIFY(w->OptPersona(F::kJuridica)->isChecked());
        // Sector 99 is not in the list, so the combo stays on its first item.
        QCOMPARE(w->CmbRubro()->currentIndex(), 0);
        delete w;
    }

    // Only saved declarations keep a company; with no company looked up nothing happens.
    void eliminar_data() {
        // respuesta is the answer msgbox_prueba gives the confirmation question. quedan is the
        // Empresa row count expected afterwards, starting from 4.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<int>("quedan");
        const QString confirma = "Confirma eliminación del registro? ";
        // Company 3 has an employee yet is deleted: 4 rows become 3.
        QTest::newRow("con empleados") << "3" << int(vbYes) << QStringList{confirma} << 3;
        QTest::newRow("con declaración")
            << "5" << int(vbYes)
            << QStringList{confirma,
                           "No se puede eliminar la empresa porque existen datos asociados"}
            << 4;
        QTest::newRow("responde no") << "3" << int(vbNo) << QStringList{confirma} << 4;
        // Code 0 finds no company: a new one, so the firm's own row is never at risk.
        QTest::newRow("código 0") << "0" << int(vbYes) << QStringList() << 4;
    }
    // Company 3 gets an employee and company 5 a declaration before the window opens.
    void eliminar() {
        QFETCH(QString, codigo);
        QFETCH(int, respuesta);
        QFETCH(QStringList, mensajes);
        QFETCH(int, quedan);
        prueba::BaseDePrueba b;
        Empresas(b);
        b.ejecutar("INSERT INTO Empleado (Ado_Id, Ado_Nombre, ado_IdEmpresa) VALUES (1, 'A', 3)");
        b.ejecutar("INSERT INTO DDJJ (DDJJ_Id, ddjj_idempresa) VALUES (1, 5)");
        QPointer<F> w = Abrir<F>();
        Escribir(w, F::kCodigo, codigo, Qt::Key_Return);
        // Messages from loading the company are dropped, so only those from deleting are compared.
        msgbox_prueba::limpiar();
        msgbox_prueba::responder(respuesta);
        Clic(w->btnEliminar());
        QCOMPARE(Mostrados(), mensajes);
        QCOMPARE(Filas(b), quedan);
        // No outcome removes the employee row, not even deleting its company.
        QCOMPARE(b.valor("SELECT count(*) FROM Empleado").toInt(), 1);
        delete w;
    }

    // The firm's row: loaded at opening, the report names read-only, empty boxes stored as
    // empty texts, saved and closed; a database without the row gets it.
    void estudio_data() {
        // guardada is the expected emp_rptDJ1|emp_rptDJ2|emp_emaild of row 0 after saving.
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("fila del estudio")
            << "UPDATE Empresa SET emp_emaild='dj@estudio.com.ar' WHERE emp_id=0"
            << "DDJJ.rpt|Cupon.rpt|dj@estudio.com.ar";
        // The shipped report stands in for a name the row lacks.
        QTest::newRow("sin fila") << "DELETE FROM Empresa WHERE emp_id=0"
                                  << "DDJJ.rpt||";
        QTest::newRow("nulos") << "UPDATE Empresa SET Emp_Telefono=NULL, emp_rptDJ1=NULL, "
                                  "emp_rptDJ2=NULL, emp_emaild=NULL WHERE emp_id=0"
                               << "DDJJ.rpt||";
    }
    void estudio() {
        QFETCH(QString, previo);
        QFETCH(QString, guardada);
        prueba::BaseDePrueba b;
        b.ejecutar(previo);
        QPointer<E> w = Abrir<E>();
        // This CUIT has the right digits but a misplaced dash. Leaving the box rejects it at once,
        // with an OK-only message, and keeps the focus there.
        Escribir(w, E::kCuit, "20-123456786");
        QCOMPARE(Mostrados(), QStringList{"El CUIT no es válido"});
        QCOMPARE(msgbox_prueba::mostrados()[0].estilo, int(vbOKOnly));
        QCOMPARE(QApplication::focusWidget(), w->texto(E::kCuit));
        Escribir(w, E::kCuit, "20-12345678-6");
        msgbox_prueba::limpiar();
        const QStringList t = {"Estudio Núñez D'Alessandro", "Av. Córdoba 1234, 5º",
                               "San Martín de los Andes", "20-12345678-6", "Otro.rpt"};
        // Every box from the name to kReporteDJ except the phone is typed into; the boxes past the
        // CUIT get "Otro.rpt". The expected row shows the stored report names are not replaced by
        // it.
        for (int i = E::kNombre; i <= E::kReporteDJ; ++i)
            if (i != E::kTelefono) Escribir(w, i, t[std::min<int>(i, 4)]);
        QVERIFY(w->texto(E::kReporteCupon)->isReadOnly());
        Clic(w->btnGrabar());
        QCOMPARE(Mostrados(), QStringList{kGrabado});
        // A successful save closes the firm's window, and the QPointer turning null shows the
        // window was deleted.
        QTRY_VERIFY(!w);
        // The phone left blank is stored as an empty text, so nothing appears between its bars
        // rather than "~".
        QCOMPARE(Fila(b, 0,
                      {"Emp_Nombre", "Emp_Domicilio", "Emp_Localidad", "Emp_CUIT", "Emp_Telefono",
                       "emp_rptDJ1", "emp_rptDJ2", "emp_emaild"}),
                 t.mid(0, 4).join('|') + "||" + guardada);
    }

    // Each menu entry opens its window once; the firm's offers only saving and leaving.
    void desdeElMenu() {
        prueba::BaseDePrueba b;
        Menu m;
        m.show();
        // Each entry is triggered twice. Two subwindows in the end show that the second trigger
        // reuses the open window.
        for (const char* entrada : {"mnuEmpresa", "mnuEmpresas", "mnuEmpresa", "mnuEmpresas"})
            m.findChild<QAction*>(entrada)->trigger();
        QStringList titulos;
        for (auto* marco : m.Area()->subWindowList()) titulos << marco->widget()->windowTitle();
        QCOMPARE(titulos, (QStringList{"Datos Estudio Contable", "Datos de Empresa"}));
        auto* estudio = m.findChild<E*>();
        // The firm's window hides Eliminar and Cancelar and keeps Salir.
        QVERIFY(estudio->btnSalir()->isVisible() && !estudio->btnEliminar()->isVisible() &&
                !estudio->btnCancelar()->isVisible());
        QCOMPARE(m.findChild<F*>()->CmbRubro()->itemText(0),
                 QString("1 - Agricultura y ganadería"));
        m.close();
    }
};

QTEST_MAIN(TstEmpresas)
#include "tst_empresas.moc"
