import QtQuick
import QtQuick.Window

Window {
    id: window
    title: qsTr("Sparvel")
    width: 1160
    height: 780
    minimumWidth: 920
    minimumHeight: 640
    visible: true

    Item {
        id: rootView
        objectName: "rootView"
        anchors.fill: parent
    }
}
