/*
 * The main window: its constructor builds the "ZUL" and "Utilidades" menus, a strip of picture
 * buttons drawn in code, an MDI area with the logo lying under the child windows, and two
 * status-bar panels. Main calls MDIForm_Load after construction; it reads the company saved in the
 * Empresa row with emp_Id 0 into IdEmpresa and the title, then fills the panels. Every menu entry
 * and picture button leads to Abrir, which keeps one window per kind, and the employee and
 * declaration entries first require a company through HayEmpresa. Closing the window runs
 * MDIForm_Unload, which takes every other window with it. Outside programs start through the
 * replaceable IniciarPrograma.
 */
#include "app/Menu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Main.h"
#include "app/SelEmpresa.h"
#include "common/Formato.h"
#include "common/Globales.h"
#include "common/Impresoras.h"
#include "declaration/frmDecJurada.h"
#include "declaration/frmMail.h"
#include "masterdata/Empleos.h"
#include "masterdata/ImpoEmpleos.h"
#include "masterdata/frmActSueld.h"
#include "masterdata/frmCategoria.h"
#include "masterdata/frmDatosEmpresa.h"
#include "masterdata/frmEmpleados.h"
#include "masterdata/frmEmpresas.h"
#include "masterdata/frmPrestamos.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"
#include "platform/Ventana.h"
#include "utilities/About.h"
#include "utilities/ImpreArc.h"
#include "utilities/backup.h"

namespace zul {

// A static std::function, so another launcher can be assigned in its place; by default the program
// runs detached, and the result says whether it started.
std::function<bool(const QString&, const QStringList&)> Menu::IniciarPrograma =
    [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    };

namespace {

const QString kTitulo = QStringLiteral("ZUL - Telvaro Declaración Jurada");
// Looked for in CarpetaPrograma by mayuda_Click.
const QString kAyuda = QStringLiteral("AyudaDJZUL.html");

// The desktop calculators, in the order they are looked for.
const QStringList kCalculadoras = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                   QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                   QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};

// The values are the cases of Icono's switch and are passed to it by Imagen.
enum Dibujo { kEmpresa, kEmpleados, kPrestamos, kDeclaracion, kSalir };

// The toolbar pictures are drawn here, so the program carries no image files.
QPixmap Icono(int dibujo) {
    // The same size Imagen gives the button's icon, so the picture is not scaled; what is not
    // drawn stays transparent.
    QPixmap p(Twips(1170), Twips(750));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor azul(31, 78, 140), gris(90, 90, 90), oro(214, 160, 30), rojo(170, 40, 40);
    g.setPen(QPen(gris, 1.5));
    switch (dibujo) {
        case kEmpresa: {  // a building with an arrow round it
            g.setBrush(QColor(200, 215, 235));
            g.drawRect(22, 10, 26, 34);
            g.setBrush(azul);
            for (int fila = 0; fila < 4; ++fila)
                for (int col = 0; col < 3; ++col) g.drawRect(26 + col * 8, 14 + fila * 7, 4, 4);
            g.setPen(QPen(oro, 3));
            g.setBrush(Qt::NoBrush);
            // Qt measures arc angles in sixteenths of a degree: the arc starts at 30° and sweeps
            // 120°, and the two lines after it draw the arrow's head at its end.
            g.drawArc(QRect(8, 6, 62, 40), 30 * 16, 120 * 16);
            g.drawLine(60, 6, 64, 14);
            g.drawLine(64, 14, 55, 15);
            break;
        }
        case kEmpleados: {  // two people
            // i = 0 puts the first person at x = 22 and i = 1 puts the second at x = 42, each 20
            // pixels to the right of the last.
            for (int i = 0; i < 2; ++i) {
                const int x = 22 + i * 20;
                g.setBrush(i ? azul : QColor(70, 120, 180));
                g.drawEllipse(QPointF(x + 8, 14), 7, 7);
                QPainterPath cuerpo;
                cuerpo.moveTo(x - 4, 44);
                // The control point (x+8, 12) lifts the curve from (x−4, 44) to (x+20, 44) into a
                // shoulder shape, and closeSubpath seals it along the bottom.
                cuerpo.quadTo(x + 8, 12, x + 20, 44);
                cuerpo.closeSubpath();
                g.drawPath(cuerpo);
            }
            break;
        }
        case kPrestamos: {  // a banknote and coins
            g.setBrush(QColor(120, 175, 110));
            g.drawRoundedRect(12, 12, 40, 24, 3, 3);
            g.setPen(QPen(Qt::white, 2));
            g.setFont(QFont(QStringLiteral("Sans"), 13, QFont::Bold));
            g.drawText(QRect(12, 12, 40, 24), Qt::AlignCenter, QStringLiteral("$"));
            g.setPen(QPen(gris, 1.5));
            g.setBrush(oro);
            // Three flat coins are stacked upwards at y = 40, 34 and 28.
            for (int i = 0; i < 3; ++i) g.drawEllipse(QPointF(58, 40 - i * 6), 10, 4);
            break;
        }
        case kDeclaracion: {  // a form with lines and a seal
            g.setBrush(Qt::white);
            g.drawRect(24, 4, 30, 42);
            g.setPen(QPen(azul, 2));
            // Five text lines across the form, at y = 11, 17, 23, 29 and 35.
            for (int i = 0; i < 5; ++i) g.drawLine(29, 11 + i * 6, 49, 11 + i * 6);
            g.setPen(QPen(rojo, 1.5));
            g.setBrush(QColor(220, 70, 70));
            g.drawEllipse(QPointF(50, 41), 7, 7);
            break;
        }
        case kSalir: {  // a door and an arrow leaving it
            g.setBrush(QColor(150, 100, 60));
            g.drawRect(20, 6, 22, 40);
            g.setBrush(oro);
            g.drawEllipse(QPointF(37, 27), 2, 2);
            g.setPen(QPen(rojo, 4, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(46, 26, 64, 26);
            g.drawLine(64, 26, 57, 19);
            g.drawLine(64, 26, 57, 33);
            break;
        }
        // An unknown drawing gives a picture that is fully transparent.
        default:
            break;
    }
    return p;
}

QPixmap Logo() {
    QPixmap p(360, 150);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(31, 78, 140), 3));
    g.setBrush(QColor(255, 255, 255, 220));
    // The white fill has alpha 220, so the grey of the MDI area shows slightly through it.
    g.drawRoundedRect(QRectF(2, 2, 356, 146), 14, 14);
    g.setPen(QColor(31, 78, 140));
    g.setFont(QFont(QStringLiteral("Serif"), 44, QFont::Bold));
    g.drawText(QRect(0, 8, 360, 80), Qt::AlignCenter, QStringLiteral("ZUL"));
    g.setPen(QColor(70, 70, 70));
    g.setFont(QFont(QStringLiteral("Sans"), 13));
    g.drawText(QRect(0, 88, 360, 28), Qt::AlignCenter, QStringLiteral("Telvaro"));
    g.drawText(QRect(0, 112, 360, 28), Qt::AlignCenter, QStringLiteral("Declaración Jurada"));
    return p;
}

}  // namespace

