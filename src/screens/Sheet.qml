pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Sparvel.Look
import Qt5Compat.GraphicalEffects

// A modal sheet over the dimmed window: the ambient background in a rounded frame, closed by Escape
// (`dismiss`). Sheets put their content in it and set its size.
T.Dialog {
    id: sheet

    anchors.centerIn: T.Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape

    function dismiss() { close() }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.28) }

    background: Item {
        SoftShadow {
            color: Qt.rgba(0, 0, 0, 0.25)
            shadowRadius: 30
            offsetY: 12
            shapeRadius: 18
        }
        AmbientBackground {
            anchors.fill: parent
            animated: false
            // Rounded like the frame.
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: sheet.width
                    height: sheet.height
                    radius: 18
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
}
