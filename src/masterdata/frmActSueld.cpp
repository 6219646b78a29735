/*
 * Raises the stored salary of the Empleo rows matching a code, an optional category and an
 * optional seniority, by a fixed amount or by a percentage, on the common master-data window with
 * its delete button hidden. Leaving the code or category box shows the name beside it; leaving the
 * seniority box with a full key shows the current salary. Saving runs the pattern's hooks in
 * order: Requeridos checks the typed boxes, PuedeGrabar demands one criterion, ComprobarAlGrabar
 * reads the matching salaries inside the write's transaction and fills cambios_, and Grabar writes
 * that list. One salary that cannot be raised refuses the whole update.
 */
#include "masterdata/frmActSueld.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>

#include "common/Filtro.h"
#include "common/Formato.h"
#include "common/Globales.h"
#include "masterdata/frmEmpleados.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"
#include "platform/Ventana.h"

namespace zul {
namespace {

// Its second item, "6", makes the importe and porcentaje boxes amount boxes, read as every money
// box reads.
const QString kTagDecimal = QStringLiteral("1,6");

// Codes and years are whole numbers: a text like "5x" or "2,5" would filter on nothing, and
// the update would reach rows the user did not choose.
bool EsEntero(const QString& texto) {
    // Digits only, with spaces allowed around them: " 12 " passes, while "", "-3" and "1.0" do
    // not.
    static const QRegularExpression entero(QStringLiteral(R"(^\s*\d+\s*$)"));
    return entero.match(texto).hasMatch();
}

}  // namespace

frmActSueld::frmActSueld(QWidget* parent)
    : Mantenimiento(QStringLiteral("frmActSueld"), QStringLiteral("Actualización de Sueldos"),
                    {{kCodigo, QStringLiteral("Código"), QStringLiteral("0,5,1,EMPLEOS,0"), 1200,
                      kCajaClave | kCajaNumero, 10},
                     {kCategoria, QStringLiteral("Categoría"), QStringLiteral("0,3,1,CATEMPLEOS,1"),
                      900, kCajaParteClave, 4},
                     {kAntiguedad, QStringLiteral("Antiguedad"), QStringLiteral("0,5,,,,1"), 900,
                      kCajaDato, 15},
                     {kImporte, QStringLiteral("Importe"), kTagDecimal, 1800, kCajaDato,
                      kLargoImporte, QStringLiteral("El importe de la actualización")},
                     {kPorcentaje, QStringLiteral("Porcentaje"), kTagDecimal, 1800, kCajaDato,
                      kLargoImporte, QStringLiteral("El porcentaje")}},
                    parent) {
    // Room for a long job or category name and a salary in the millions.
    const int anchoNombre = Twips(6000);
    // Denominar and Limpiar index denom_ by these same box numbers; the label shows the name
    // looked up for the code or category.
    for (int i : {kCodigo, kCategoria}) {
        denom_[i] = new QLabel(this);
        denom_[i]->setObjectName(QStringLiteral("denom_%1").arg(i));
        denom_[i]->setMinimumWidth(anchoNombre);
        PonerJunto(i, denom_[i]);
    }
    // Shows the current salary that MostrarSueldo finds for the key typed.
    Eti_ = new QLabel(this);
    Eti_->setObjectName(QStringLiteral("Eti"));
    Eti_->setMinimumWidth(anchoNombre);
    PonerJunto(kAntiguedad, Eti_);

    // Only an update, a clear and an exit: the pattern's buttons under this window's names.
    btnGrabar()->setObjectName(QStringLiteral("confirmar"));
    btnCancelar()->setObjectName(QStringLiteral("cancelar"));
    btnSalir()->setObjectName(QStringLiteral("salir"));
    // The button stays in the pattern and is only hidden, so no delete is offered here.
    btnEliminar()->hide();

    // F3 anywhere in the window acts as the update button does, when it can.
    new QShortcut(
        QKeySequence(Qt::Key_F3), this, this, [this] { btnGrabar()->click(); },
        Qt::WidgetWithChildrenShortcut);
}

QString frmActSueld::ConsultaEmpleo(const QString& codigo) {
    return "select * from Empleo where emp_codigo=" + FormatoSQL(codigo, sqlNumero);
}

// Each ArmarFiltro call adds its field's condition to filtro. If none was added, the result stays
// empty and ConsultaSueldos reads every Empleo row; otherwise it starts with " where ".
QString frmActSueld::FiltroSueldos(const QString& codigo, const QString& categoria,
                                   const QString& antiguedad) {
    QString filtro, descripcion;
    const QString tabla = QStringLiteral("Empleo");
    ArmarFiltro(tabla, QStringLiteral("emp_codigo"), filtroNumero, filtro, true, {}, {}, codigo,
                false, false, descripcion, {});
    ArmarFiltro(tabla, QStringLiteral("emp_catego"), filtroTexto, filtro, true, {}, {}, categoria,
                false, false, descripcion, {});
    ArmarFiltro(tabla, QStringLiteral("emp_antigu"), filtroNumero, filtro, true, {}, {}, antiguedad,
                false, false, descripcion, {});
    return filtro.isEmpty() ? filtro : QStringLiteral(" where ") + filtro;
}

// The filter is appended straight after the table name, so it must be empty or begin with a space,
// as FiltroSueldos gives.
QString frmActSueld::ConsultaSueldos(const QString& filtro) {
    return "select emp_codigo,emp_catego,emp_antigu,emp_sueldo from Empleo" + filtro +
           " order by emp_codigo,emp_catego,emp_antigu";
}

// Targets one row by the three values read from that row, so each matched row gets its own
// statement.
QString frmActSueld::ActualizarSueldo(const QVariant& codigo, const QVariant& categoria,
                                      const QVariant& antiguedad, Moneda sueldo) {
    return "update empleo set emp_sueldo = " + FormatoSQL(sueldo.aDouble(), sqlNumero) +
           " where emp_codigo = " + FormatoSQL(codigo, sqlNumero) +
           " and emp_catego = " + FormatoSQL(categoria, sqlTexto) +
           " and emp_antigu = " + FormatoSQL(antiguedad, sqlNumero);
}

// The amount wins when both are given, though the caller lets only one through. For example, 1000
// plus 150 is 1150, and 1000 at 10 percent is 1000 × 110 / 100 = 1100. No criterion, or a result
// out of range, gives nullopt. A negative result, such as 1000 plus -1500, comes back as -500 for
// the caller to refuse.
std::optional<Moneda> frmActSueld::SueldoActualizado(Moneda sueldo, std::optional<Moneda> importe,
                                                     std::optional<Moneda> porcentaje) {
    std::optional<Moneda> nuevo;
    if (importe)
        nuevo = sueldo.mas(*importe);
    else if (porcentaje)
        nuevo = Moneda::convertir(sueldo.aDouble() * ((porcentaje->aDouble() + 100) / 100));
    if (!nuevo || !nuevo->enRango()) return std::nullopt;
    return nuevo;
}

void frmActSueld::texto_GotFocus(int) {
    // This window leaves the text as it is: no selection on entry.
}

// Only leaving the seniority box, with a numeric code, some category and a numeric seniority,
// looks up the current salary.
void frmActSueld::texto_LostFocus(int indice) {
    QLineEdit* caja = texto(indice);
    if (caja->text().isEmpty()) return;
    if (indice == kAntiguedad && EsNumero(texto(kCodigo)->text()) &&
        !texto(kCategoria)->text().isEmpty() && EsNumero(caja->text()))
        MostrarSueldo();
}

void frmActSueld::MostrarSueldo() {
    try {
        Recordset rs = Database::open(RutaBase).openRecordset(frmEmpleados::ConsultaSueldoEmpleo(
            texto(kCategoria)->text(), texto(kAntiguedad)->text(), texto(kCodigo)->text()));
        // With no row, the user is told and Eti_ keeps what it showed.
        if (rs.vacio()) {
            MsgBox(QStringLiteral("No existe Registro para la categoria y Antigüedad"),
                   vbInformation, QStringLiteral("Mensaje!!!"));
            return;
        }
        Eti_->setText(QStringLiteral("Sueldo Actual ") +
                      FormatoNulo(rs.value(QStringLiteral("emp_sueldo")), nuloNumero));
    } catch (const DatabaseError& e) {
        MostrarError(e);
    }
}

// F2 on the code lists every job with its category and seniority, searched by name, and picking
// one fills all three boxes. Other boxes than these two have no lookup.
std::optional<ConsultaCaja> frmActSueld::ConsultaDe(int caja) const {
    if (caja == kCodigo)
        return ConsultaCaja{
            QStringLiteral("SELECT Emp_Codigo,emp_catego,emp_antigu,Emp_Nombre FROM Empleo"),
            QStringLiteral("Emp_Nombre"),
            QStringLiteral("Consulta"),
            QStringLiteral("Código/Categoría/Antiguedad/Nombre"),
            4,
            {{QStringLiteral("Emp_Codigo"), kCodigo},
             {QStringLiteral("emp_catego"), kCategoria},
             {QStringLiteral("emp_antigu"), kAntiguedad}}};
    if (caja == kCategoria) return ConsultaCategorias(kCategoria);
    return std::nullopt;
}

// Replaces the pattern's key lookup: ValidarClave is never called here, so no record is loaded and
// the boxes act only as criteria.
bool frmActSueld::ValidarCaja(int indice) {
    const QString t = texto(indice)->text();
    if (indice == kCodigo && EsNumero(t))
        Denominar(kCodigo, ConsultaEmpleo(t), QStringLiteral("emp_nombre"),
                  QStringLiteral("El Empleo es inexistente"));
    else if (indice == kCategoria && !t.isEmpty())
        Denominar(kCategoria, frmEmpleados::ConsultaCategoria(t), QStringLiteral("cat_nombre"),
                  QStringLiteral("La Categoría es inexistente"));
    // The leaving goes on; a code not found only sends the focus back.
    return true;
}

// Puts the first row's name beside `caja`. A database error is shown and nothing more; a code not
// found is told and the focus goes back to its box.
void frmActSueld::Denominar(int caja, const QString& sql, const QString& campo,
                            const QString& inexistente) {
    try {
        Recordset rs = Database::open(RutaBase).openRecordset(sql);
        if (!rs.vacio()) {
            NombreAlLado(denom_[caja], FormatoNulo(rs.value(campo), nuloTexto));
            return;
        }
    } catch (const DatabaseError& e) {
        MostrarError(e);
        return;
    }
    MsgBox(inexistente, vbOKOnly);
    // Once the move under way is over.
    QPointer<QLineEdit> volver(texto(caja));
    // A zero-delay timer, because focus set now would be undone by the move that left the box. The
    // QPointer skips the call if the box is gone by then.
    QTimer::singleShot(0, this, [volver] {
        if (volver) volver->setFocus(Qt::OtherFocusReason);
    });
}

// Checked in order, and the first failure stops the save with its message: a whole code, a
// seniority that is whole or empty, then each criterion box held whole.
QList<Requerido> frmActSueld::Requeridos() const {
    return {{kCodigo, QStringLiteral("Debe ingresar el código"), EsEntero},
            {kAntiguedad,
             QStringLiteral("La antigüedad debe ser un número entero de años, o quedar vacía"),
             [](const QString& t) { return t.isEmpty() || EsEntero(t); }},
            ImporteEnRango(kImporte),
            ImporteEnRango(kPorcentaje, CajaImporte::Porcentaje)};
}

// Exactly one criterion is allowed: none sends the focus to the amount box, and both refuse
// without moving it.
bool frmActSueld::UnCriterio() {
    // What was typed in either box reads as an amount held whole, or the save stopped before.
    const QString ingrese = QStringLiteral("Ingrese un importe o porcentaje");
    const bool importe = Moneda::desdeImporte(texto(kImporte)->text()).has_value();
    const bool porcentaje = Moneda::desdeImporte(texto(kPorcentaje)->text()).has_value();
    if (!importe && !porcentaje) {
        MsgBox(ingrese, vbExclamation, QStringLiteral("Atención"));
        texto(kImporte)->setFocus();
        return false;
    }
    if (importe && porcentaje) {
        MsgBox(QStringLiteral("Solo puede actualizar por un criterio (Importe o Porcentaje)"),
               vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    return true;
}

// cambios_ is emptied first, so a list left by a save that stopped earlier is never written.
bool frmActSueld::PuedeGrabar() {
    cambios_.clear();
    return UnCriterio();
}

// cambios_ is filled row by row and emptied on a refusal, so Grabar writes every matched row or
// none. For example, -1500 on a stored 1000 gives -500 and stops everything. The focus then goes
// to the amount box when it holds an amount, otherwise to the percentage box.
std::optional<Rechazo> frmActSueld::ComprobarAlGrabar(Database& db) {
    // Read under the write lock: a salary another copy saves meanwhile is the one raised.
    const std::optional<Moneda> importe = Moneda::desdeImporte(texto(kImporte)->text());
    const std::optional<Moneda> porcentaje = Moneda::desdeImporte(texto(kPorcentaje)->text());
    Recordset rs = db.openRecordset(ConsultaSueldos(FiltroSueldos(
        texto(kCodigo)->text(), texto(kCategoria)->text(), texto(kAntiguedad)->text())));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant actual = rs.value(QStringLiteral("emp_sueldo"));
        // A row never given a salary keeps none.
        if (actual.isNull()) continue;
        // A stored salary that Moneda cannot hold gives no sueldo, and the row is refused as out
        // of range.
        const std::optional<Moneda> sueldo = Moneda::convertir(LeerNumero(actual));
        const std::optional<Moneda> nuevo =
            sueldo ? SueldoActualizado(*sueldo, importe, porcentaje) : std::nullopt;
        const QVariant codigo = rs.value(QStringLiteral("emp_codigo"));
        const QVariant categoria = rs.value(QStringLiteral("emp_catego"));
        const QVariant antiguedad = rs.value(QStringLiteral("emp_antigu"));
        if (!nuevo || *nuevo < Moneda()) {
            // All or nothing: one salary out of range stops the whole update.
            cambios_.clear();
            return Rechazo{
                QStringLiteral("El sueldo del código %1, categoría %2, antigüedad %3 no "
                               "se puede actualizar.\n")
                        .arg(TextoValor(codigo), TextoValor(categoria), TextoValor(antiguedad)) +
                    (nuevo ? QStringLiteral("El nuevo sueldo sería negativo: revise el importe o "
                                            "el porcentaje.")
                           : MensajeImporteExcedido()) +
                    QStringLiteral("\nNo se actualizó ningún sueldo."),
                QStringLiteral("Atención"), importe ? kImporte : kPorcentaje};
        }
        cambios_.push_back({codigo, categoria, antiguedad, *nuevo});
    }
    return std::nullopt;
}

// Each update runs with dbFailOnError, so a failing statement raises instead of going on. The
// result is always true: a filter that matched nothing is not the missing-record case the pattern
// reports.
bool frmActSueld::Grabar(Database& db) {
    // In the save's transaction, with the salaries read: every row or none.
    for (const Cambio& c : cambios_)
        db.execute(ActualizarSueldo(c.codigo, c.categoria, c.antiguedad, c.sueldo), dbFailOnError);
    cambios_.clear();
    // A filter that matches no salary is no missing record: the process is done all the same.
    return true;
}

QString frmActSueld::MensajeGrabado() const {
    return QStringLiteral("Proceso Finalizado");
}

int frmActSueld::EstiloGrabado() const {
    return vbExclamation;
}

std::optional<QString> frmActSueld::TituloGrabado() const {
    return QStringLiteral("Mensaje");
}

// The pattern clears the boxes; here the labels beside them are cleared.
void frmActSueld::Limpiar() {
    for (QLabel* d : denom_) NombreAlLado(d, QString());
    Eti_->clear();
}

}  // namespace zul