Menu::Menu(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Menu"));
    setFont(FuenteVentana());
    setWindowTitle(kTitulo);
    resize(Twips(10455), Twips(7095));

    QMenu* zul = menuBar()->addMenu(QStringLiteral("ZUL"));
    zul->setObjectName(QStringLiteral("mnuZUL"));
    zul->menuAction()->setObjectName(QStringLiteral("mnuZUL"));
    Entrada(zul, QStringLiteral("mnuEmpresa"), QStringLiteral("Datos del Estudio Contable"),
            &Menu::mnuEmpresa_Click);
    zul->addSeparator();
    Entrada(zul, QStringLiteral("mnuEmpresas"), QStringLiteral("Datos de Empresa"),
            &Menu::mnuEmpresas_Click);
    Entrada(zul, QStringLiteral("mnuSelEmpresa"), QStringLiteral("Selección de Empresa"),
            &Menu::mnuSelEmpresa_Click);
    zul->addSeparator();
    Entrada(zul, QStringLiteral("mnuCategorias"), QStringLiteral("Categorías de Empleo"),
            &Menu::mnuCategorias_Click);
    Entrada(zul, QStringLiteral("mEmpleos"), QStringLiteral("Empleos"), &Menu::mEmpleos_Click);
    Entrada(zul, QStringLiteral("mnuActSueld"), QStringLiteral("Actualización de Sueldos "),
            &Menu::mnuActSueld_Click);
    QAction* importar = Entrada(zul, QStringLiteral("mActSueld"),
                                QStringLiteral("Importar Archivo - Actualización de Sueldos ZUL"),
                                &Menu::mActSueld_Click);
    zul->addSeparator();
    Entrada(zul, QStringLiteral("mnuEmpleados"), QStringLiteral("Datos de Empleados"),
            &Menu::mnuEmpleados_Click);
    zul->addSeparator();
    Entrada(zul, QStringLiteral("mnuPrestamos"), QStringLiteral("Préstamos"),
            &Menu::mnuPrestamos_Click);
    zul->addSeparator();
    Entrada(zul, QStringLiteral("mnuDDJJ"), QStringLiteral("Declaración Jurada"),
            &Menu::mnuDDJJ_Click);
    QAction* correo = Entrada(zul, QStringLiteral("mEnviarMail"), QStringLiteral("Enviar E-Mail"),
                              &Menu::mEnviarMail_Click);
    // Both entries stay in the menu, so their object names and handlers exist, but the clerk can
    // neither see nor trigger them.
    for (QAction* oculta : {importar, correo}) {
        oculta->setVisible(false);
        oculta->setEnabled(false);
    }

    QMenu* util = menuBar()->addMenu(QStringLiteral("Utilidades"));
    util->setObjectName(QStringLiteral("mutil"));
    util->menuAction()->setObjectName(QStringLiteral("mutil"));
    Entrada(util, QStringLiteral("mimpresora"), QStringLiteral("Seleccionar Impresora"),
            &Menu::mimpresora_Click);
    Entrada(util, QStringLiteral("mcopia"), QStringLiteral("Generar Copia de Seguridad"),
            &Menu::mcopia_Click);
    util->addSeparator();
    Entrada(util, QStringLiteral("mcalculadora"), QStringLiteral("Calculadora"),
            &Menu::mcalculadora_Click);
    // A null menu puts the entry straight on the menu bar, as Entrada shows; Ayuda, Acerca de...
    // and Salir are used that way.
    Entrada(nullptr, QStringLiteral("mayuda"), QStringLiteral("Ayuda"), &Menu::mayuda_Click);
    Entrada(nullptr, QStringLiteral("macerca"), QStringLiteral("Acerca de..."),
            &Menu::macerca_Click);
    Entrada(nullptr, QStringLiteral("mnuSalir"), QStringLiteral("Salir"), &Menu::mnuSalir_Click);

    auto* centro = new QWidget(this);
    auto* columna = new QVBoxLayout(centro);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    PictContable = new QWidget(centro);
    PictContable->setObjectName(QStringLiteral("PictContable"));
    PictContable->setFixedHeight(Twips(900));
    PictContable->setAutoFillBackground(true);
    // The left edges in twips are 0, 1175, 2325, 3420 and 4605; each button is 1170 wide, so they
    // sit side by side with small gaps.
    Imagen(QStringLiteral("Image4"), 0, QStringLiteral("Cambiar Empresa"), kEmpresa,
           &Menu::Image4_Click);
    Imagen(QStringLiteral("Image2"), 1175, QStringLiteral("Empleados"), kEmpleados,
           &Menu::Image2_Click);
    Imagen(QStringLiteral("Image3"), 2325, QStringLiteral("Préstamos"), kPrestamos,
           &Menu::Image3_Click);
    Imagen(QStringLiteral("Image1"), 3420, QStringLiteral("Declaración Jurada"), kDeclaracion,
           &Menu::Image1_Click);
    Imagen(QStringLiteral("Image5"), 4605, QStringLiteral("Salir del Sistema"), kSalir,
           &Menu::Image5_Click);
    columna->addWidget(PictContable);

    area_ = new QMdiArea(centro);
    area_->setObjectName(QStringLiteral("Area"));
    area_->setBackground(QColor(171, 171, 171));
    columna->addWidget(area_, 1);
    setCentralWidget(centro);

    // The logo lies under every child window.
    ImgContable = new QLabel(area_->viewport());
    ImgContable->setObjectName(QStringLiteral("ImgContable"));
    ImgContable->setPixmap(Logo());
    // adjustSize makes the label as big as the 360×150 logo, which MDIForm_Resize needs to centre
    // it.
    ImgContable->adjustSize();
    // lower() puts the label below every sibling in the viewport, so child windows always cover
    // it.
    ImgContable->lower();

    statusBar()->setObjectName(QStringLiteral("sbar1"));
    // Both panels have stretch 1 and share the width equally; panel_[0] and panel_[1] are panels 1
    // and 2 for TextoPanel.
    for (int i = 0; i < 2; ++i) {
        panel_[i] = new QLabel(this);
        panel_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel_[i]->setFrameShape(QFrame::Panel);
        panel_[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(panel_[i], 1);
    }
    panel_[1]->setToolTip(QStringLiteral("Ruta Acceso"));
}

QAction* Menu::Entrada(QMenu* menu, const QString& nombre, const QString& texto,
                       void (Menu::*handler)()) {
    // With no menu given, the action goes on the menu bar itself.
    QAction* a = menu ? menu->addAction(texto) : menuBar()->addAction(texto);
    a->setObjectName(nombre);
    // The handler is a pointer to a member function with no arguments, so QAction's checked flag
    // is dropped.
    connect(a, &QAction::triggered, this, handler);
    return a;
}

QToolButton* Menu::Imagen(const QString& nombre, int izquierda, const QString& tip, int dibujo,
                          void (Menu::*handler)()) {
    auto* b = new QToolButton(PictContable);
    b->setObjectName(nombre);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(QIcon(Icono(dibujo)));
    b->setIconSize(QSize(Twips(1170), Twips(750)));
    // Top 75 twips inside PictContable, which is 900 twips high, leaves a margin around the
    // 750-high button.
    b->setGeometry(Twips(izquierda), Twips(75), Twips(1170), Twips(750));
    connect(b, &QToolButton::clicked, this, handler);
    return b;
}

void Menu::TextoPanel(int panel, const QString& texto) {
    // Panels are counted from 1; any other number changes nothing.
    if (panel >= 1 && panel <= 2) panel_[panel - 1]->setText(texto);
}

// Returns false only when the database fails, after AvisarBaseInutilizable has spoken; a stored
// number out of range warns but still lets the program start.
bool Menu::MDIForm_Load() {
    try {
        Database& db = Database::open(RutaBase);
        Recordset rs = db.openRecordset(QStringLiteral(
            "SELECT emp_empresanro FROM Empresa  where emp_Id=0 and emp_empresanro>0 "));
        if (!rs.vacio()) {
            const QVariant guardada = rs.value(QStringLiteral("emp_empresanro"));
            // A number beyond the companies' keys chooses none, never another company.
            if (const std::optional<qint32> numero = Entero32(guardada)) {
                // IdEmpresa keeps the number even when no Empresa row has it; then only the title
                // stays without a company.
                IdEmpresa = *numero;
                Recordset empresa = db.openRecordset(
                    QStringLiteral("SELECT emp_nombre,emp_id FROM Empresa  where emp_Id=") +
                    QString::number(IdEmpresa));
                if (!empresa.vacio())
                    setWindowTitle(windowTitle() + QStringLiteral(" - Empresa: ") +
                                   FormatoNulo(empresa.value(QStringLiteral("Emp_id")), 1) +
                                   QStringLiteral(" - ") +
                                   FormatoNulo(empresa.value(QStringLiteral("Emp_Nombre")), 3));
            } else {
                MsgBox(MensajeClaveFueraDeRango(
                           QStringLiteral("La empresa actual de los datos del estudio"), guardada) +
                           QStringLiteral(" Elija la empresa en \"Selección de Empresa\"."),
                       vbExclamation);
            }
        }
    } catch (const DatabaseError& e) {
        AvisarBaseInutilizable(MotivoInutilizable(e));
        return false;
    }
    // Printers are read only once the database has been opened.
    LeerImpresoras();
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // Panel 1 shows the date the executable was last modified, so it is left empty when that file
    // cannot be found.
    if (programa.exists())
        TextoPanel(1, QStringLiteral("Fecha última atualización: ") +
                          programa.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
    TextoPanel(2, CarpetaPrograma);
    return true;
}

void Menu::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    MDIForm_Resize();
}

// Example: with an 800×600 frame and the 360×150 logo, x = 400 − 180 = 220 and y = 300 − 75 −
// Twips(900); the point is then mapped into the viewport, and a negative coordinate becomes 0.
void Menu::MDIForm_Resize() {
    // Centred on the window, a little above the middle, as far as the work area allows.
    const QSize fuera = frameGeometry().size();
    const QPoint enVentana(fuera.width() / 2 - ImgContable->width() / 2,
                           fuera.height() / 2 - ImgContable->height() / 2 - Twips(900));
    const QPoint enArea = area_->viewport()->mapFrom(this, enVentana);
    ImgContable->move(std::max(0, enArea.x()), std::max(0, enArea.y()));
}

// The close event is always accepted.
void Menu::closeEvent(QCloseEvent* evento) {
    MDIForm_Unload();
    evento->accept();
}

void Menu::MDIForm_Unload() {
    // closeAllSubWindows lets each child window refuse; the loop after it deletes whatever is
    // still there.
    area_->closeAllSubWindows();
    // The unload is never cancelled: what refused to close goes all the same.
    for (QMdiSubWindow* marco : area_->subWindowList()) delete marco;
    // These are the windows outside the MDI area: each is asked to close, hidden if it refused,
    // and deleted once control goes back to the event loop.
    for (QWidget* w : VentanasAbiertas()) {
        w->close();
        if (w->isVisible()) w->hide();
        w->deleteLater();
    }
}

// IdEmpresa 0 means no company has been chosen; the clerk sees aviso and nothing opens.
bool Menu::HayEmpresa(const QString& aviso) {
    if (IdEmpresa != 0) return true;
    MsgBox(aviso, 64, QStringLiteral("AVISO"));
    return false;
}

namespace {

// One window per kind: an open one comes to the front, otherwise a new one is shown.
template <class T>
void Abrir() {
    // The window is reused when one is already loaded, so a second click never makes a second
    // copy.
    T* abierta = VentanaCargada<T>();
    MostrarVentana(abierta ? abierta : new T);
}

}  // namespace

void Menu::AbrirSelEmpresa() {
    Abrir<SelEmpresa>();
}

void Menu::AbrirDecJurada() {
    Abrir<frmDecJurada>();
}

void Menu::mnuEmpresa_Click() {
    Abrir<frmDatosEmpresa>();
}
void Menu::mnuEmpresas_Click() {
    Abrir<frmEmpresas>();
}
void Menu::mnuSelEmpresa_Click() {
    AbrirSelEmpresa();
}
void Menu::mnuCategorias_Click() {
    Abrir<frmCategoria>();
}
void Menu::mEmpleos_Click() {
    Abrir<Empleos>();
}
void Menu::mnuActSueld_Click() {
    Abrir<frmActSueld>();
}
// Hidden and disabled: the import window is not reached from the menu.
void Menu::mActSueld_Click() {
    Abrir<ImpoEmpleos>();
}

// The menu's wording differs slightly from Image2_Click's.
void Menu::mnuEmpleados_Click() {
    if (HayEmpresa(
            QStringLiteral("Antes de Ingresar un Empleado debe primero Seleccionar una Empresa")))
        Abrir<frmEmpleados>();
}

// Loans open without a company: the window finds no employee then.
void Menu::mnuPrestamos_Click() {
    Abrir<frmPrestamos>();
}

void Menu::mnuDDJJ_Click() {
    if (HayEmpresa(QStringLiteral(
            "Antes de Ingresar a la Declaración Jurada debe primero Seleccionar una Empresa")))
        AbrirDecJurada();
}

// Hidden and disabled: the e-mail window is not reached from the menu.
void Menu::mEnviarMail_Click() {
    Abrir<frmMail>();
}
void Menu::mimpresora_Click() {
    Abrir<ImpreArc>();
}
void Menu::mcopia_Click() {
    Abrir<backup>();
}

void Menu::mcalculadora_Click() {
    // The first calculator found on the PATH is the one started; if it fails, the ones after it
    // are not tried.
    for (const QString& nombre : kCalculadoras) {
        const QString programa = QStandardPaths::findExecutable(nombre);
        if (programa.isEmpty()) continue;
        if (IniciarPrograma(programa, {})) return;
        MsgBox(QStringLiteral("No se pudo iniciar la calculadora (%1).").arg(programa), 48,
               QStringLiteral("AVISO"));
        return;
    }
    MsgBox(QStringLiteral("No se encontró una calculadora instalada en este equipo."), 48,
           QStringLiteral("AVISO"));
}

void Menu::mayuda_Click() {
    const QString archivo = CarpetaPrograma + QLatin1Char('/') + kAyuda;
    if (!QFileInfo::exists(archivo)) {
        MsgBox(QStringLiteral("No se encuentra el archivo de ayuda %1.").arg(archivo), 48,
               QStringLiteral("AVISO"));
        return;
    }
    // xdg-open hands the HTML file to the desktop's default viewer; if it is missing or fails to
    // start, the clerk is told the path so they can open it by hand.
    const QString visor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (visor.isEmpty() || !IniciarPrograma(visor, {archivo}))
        MsgBox(
            QStringLiteral("No se pudo abrir la ayuda. Ábrala con el navegador: %1").arg(archivo),
            48, QStringLiteral("AVISO"));
}

void Menu::macerca_Click() {
    Abrir<About>();
}

void Menu::mnuSalir_Click() {
    // Closing the main window unloads every other window first.
    close();
}

// The toolbar's declaration image says exactly what the menu entry says.
void Menu::Image1_Click() {
    mnuDDJJ_Click();
}

void Menu::Image2_Click() {
    // This does the same check as mnuEmpleados_Click but with a shorter warning.
    if (HayEmpresa(QStringLiteral("Antes de Ingresar un Empleado debe Seleccionar una Empresa")))
        Abrir<frmEmpleados>();
}

void Menu::Image3_Click() {
    mnuPrestamos_Click();
}

void Menu::Image4_Click() {
    AbrirSelEmpresa();
}

// The same as Salir: close() unloads every window.
void Menu::Image5_Click() {
    close();
}

}  // namespace zul
