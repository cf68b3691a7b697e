import QtQuick
import QtQuick.Controls
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// The scenes of the screenshot tool: each `show(name)` puts one screen or sheet in its state.
Item {
    id: root
    width: 1160
    height: 780

    property var current: null

    function day(n) { return 1765000000 - n * 86400 }

    function showcaseModel() {
        const image = fixture.imagePath(), pdf = fixture.pdfPath(), text = fixture.textPath()
        let items = [
            { id: "/c/slack/Cache.db", kind: "caches", title: "Cache.db", detail: "~/Library/Caches/com.tinyspeck.slackmacgap", bytes: 412000000, date: day(2), groupID: "/c/slack" },
            { id: "/c/slack/blob", kind: "caches", title: "blob_storage", detail: "~/Library/Caches/com.tinyspeck.slackmacgap", bytes: 98000000, date: day(3), groupID: "/c/slack" },
            { id: "/c/spotify/data", kind: "caches", title: "Data", detail: "~/Library/Caches/com.spotify.client", bytes: 1210000000, date: day(1), groupID: "/c/spotify" },
            { id: "/c/chrome/a", kind: "caches", title: "Code Cache", detail: "~/Library/Caches/Google/Chrome", bytes: 356000000, date: day(4), groupID: "/c/chrome" },
            { id: "/l/movie.mov", kind: "large", title: "Holiday 2024.mov", detail: "~/Movies", bytes: 4200000000, date: day(300), path: "/home/ana/Movies/Holiday 2024.mov" },
            { id: "/l/vm.img", kind: "large", title: "ubuntu-24.04.img", detail: "~/VMs", bytes: 2800000000, date: day(120), path: "/home/ana/VMs/ubuntu-24.04.img", sharedBytes: 800000000 },
            { id: "/l/linked.iso", kind: "large", title: "debian-12.iso", detail: "~/Downloads/ISOs", bytes: 650000000, date: day(40), canRemove: false, path: "/home/ana/Downloads/ISOs/debian-12.iso" },
            { id: "/l/backup.tar", kind: "large", title: "photos-backup-with-a-rather-long-name-2023.tar", detail: "~/Documents/Backups/Old machine/Photos/2023", bytes: 310000000, date: day(500), path: "/home/ana/Documents/Backups/photos.tar" },
            { id: "/t/old.zip", kind: "trash", title: "old.zip", detail: "Trash", bytes: 120000000, date: day(10), path: "/home/ana/.local/share/Trash/files/old.zip" },
            { id: "dup:" + image, kind: "duplicates", title: "Sunset.png", detail: "~/Pictures", bytes: 1800000, date: day(3), path: image, groupID: "img" },
            { id: "dup:" + pdf, kind: "duplicates", title: "Report.pdf", detail: "~/Documents", bytes: 1800000, date: day(20), path: pdf, groupID: "img" },
            { id: "dup:" + text, kind: "duplicates", title: "notes.txt", detail: "~/Documents/Archive/2024/Projects/Old things", bytes: 1800000, date: day(40), path: text, groupID: "img" },
            { id: "dup:/x/other.bin", kind: "duplicates", title: "Sunset copy.png", detail: "~/Desktop", bytes: 1800000, date: day(90), groupID: "img" },
        ]
        for (const [path, days] of [["/n/Notes.txt", 5], ["/n/Notes copy.txt", 30], ["/n/Old/Notes.txt", 400]]) {
            const folder = path.substring(0, path.lastIndexOf("/"))
            items.push({ id: "dup:" + path, kind: "duplicates", title: path.substring(folder.length + 1), detail: "~" + folder,
                         bytes: 8000, date: day(days), path: path, groupID: "notes" })
        }
        for (let i = 0; i < 60; ++i)
            items.push({ id: "/o/f" + i, kind: "old", title: "Recording " + (i + 1) + ".m4a", detail: "~/Music/Voice Memos", bytes: 40000000 - i * 300000, date: day(200 + i) })
        const groups = [
            { id: "/c/spotify", kind: "caches", name: "Spotify", bytes: 1210000000, itemIDs: ["/c/spotify/data"] },
            { id: "/c/slack", kind: "caches", name: "Slack", bytes: 510000000, itemIDs: ["/c/slack/Cache.db", "/c/slack/blob"] },
            { id: "/c/chrome", kind: "caches", name: "Google Chrome", bytes: 356000000, itemIDs: ["/c/chrome/a"] },
            { id: "duplicates:img", kind: "duplicates", name: "Sunset.png", bytes: 5400000,
              itemIDs: ["dup:" + image, "dup:" + pdf, "dup:" + text, "dup:/x/other.bin"] },
            { id: "duplicates:notes", kind: "duplicates", name: "Notes.txt", bytes: 24000,
              itemIDs: ["dup:/n/Notes.txt", "dup:/n/Notes copy.txt", "dup:/n/Old/Notes.txt"] },
        ]
        return fixture.model(items, groups)
    }

    Component { id: kindScene; KindScreen { anchors.fill: parent } }
    Component { id: groupScene; GroupScreen { anchors.fill: parent } }
    Component { id: compareScene; CompareSheet {} }
    Component { id: reviewScene; ReviewSheet {} }
    Component { id: skippedScene; SkippedSheet {} }

    Item { id: stage; anchors.fill: parent }

    function clear() {
        // Popups are closed before they go, or their dimmers stay.
        if (current && current.close) {
            if (current.previewing !== undefined) current.previewing = ""
            current.close()
        }
        if (current) current.destroy()
        current = null
        for (let i = stage.children.length - 1; i >= 0; --i) stage.children[i].destroy()
    }

    function show(name) {
        clear()
        const model = showcaseModel()
        if (name === "kind-caches") {
            current = kindScene.createObject(stage, { reviewModel: model, kind: "caches" })
        } else if (name === "kind-large") {
            model.toggleID("/l/movie.mov")
            model.toggleID("/l/vm.img")
            current = kindScene.createObject(stage, { reviewModel: model, kind: "large" })
        } else if (name === "kind-search-none") {
            current = kindScene.createObject(stage, { reviewModel: model, kind: "caches" })
            current.query = "zoom"
        } else if (name === "group-duplicates") {
            model.toggleID("dup:" + fixture.pdfPath())
            current = groupScene.createObject(stage, { reviewModel: model, groupID: "duplicates:img" })
        } else if (name === "compare" || name.startsWith("preview")) {
            model.toggleID("dup:" + fixture.textPath())
            const back = groupScene.createObject(stage, { reviewModel: model, groupID: "duplicates:img" })
            current = compareScene.createObject(back, { reviewModel: model, groupID: "duplicates:img" })
            current.open()
            const paths = { "preview-image": fixture.imagePath(), "preview-pdf": fixture.pdfPath(), "preview-text": fixture.textPath(), "preview-other": "/x/other.bin" }
            if (paths[name]) current.previewing = paths[name]
        } else if (name === "compare-three") {
            const back = groupScene.createObject(stage, { reviewModel: model, groupID: "duplicates:notes" })
            current = compareScene.createObject(back, { reviewModel: model, groupID: "duplicates:notes" })
            current.open()
        } else if (name === "review") {
            model.setKindSelected("old", true)
            model.setKindSelected("large", true)
            model.toggleID("/t/old.zip")
            for (const id of ["dup:" + fixture.imagePath(), "dup:" + fixture.pdfPath(), "dup:" + fixture.textPath(), "dup:/x/other.bin"]) model.toggleID(id)
            const back = kindScene.createObject(stage, { reviewModel: model, kind: "old" })
            current = reviewScene.createObject(back, { reviewModel: model })
            current.open()
        } else if (name === "skipped") {
            let denied = []
            for (let i = 0; i < 12; ++i) denied.push(Screens.home + "/Library/Containers/com.apple.app" + i + "/Data")
            fixture.setSkipped(model, [Screens.home + "/Network Drive/Projects"], denied, 812, ["/Volumes/External/Documents"])
            const back = kindScene.createObject(stage, { reviewModel: model, kind: "caches" })
            current = skippedScene.createObject(back, { reviewModel: model })
            current.open()
        }
    }
}
