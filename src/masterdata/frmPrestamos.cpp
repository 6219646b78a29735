/*
 * Provides the loan maintenance window for the current company (IdEmpresa). Looking up a loan
 * fills the boxes, shows the employee's name, and asks whether a saved declaration covers that
 * employee in the month of the first due date. If so, Bloquear disables Save and Delete. A save
 * passes Requeridos, then ComprobarAlGrabar, which rechecks the employee and, for edits,
 * MesDeclarado. Only then does Grabar read the boxes into a Prestamo for GrabarPrestamo. Database
 * work opens RutaBase, and Bloquear's state is reset by AlNoExistir and Limpiar.
 */
#include "masterdata/frmPrestamos.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/Formato.h"
#include "common/Globales.h"
#include "common/Moneda.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"

namespace zul {
namespace {

// A box's number as the program's keys are; -1, which names no record, for any other text
// (a stored number beyond them included), never a number cut to another record's.
qint64 NumeroDe(const QLineEdit* caja) {
    // For example, "12" gives 12, while "", "abc" or a number beyond 32 bits gives -1.
    return Entero32(caja->text()).value_or(-1);
}

// Box table in display order: the loan number is the key and the employee is part of the key. The
// name box has no label, and the importe entry carries a help text.
const QList<CajaMantenimiento> kCajas = {
    {frmPrestamos::kNumero, QStringLiteral("Número:"), QString(), 1200, kCajaClave | kCajaNumero},
    {frmPrestamos::kEmpleado, QStringLiteral("Empleado:"), QString(), 1200,
     kCajaParteClave | kCajaNumero},
    {frmPrestamos::kNombre, QString(), QString(), 7500, kCajaMuestra | kCajaAlLado},
    {frmPrestamos::kImporte, QStringLiteral("Importe:"), QStringLiteral(",6"), 2000, kCajaDato, 0,
     QStringLiteral("El importe del préstamo")},
    {frmPrestamos::kCuotas, QStringLiteral("Cant.Cuotas:"), QString(), 800},
    {frmPrestamos::kFecha, QStringLiteral("Fecha:"), QStringLiteral(",8"), 1500},
    {frmPrestamos::kVencimiento1, QStringLiteral("Fecha 1º Vencimiento:"), QStringLiteral(",8"),
     1500},
};

}  // namespace

frmPrestamos::frmPrestamos(QWidget* parent)
    : Mantenimiento(QStringLiteral("frmPrestamos"), QStringLiteral("Préstamos"), kCajas, parent) {
    // The name only shows who the number is: Enter and Tab pass it by.
    texto(kNombre)->setFocusPolicy(Qt::ClickFocus);
}

// Two lookup lists, both limited to the current company. Loans fill the number box and employees
// fill the employee box; any other box has none.
std::optional<ConsultaCaja> frmPrestamos::ConsultaDe(int caja) const {
    if (caja == kNumero)
        return ConsultaCaja{ConsultaPrestamos(IdEmpresa),
                            QStringLiteral("pre_idEmpleado"),
                            QStringLiteral("Consulta de Préstamos"),
                            QStringLiteral("Préstamo/Cuenta/Nombre/Importe"),
                            4,
                            {{QStringLiteral("pre_id"), kNumero}}};
    if (caja == kEmpleado)
        return ConsultaCaja{ConsultaEmpleados(IdEmpresa),
                            QStringLiteral("ado_nombre"),
                            QStringLiteral("Consulta de Empleados"),
                            QStringLiteral("Cuenta/Nombre"),
                            2,
                            {{QStringLiteral("Ado_id"), kEmpleado}}};
    return std::nullopt;
}

bool frmPrestamos::ValidarCaja(int indice) {
    // The employee box is always accepted: ValidarEmpleado itself shows the name, or warns and
    // clears the box.
    if (indice == kEmpleado) {
        ValidarEmpleado();
        return true;
    }
    return Mantenimiento::ValidarCaja(indice);
}

QString frmPrestamos::ConsultaClave() const {
    // An empty or unreadable number finds nothing: a new loan.
    return SqlBuscarPrestamo(texto(kNumero)->text(), IdEmpresa);
}

// AplicarBloqueo must run after the date boxes are filled, since it reads the first due date from
// its box.
void frmPrestamos::MostrarRegistro(const Recordset& rs) {
    texto(kNumero)->setText(FormatoNulo(rs.value(QStringLiteral("pre_Id")), 1));
    texto(kEmpleado)->setText(FormatoNulo(rs.value(QStringLiteral("pre_idEmpleado")), 1));
    texto(kImporte)->setText(FormatoNulo(rs.value(QStringLiteral("pre_importe")), 1));
    texto(kCuotas)->setText(FormatoNulo(rs.value(QStringLiteral("pre_cuotas")), 1));
    texto(kFecha)->setText(FormatoNulo(rs.value(QStringLiteral("pre_Fecha")), 4));
    texto(kVencimiento1)->setText(FormatoNulo(rs.value(QStringLiteral("pre_Fechaven1")), 4));
    AplicarBloqueo();
    ValidarEmpleado();
}

bool frmPrestamos::AlNoExistir() {
    // A new loan is never declared yet, whatever the loan shown before.
    Bloquear(false);
    return Mantenimiento::AlNoExistir();
}

// An unreadable first due date leaves Save and Delete on and warns. A readable one asks the
// database whether that month is declared for the employee.
void frmPrestamos::AplicarBloqueo() {
    const std::optional<QDate> vencimiento = LeerFecha(texto(kVencimiento1)->text());
    if (!vencimiento) {
        Bloquear(false);
        MsgBox(QStringLiteral("El préstamo no tiene una fecha de primer vencimiento válida: no se "
                              "puede saber si ya fue declarado."),
               vbExclamation, QStringLiteral("Mensaje"));
        return;
    }
    try {
        Database& db = Database::open(RutaBase);
        Bloquear(PrestamoDeclarado(db, NumeroDe(texto(kEmpleado)), *vencimiento, IdEmpresa));
    } catch (const DatabaseError& e) {
        // Unchecked, the loan is only shown: a declared month is never rewritten by mistake.
        Bloquear(true);
        MostrarError(e);
    }
}

// Only Save and Delete change; the boxes stay editable either way.
void frmPrestamos::Bloquear(bool bloqueado) {
    btnGrabar()->setEnabled(!bloqueado);
    btnEliminar()->setEnabled(!bloqueado);
}

void frmPrestamos::ValidarEmpleado() {
    // An empty box names no employee: the save asks for one.
    if (texto(kEmpleado)->text().isEmpty()) {
        MostrarNombre({});
        return;
    }
    try {
        // Searched within the current company only.
        Recordset rs = Database::open(RutaBase).openRecordset(
            SqlBuscarEmpleado(texto(kEmpleado)->text(), IdEmpresa));
        if (rs.vacio()) {
            MsgBox(QStringLiteral("El Empleado no existe"));
            MostrarNombre({});
            // Clearing the box makes the save ask for an employee through Requeridos.
            texto(kEmpleado)->clear();
        } else {
            MostrarNombre(FormatoNulo(rs.value(QStringLiteral("ado_nombre")), 3));
        }
    } catch (const DatabaseError& e) {
        MostrarError(e);
    }
}

void frmPrestamos::MostrarNombre(const QString& nombre) {
    // A name longer than the box shows whole in the tip.
    texto(kNombre)->setText(nombre);
    texto(kNombre)->setToolTip(nombre);
}

// Entries are checked in list order. ultimaATiempo dereferences the count and the date unchecked,
// relying on the earlier entries for the same boxes having passed.
QList<Requerido> frmPrestamos::Requeridos() const {
    const auto esFecha = [](const QString& t) { return EsFecha(t); };
    // Checked after the count and the date: both read.
    const auto ultimaATiempo = [this](const QString& t) {
        const int cuotas = *CantidadCuotas(texto(kCuotas)->text());
        // For example, a first due date of 01/06/9999 with 8 instalments gives addMonths(7) =
        // 01/01/10000, which is past the limit, so the save is refused.
        return LeerFecha(t)->addMonths(cuotas - 1) <= QDate(9999, 12, 31);
    };
    return {
        {kEmpleado, QStringLiteral("Debe ingresar el empleado")},
        ImporteEnRango(kImporte),
        {kImporte, QStringLiteral("Debe ingresar el importe"),
         [](const QString& t) { return ImportePrestamo(t).has_value(); }},
        {kCuotas, QStringLiteral("Debe ingresar la cantidad de cuotas"),
         [](const QString& t) { return CantidadCuotas(t).has_value(); }},
        {kFecha, QStringLiteral("Debe ingresar la fecha"), esFecha},
        {kVencimiento1, QStringLiteral("Debe ingresar la fecha del primer vencimiento"), esFecha},
        {kVencimiento1,
         QStringLiteral("Las cuotas vencerían después del 31/12/9999, la última fecha que se puede "
                        "grabar: revise la cantidad de cuotas o la fecha del primer vencimiento."),
         ultimaATiempo, true},
    };
}

// -1 when the number box is empty or unreadable, which names no loan.
qint64 frmPrestamos::Numero() const {
    return NumeroDe(texto(kNumero));
}

// The employee is searched again in the same database the save will use. Only when it still exists
// does the declared-month check follow.
std::optional<Rechazo> frmPrestamos::ComprobarAlGrabar(Database& db) {
    // A loan of an employee deleted since it was chosen would be collected from nobody.
    const QString empleado = texto(kEmpleado)->text();
    if (!db.openRecordset(SqlBuscarEmpleado(empleado, IdEmpresa)).vacio()) return MesDeclarado(db);
    return Rechazo{QStringLiteral("El empleado ") + empleado +
                       QStringLiteral(" ya no existe: se eliminó (en otra ventana o en otra copia "
                                      "del programa) después de elegirlo. Elija otro empleado y "
                                      "vuelva a grabar. No se realizó ningún cambio."),
                   QString(), kEmpleado};
}

// Applies only when Modo is 1. The stored loan is checked first through the base's dependents
// check; then the employee and first due date as typed are checked.
std::optional<Rechazo> frmPrestamos::MesDeclarado(Database& db) {
    // An edit rewrites every instalment: neither those stored nor those typed may fall in a
    // declared month.
    if (Modo != 1) return std::nullopt;
    if (std::optional<Rechazo> r = RechazoPorDependientes(db)) return r;
    // Requeridos has already read this date.
    const QDate vencimiento = *LeerFecha(texto(kVencimiento1)->text());
    if (!PrestamoDeclarado(db, NumeroDe(texto(kEmpleado)), vencimiento, IdEmpresa))
        return std::nullopt;
    return Rechazo{QStringLiteral("Una declaración jurada grabada incluye al empleado ") +
                       texto(kEmpleado)->text() +
                       QStringLiteral(" en el mes del primer vencimiento (") +
                       vencimiento.toString(QStringLiteral("MM/yyyy")) +
                       QStringLiteral("): las cuotas de un mes declarado no se pueden cambiar. "
                                      "Corrija el empleado o la fecha del primer vencimiento, o "
                                      "presione Cancelar. No se realizó ningún cambio."),
                   QString(), kVencimiento1};
}

// A new loan passes number 0. GrabarPrestamo returns the number it stored, or nothing, in which
// case the save reports failure and the box is left as typed.
bool frmPrestamos::Grabar(Database& db) {
    // Every box was checked by Requeridos: each is read once here, for the loan and its
    // instalments alike.
    Prestamo p;
    p.numero = Modo == 1 ? Numero() : 0;
    p.empleado = NumeroDe(texto(kEmpleado));
    p.importe = *ImportePrestamo(texto(kImporte)->text());
    p.cuotas = *CantidadCuotas(texto(kCuotas)->text());
    p.fecha = *LeerFecha(texto(kFecha)->text());
    p.vencimiento1 = *LeerFecha(texto(kVencimiento1)->text());
    const std::optional<qint64> numero = GrabarPrestamo(db, p, IdEmpresa);
    if (!numero) return false;
    // Shows the stored number, so the message and later deletes refer to the saved loan.
    texto(kNumero)->setText(QString::number(*numero));
    return true;
}

QString frmPrestamos::MensajeGrabado() const {
    // Adds the loan number to the base message, after Grabar has filled the box.
    return Mantenimiento::MensajeGrabado() + QStringLiteral("\nPréstamo Nº: ") +
           texto(kNumero)->text();
}

std::optional<QString> frmPrestamos::TituloGrabado() const {
    return QStringLiteral("Mensaje");
}

QString frmPrestamos::ConsultaDependientes() const {
    // Asks whether the stored loan already falls in a declared month; any row found blocks the
    // change.
    return SqlPrestamoGuardadoDeclarado(Numero(), IdEmpresa);
}

QString frmPrestamos::MensajeDependientes() const {
    return QStringLiteral(
        "El préstamo ya fue declarado: una declaración jurada grabada después de cargarlo (en "
        "otra ventana o en otra copia del programa) incluye a su empleado en el mes de la primera "
        "cuota, y un préstamo declarado solo se puede consultar. Presione Cancelar. No se realizó "
        "ningún cambio.");
}

QStringList frmPrestamos::SentenciasEliminar() const {
    // The statements come from SentenciasEliminarPrestamo for this number and company.
    return SentenciasEliminarPrestamo(Numero(), IdEmpresa);
}

void frmPrestamos::Limpiar() {
    // Empties the employee's name and re-enables Save and Delete for the next loan.
    MostrarNombre({});
    Bloquear(false);
}

}  // namespace zul
