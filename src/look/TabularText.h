#pragma once
#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace sparvel {

// One line of text whose digits all take the width of the widest digit, so numbers that change keep
// their place. For faces without tabular figures (Quicksand has none). Sized to its text.
class TabularText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit TabularText(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    QFont font() const { return font_; }
    QColor color() const { return color_; }
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setColor(const QColor& color);

    // The x offset of each character of `text` and the line's total width, in `font`.
    static QList<qreal> characterOffsets(const QString& text, const QFont& font, qreal* width);
    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();

private:
    void relayout();

    QString text_;
    QFont font_;
    QColor color_ = Qt::black;
};

}  // namespace sparvel
