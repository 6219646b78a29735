/*
 * Lets the user choose the company the program works with. A grid lists every Empresa row with
 * emp_Id above zero, holding the code in a hidden column and a right-aligned number and name in
 * the visible one. Each time the window is shown or activated, directly or through its MDI frame,
 * the current IdEmpresa is found by code and marked with a bold blue arrow. Seleccionar stores the
 * chosen code first and, only if that succeeds, updates IdEmpresa, the mark and the main window's
 * title.
 */
#include "app/SelEmpresa.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/Formato.h"
#include "common/Globales.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/MsgBox.h"
#include "platform/Ventana.h"

namespace zul {

SelEmpresa::SelEmpresa(QWidget* parent) : QWidget(parent) {
    setObjectName("SelEmpresa");
    setFont(FuenteVentana());
    setWindowTitle(QStringLiteral("Selección de Empresa"));
    // Closing deletes the widget, so each new selection window is built again and reloads the
    // list.
    setAttribute(Qt::WA_DeleteOnClose);

    Grilla = new Grid(this);
    Grilla->setObjectName("Grilla");
    Grilla->setFont(FuenteVentana());
    Grilla->setFixedRows(0);
    Grilla->setCols(3);
    Grilla->setColKey(0, "Seleccion");
    Grilla->setColKey(1, "codigo");
    Grilla->setColKey(2, "nombre");
    Grilla->setColWidth(0, 255);
    Grilla->setColWidth(1, 960);
    Grilla->setColHidden(1, true);
    Grilla->setColWidth(2, 4245);
    Grilla->horizontalHeader()->setStretchLastSection(true);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->setMinimumSize(Twips(4800), Twips(3600));
    // Marking the company switches the display off; the grid shows itself again on focus.
    connect(Grilla, &Grid::GotFocus, Grilla, [this] { Grilla->setRedraw(true); });

    bnuevo = new QPushButton(QStringLiteral("&Seleccionar"), this);
    bnuevo->setObjectName("bnuevo");
    bSalir = new QPushButton(QStringLiteral("&Salir"), this);
    bSalir->setObjectName("bSalir");
    connect(bnuevo, &QPushButton::clicked, this, &SelEmpresa::bnuevo_Click);
    connect(bSalir, &QPushButton::clicked, this, &SelEmpresa::bSalir_Click);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bnuevo);
    botones->addWidget(bSalir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grilla);
    layout->addLayout(botones);

    Form_Load();
}

void SelEmpresa::Form_Load() {
    adjustSize();
    Centrar(this);
    // Later code writes through these indexes, so the keys must already be set on the columns, as
    // the constructor does before calling Form_Load.
    ColCodigo = static_cast<qint16>(Grilla->ColIndex("codigo"));
    ColNombre = static_cast<qint16>(Grilla->ColIndex("nombre"));
    CargarEmpresas();
    AjustarAncho();
}

void SelEmpresa::AjustarAncho() {
    int columnas = 0;
    for (int c = 0; c < Grilla->Cols(); ++c)
        if (!Grilla->isColumnHidden(c)) columnas += Grilla->columnWidth(c);
    // Room for the vertical scroll bar of a long list, so that it never covers the names.
    const int lista = columnas + 2 * Grilla->frameWidth() +
                      Grilla->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grilla);
    const QMargins m = layout()->contentsMargins();
    const int cabe = AnchoMaximoVentana(this) - m.left() - m.right();
    // The grid only ever widens. A list no wider than its current minimum leaves the window's size
    // and position unchanged, and a wider one is capped at what fits in the widest window allowed.
    if (lista <= Grilla->minimumWidth()) return;
    Grilla->setMinimumWidth(std::min(lista, cabe));
    adjustSize();
    Centrar(this);
}

void SelEmpresa::Form_Activate() {
    MarcarEmpresaActual();
}

bool SelEmpresa::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    // Inside the main window's frame, activation is the frame's: follow it.
    if (event->type() == QEvent::ParentChange)
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(marco, &QMdiSubWindow::windowStateChanged, this, &SelEmpresa::marcoCambiado,
                    Qt::UniqueConnection);
    return QWidget::event(event);
}

void SelEmpresa::marcoCambiado(Qt::WindowStates antes, Qt::WindowStates ahora) {
    // Only the step from inactive to active counts, so maximizing or restoring a frame that is
    // already active does not mark again.
    if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive)) Form_Activate();
}

void SelEmpresa::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}

