import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look

// The one window: the menus over the root view.
ApplicationWindow {
    id: window
    objectName: "mainWindow"

    required property ReviewModel reviewModel

    title: qsTr("Sparvel")
    width: 1160
    height: 780
    minimumWidth: 920
    minimumHeight: 640 + (menuBar ? menuBar.height : 0)
    visible: true
    font: Look.fonts.body

    menuBar: AppMenuBar {
        reviewModel: window.reviewModel
        onAboutRequested: about.open()
    }

    RootView {
        id: rootView
        objectName: "rootView"
        anchors.fill: parent
        reviewModel: window.reviewModel
    }

    AboutDialog { id: about }
}
