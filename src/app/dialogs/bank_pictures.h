// The pictures of the character bank: each of the 256 symbols as a black glyph of 12 x 20 pixels
// on a transparent background, drawn once from a font that has the characters.
#pragma once

#include <QImage>

namespace mv {

constexpr int kBankPictureWidth = 12;
constexpr int kBankPictureHeight = 20;

// The picture of a bank index 0..255; a null image for any other index.
const QImage& BankPicture(int index);

} // namespace mv
