/*
 * Provides the company maintenance window on top of Mantenimiento. The constructor declares the
 * text boxes, then adds a legal-or-natural person option pair and a sector combo. Static helpers
 * build the SQL text to look up, number, insert, update, check and delete a company. Literal
 * formats the on-screen values once, so the insert and the update splice identical text. Grabar
 * updates when Modo is 1; otherwise it computes the next number from the highest company id found
 * in several tables, inserts the row, and writes the number back into the code box.
 */
#include "masterdata/frmEmpresas.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Combos.h"
#include "common/Cuit.h"
#include "common/Formato.h"
#include "platform/Database.h"

namespace zul {
namespace {

// Widths in twips.
constexpr int kAnchoCodigo = 1500;
// Width shared by the name, address, locality and phone boxes.
constexpr int kAnchoTexto = 7500;
constexpr int kAnchoCorto = 2600;
constexpr int kAnchoFecha = 1500;

// The values of a save in the order both statements list them.
struct Literales {
    // Each field is already SQL-formatted text, spliced into the statement as it stands.
    QString codigo, nombre, domicilio, localidad, cuit, telefono, fecha, juridica, rubro;
};

// Formats each field of the Datos with the FormatoSQL code its column uses. A rubro that is not
// valid becomes the bare word NULL, with no quotes.
Literales Literal(const frmEmpresas::Datos& d) {
    return {FormatoSQL(d.codigo, 1), FormatoSQL(d.nombre, 3), FormatoSQL(d.domicilio, 3),
            FormatoSQL(d.localidad, 3), FormatoSQL(d.cuit, 3), FormatoSQL(d.telefono, 3),
            FormatoSQL(d.fechaInicio, 4), FormatoSQL(d.juridica, 6),
            // No sector to choose (rubros empty): nothing stored rather than a blank text.
            d.rubro.isValid() ? FormatoSQL(d.rubro, 3) : QStringLiteral("NULL")};
}

}  // namespace

// The base gets the boxes in display order. Code is the key box and takes numbers only; the date
// box carries its own format string.
frmEmpresas::frmEmpresas(QWidget* parent)
    : Mantenimiento(
          QStringLiteral("frmEmpresas"), QStringLiteral("Datos de Empresa"),
          {{kCodigo, QStringLiteral("Código:"), QString(), kAnchoCodigo, kCajaClave | kCajaNumero},
           {kNombre, QStringLiteral("Razón Social:"), QString(), kAnchoTexto},
           {kDomicilio, QStringLiteral("Domicilio:"), QString(), kAnchoTexto},
           {kLocalidad, QStringLiteral("Localidad:"), QString(), kAnchoTexto},
           {kCuit, QStringLiteral("C.U.I.T Nº:"), QString(), kAnchoCorto},
           {kTelefono, QStringLiteral("Teléfono:"), QString(), kAnchoTexto},
           {kFechaInicio, QStringLiteral("Fec. Inicio Act.:"), QStringLiteral(",4"), kAnchoFecha}},
          parent) {
    auto* persona = new QGroupBox(QStringLiteral("Persona"), this);
    persona->setObjectName(QStringLiteral("Frame1"));
    auto* fila = new QHBoxLayout(persona);
    const QString caras[2] = {QStringLiteral("Jurídica"), QStringLiteral("Física")};
    // kJuridica and kFisica index both caras and OptPersona_, so their values must match the label
    // order: Jurídica first, Física second.
    for (int i : {kJuridica, kFisica}) {
        OptPersona_[i] = new QRadioButton(caras[i], persona);
        OptPersona_[i]->setObjectName(QStringLiteral("OptPersona_%1").arg(i));
        fila->addWidget(OptPersona_[i]);
    }
    // Jurídica is the default. MostrarRegistro and Limpiar fall back to the same choice.
    OptPersona_[kJuridica]->setChecked(true);
    AgregarControl(persona);

    CmbRubro_ = new QComboBox(this);
    CmbRubro_->setObjectName(QStringLiteral("CmbRubro"));
    CmbRubro_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The combo widens to its longest description, so long sector names are not cut.
    CmbRubro_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AgregarControl(CmbRubro_, QStringLiteral("Rubro:"));
}

// Rows whose emp_Id is zero or negative are never found, the same filter the lookup list in
// ConsultaDe uses.
QString frmEmpresas::ConsultaEmpresa(const QString& codigo) {
    return QStringLiteral("SELECT * FROM Empresa  where emp_Id>0 and emp_Id=") +
           FormatoSQL(codigo, 1);
}

// Takes the largest company number referenced anywhere: Empresa's two number columns and the
// company column of employees, loans, instalments, declarations and leavers. A new company
// therefore does not take a number still held by rows of a deleted one. For example, if Empresa
// tops at 5 and Prestamo still holds 8, Max is 8. SQL's max skips the NULL of an empty table, and
// it is NULL only when every table is empty.
QString frmEmpresas::ConsultaNuevoNumero() {
    return QStringLiteral(
        "SELECT max(n) as Max FROM (SELECT max(emp_Id) as n FROM Empresa "
        "UNION ALL SELECT max(emp_empresanro) FROM Empresa "
        "UNION ALL SELECT max(ado_IdEmpresa) FROM Empleado "
        "UNION ALL SELECT max(pre_IdEmpresa) FROM Prestamo "
        "UNION ALL SELECT max(pcu_IdEmpresa) FROM PrestamoCuota "
        "UNION ALL SELECT max(ddjj_idempresa) FROM DDJJ "
        "UNION ALL SELECT max(ExD_idempresa) FROM EmpleadoXDDJJ "
        "UNION ALL SELECT max(baj_idempresa) FROM Bajas)");
}

// The column list follows the Literales order. The code comes from Grabar's new number, not from
// the box as typed.
QString frmEmpresas::AltaEmpresa(const Datos& d) {
    const Literales l = Literal(d);
    return QStringLiteral(
               "insert into Empresa(Emp_Id,Emp_Nombre,Emp_Domicilio, Emp_Localidad,Emp_CUIT,"
               "Emp_Telefono,emp_fecini,emp_perjur,emp_rubro) values(") +
           l.codigo + QStringLiteral(", ") + l.nombre + u',' + l.domicilio + u',' + l.localidad +
           u',' + l.cuit + u',' + l.telefono + u',' + l.fecha + u',' + l.juridica +
           QStringLiteral(" ,") + l.rubro + u')';
}

// The code appears only in the where clause, so an update never changes a company's number.
QString frmEmpresas::ModificacionEmpresa(const Datos& d) {
    const Literales l = Literal(d);
    return QStringLiteral("update empresa set emp_nombre= ") + l.nombre +
           QStringLiteral(",emp_domicilio= ") + l.domicilio + QStringLiteral(",emp_Localidad= ") +
           l.localidad + QStringLiteral(",emp_CUIT=") + l.cuit + QStringLiteral(",emp_telefono=") +
           l.telefono + QStringLiteral(",emp_fecini=") + l.fecha + QStringLiteral(",emp_perjur=") +
           l.juridica + QStringLiteral(" ,emp_rubro =") + l.rubro +
           QStringLiteral(" where emp_id=") + l.codigo;
}

// Any row returned keeps the company from being deleted; see ConsultaDependientes.
QString frmEmpresas::ConsultaDeclaraciones(const QString& codigo) {
    return QStringLiteral("SELECT * FROM DDJJ where ddjj_idempresa=") + FormatoSQL(codigo, 1);
}

QString frmEmpresas::BajaEmpresa(const QString& codigo) {
    return QStringLiteral("delete from empresa where emp_id=") + FormatoSQL(codigo, 1);
}

QString frmEmpresas::Codigo() const {
    return texto(kCodigo)->text();
}

// Fills the sector combo from rubros sorted by description, with codigo as each item's data. On a
// database error the message is shown and the combo keeps whatever it held.
void frmEmpresas::AlCargar() {
    try {
        LlenarCombo(CmbRubro_, QStringLiteral("rubros  order by descripcion  "),
                    QStringLiteral("codigo"), QStringLiteral("descripcion"), QString(),
                    QStringLiteral("codigo"));
    } catch (const DatabaseError& e) {
        MostrarError(e);
    }
}

// Only the code box has a lookup list. It shows two columns, and the chosen emp_id is written into
// the code box.
std::optional<ConsultaCaja> frmEmpresas::ConsultaDe(int caja) const {
    if (caja != kCodigo) return std::nullopt;
    return ConsultaCaja{QStringLiteral("SELECT emp_id,emp_nombre FROM Empresa  where emp_Id>0"),
                        QStringLiteral("emp_nombre"),
                        QStringLiteral("Consulta de Emplesas"),
                        QStringLiteral("Código/Nombre"),
                        2,
                        {{QStringLiteral("emp_id"), kCodigo}}};
}

bool frmEmpresas::ValidarCaja(int indice) {
    // The CUIT box is checked by ComprobarCajaCuit; every other box goes to the base check.
    return indice == kCuit ? ComprobarCajaCuit(texto(kCuit)) : Mantenimiento::ValidarCaja(indice);
}

QString frmEmpresas::ConsultaClave() const {
    // An empty or unknown code starts a new company.
    return ConsultaEmpresa(Codigo());
}

void frmEmpresas::MostrarRegistro(const Recordset& rs) {
    const std::pair<int, const char*> campos[] = {{kNombre, "Emp_Nombre"},
                                                  {kDomicilio, "Emp_Domicilio"},
                                                  {kLocalidad, "Emp_Localidad"},
                                                  {kCuit, "Emp_CUIT"},
                                                  {kTelefono, "Emp_Telefono"}};
    for (const auto& [caja, campo] : campos)
        texto(caja)->setText(FormatoNulo(rs.value(QLatin1String(campo)), 3));
    texto(kFechaInicio)->setText(FormatoNulo(rs.value(QStringLiteral("emp_fecini")), 4));
    // A row written elsewhere without the option shows the option the window starts with.
    const QVariant persona = rs.value(QStringLiteral("emp_perjur"));
    // A NULL emp_perjur counts as jurídica; any other value is read as a boolean.
    const bool juridica = persona.isNull() || rs.boolValue(QStringLiteral("emp_perjur"));
    OptPersona_[juridica ? kJuridica : kFisica]->setChecked(true);
    const QVariant rubro = rs.value(QStringLiteral("emp_rubro"));
    // A NULL sector leaves the combo's current choice untouched.
    if (!rubro.isNull()) PosicionarCombo(CmbRubro_, FormatoNulo(rubro, 1));
}

QList<Requerido> frmEmpresas::Requeridos() const {
    // A blank date template or an impossible date is no start date.
    auto esFecha = [](const QString& t) { return LeerFecha(t).has_value(); };
    // Locality, phone and sector are not required.
    return {
        {kNombre, QStringLiteral("Debe ingresar la razón social")},
        {kDomicilio, QStringLiteral("Debe ingresar el domicilio")},
        {kCuit, QStringLiteral("Debe ingresar el número de C.U.I.T.")},
        {kFechaInicio, QStringLiteral("Debe ingresar la fecha de inicio de actividades"), esFecha}};
}

// Collects the boxes in Datos order. With no current combo item (index -1) the rubro is an invalid
// QVariant, which Literal stores as NULL.
frmEmpresas::Datos frmEmpresas::DatosEnPantalla() const {
    return {Codigo(),
            texto(kNombre)->text(),
            texto(kDomicilio)->text(),
            texto(kLocalidad)->text(),
            texto(kCuit)->text(),
            texto(kTelefono)->text(),
            texto(kFechaInicio)->text(),
            OptPersona_[kJuridica]->isChecked(),
            CmbRubro_->currentIndex() >= 0 ? CmbRubro_->currentData() : QVariant()};
}

bool frmEmpresas::Grabar(Database& db) {
    // Only a company looked up is updated; anything else is a new one.
    if (Modo == 1) return db.execute(ModificacionEmpresa(DatosEnPantalla())) > 0;
    // New company: the next number comes from the maximum over every table that refers to
    // companies.
    const Recordset rs = db.openRecordset(ConsultaNuevoNumero());
    // An empty result passes an invalid QVariant on to ClaveSiguiente.
    const QVariant mayor = rs.vacio() ? QVariant() : rs.value(0);
    const std::optional<qint32> numero = ClaveSiguiente(mayor);
    // When no next number can be had, the save throws before any insert, so nothing is written.
    if (!numero) throw DatabaseError(kErrorDesbordamiento, MensajeSinClave("empresa", mayor));
    Datos d = DatosEnPantalla();
    d.codigo = QString::number(*numero);
    // The insert's row count is not checked: once execute returns, the save counts as done.
    db.execute(AltaEmpresa(d));
    // The box takes the new number only after the insert, so MensajeGrabado and later deletes use
    // it.
    texto(kCodigo)->setText(d.codigo);
    return true;
}

QString frmEmpresas::MensajeGrabado() const {
    // Reads the code box, which Grabar has already filled for a new company.
    return QStringLiteral("Los datos se grabaron correctamente\nEmpresa: ") + Codigo();
}

std::optional<QString> frmEmpresas::TituloGrabado() const {
    return QStringLiteral("Mensaje");
}

QString frmEmpresas::ConsultaDependientes() const {
    // Only saved declarations keep a company; its employees and loans do not.
    return ConsultaDeclaraciones(Codigo());
}

QString frmEmpresas::MensajeDependientes() const {
    return QStringLiteral("No se puede eliminar la empresa porque existen datos asociados");
}

// A single delete statement; dependent rows are checked beforehand through ConsultaDependientes.
QStringList frmEmpresas::SentenciasEliminar() const {
    return {BajaEmpresa(Codigo())};
}

void frmEmpresas::Limpiar() {
    // Selects the first sector only when AlCargar loaded any.
    if (CmbRubro_->count() > 0) CmbRubro_->setCurrentIndex(0);
    OptPersona_[kJuridica]->setChecked(true);
}

}  // namespace zul
