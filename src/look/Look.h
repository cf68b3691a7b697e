#pragma once
#include <QColor>
#include <QFont>
#include <QMatrix4x4>
#include <QPointF>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "FrameGrid.h"
#include "Theme.h"
#include "TypeScale.h"

class QJSEngine;
class QQmlEngine;

namespace sparvel {

QColor toQColor(Rgb colour);

// The current theme's palette as views read it (`Look.palette.accent`, `Look.palette.mesh[4]`).
class LookPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read Look.palette")
    Q_PROPERTY(QVariantList mesh READ mesh NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentDeep READ accentDeep NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor inkSoft READ inkSoft NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)

public:
    explicit LookPalette(QObject* parent = nullptr);
    void setPalette(const Palette& palette);
    const Palette& value() const { return palette_; }

    QVariantList mesh() const;
    QColor accent() const { return toQColor(palette_.accent); }
    QColor accentDeep() const { return toQColor(palette_.accentDeep); }
    QColor ink() const { return toQColor(palette_.ink); }
    QColor inkSoft() const { return toQColor(palette_.inkSoft); }
    QColor surface() const { return toQColor(palette_.surface); }

signals:
    void changed();

private:
    Palette palette_;
};

// Themes, the palette every view reads, the type scale, symbols and motion curves for QML (a kind's
// texts and colours are `Kinds`').
// One object for the whole process; the root view sets `theme`, every view reads `palette`.
class Look : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(QStringList themes READ themes CONSTANT)
    Q_PROPERTY(sparvel::LookPalette* palette READ palette CONSTANT)
    Q_PROPERTY(sparvel::TypeScale* fonts READ fonts CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(bool emulatedGraphics READ emulatedGraphics CONSTANT)
    Q_PROPERTY(sparvel::FrameGrid* frameGrid READ frameGrid CONSTANT)

public:
    // The process-wide object; QML receives the same one. Owned by the application object.
    static Look* instance();
    static Look* create(QQmlEngine*, QJSEngine*);

    // The theme's raw value; any string that is not exactly one of the five selects "Lavender Haze".
    QString theme() const;
    void setTheme(const QString& raw);
    QStringList themes() const;
    LookPalette* palette() { return &palette_; }
    TypeScale* fonts() { return &fonts_; }
    QString iconFontFamily() const;
    // Whether the scene is drawn without a GPU: by Mesa's software rasteriser (virtual machines, Xvfb)
    // or by Qt Quick's software renderer. Asked of OpenGL once, at the first read.
    bool emulatedGraphics() const;
    // The clock every time-driven picture moves on: 60 slots a second, 30 where the CPU draws.
    FrameGrid* frameGrid();

    // The glyph standing for a system symbol name; the empty string for an unknown name.
    Q_INVOKABLE QString glyph(const QString& symbolName) const;
    // The system font (Inter) and its rounded design (Quicksand) at a pixel size, rounded to a whole pixel,
    // and weight (Font.Medium, Font.DemiBold...), for text that scales with a drawing; fixed roles are in `fonts`.
    Q_INVOKABLE QFont textFont(double pixelSize, int weight) const;
    Q_INVOKABLE QFont roundedFont(double pixelSize, int weight) const;
    // The icon font for symbols whose ink is `size` points, and the pixel size it is set at.
    Q_INVOKABLE QFont iconFont(double size) const;
    Q_INVOKABLE double iconPixelSize(double size) const;
    // Whether the symbol is drawn as a filled circle with its glyph cut out.
    Q_INVOKABLE bool symbolInFilledCircle(const QString& symbolName) const;
    // `colour` with its alpha multiplied by `opacity`.
    Q_INVOKABLE QColor faded(const QColor& colour, double opacity) const;
    // A byte count as file sizes are shown, with "≈ " when estimated.
    Q_INVOKABLE QString byteCount(double bytes, bool estimated = false) const;
    // A turn in 3-D about the vertical axis by `yDegrees`, then about the horizontal axis by `xDegrees`,
    // both through `origin`, seen in perspective from `distance` points: a transform for Matrix4x4.
    Q_INVOKABLE QMatrix4x4 perspectiveTurn(double yDegrees, double xDegrees, QPointF origin, double distance) const;
    // Now, in seconds since 1 January 2001 (UTC): the time of the look's timelines.
    Q_INVOKABLE double referenceSeconds() const;
    // A spring as {duration (ms), curve (for easing.bezierCurve)}.
    Q_INVOKABLE QVariantMap spring(double response, double dampingFraction) const;
    // The spring's duration alone (ms), for animations that take no curve.
    Q_INVOKABLE int springDuration(double response, double dampingFraction) const;

signals:
    void themeChanged();

private:
    explicit Look(QObject* parent);

    Theme theme_ = Theme::lavender;
    LookPalette palette_;
    TypeScale fonts_;
};

}  // namespace sparvel
