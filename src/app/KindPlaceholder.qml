import QtQuick
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// Stands in for the list of one kind until the result screens exist: the kind's badge, title, size
// and description.
Item {
    id: placeholder

    property ReviewModel reviewModel
    property string kind

    objectName: "kindPlaceholder"

    AmbientBackground { anchors.fill: parent; animated: false }

    Column {
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 56)
        spacing: 12
        IconBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: Look.kindSymbol(placeholder.kind)
            light: Look.kindLight(placeholder.kind)
            deep: Look.kindDeep(placeholder.kind)
            size: 56
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Look.kindTitle(placeholder.kind)
            font: Look.roundedFont(26, Font.Bold)
            color: Look.palette.ink
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: placeholder.reviewModel ? placeholder.reviewModel.kindBlurb(placeholder.kind) : ""
            font: Look.textFont(13, Font.Normal)
            color: Look.palette.inkSoft
        }
    }
}
