// Replay of a form's drawing operations with QPainter, the PDF file and the printer.
#include "render/form_painter.h"

#include <QFontMetrics>
#include <cstring>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "render/report_painter.h"

namespace orv::forms {
namespace {

// Stored style numbers map to Qt pen styles. 0 and any unknown value draw solid.
Qt::PenStyle penStyle(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Normalizing keeps reversed corners valid: (10,10)-(2,4) becomes the box at (2,4) of size 8×6.
QRectF boxOf(const FormOp& op) { return QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2)).normalized(); }

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Draws a text with its top-left corner at (x, y).
void drawTopLeft(QPainter& painter, int x, int y, const QString& text) {
  // The huge rectangle keeps the text on one line, aligned to the top-left point; only a clip set
  // by the caller limits it.
  painter.drawText(QRect(x, y, 1000000, 1000000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

// A trailing script suffix is removed from the family name ("Arial Tur" gives "Arial"), and an
// empty name falls back to Arial. The pixel height is at least 1.
QFont formFont(const OpFont& font, int pixelHeight) {
  QString family = qs(font.name).trimmed();
  for (const char* suffix : {" Tur", " TUR", " CE", " Cyr"})
    if (family.endsWith(QLatin1String(suffix))) family.chop(static_cast<int>(std::strlen(suffix)));
  QFont f(family.isEmpty() ? QStringLiteral("Arial") : family);
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(std::max(1, pixelHeight));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

// Unlike formFont, this takes the family as given and sizes it in points, with at least 1.
QFont boxScreenFont(const BoxFont& font) {
  QFont f(qs(font.name));
  f.setPointSize(std::max(1, font.size));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

// Colors are stored with red in the low byte: 0x0000FF is red and 0xFF0000 is blue. storedColor is
// the inverse and drops alpha.
QColor formColor(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

std::uint32_t storedColor(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

// Measures with the same font formFont builds for replay, so measured widths match the drawn text.
int QtFormMeasurer::textWidth(std::string_view utf8, const OpFont& font) {
  const QFontMetrics metrics(formFont(font, font.pixelHeight));
  return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

int QtFormMeasurer::textHeight(const OpFont& font) {
  return QFontMetrics(formFont(font, font.pixelHeight)).height();
}

// Ops are replayed in order, carrying the current font and pen; Font and Pen ops affect only the
// ops after them. The scale maps page units to device units: resX 96 on a 1200 dpi device gives
// 12.5.
void replayFormPage(QPainter& painter, const FormPage& page, double deviceDpiX, double deviceDpiY) {
  painter.save();
  painter.scale(deviceDpiX / page.resX, deviceDpiY / page.resY);
  // With no brush, Rect and Ellipse draw outlines only; Fill paints its own color.
  painter.setBrush(Qt::NoBrush);
  OpFont font;
  QPen pen(Qt::black);
  for (const FormOp& op : page.ops) {
    switch (op.kind) {
      case FormOp::Kind::Font:
        font = op.font;
        painter.setFont(formFont(font, font.pixelHeight));
        break;
      case FormOp::Kind::Pen: pen = QPen(formColor(op.color), op.width, penStyle(op.style)); break;
      case FormOp::Kind::Fill: painter.fillRect(boxOf(op), formColor(op.color)); break;
      case FormOp::Kind::Text:
        painter.save();
        // A QRect built from two points includes both corners, hence the -1: left 0 and right 100
        // give a clip 100 wide.
        painter.setClipRect(QRect(QPoint(op.left, op.top), QPoint(op.right - 1, op.bottom - 1)));
        // Text takes its color from the current font, not from the pen.
        painter.setPen(formColor(font.color));
        drawTopLeft(painter, op.x, op.y, qs(op.text));
        painter.restore();
        break;
      case FormOp::Kind::RotatedText:
        painter.save();
        painter.translate(op.x, op.y);
        // The angle is negated: Qt rotates clockwise for positive values, so a positive op angle
        // turns the text counter-clockwise.
        painter.rotate(-op.angle);
        // op.size replaces the pixel height only. The save and restore bring back the current font
        // afterwards.
        painter.setFont(formFont(font, op.size));
        painter.setPen(formColor(font.color));
        drawTopLeft(painter, 0, 0, qs(op.text));
        painter.restore();
        break;
      case FormOp::Kind::Line:
        painter.setPen(pen);
        painter.drawLine(op.x, op.y, op.x2, op.y2);
        break;
      case FormOp::Kind::Rect:
        painter.setPen(pen);
        painter.drawRect(boxOf(op));
        break;
      case FormOp::Kind::Ellipse:
        painter.setPen(pen);
        painter.drawEllipse(boxOf(op));
        break;
      case FormOp::Kind::Picture: {
        // op.text is read as an image file path. A file that cannot be loaded draws nothing.
        const QImage picture(qs(op.text));
        if (!picture.isNull()) painter.drawImage(boxOf(op), picture);
        break;
      }
    }
  }
  painter.restore();
}

// The paper size is in tenths of a millimetre: 2100×2970 gives 210×297 mm. A zero or negative side
// falls back to A4. Margins are zero, so ops are placed from the paper edge.
QPageLayout formPageLayout(const FormPage& page) {
  const QPageSize size = page.paperWidth > 0 && page.paperLength > 0
                             ? QPageSize(QSizeF(page.paperWidth / 10.0, page.paperLength / 10.0),
                                         QPageSize::Millimeter, QStringLiteral("Form"))
                             : QPageSize(QPageSize::A4);
  return QPageLayout(size, page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

Status writeFormPdf(const FormPage& page, const QString& path) {
  const auto app = reports::ensureGuiApplication();
  QPdfWriter pdf(path);
  // Setting the resolution to resX makes the horizontal replay scale 1; the vertical scale becomes
  // resX/resY.
  pdf.setResolution(page.resX);
  pdf.setCreator(QStringLiteral("OrvDemirbas"));
  pdf.setPageLayout(formPageLayout(page));
  QPainter painter;
  if (!painter.begin(&pdf)) return Status::error("Dosyaya yazılamadı: " + path.toStdString());
  replayFormPage(painter, page, pdf.logicalDpiX(), pdf.logicalDpiY());
  // A failure at end is reported as well as one at begin, with the same message.
  if (!painter.end()) return Status::error("Dosyaya yazılamadı: " + path.toStdString());
  return Status::ok();
}

}  // namespace orv::forms
