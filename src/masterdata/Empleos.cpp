/*
 * Maintains the Empleos table, where a row is keyed by job code, category and seniority and holds
 * a name and a salary. It plugs into Mantenimiento through overrides. The base class calls
 * ValidarCaja when a box is left, ConsultaClave and AltaClave to look up or create the key,
 * MostrarRegistro to fill the boxes, and Grabar or SentenciasEliminar inside its write
 * transaction. Every key-based statement shares one WHERE clause, so the base class's comparison
 * of query texts sees the same key as the same record.
 */
#include "masterdata/Empleos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Formato.h"
#include "common/Globales.h"
#include "common/Moneda.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"
#include "platform/Ventana.h"

namespace zul {
namespace {

const QString kPorFavor = QStringLiteral("Por favor, ingrese el Código");
const QString kNoExiste = QStringLiteral("El Código no existe");
const QString kFaltaCodigo = QStringLiteral("Debe ingresar el código");
const QString kFaltaAntiguedad = QStringLiteral("Debe ingresar la antiguedad");
// What a user may type into each box.
constexpr int kLargos[] = {10, 4, 15, 90, kLargoImporte};

// Used both when the seniority box is left and in Requeridos, so code and seniority go through one
// integer test. For example, "12a" or an empty text fails it.
bool EsEntero(const QString& t) {
    return Entero32(t).has_value();
}

// Query, update and delete all build their key from this. ConsultaClave's text is stored as
// claveCargada_ and later compared and re-run by the base class, so it must come out identical for
// the same three boxes.
QString Clave(const QString& codigo, const QString& categoria, const QString& antiguedad) {
    return " where emp_codigo=" + FormatoSQL(codigo, 1) +
           " and emp_catego=" + FormatoSQL(categoria, 3) +
           " and emp_antigu=" + FormatoSQL(antiguedad, 1);
}

}  // namespace

// The code box carries kCajaClave, so it becomes the base class's single key box. kCajaNumero
// widens it to fit ten digits. Category is grayed as part of the key, and total gives "El total"
// to the amount messages.
Empleos::Empleos(QWidget* parent)
    : Mantenimiento(
          QStringLiteral("Empleos"), QStringLiteral("Empleos"),
          {{kCodigo, QStringLiteral("Código"), QStringLiteral("0,1"), 1200,
            kCajaClave | kCajaNumero, kLargos[kCodigo]},
           {kCategoria, QStringLiteral("Categoría Empleo"), QStringLiteral("0,3,1,CATEMPLEOS,0"),
            800, kCajaParteClave, kLargos[kCategoria]},
           {kAntiguedad, QStringLiteral("Antiguedad"), QStringLiteral("0,1,,,,1"), 800, kCajaDato,
            kLargos[kAntiguedad]},
           {kNombre, QStringLiteral("Categoría General"), QStringLiteral("1,3"), 6000, kCajaDato,
            kLargos[kNombre]},
           {kTotal, QStringLiteral("Total $"), QStringLiteral("1,6"), 1800, kCajaDato,
            kLargos[kTotal], QStringLiteral("El total")}},
          parent) {
    // This window calls its captions lblLabels.
    for (int i = kCodigo; i <= kTotal; ++i)
        Label1(i)->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
    // Shows the name of the chosen category in the category's row. ValidarCategoria fills it and
    // Limpiar clears it.
    denom_ = new QLabel(this);
    denom_->setObjectName(QStringLiteral("denom_0"));
    // Room for a long category name.
    denom_->setMinimumWidth(Twips(6000));
    PonerJunto(kCategoria, denom_);
}

QString Empleos::Texto(int caja) const {
    // Only valid for indices the constructor created; texto returns null for any other index.
    return texto(caja)->text();
}

QString Empleos::ConsultaCategoria(const QString& categoria) {
    return "SELECT * FROM Categoria where Cat_Id=" + FormatoSQL(categoria, 3);
}

QString Empleos::ConsultaEmpleo(const QString& codigo, const QString& categoria,
                                const QString& antiguedad) {
    return "Select * from Empleo" + Clave(codigo, categoria, antiguedad);
}

QString Empleos::AltaEmpleo(const QString& codigo, const QString& categoria,
                            const QString& antiguedad) {
    // The same number literals the lookup used, never the typed text as it stands.
    return "INSERT INTO Empleo(emp_codigo,emp_catego,emp_antigu) VALUES(" + FormatoSQL(codigo, 1) +
           "," + FormatoSQL(categoria, 3) + "," + FormatoSQL(antiguedad, 1) + ")";
}

QString Empleos::ActualizarEmpleo(const QString& codigo, const QString& categoria,
                                  const QString& antiguedad, const QString& nombre,
                                  const QString& total) {
    return "UPDATE Empleo SET emp_nombre=" + FormatoSQL(nombre, 3) +
           ",emp_sueldo=" + ImporteSQL(total) + Clave(codigo, categoria, antiguedad);
}

QString Empleos::EliminarEmpleo(const QString& codigo, const QString& categoria,
                                const QString& antiguedad) {
    return "delete from Empleo" + Clave(codigo, categoria, antiguedad);
}

void Empleos::AlCargar() {
    // The buttons start as Save on and Delete off. Delete only turns on once MostrarRegistro has
    // put a stored record on screen.
    btnGrabar()->setEnabled(true);
    btnEliminar()->setEnabled(false);
}

// F2 in the code box lists every job together with its category name. Picking a row fills all
// three key boxes through the pairs. F2 in the category box lists categories, and any other box
// has no lookup.
std::optional<ConsultaCaja> Empleos::ConsultaDe(int caja) const {
    if (caja == kCodigo)
        return ConsultaCaja{
            QStringLiteral("Select emp_codigo,emp_catego, cat_nombre,emp_antigu,emp_nombre from "
                           "Empleo, categoria where emp_catego= cat_id order by emp_codigo"),
            QStringLiteral("emp_nombre"),
            QStringLiteral("Consulta de Empleos"),
            QStringLiteral("Código/Cod.Categoría/Categoría/Antiguedad/Nombre"),
            5,
            {{QStringLiteral("emp_codigo"), kCodigo},
             {QStringLiteral("emp_catego"), kCategoria},
             {QStringLiteral("emp_antigu"), kAntiguedad}}};
    if (caja == kCategoria) return ConsultaCategorias(kCategoria);
    return std::nullopt;
}

bool Empleos::ValidarCaja(int indice) {
    if (indice == kCategoria) return ValidarCategoria();
    if (indice == kAntiguedad) return ValidarAntiguedad();
    return true;
}

bool Empleos::ValidarCategoria() {
    if (Texto(kCategoria).isEmpty()) {
        // The box stays usable; the whole key is checked again when the seniority is left.
        MsgBox(kPorFavor, vbExclamation, QString());
        return true;
    }
    try {
        // A category missing from Categoria clears the box and its name and returns false, so the
        // focus stays on the category box.
        Recordset rs = Database::open(RutaBase).openRecordset(ConsultaCategoria(Texto(kCategoria)));
        if (rs.vacio()) {
            MsgBox(kNoExiste, vbInformation, QString());
            texto(kCategoria)->clear();
            NombreAlLado(denom_, QString());
            texto(kCategoria)->setFocus();
            return false;
        }
        // A database error is reported and returns false, so the focus stays put for another try.
        NombreAlLado(denom_, FormatoNulo(rs.value(QStringLiteral("Cat_Nombre")), 3));
    } catch (const DatabaseError& e) {
        MostrarError(e);
        return false;
    }
    return true;
}

bool Empleos::ValidarAntiguedad() {
    // A blank key part warns and sends the focus to the code box. Returning true lets the focus
    // leave, and nothing is looked up.
    if (Texto(kCodigo).isEmpty() || Texto(kCategoria).isEmpty() || Texto(kAntiguedad).isEmpty()) {
        MsgBox(kPorFavor, vbExclamation, QString());
        texto(kCodigo)->setEnabled(true);
        texto(kCategoria)->setEnabled(true);
        texto(kCodigo)->setFocus();
        return true;
    }
    // Code and seniority are whole numbers; anything else creates no row.
    if (!EsEntero(Texto(kCodigo))) {
        // A code that is not an integer moves the focus back to the code box. A seniority that is
        // not an integer returns false instead, so the focus stays in the seniority box.
        MsgBox(kFaltaCodigo, vbInformation, QString());
        texto(kCodigo)->setFocus();
        return true;
    }
    if (!EsEntero(Texto(kAntiguedad))) {
        MsgBox(kFaltaAntiguedad, vbInformation, QString());
        return false;
    }
    // The base lookup then either loads the matching row or handles a key that has no row.
    return ValidarClave();
}

QString Empleos::ConsultaClave() const {
    return ConsultaEmpleo(Texto(kCodigo), Texto(kCategoria), Texto(kAntiguedad));
}

QString Empleos::AltaClave() const {
    return AltaEmpleo(Texto(kCodigo), Texto(kCategoria), Texto(kAntiguedad));
}

void Empleos::AntesDeAlta() {
    // Runs only in the base class's immediate-insert branch, just before AltaClave's INSERT.
    MsgBox(kNoExiste, vbInformation, QString());
}

void Empleos::MostrarRegistro(const Recordset& rs) {
    const auto poner = [&](int caja, const char* campo, int tipo) {
        texto(caja)->setText(FormatoNulo(rs.value(QString::fromLatin1(campo)), tipo));
    };
    poner(kCodigo, "emp_codigo", 1);
    poner(kCategoria, "emp_catego", 3);
    poner(kAntiguedad, "emp_antigu", 1);
    poner(kNombre, "Emp_Nombre", 3);
    poner(kTotal, "Emp_Sueldo", 1);
    // Fills denom_ with the loaded category's name. If that category no longer exists, the
    // category box is cleared.
    ValidarCategoria();
    btnGrabar()->setEnabled(true);
    btnEliminar()->setEnabled(true);
}

bool Empleos::AlNoExistir() {
    // The focus stays in the seniority box.
    btnGrabar()->setEnabled(true);
    // Returning false rejects the leave, unlike the base version, which moves the focus to the box
    // after the key.
    btnEliminar()->setEnabled(false);
    return false;
}

QList<Requerido> Empleos::Requeridos() const {
    // The checks run in this order, and the first one that fails stops the save. The total must be
    // in range and also not negative.
    return {{kCodigo, kFaltaCodigo, EsEntero},
            {kCategoria, QStringLiteral("Debe ingresar la categoría")},
            {kAntiguedad, kFaltaAntiguedad, EsEntero},
            {kNombre, QStringLiteral("Debe ingresar el nombre")},
            {kTotal, QStringLiteral("Debe ingresar el total")},
            ImporteEnRango(kTotal),
            ImporteNoNegativo(kTotal, QStringLiteral("El total"))};
}

bool Empleos::Grabar(Database& db) {
    // No updated row means the key's row is gone. The base class then refuses the save with its
    // "no longer exists" message.
    return db.execute(ActualizarEmpleo(Texto(kCodigo), Texto(kCategoria), Texto(kAntiguedad),
                                       Texto(kNombre), Texto(kTotal))) > 0;
}

int Empleos::EstiloConfirmacion() const {
    // The base class's plain Yes/No confirmation, with the critical icon added for this window's
    // deletes.
    return vbYesNo + vbCritical;
}

QStringList Empleos::SentenciasEliminar() const {
    return {EliminarEmpleo(Texto(kCodigo), Texto(kCategoria), Texto(kAntiguedad))};
}

void Empleos::DespuesDeEliminar() {
    MsgBox(QStringLiteral("El Registro se eliminó correctamente"), vbInformation);
}

void Empleos::Limpiar() {
    NombreAlLado(denom_, QString());
    // Runs from btnCancelar_Click, which also follows a delete, so both buttons end up disabled
    // until the next key is looked up.
    btnGrabar()->setEnabled(false);
    btnEliminar()->setEnabled(false);
}

}  // namespace zul
