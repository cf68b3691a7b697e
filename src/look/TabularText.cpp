/*
 * Draws a line of text one character at a time, giving digits a cell as wide as the widest digit.
 * characterOffsets serves both relayout, which needs only the total width for the implicit size,
 * and paint, which draws at the offsets, so measured and drawn text agree. A new text or font goes
 * through relayout; a new colour only repaints.
 */
#include "TabularText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sparvel {
namespace {

qreal widestDigit(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

}  // namespace

TabularText::TabularText(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    relayout();
}

void TabularText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
    emit textChanged();
}

void TabularText::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    relayout();
    emit fontChanged();
}

void TabularText::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit colorChanged();
}

QList<qreal> TabularText::characterOffsets(const QString& text, const QFont& font, qreal* width) {
    const QFontMetricsF metrics(font);
    const qreal digitWidth = widestDigit(metrics);
    QList<qreal> offsets;
    qreal x = 0;
    for (const QChar character : text) {
        offsets.push_back(x);
        // Each character is measured alone, so kerning between neighbours plays no part.
        x += character.isDigit() ? digitWidth : metrics.horizontalAdvance(character);
    }
    if (width) *width = x;
    return offsets;
}

void TabularText::relayout() {
    qreal width = 0;
    characterOffsets(text_, font_, &width);
    // Rounded up so the last fraction of a pixel still fits: a width of 41.2 becomes 42.
    setImplicitSize(std::ceil(width), std::ceil(QFontMetricsF(font_).height()));
    update();
}

void TabularText::paint(QPainter* painter) {
    const QFontMetricsF metrics(font_);
    qreal width = 0;
    const QList<qreal> offsets = characterOffsets(text_, font_, &width);
    const qreal digitWidth = widestDigit(metrics);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(font_);
    painter->setPen(color_);
    for (qsizetype i = 0; i < text_.size(); ++i) {
        // For example, a digit 6 wide in a cell of 10 moves right by 2.
        const QChar character = text_[i];
        // A digit sits in the middle of its cell.
        const qreal x = offsets[i] + (character.isDigit() ? (digitWidth - metrics.horizontalAdvance(character)) / 2 : 0);
        // drawText takes the baseline, so the ascent puts the line's top at 0.
        painter->drawText(QPointF(x, metrics.ascent()), QString(character));
    }
}

}  // namespace sparvel
