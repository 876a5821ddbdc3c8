#include "app/dialogs/bank_pictures.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <array>

#include "encodings/char_bank.h"

namespace mv {

namespace {

// 0xB8..0xBB are half-height strokes that no installed font has: drawn as lines, each filling
// one half of the picture.
void DrawStroke(QPainter& p, int index) {
    const QPointF topCentre(kBankPictureWidth / 2.0, 0.5);
    const QPointF bottomCentre(kBankPictureWidth / 2.0, kBankPictureHeight - 0.5);
    const QPointF leftMiddle(0.5, kBankPictureHeight / 2.0);
    const QPointF rightMiddle(kBankPictureWidth - 0.5, kBankPictureHeight / 2.0);
    QPen pen(Qt::black);
    pen.setWidthF(1.2);
    p.setPen(pen);
    switch (index) {
    case 0xB8:
        p.drawLine(topCentre, leftMiddle);
        break;
    case 0xB9:
        p.drawLine(topCentre, rightMiddle);
        break;
    case 0xBA:
        p.drawLine(leftMiddle, bottomCentre);
        break;
    default:
        p.drawLine(rightMiddle, bottomCentre);
        break;
    }
}

QImage MakePicture(int index) {
    QImage image(kBankPictureWidth, kBankPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (index >= 0xB8 && index <= 0xBB) {
        DrawStroke(p, index);
        return image;
    }
    const char32_t codePoint = kCharBank[index];
    const QString text = QString::fromUcs4(&codePoint, 1);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::PreferAntialias);
    // A glyph wider than the picture is narrowed rather than cut.
    QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    if (width > kBankPictureWidth) {
        font.setStretch(static_cast<int>(100.0 * kBankPictureWidth / width));
        metrics = QFontMetricsF(font);
    }
    p.setFont(font);
    p.setPen(Qt::black);
    const qreal x = (kBankPictureWidth - metrics.horizontalAdvance(text)) / 2.0;
    const qreal baseline = 15.0;
    p.drawText(QPointF(x, baseline), text);
    return image;
}

} // namespace

const QImage& BankPicture(int index) {
    static std::array<QImage, 256> pictures;
    static const QImage none;
    if (index < 0 || index > 255) return none;
    QImage& picture = pictures[static_cast<std::size_t>(index)];
    if (picture.isNull()) picture = MakePicture(index);
    return picture;
}

} // namespace mv
