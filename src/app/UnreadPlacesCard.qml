import QtQuick
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// After a scan: the places it could not read, why, and where to see them.
GlassCard {
    id: card

    required property ReviewModel reviewModel

    signal showSkipped()

    readonly property bool applies: Shell.hasUnreadPlaces(reviewModel.trashBlocked, reviewModel.inaccessible, // qmllint disable type
                                                          reviewModel.timedOutFolders.length,
                                                          reviewModel.skippedRoots.length)
    readonly property string message: Shell.unreadPlacesMessage(reviewModel.trashBlocked, reviewModel.inaccessible, // qmllint disable type
                                                                 reviewModel.stalled,
                                                                 reviewModel.timedOutFolders.length,
                                                                 reviewModel.skippedRoots.length)

    objectName: "unreadPlacesCard"
    radius: 24
    padding: 20

    Row {
        width: parent.width
        spacing: 14

        IconBadge {
            symbol: "lock.fill"
            light: Qt.rgba(255 / 255, 227 / 255, 184 / 255, 1)
            deep: Qt.rgba(240 / 255, 178 / 255, 90 / 255, 1)
            size: 38
        }
        Column {
            width: parent.width - 38 - parent.spacing
            spacing: 6
            Text {
                width: parent.width
                text: "Some places couldn’t be read"
                wrapMode: Text.Wrap
                font: Look.fonts.cardTitle
                color: Look.palette.ink
            }
            Text {
                objectName: "unreadMessage"
                width: parent.width
                text: card.message
                wrapMode: Text.Wrap
                font: Look.fonts.compactCallout
                color: Look.palette.inkSoft
            }
            Row {
                topPadding: 4
                spacing: 10
                PillButton {
                    objectName: "showDetailsButton"
                    text: "Show Details"
                    variant: "secondary"
                    onClicked: card.showSkipped()
                    FocusRing {}
                }
                PillButton {
                    objectName: "fullDiskAccessButton"
                    visible: card.reviewModel.inaccessible >= 1 // qmllint disable type
                    text: "Full Disk Access…"
                    variant: "secondary"
                    onClicked: Shell.openFullDiskAccessSettings()
                    FocusRing {}
                }
            }
        }
    }
}
