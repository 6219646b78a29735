/*
 * Builds the SQL text for loans and their instalments, each statement scoped to one company, and
 * saves a loan with its instalments. Instalments are never edited one by one: a save deletes the
 * stored ones and writes the set that CuotasPrestamo derives from the loan's amount, count and
 * first due date. GrabarPrestamo does the numbering, the loan row and its instalments in one
 * transaction, and SentenciasEliminarPrestamo deletes the instalments before the loan row.
 */
#include "masterdata/Prestamos.h"

#include <QStringList>
#include <cmath>

#include "common/Formato.h"
#include "platform/Database.h"

namespace zul {
namespace {

QString Numero(qint64 n) {
    return FormatoSQL(n, 1);
}

QString Empresa(qint32 idEmpresa) {
    return QString::number(idEmpresa);
}

}  // namespace

// An amount only when the text reads as one and is above zero: "0" or a negative amount gives
// nullopt, as unreadable text does.
std::optional<Moneda> ImportePrestamo(const QString& texto) {
    const std::optional<Moneda> m = Moneda::desdeImporte(texto);
    if (!m || *m <= Moneda()) return std::nullopt;
    return m;
}

// A whole count between 1 and kMaxCuotas; a fraction or 0 gives nullopt.
std::optional<int> CantidadCuotas(const QString& texto) {
    if (!EsNumero(texto)) return std::nullopt;
    const double n = LeerNumero(texto);
    if (n != std::floor(n) || n < 1 || n > kMaxCuotas) return std::nullopt;
    return static_cast<int>(n);
}

// Every instalment carries the same amount. For example, 1000.00 over 3 is 10,000,000
// ten-thousandths divided by 300, which gives 33,333 cents, so each instalment is 333.33 and the
// leftover cent goes on none of them. Instalment i falls due i - 1 months after the first, and
// QDate::addMonths moves the day back to the month's last day when that month is shorter.
std::vector<CuotaPrestamo> CuotasPrestamo(const Prestamo& p) {
    std::vector<CuotaPrestamo> cuotas;
    // A count below 1 yields no instalments, so saving such a loan writes none.
    if (p.cuotas < 1) return cuotas;
    // Whole cents of total / count, worked out exactly on the ten-thousandths.
    const qint64 centavos = DividirRedondeoPar(p.importe.diezmilesimos(), qint64(p.cuotas) * 100);
    const Moneda importe = Moneda::desdeDiezmilesimos(centavos * 100);
    cuotas.reserve(p.cuotas);
    for (int i = 1; i <= p.cuotas; ++i)
        cuotas.push_back({i, importe, p.vencimiento1.addMonths(i - 1)});
    return cuotas;
}

QString ConsultaPrestamos(qint32 idEmpresa) {
    return QStringLiteral(
               "SELECT pre_id,pre_idEmpleado ,ado_nombre,pre_importe FROM prestamo, "
               "Empleado where pre_idEmpleado=ado_id and "
               "pre_IdEmpresa=ado_idempresa and pre_IdEmpresa=") +
           Empresa(idEmpresa);
}

QString ConsultaEmpleados(qint32 idEmpresa) {
    return QStringLiteral("SELECT Ado_id,ado_nombre FROM Empleado  where ado_IdEmpresa=") +
           Empresa(idEmpresa);
}

QString SqlBuscarPrestamo(const QString& numero, qint32 idEmpresa) {
    return QStringLiteral("SELECT * FROM prestamo where pre_Id=") + FormatoSQL(numero, 1) +
           QStringLiteral(" and pre_IdEmpresa=") + Empresa(idEmpresa);
}

QString SqlBuscarEmpleado(const QString& empleado, qint32 idEmpresa) {
    return QStringLiteral("SELECT * FROM Empleado where Ado_Id=") + FormatoSQL(empleado, 1) +
           QStringLiteral(" and ado_IdEmpresa=") + Empresa(idEmpresa);
}

// Finds a declaration of the employee in the company whose period falls in the month and year of
// the loan's first due date; PrestamoDeclarado only asks whether one exists.
QString SqlPrestamoDeclarado(qint64 empleado, const QDate& vencimiento1, qint32 idEmpresa) {
    return QStringLiteral(
               "SELECT * FROM EmpleadoXDDJJ,ddjj where ddjj_id=exd_idddjj and "
               "ExD_IdEmpleado=") +
           Numero(empleado) + QStringLiteral(" and ExD_IDEmpresa=") + Empresa(idEmpresa) +
           QStringLiteral(" and month(ddjj_periodo)=") + Numero(vencimiento1.month()) +
           QStringLiteral(" and year(ddjj_periodo)=") + Numero(vencimiento1.year());
}

// The same test for a stored loan, taking the employee and first due date from its own row instead
// of the screen.
QString SqlPrestamoGuardadoDeclarado(qint64 numero, qint32 idEmpresa) {
    return QStringLiteral(
               "SELECT * FROM prestamo, EmpleadoXDDJJ, ddjj where ddjj_id=exd_idddjj and "
               "ExD_IdEmpleado=pre_idEmpleado and ExD_IDEmpresa=pre_IdEmpresa and "
               "month(ddjj_periodo)=month(pre_Fechaven1) and "
               "year(ddjj_periodo)=year(pre_Fechaven1) and pre_Id=") +
           Numero(numero) + QStringLiteral(" and pre_IdEmpresa=") + Empresa(idEmpresa);
}

QString SqlMaximoPrestamo(qint32 idEmpresa) {
    return QStringLiteral("SELECT max(pre_Id) as Max  FROM Prestamo  where pre_IdEmpresa=") +
           Empresa(idEmpresa);
}

// A positional insert, so the values keep the table's column order: number, employee, amount,
// count, date, first due date, company.
QString SqlInsertarPrestamo(const Prestamo& p, qint32 idEmpresa) {
    const QStringList valores{
        Numero(p.numero),  Numero(p.empleado),     FormatoSQL(p.importe.aDouble(), 1),
        Numero(p.cuotas),  FormatoSQL(p.fecha, 4), FormatoSQL(p.vencimiento1, 4),
        Empresa(idEmpresa)};
    return QStringLiteral("insert into prestamo values(") + valores.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString SqlActualizarPrestamo(const Prestamo& p, qint32 idEmpresa) {
    return QStringLiteral("update prestamo set pre_idEmpleado= ") + Numero(p.empleado) +
           QStringLiteral(",pre_importe=") + FormatoSQL(p.importe.aDouble(), 1) +
           QStringLiteral(",pre_cuotas=") + Numero(p.cuotas) + QStringLiteral(",pre_Fecha= ") +
           FormatoSQL(p.fecha, 4) + QStringLiteral(",pre_Fechaven1=") +
           FormatoSQL(p.vencimiento1, 4) + QStringLiteral(" where pre_Id= ") + Numero(p.numero) +
           QStringLiteral(" and pre_IdEmpresa=") + Empresa(idEmpresa);
}

// Positional too: loan number, instalment number, employee, amount, due date, company.
QString SqlInsertarCuota(const Prestamo& p, const CuotaPrestamo& c, qint32 idEmpresa) {
    const QStringList valores{Numero(p.numero),
                              Numero(c.numero),
                              Numero(p.empleado),
                              FormatoSQL(c.importe.aDouble(), 1),
                              FormatoSQL(c.vencimiento, 4),
                              Empresa(idEmpresa)};
    return QStringLiteral("insert into prestamocuota values(") + valores.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString SqlBorrarCuotas(qint64 numero, qint32 idEmpresa) {
    return QStringLiteral("delete from prestamocuota where pcu_idPrestamo=") + Numero(numero) +
           QStringLiteral(" and pcu_IdEmpresa=") + Empresa(idEmpresa);
}

// Instalments first and the loan's own row last, the order the window's delete relies on.
QStringList SentenciasEliminarPrestamo(qint64 numero, qint32 idEmpresa) {
    return {SqlBorrarCuotas(numero, idEmpresa),
            QStringLiteral("delete from prestamo where pre_id=") + Numero(numero) +
                QStringLiteral(" and pre_IdEmpresa=") + Empresa(idEmpresa)};
}

// An empty result hands ClaveSiguiente a null value. When it answers no number, the save stops
// with an overflow error that names the highest number found.
qint64 ProximoPrestamo(Database& db, qint32 idEmpresa) {
    Recordset rs = db.openRecordset(SqlMaximoPrestamo(idEmpresa));
    const QVariant maximo = rs.vacio() ? QVariant() : rs.value(QStringLiteral("Max"));
    const std::optional<qint32> numero = ClaveSiguiente(maximo);
    if (!numero) throw DatabaseError(kErrorDesbordamiento, MensajeSinClave("préstamo", maximo));
    return *numero;
}

bool PrestamoDeclarado(Database& db, qint64 empleado, const QDate& vencimiento1, qint32 idEmpresa) {
    return db.openRecordset(SqlPrestamoDeclarado(empleado, vencimiento1, idEmpresa)).recordCount() >
           0;
}

// Works on a copy, so the caller's loan keeps number 0 when the save fails. Number 0 means new,
// and the next number is read in the same transaction as the insert. The function returns the
// saved number, or nullopt when an existing loan's update changed no row. That return and any
// thrown error leave before commit.
std::optional<qint64> GrabarPrestamo(Database& db, const Prestamo& prestamo, qint32 idEmpresa) {
    Prestamo p = prestamo;
    Transaction t(db);
    if (p.numero == 0) {
        p.numero = ProximoPrestamo(db, idEmpresa);
        db.execute(SqlInsertarPrestamo(p, idEmpresa));
    } else {
        // The old instalments go first, and the new set is inserted after the update, whether the
        // loan is new or stored.
        db.execute(SqlBorrarCuotas(p.numero, idEmpresa));
        // Deleted by another copy: its instalments must not come back without it.
        if (db.execute(SqlActualizarPrestamo(p, idEmpresa)) == 0) return std::nullopt;
    }
    for (const CuotaPrestamo& c : CuotasPrestamo(p)) db.execute(SqlInsertarCuota(p, c, idEmpresa));
    t.commit();
    return p.numero;
}

}  // namespace zul
