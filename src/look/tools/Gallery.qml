import QtQuick
import Sparvel.Look

// Every shared component and the hero orb on one ambient background, for screenshots.
Item {
    id: gallery
    width: 1000
    height: 620

    property int phase: ReviewModel.Phase.idle
    property bool animated: false
    readonly property var segments: [
        { kind: "caches", bytes: 4200000000, count: 1234 },
        { kind: "trash", bytes: 900000000, count: 12 },
        { kind: "logs", bytes: 320000000, count: 88 },
        { kind: "builds", bytes: 2100000000, count: 5 },
        { kind: "installers", bytes: 1400000000, count: 9 },
        { kind: "large", bytes: 3100000000, count: 3 },
        { kind: "mail", bytes: 2000000, count: 1 }
    ]

    AmbientBackground {
        anchors.fill: parent
        animated: gallery.animated
    }

    HeroOrb {
        id: orb
        objectName: "orb"
        z: 1  // its callout may reach over the cards
        x: 70
        y: 150
        phase: gallery.phase
        segments: gallery.segments
        total: 12022000000
        diameter: 260
    }

    GlassCard {
        x: 470
        y: 40
        width: 490
        radius: 24
        padding: 20

        Column {
            width: parent.width
            spacing: 16

            Text {
                text: Look.theme
                font: Look.textFont(22, Font.Bold)
                color: Look.palette.ink
            }
            Row {
                spacing: 10
                Repeater {
                    model: ["caches", "trash", "duplicates", "versions", "leftovers", "logs", "builds", "simulators"]
                    IconBadge {
                        required property string modelData
                        required property int index
                        symbol: Kinds.symbol(modelData)
                        light: Kinds.light(modelData)
                        deep: Kinds.deep(modelData)
                        size: 46
                        rowHovered: index === 2
                    }
                }
            }
            Row {
                spacing: 10
                Repeater {
                    model: ["mail", "installers", "old", "large", "videos", "screenshots", "similar"]
                    IconBadge {
                        required property string modelData
                        symbol: Kinds.symbol(modelData)
                        light: Kinds.light(modelData)
                        deep: Kinds.deep(modelData)
                        size: 38
                    }
                }
            }
            Row {
                spacing: 12
                PillButton { text: "Start Scan"; symbol: "sparkle.magnifyingglass"; large: true }
                PillButton { text: "Choose Folder"; symbol: "folder"; large: true; variant: "secondary" }
            }
            Row {
                spacing: 12
                PillButton { text: "Review"; symbol: "checklist" }
                PillButton { text: "Move to Trash"; symbol: "trash"; variant: "destructive" }
                PillButton { text: "Off"; variant: "secondary"; enabled: false }
                PillButton { text: "Off"; enabled: false }
            }
            Row {
                spacing: 14
                SelectionCheck { isOn: true }
                SelectionCheck { isOn: false }
                SelectionCheck { isOn: true; enabled: false }
                SelectionCheck { isOn: false; enabled: false }
                Text {
                    text: "Ticked, empty, and both disabled"
                    color: Look.palette.inkSoft
                    font: Look.textFont(13, Font.Normal)
                }
            }
        }
    }

    GlassCard {
        x: 470
        y: 440
        radius: 20
        padding: 12
        Row {
            spacing: 8
            SymbolText { symbol: "checkmark.seal.fill"; size: 16; color: Look.palette.ink }
            Text { text: "Moved 12 items to the Trash"; color: Look.palette.ink; font: Look.textFont(14, Font.DemiBold) }
        }
    }
}
