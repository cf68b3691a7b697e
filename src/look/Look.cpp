/*
 * Answers what QML views ask about appearance: theme colours, fonts, symbol glyphs, size texts, a
 * perspective transform and spring curves. One shared object serves both C++ and QML. Setting a
 * theme looks up its palette and hands it to the palette object, whose change signal makes bound
 * views read their colours again. Most other answers are worked out per call, but the check for
 * CPU drawing runs once and also settles the frame grid's rate.
 */
#include "Look.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QJSEngine>
#include <QPointer>

#include "HeroOrbGeometry.h"
#include "LookStartup.h"
#include "Spring.h"
#include "SymbolTable.h"

namespace sparvel {
namespace {

// A string_view need not end in a null character, so its length is passed along.
QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QColor toQColor(Rgb colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

LookPalette::LookPalette(QObject* parent) : QObject(parent), palette_(sparvel::palette(Theme::lavender)) {}

// An equal palette emits nothing, which spares every bound view a needless update. The new value
// is stored before the signal because handlers read it back at once.
void LookPalette::setPalette(const Palette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    emit changed();
}

QVariantList LookPalette::mesh() const {
    QVariantList colours;
    for (Rgb colour : palette_.mesh) colours.push_back(toQColor(colour));
    return colours;
}

// The QPointer clears itself when the application object deletes its child, so a later call builds
// a new object instead of returning a dangling pointer. The application must exist first, or the
// object has no parent to delete it.
Look* Look::instance() {
    static QPointer<Look> shared;
    if (!shared) shared = new Look(QCoreApplication::instance());
    return shared;
}

Look* Look::create(QQmlEngine*, QJSEngine*) {
    Look* look = instance();
    // Without this the QML engine would take ownership of the singleton and delete an object the
    // application already owns.
    QJSEngine::setObjectOwnership(look, QJSEngine::CppOwnership);
    return look;
}

Look::Look(QObject* parent) : QObject(parent) {}

QString Look::iconFontFamily() const { return fromView(sparvel::iconFontFamily); }

bool Look::emulatedGraphics() const {
    // The first read fixes the answer for the process, so the scene graph backend must be chosen
    // before it. Without a QGuiApplication or a working OpenGL context the answer is false.
    static const bool emulated = [] {
        if (QQuickWindow::sceneGraphBackend() == QLatin1String("software")) return true;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        if (!context.create() || !context.makeCurrent(&surface)) return false;
        // The renderer's name can only be asked while the context is current, and it may be null.
        // It is copied and lowercased here so that the matches below ignore case.
        const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        const QByteArray renderer = name ? QByteArray(name).toLower() : QByteArray();
        context.doneCurrent();
        return renderer.contains("llvmpipe") || renderer.contains("softpipe") || renderer.contains("software");
    }();
    return emulated;
}

QFont Look::textFont(double pixelSize, int weight) const {
    // A size of 0.4 would round to 0, so the result is raised to at least one pixel.
    return faceFont(Face::text, std::max(1.0, std::round(pixelSize)), QFont::Weight(weight));
}

double Look::iconPixelSize(double size) const { return std::max(1.0, std::round(size * iconInkScale)); }

QFont Look::iconFont(double size) const {
    QFont font(iconFontFamily());
    font.setPixelSize(int(iconPixelSize(size)));
    return font;
}

QFont Look::roundedFont(double pixelSize, int weight) const {
    return faceFont(Face::rounded, std::max(1.0, std::round(pixelSize)), QFont::Weight(weight));
}

QString Look::theme() const { return fromView(rawValue(theme_)); }

void Look::setTheme(const QString& raw) {
    const Theme chosen = themeFromRawValue(raw.toStdString()).value_or(Theme::lavender);
    // The palette goes first, so handlers of `themeChanged` already find the new colours. While
    // the palette's own signal runs, `theme()` still returns the old name.
    palette_.setPalette(sparvel::palette(chosen));
    if (chosen == theme_) return;
    theme_ = chosen;
    emit themeChanged();
}

QStringList Look::themes() const {
    QStringList names;
    for (Theme theme : allThemes) names << fromView(rawValue(theme));
    return names;
}

QString Look::glyph(const QString& symbolName) const {
    const std::optional<char32_t> codePoint = symbolCodePoint(symbolName.toStdString());
    // A code point above U+FFFF becomes two UTF-16 units, so the glyph's length may be 2.
    return codePoint ? QString::fromUcs4(&*codePoint, 1) : QString();
}

bool Look::symbolInFilledCircle(const QString& symbolName) const {
    // The qualification is needed because this member hides the free function of the same name.
    return sparvel::symbolInFilledCircle(symbolName.toStdString());
}

QColor Look::faded(const QColor& colour, double opacity) const {
    QColor result = colour;
    // Alpha is scaled, not replaced: a colour at 0.5 faded by 0.5 ends at 0.25.
    result.setAlphaF(float(colour.alphaF() * opacity));
    return result;
}

QString Look::byteCount(double bytes, bool estimated) const {
    // QML numbers are doubles; anything out of range is shown as its nearest representable count.
    const double bounded = std::isfinite(bytes) ? std::clamp(bytes, -9.2e18, 9.2e18) : 0.0;
    // The bound 9.2e18 lies just under 2^63, beyond which the cast would be undefined. NaN and the
    // infinities become 0, and fractions are cut off.
    return orb::sizeText(static_cast<std::int64_t>(bounded), estimated);
}

// QMatrix4x4 multiplies each new step on the right, so points meet the steps in reverse: origin
// moved to zero, turn about y, turn about x, projection, origin moved back. The projection sets w
// to 1 - z / distance: at distance 400, a point at z = 100 gets w = 0.75 and is drawn 1.33 times
// as far from the origin. A distance of zero or less leaves w at 1, without perspective.
QMatrix4x4 Look::perspectiveTurn(double yDegrees, double xDegrees, QPointF origin, double distance) const {
    QMatrix4x4 turn;
    turn.rotate(float(xDegrees), 1, 0, 0);
    turn.rotate(float(yDegrees), 0, 1, 0);
    // Project onto the plane: depth shrinks or grows what lies behind or before it; z is dropped.
    QMatrix4x4 projection(1, 0, 0, 0,  //
                          0, 1, 0, 0,  //
                          0, 0, 0, 0,  //
                          0, 0, distance > 0 ? float(-1 / distance) : 0.0f, 1);
    QMatrix4x4 result;
    result.translate(float(origin.x()), float(origin.y()));
    result *= projection * turn;
    result.translate(float(-origin.x()), float(-origin.y()));
    return result;
}

FrameGrid* Look::frameGrid() {
    static FrameGrid* const grid = new FrameGrid(emulatedGraphics() ? 30 : 60, this);
    return grid;
}

double Look::referenceSeconds() const {
    // The span is 11323 days (31 years with 8 leap days) of 86400 seconds.
    constexpr double secondsFrom1970To2001 = 978307200;
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000 - secondsFrom1970To2001;
}

QVariantMap Look::spring(double response, double dampingFraction) const {
    const SpringCurve curve = springCurve(response, dampingFraction);
    QVariantList points;
    for (double value : curve.bezier) points.push_back(value);
    return {{QStringLiteral("duration"), curve.durationMs}, {QStringLiteral("curve"), points}};
}

int Look::springDuration(double response, double dampingFraction) const {
    // Taken from the same curve as `spring`, so both report one duration for equal arguments.
    return springCurve(response, dampingFraction).durationMs;
}

}  // namespace sparvel
