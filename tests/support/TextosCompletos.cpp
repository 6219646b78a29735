/*
 * Finds what a window shows cut off or out of reach: text wider or taller than the room its widget
 * gives it, grids wider than their viewport, controls past their parent's edge or the visible
 * area, and line edits scrolled past their start. Each public function walks every descendant with
 * findChildren, skips the ones not visible to the window, and adds one report line per problem,
 * most of them built by Linea as "name: 'text' need > has". Widths come from each widget's own
 * font metrics and style metrics, so the results follow the style and fonts in use. EnPantalla is
 * apart from the rest: it either confirms the primary screen already has the requested free size,
 * or reruns the current test row in a child process whose offscreen platform is given that screen.
 */
#include "support/TextosCompletos.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Grid.h"

namespace zul::prueba {

namespace {

// Example: objectName "texto_0", text "Calle", 60 and 48 give "texto_0: 'Calle' 60 > 48".
QString Linea(const QWidget* w, const QString& texto, int necesita, int tiene) {
    return QStringLiteral("%1: '%2' %3 > %4").arg(w->objectName(), texto).arg(necesita).arg(tiene);
}

// Pixels the text advances in the widget's own font, with no padding; callers add margins
// themselves.
int Ancho(const QWidget* w, const QString& texto) {
    return w->fontMetrics().horizontalAdvance(texto);
}

void Grilla(const Grid* g, QStringList& cortados) {
    // Room a cell's text loses to padding, on both sides: for a focus frame margin of 1 this is 2
    // * (1 + 1) = 4 pixels.
    const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    for (int c = 0; c < g->Cols(); ++c) {
        if (g->isColumnHidden(c)) continue;
        const int tiene = g->columnWidth(c);
        QStyleOptionHeader opt;
        opt.initFrom(g->horizontalHeader());
        // The caption is the text of row 0 of the grid, and the style measures its whole header
        // section, padding included.
        opt.text = g->TextMatrix(0, c);
        const int cabecera =
            g->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), g).width();
        if (cabecera > tiene) cortados << Linea(g, opt.text, cabecera, tiene);
        // Only rows after the fixed ones are data; their text needs its width plus the margin.
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const QString t = g->TextMatrix(r, c);
            // A column ColCasilla marks needs the style's indicator width plus the margin,
            // whatever its text.
            const int necesita = g->ColCasilla(c)
                                     ? g->style()->pixelMetric(QStyle::PM_IndicatorWidth) + margen
                                     : Ancho(g, t) + margen;
            // Empty cells are never reported, in any kind of column.
            if (!t.isEmpty() && necesita > tiene) cortados << Linea(g, t, necesita, tiene);
        }
    }
    // Every row of a short list shows whole, the empty one that ends it included.
    const int ultima = g->Rows() - 1 - g->FixedRows();
    // A negative viewport position means the row starts above the top, where no cut can be seen.
    // Example: a row at 180 that is 24 high, in a viewport 200 high, ends at 204 and gives "fila N
    // 204 > 200", with N counted from one.
    if (ultima >= 0 && g->rowViewportPosition(ultima) >= 0 &&
        g->rowViewportPosition(ultima) + g->rowHeight(ultima) > g->viewport()->height())
        cortados << Linea(g, QStringLiteral("fila %1").arg(ultima + 1),
                          g->rowViewportPosition(ultima) + g->rowHeight(ultima),
                          g->viewport()->height());
    // Row 0 must be at least as tall as a line of the grid's font.
    const int alto = g->fontMetrics().height();
    if (g->rowHeight(0) < alto) cortados << Linea(g, "alto de fila", alto, g->rowHeight(0));
}