void SelEmpresa::CargarEmpresas() {
    try {
        Database& db = Database::open(RutaBase);
        Recordset rs = db.openRecordset("SELECT * FROM Empresa  where emp_Id>0 ");
        if (rs.vacio()) return;
        Grilla->setRows(0);
        for (; !rs.eof(); rs.moveNext()) {
            Grilla->AddItem(QString());
            const int r = Grilla->Rows() - 1;
            const QString numero = FormatoNulo(rs.value("emp_id"), 3);
            Grilla->setTextMatrix(r, ColCodigo, numero);
            // Numbers line up on the right up to two digits; longer ones get no blanks.
            const int blancos = 5 - 2 * static_cast<int>(numero.size());
            Grilla->setTextMatrix(r, ColNombre,
                                  QString(qMax(blancos, 0), QLatin1Char(' ')) + numero + " - " +
                                      FormatoNulo(rs.value("Emp_Nombre"), 3));
        }
    } catch (const DatabaseError& e) {
        // A database failure only shows the error, and any rows already added stay in the grid.
        MsgBox(TextoError(e.numero(), e.descripcion()));
    }
}

void SelEmpresa::MarcarEmpresaActual() {
    Grilla->setRedraw(false);
    const int colSeleccion = Grilla->ColIndex("Seleccion");
    // Clearing the whole Seleccion column removes the arrow from whichever row held it before.
    Grilla->Select(0, colSeleccion, Grilla->Rows() - 1, colSeleccion);
    Grilla->BorrarTextoSeleccion();
    // The code column holds the emp_id text, so the company is found by its number as text,
    // searching from row 0. A negative result means it is not in the list.
    const int fila = Grilla->FindRow(QString::number(IdEmpresa), 0, Grilla->ColIndex("Codigo"));
    if (fila >= 0) {
        Grilla->setFillStyle(1);
        Grilla->setRow(fila);
        Grilla->setCol(0);
        Grilla->setCellFontBold(true);
        Grilla->setCellForeColor(QColor(0, 0, 250));
        Grilla->setTextoClave(fila, "Seleccion", "->");
        // The current row is left on the marked company because bnuevo_Click reads the new title's
        // name from it.
        Grilla->setRow(fila);
    } else {
        Grilla->setRow(0);
    }
    // The mark must show right away, not only once the user clicks into the grid.
    Grilla->setRedraw(true);
}

void SelEmpresa::bnuevo_Click() {
    if (VentanasCargadas() > 2) {
        MsgBox(QStringLiteral(
                   "Cierre todas las ventanas del sistema antes de seleccionar una nueva empresa"),
               48, QStringLiteral("Mensaje"));
        return;
    }
    // With no current row the code is empty. Empty text reads as no number, so it falls through to
    // the no-company message.
    const int fila = Grilla->Row();
    const QString codigo = fila < 0 ? QString() : Grilla->TextoClave(fila, "Codigo");
    const std::optional<qint32> empresa = Entero32(codigo);
    // A code that reads as a number but not as a 32-bit whole one, such as 3000000000, is reported
    // as out of range rather than as missing.
    if (!empresa && EsNumero(codigo)) {
        MsgBox(MensajeClaveFueraDeRango(
                   QStringLiteral("La empresa ") + Grilla->TextoClave(fila, "Nombre"), codigo),
               vbExclamation, QStringLiteral("Mensaje"));
        return;
    }
    if (!empresa) {
        // The list holds companies only: without one there is nothing to choose yet.
        MsgBox(QStringLiteral("No hay ninguna empresa para seleccionar. Las empresas se agregan "
                              "en \"Datos de Empresa\", del menú ZUL."),
               vbInformation, QStringLiteral("Mensaje"));
        return;
    }
    try {
        // The choice is stored in the emp_id 0 row, which the list's emp_Id>0 filter leaves out.
        Database::open(RutaBase).execute(
            "update empresa set emp_empresanro= " + QString::number(*empresa) + " where emp_id=0");
    } catch (const DatabaseError& e) {
        // Not stored, so not chosen: the current company stays as it was.
        MsgBox(TextoError(e.numero(), e.descripcion()));
        return;
    }
    IdEmpresa = *empresa;
    MarcarEmpresaActual();
    if (QWidget* principal = VentanaPrincipal())
        principal->setWindowTitle(QStringLiteral("ZUL - Telvaro Declaración Jurada ") +
                                  " - Empresa: " + Grilla->TextoClave(Grilla->Row(), "Nombre"));
}

void SelEmpresa::bSalir_Click() {
    // Inside an MDI frame the frame itself is closed, so no empty frame is left behind.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->close();
    else
        close();
}

}  // namespace zul
