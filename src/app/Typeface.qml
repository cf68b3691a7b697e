pragma Singleton
import QtQuick

// The two faces of the window: the system font (Inter) and its rounded design (Quicksand). Quicksand
// has Light, Regular, Medium and Bold only, and its Medium is a family of its own: a semibold rounded
// text asks for Bold, a medium one for "Quicksand Medium".
QtObject {
    readonly property string system: "Inter"
    readonly property string rounded: "Quicksand"

    // Text styles of the system font.
    readonly property real caption: 11
    readonly property real callout: 12

    function roundedFont(size, weight) {
        const w = weight === undefined ? Font.Normal : weight
        if (w >= Font.DemiBold) return Qt.font({ family: rounded, pixelSize: size, weight: Font.Bold })
        if (w >= Font.Medium) return Qt.font({ family: rounded + " Medium", pixelSize: size, weight: Font.Normal })
        return Qt.font({ family: rounded, pixelSize: size, weight: Font.Normal })
    }

    function systemFont(size, weight) {
        return Qt.font({ family: system, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
}
