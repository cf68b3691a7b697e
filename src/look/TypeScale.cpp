#include "TypeScale.h"

#include <algorithm>
#include <cmath>

#include "LookStartup.h"

namespace sparvel {
namespace {

void setPixelSize(QFont& font, double pixelSize) {
    const double whole = std::round(pixelSize);
    if (whole == pixelSize) {
        font.setPixelSize(std::max(1, int(whole)));
        return;
    }
    // QFont takes whole pixel sizes only; a fractional one goes as points at the 96 dots per inch
    // the window is laid out for.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
}

QFont roundedFace(QFont::Weight weight) {
    // Quicksand's medium face carries a family name of its own.
    const bool medium = weight > QFont::Normal && weight < QFont::DemiBold;
    QFont font(medium ? roundedFontFamily + QStringLiteral(" Medium") : roundedFontFamily);
    font.setWeight(weight >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace

QFont faceFont(Face face, double pixelSize, QFont::Weight weight) {
    QFont font;
    switch (face) {
    case Face::text:
        font = QFont(textFontFamily);
        font.setWeight(weight);
        break;
    case Face::rounded:
        font = roundedFace(weight);
        break;
    case Face::mono:
        font = QFont(QStringLiteral("monospace"));
        font.setWeight(weight);
        break;
    }
    setPixelSize(font, pixelSize);
    return font;
}

TypeScale::TypeScale(QObject* parent) : QObject(parent) {}

}  // namespace sparvel
