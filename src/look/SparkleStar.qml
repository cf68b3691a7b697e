import QtQuick
import QtQuick.Shapes

// A four-point star, `size` points tall and wide, in white, over a soft disc of `glowColor` that stands
// in for its shadow (`glowRadius` points around it; none when transparent).
Shape {
    id: star

    property real size: 12
    property color glowColor: "transparent"
    property real glowRadius: 0

    // Half the side; two points of margin keep the smoothed tips inside the layer.
    readonly property real extent: size / 2 + Math.max(glowRadius, 2)
    // How far in the curved sides pinch towards the centre.
    readonly property real waist: 0.12 * size

    width: 2 * extent
    height: 2 * extent
    // Smooth edges without a multisampled window: drawn once into a multisampled layer; moving and
    // fading it does not draw it again.
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true
    Accessible.ignored: true

    ShapePath {
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: star.extent; centerY: star.extent; centerRadius: star.extent
            focalX: star.extent; focalY: star.extent; focalRadius: 0
            GradientStop { position: 0; color: star.glowColor }
            GradientStop { position: 0.35; color: Qt.rgba(star.glowColor.r, star.glowColor.g, star.glowColor.b, star.glowColor.a * 0.6) }
            GradientStop { position: 1; color: Qt.rgba(star.glowColor.r, star.glowColor.g, star.glowColor.b, 0) }
        }
        PathAngleArc {
            centerX: star.extent; centerY: star.extent
            radiusX: star.glowColor.a > 0 ? star.extent : 0; radiusY: radiusX
            startAngle: 0; sweepAngle: 360
        }
    }
    ShapePath {
        strokeColor: "transparent"
        fillColor: "white"
        startX: star.extent; startY: star.extent - star.size / 2
        PathQuad { x: star.extent + star.size / 2; y: star.extent; controlX: star.extent + star.waist; controlY: star.extent - star.waist }
        PathQuad { x: star.extent; y: star.extent + star.size / 2; controlX: star.extent + star.waist; controlY: star.extent + star.waist }
        PathQuad { x: star.extent - star.size / 2; y: star.extent; controlX: star.extent - star.waist; controlY: star.extent + star.waist }
        PathQuad { x: star.extent; y: star.extent - star.size / 2; controlX: star.extent - star.waist; controlY: star.extent - star.waist }
    }
}