// The text is laid out in the contents rect with the label's own alignment and its wrapping, and
// it is reported if it comes out wider or taller. The line shows only widths, so a wrapped label
// that runs too tall can read "120 > 120".
void Etiqueta(const QLabel* l, QStringList& cortados) {
    const QRect r = l->contentsRect();
    const QRect necesita = l->fontMetrics().boundingRect(
        r, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
    if (necesita.width() > r.width() || necesita.height() > r.height())
        cortados << Linea(l, l->text(), necesita.width(), r.width());
}

// A closed list shows its current entry in its edit field; an editable one is a text box inside.
void Combo(const QComboBox* c, QStringList& cortados) {
    // An editable combo is skipped because findChildren in TextosCortados also reaches its inner
    // line edit, which is measured as a box. With no current text there is nothing to cut.
    if (c->isEditable() || c->currentText().isEmpty()) return;
    // The option is filled as for a closed, non-editable box, so that the style returns the field
    // where the entry is drawn.
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    // The style draws the entry a pixel in from each side of the field.
    const int tiene =
        c->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
            .width() -
        2;
    int necesita = Ancho(c, opt.currentText);
    // An icon adds its width plus four pixels of spacing. For example, 80 pixels of text and a
    // 16-pixel icon need 100.
    if (!opt.currentIcon.isNull()) necesita += opt.iconSize.width() + 4;
    if (necesita > tiene) cortados << Linea(c, opt.currentText, necesita, tiene);
}

// A list over a model (the F2 lookup): captions and every row's cells, not only those on screen.
void Lista(const QTableView* v, QStringList& cortados) {
    const QAbstractItemModel* m = v->model();
    // With no model there is nothing to measure.
    if (!m) return;
    // The same per-cell padding as in the grid check.
    const int margen = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c)) continue;
        const int tiene = v->columnWidth(c);
        QStyleOptionHeader opt;
        opt.initFrom(v->horizontalHeader());
        opt.text = m->headerData(c, Qt::Horizontal).toString();
        const int cabecera =
            v->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), v).width();
        if (cabecera > tiene) cortados << Linea(v, opt.text, cabecera, tiene);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString t = m->data(m->index(r, c)).toString();
            if (!t.isEmpty() && Ancho(v, t) + margen > tiene)
                cortados << Linea(v, t, Ancho(v, t) + margen, tiene);
        }
    }
}

// A control inside a list or work area that scrolls what it holds is reached by scrolling.
bool DentroDeUnaLista(const QWidget* w, const QWidget* ventana) {
    // The walk stops at the window itself, so a window that is a scroll area still has its
    // controls checked.
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

// Where the window's controls can be seen, in screen coordinates: the screen's free area, and
// within it the visible part of every work area the window lies in.
QRect Visible(const QWidget* ventana) {
    const QScreen* pantalla = ventana->screen();
    // With no screen the rectangle stays empty, and every control is then reported, because an
    // empty rectangle contains nothing.
    QRect visible = pantalla ? pantalla->availableGeometry() : QRect();
    // Each work area the window lies in, however nested, narrows the rectangle to its viewport in
    // screen coordinates.
    for (const QWidget* p = ventana->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QMdiArea*>(p))
            visible &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    return visible;
}

QString Rectangulo(const QRect& r) {
    // Example: "2,80 1348x594" is x 2, y 80, width 1348, height 594.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// The widths of a grid's shown columns are added up and compared with its viewport. For example,
// columns of 200, 150 and 100 in a 400-pixel viewport give "columnas 450 > 400".
QStringList GrillasAnchas(const QWidget* ventana) {
    QStringList anchas;
    for (const Grid* g : ventana->findChildren<Grid*>()) {
        if (!g->isVisibleTo(ventana)) continue;
        int columnas = 0;
        for (int c = 0; c < g->Cols(); ++c)
            if (!g->isColumnHidden(c)) columnas += g->columnWidth(c);
        if (columnas > g->viewport()->width())
            anchas << Linea(g, QStringLiteral("columnas"), columnas, g->viewport()->width());
    }
    return anchas;
}

// Geometry is in the parent's coordinates, and each control is checked against its direct parent,
// not only against the window.
QStringList FueraDeLaVentana(const QWidget* ventana) {
    QStringList fuera;
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana)) continue;
        if (DentroDeUnaLista(w, ventana)) continue;
        const QRect r = w->geometry();
        const QRect hay = w->parentWidget()->rect();
        // right() is x + width - 1, so right() + 1 is the first pixel past the control. For
        // example, x 400 and width 212 in a parent 480 wide give "fuera 612 > 480". A control past
        // both edges is reported only for the right one.
        if (r.right() > hay.right())
            fuera << Linea(w, QStringLiteral("fuera"), r.right() + 1, hay.width());
        else if (r.bottom() > hay.bottom())
            fuera << Linea(w, QStringLiteral("fuera abajo"), r.bottom() + 1, hay.height());
    }
    return fuera;
}

