/*
 * Turns a QFrame into a clickable link that paints its text in one of three colours and opens url_
 * when the left button is released over it. Iniciar adopts the frame, installs this object as its
 * event filter and reapplies the stored font, border and address, so setters called before it only
 * record values. Font and text changes end in Redimensionar, which fixes the frame's size to the
 * text. Colour changes end in Redibujar, which records the colour and asks for a repaint that the
 * filter's Paint case carries out.
 */
#include "utilities/Class1.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "platform/Ventana.h"

namespace zul {

// Reassignable, so what a click on the link does can be replaced without touching the filter; by
// default the address goes to the desktop's handler.
std::function<bool(const QUrl&)> Class1::AbrirDireccion = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

Class1::Class1(QObject* parent)
    : QObject(parent),
      normal_(Qt::black),
      arriba_(Qt::black),
      abajo_(Qt::black),
      actual_(Qt::black) {}

Class1::~Class1() {
    if (m_Picture) m_Picture->removeEventFilter(this);
}

// Called again with another frame, the old frame stops reporting to this object first, so only one
// frame is driven at a time.
void Class1::Iniciar(QFrame* UnPictureBox, QWidget* ElForm) {
    Q_UNUSED(ElForm);
    if (m_Picture) m_Picture->removeEventFilter(this);
    m_Picture = UnPictureBox;
    // Moves without a button pressed are needed to show the hover colour.
    m_Picture->setMouseTracking(true);
    m_Picture->installEventFilter(this);
    estado_ = 0;
    // Each of these steps ends in a resize, so the frame has its final size before the first
    // repaint in the normal colour.
    AplicarFuente();
    setBorde(borde_);
    setUrl(url_);
    Redibujar(normal_);
}

void Class1::setColorTextNormal(const QColor& NewColor) {
    normal_ = NewColor;
    Redibujar(normal_);
}

void Class1::setTexto(const QString& NewTexto) {
    texto_ = NewTexto;
    Redimensionar();
}

void Class1::setFontSize(qreal NewSize) {
    fuente_.setPointSizeF(NewSize);
    AplicarFuente();
}

void Class1::setFontName(const QString& NewFont) {
    fuente_.setFamily(NewFont);
    AplicarFuente();
}

void Class1::setFontBold(bool valor) {
    CambiarFuente(&QFont::setBold, valor);
}

void Class1::setFontItalic(bool valor) {
    CambiarFuente(&QFont::setItalic, valor);
}

void Class1::setFontStrikethru(bool valor) {
    CambiarFuente(&QFont::setStrikeOut, valor);
}

void Class1::setFontUnderline(bool valor) {
    CambiarFuente(&QFont::setUnderline, valor);
}

void Class1::setBorde(bool valor) {
    borde_ = valor;
    if (m_Picture) {
        m_Picture->setFrameStyle(valor ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        m_Picture->setLineWidth(1);
    }
    Redimensionar();
}

void Class1::setMousePointer(Qt::CursorShape valor) {
    puntero_ = QCursor(valor);
    if (m_Picture) m_Picture->setCursor(puntero_);
}

void Class1::setMouseIcon(const QPixmap& valor) {
    puntero_ = QCursor(valor);
    if (m_Picture) m_Picture->setCursor(puntero_);
}

void Class1::setUrl(const QString& New_Url) {
    url_ = New_Url;
    if (m_Picture) m_Picture->setToolTip(url_);
}

// Shared by the four style setters: the given QFont member, for example &QFont::setBold, is
// applied to the stored font, which then goes to the frame before the size is recomputed.
void Class1::CambiarFuente(void (QFont::*cambio)(bool), bool valor) {
    (fuente_.*cambio)(valor);
    AplicarFuente();
}

void Class1::AplicarFuente() {
    if (m_Picture) m_Picture->setFont(fuente_);
    Redimensionar();
}

// Without a frame nothing is sized; Iniciar comes back here through AplicarFuente. The text's
// advance plus Twips(80) gives the width, and the font's height plus Twips(40) gives the height.
void Class1::Redimensionar() {
    if (!m_Picture) return;
    const QFontMetrics medida(fuente_);
    m_Picture->setFixedSize(medida.horizontalAdvance(texto_) + Twips(80),
                            medida.height() + Twips(40));
    m_Picture->update();
}

void Class1::Redibujar(const QColor& color) {
    actual_ = color;
    if (m_Picture) m_Picture->update();
}

// Runs only from the filter's Paint case, where a QPainter may draw on the frame; the text starts
// at contentsRect's top left, so a sunken border is not painted over.
void Class1::Dibujar() {
    QPainter pintor(m_Picture);
    pintor.setFont(fuente_);
    pintor.setPen(actual_);
    pintor.drawText(m_Picture->contentsRect(), Qt::AlignLeft | Qt::AlignTop, texto_);
}

// Every branch returns false, so the frame still receives each event and does its own painting as
// well.
bool Class1::eventFilter(QObject* objeto, QEvent* evento) {
    // A box being destroyed is no longer a frame (its last events come from the widget's own
    // teardown): it is neither compared as one nor drawn.
    if (!qobject_cast<QFrame*>(objeto) || objeto != m_Picture) return false;
    const auto dentro = [this](const QMouseEvent* e) {
        return m_Picture->rect().contains(e->position().toPoint());
    };
    switch (evento->type()) {
        case QEvent::Paint:
            Dibujar();
            break;
        case QEvent::MouseButtonPress:
            estado_ = 1;
            Redibujar(abajo_);
            break;
        // Example: pressed inside, dragged out and back with the left button held, the colour goes
        // abajo_, normal_, abajo_; a move inside without buttons shows arriba_.
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(evento);
            if (dentro(e)) {
                estado_ = (e->buttons() & Qt::LeftButton) ? 1 : 0;
                // Back inside with the button still down: pressed again, as a button shows it.
                Redibujar(estado_ ? abajo_ : arriba_);
            } else {
                Redibujar(normal_);
            }
            break;
        }
        case QEvent::Leave:
            // While estado_ is 1, leaving keeps the colour the last move chose.
            if (!estado_) Redibujar(normal_);
            break;
        case QEvent::MouseButtonRelease: {
            const auto* e = static_cast<QMouseEvent*>(evento);
            estado_ = 0;
            // A press dragged away and released outside opens nothing.
            if (!dentro(e)) {
                Redibujar(normal_);
                break;
            }
            Redibujar(arriba_);
            // A failing handler is not the user's concern: nothing is shown.
            if (e->button() == Qt::LeftButton) AbrirDireccion(QUrl(url_));
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace zul
