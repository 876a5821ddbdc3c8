#include "app/design_font.h"

#include <QStringList>

namespace mv {

QFont DesignFont() {
    // The desktop's aliases would answer for MS Sans Serif with a much wider font; a condensed
    // face comes closest to its widths.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace mv