QStringList PrincipiosOcultos(const QWidget* ventana) {
    QStringList ocultos;
    for (QLineEdit* e : ventana->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(ventana) || e->text().isEmpty()) continue;
        // A box settles which part of its text it shows when it is drawn.
        e->grab();
        // The cursor position under the left edge, at mid-height, is the index of the first
        // character the box shows. Above zero, the start is hidden: with index 3, "Avenida
        // General" shows from "nida General".
        const int primera = e->cursorPositionAt(QPoint(0, e->height() / 2));
        if (primera > 0)
            ocultos << QStringLiteral("%1: '%2' desde '%3'")
                           .arg(e->objectName(), e->text(), e->text().mid(primera));
    }
    return ocultos;
}

// Every control is checked in screen coordinates against Visible, and a control sitting in a
// scrolling list is left out, since scrolling reaches it.
QStringList FueraDelArea(const QWidget* ventana) {
    // A control that does not lie wholly inside this rectangle is reported, even by a single
    // pixel.
    const QRect visible = Visible(ventana);
    QStringList fuera;
    const auto revisar = [&](const QWidget* w, const QRect& r) {
        if (!visible.contains(r))
            fuera << QStringLiteral("%1: fuera del área %2 en %3")
                         .arg(w->objectName(), Rectangulo(r), Rectangulo(visible));
    };
    // The window whole, with its frame: a title bar out of sight cannot be taken to move it.
    if (ventana->isWindow())
        revisar(ventana, ventana->frameGeometry());
    else if (const auto* marco = qobject_cast<const QMdiSubWindow*>(ventana->parentWidget()))
        revisar(marco, QRect(marco->mapToGlobal(QPoint(0, 0)), marco->size()));
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana) || DentroDeUnaLista(w, ventana)) continue;
        revisar(w, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    return fuera;
}

// The free area is the requested screen less 70 pixels of height. For example, 1366x768 becomes
// 1366x698, and a primary screen of exactly that size means the measuring happens in this process.
bool EnPantalla(const QSize& pantalla) {
    // The offscreen platform draws no taskbar and no title bars: the screen it is given is what
    // a desktop leaves free, less the main window's title bar.
    constexpr int kBarraDeTareas = 40;
    constexpr int kTitulo = 30;
    const QSize libre = pantalla - QSize(0, kBarraDeTareas + kTitulo);
    const QScreen* actual = QGuiApplication::primaryScreen();
    if (actual && actual->geometry().size() == libre) return true;
    const char* const kOtroPrograma = "ZUL_PRUEBA_EN_PANTALLA";
    // The variable marks the child process. A mismatch there means the platform ignored the file
    // it was given, so the row fails instead of starting yet another child.
    if (qEnvironmentVariableIsSet(kOtroPrograma)) {
        QTest::qFail("la plataforma no tomó el tamaño de pantalla pedido", __FILE__, __LINE__);
        return false;
    }
    // The offscreen platform reads its screens from a file named in its options.
    QTemporaryDir carpeta;
    QFile config(carpeta.filePath(QStringLiteral("pantalla.json")));
    if (!config.open(QIODevice::WriteOnly)) {
        QTest::qFail("no se pudo escribir la configuración de pantalla", __FILE__, __LINE__);
        return false;
    }
    // A single screen at the origin, at 96 dpi and a device pixel ratio of 1, so sizes are
    // measured in plain pixels.
    const QJsonObject una{{"name", "pantalla"},
                          {"x", 0},
                          {"y", 0},
                          {"width", libre.width()},
                          {"height", libre.height()},
                          {"logicalDpi", 96},
                          {"logicalBaseDpi", 96},
                          {"dpr", 1}};
    config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{una}}}).toJson());
    config.close();

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + config.fileName());
    entorno.insert(QString::fromLatin1(kOtroPrograma), QStringLiteral("1"));
    QProcess otro;
    otro.setProcessEnvironment(entorno);
    otro.setProcessChannelMode(QProcess::MergedChannels);
    // The argument "function:tag" makes the test binary run only the current row.
    otro.start(QCoreApplication::applicationFilePath(),
               {QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char(':') +
                QString::fromUtf8(QTest::currentDataTag())});
    // Waits up to 240000 ms, four minutes. If the child is still running when otro goes out of
    // scope, QProcess's destructor kills it.
    const bool termino = otro.waitForFinished(240000);
    // A timeout, a crash or a nonzero exit fails this row and reports the child's combined output
    // under the screen size.
    if (!termino || otro.exitStatus() != QProcess::NormalExit || otro.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("en una pantalla de %1x%2:\n")
                                    .arg(pantalla.width())
                                    .arg(pantalla.height()) +
                                QString::fromUtf8(otro.readAll())),
                     __FILE__, __LINE__);
    // Once the child has run, the caller gets false and must not measure here as well.
    return false;
}

QStringList EtiquetasCortadas(const QWidget* ventana) {
    QStringList cortadas;
    // Only labels visible to the window are checked, with the same measure TextosCortados uses for
    // them.
    for (const QLabel* l : ventana->findChildren<QLabel*>())
        if (l->isVisibleTo(ventana)) Etiqueta(l, cortadas);
    return cortadas;
}

QStringList TextosCortados(const QWidget* ventana) {
    QStringList cortados;
    // Only the first type whose cast succeeds handles a widget. Grid is tried before QComboBox and
    // QTableView, and any other widget is not measured.
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana)) continue;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            Etiqueta(l, cortados);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // A push button's size hint asks a minimum width of its own; its text needs less.
            const QStyle* st = b->style();
            // A push button needs the text's width, with mnemonic ampersands not counted, plus the
            // button margin and two frame widths. Check boxes, radio buttons and other buttons use
            // their size hint.
            const int necesita =
                qobject_cast<const QPushButton*>(b)
                    ? b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
                          st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                          2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b)
                    : b->sizeHint().width();
            // Buttons with no text are never reported.
            if (!b->text().isEmpty() && necesita > b->width())
                cortados << Linea(b, b->text(), necesita, b->width());
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The frame and the box's own margin of two pixels each side.
            const int marco = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            // For a width of 100 and a frame of 2, the text has 100 - 4 - 4 = 92 pixels.
            const int tiene = e->width() - 2 * marco - 4;
            // The text is measured as shown, so a password box is measured by its mask characters.
            const QString t = e->displayText();
            if (Ancho(e, t) > tiene) cortados << Linea(e, t, Ancho(e, t), tiene);
        } else if (const auto* f = qobject_cast<const QGroupBox*>(w)) {
            // A frame's title is compared with the whole width of the frame.
            if (Ancho(f, f->title()) > f->width())
                cortados << Linea(f, f->title(), Ancho(f, f->title()), f->width());
        } else if (const auto* g = qobject_cast<const Grid*>(w)) {
            Grilla(g, cortados);
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            Combo(c, cortados);
        } else if (const auto* v = qobject_cast<const QTableView*>(w)) {
            Lista(v, cortados);
        }
    }
    return cortados;
}

}  // namespace zul::prueba
