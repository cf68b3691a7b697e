import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens
import "TestSupport.js" as T

// The compare sheet, the review sheet and the skipped places sheet over the real model.
Item {
    id: root
    width: 1100
    height: 800

    Component {
        id: compareSheet
        CompareSheet {}
    }
    Component {
        id: reviewSheet
        ReviewSheet {}
    }
    Component {
        id: skippedSheet
        SkippedSheet {}
    }

    TestCase {
        name: "Sheets"
        when: windowShown

        function openSheet(component, properties) {
            const sheet = createTemporaryObject(component, root, properties)
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }
        function cards(sheet) { return T.rows(T.findNamed(sheet.contentItem, "cardStrip")) }

        function versionsModel() {
            // Group order: oldest, newest, middle.
            return fixture.model([
                { id: "ver:/d/Report.txt", kind: "versions", title: "Report.txt", detail: "~/d", bytes: 100, date: 100, path: "/d/Report.txt", groupID: "k" },
                { id: "ver:/d/Report final.txt", kind: "versions", title: "Report final.txt", detail: "~/d", bytes: 300, date: 300, path: "/d/Report final.txt", groupID: "k" },
                { id: "ver:/e/Report (2).txt", kind: "versions", title: "Report (2).txt", detail: "~/e", bytes: 300, date: 200, path: "/e/Report (2).txt", groupID: "k" },
                { id: "ver:/e/Report (3).txt", kind: "versions", title: "Report (3).txt", detail: "~/e", bytes: 300, date: 150, path: "/e/Report (3).txt", groupID: "k" },
            ], [{ id: "versions:k", kind: "versions", name: "Report final.txt", bytes: 1000,
                  itemIDs: ["ver:/d/Report.txt", "ver:/d/Report final.txt", "ver:/e/Report (2).txt", "ver:/e/Report (3).txt"] }])
        }

        function test_compareOrderDifferencesAndFooter() {
            const model = versionsModel()
            const sheet = openSheet(compareSheet, { reviewModel: model, groupID: "versions:k" })
            compare(T.findNamed(sheet.contentItem, "compareTitle").text, "Compare Versions")
            const shown = cards(sheet)
            compare(shown.map(card => card.title), ["Report final.txt", "Report (2).txt", "Report (3).txt", "Report.txt"])
            verify(shown[0].newest && !shown[1].newest)
            verify(T.findNamed(shown[0], "newestBadge").visible)
            verify(!T.findNamed(shown[1], "newestBadge").visible)
            compare(Array.from(shown[0].differences), [])
            compare(Array.from(shown[1].differences).sort(), ["folder", "modified", "name"])
            compare(Array.from(shown[3].differences).sort(), ["modified", "name", "size"])

            const footer = T.findNamed(sheet.contentItem, "compareFooter")
            verify(footer.text.startsWith("Tap a card to select it."))
            mouseClick(shown[1], 120, 300)
            tryCompare(footer, "text", "1 of 4 selected. Review and remove them from the bar at the bottom of the window.")
            verify(shown[1].selected)
            mouseClick(T.findNamed(sheet.contentItem, "keepNewestButton"))
            tryCompare(footer, "text", "3 of 4 selected. Review and remove them from the bar at the bottom of the window.")
            verify(!shown[0].selected, "the newest card is the one Keep Newest leaves")
        }

        function test_compareClosesWhenOneIsLeftAndOnEscape() {
            const model = versionsModel()
            let sheet = openSheet(compareSheet, { reviewModel: model, groupID: "versions:k" })
            compare(T.findNamed(sheet.contentItem, "compareTitle").text, "Compare Versions")
            fixture.dropItems(model, ["ver:/d/Report.txt"])
            verify(sheet.opened, "three left: still open")
            fixture.dropItems(model, ["ver:/e/Report (3).txt", "ver:/e/Report (2).txt"])
            tryCompare(sheet, "opened", false)

            sheet = openSheet(compareSheet, { reviewModel: versionsModel(), groupID: "versions:k" })
            keyClick(Qt.Key_Escape)
            tryCompare(sheet, "opened", false)
        }

        // In the smallest window the sheet still shows whole cards above the strip's scroll bar.
        function test_compareCardsAreWholeInTheSmallestWindow() {
            const window = root.Window.window
            const height = window.height
            window.height = 668
            const sheet = openSheet(compareSheet, { reviewModel: versionsModel(), groupID: "versions:k" })
            const strip = T.findNamed(sheet.contentItem, "cardStrip")
            waitForRendering(strip)
            const shown = cards(sheet)
            compare(shown.length, 4)
            const bottom = strip.height - strip.ScrollBar.horizontal.height
            const fits = shown.map(card => card.mapToItem(strip, 0, card.height).y <= bottom)
            const sheetFits = sheet.height <= window.height
            window.height = height
            compare(fits, [true, true, true, true])
            verify(sheetFits)
        }

        // The strip's scroll bar shows while the cards overflow it and goes when a change lets them fit.
        function test_compareScrollBarOnlyWhileTheCardsOverflow() {
            const model = versionsModel()
            const sheet = openSheet(compareSheet, { reviewModel: model, groupID: "versions:k" })
            const strip = T.findNamed(sheet.contentItem, "cardStrip")
            tryCompare(strip, "count", 4)
            tryVerify(() => strip.contentWidth + strip.leftMargin + strip.rightMargin > strip.width, 2000,
                      "four cards overflow the strip")
            tryVerify(() => strip.ScrollBar.horizontal.visible, 2000, "four cards: the bar shows")
            fixture.dropItems(model, ["ver:/d/Report.txt"])
            tryCompare(strip, "count", 3)
            tryVerify(() => strip.contentWidth + strip.leftMargin + strip.rightMargin <= strip.width, 2000,
                      "three cards fit")
            tryVerify(() => !strip.ScrollBar.horizontal.visible, 2000, "three cards: no bar")
        }

        function test_compareCardsLoadThumbnailsAndPreview() {
            const image = fixture.imagePath(), pdf = fixture.pdfPath(), text = fixture.textPath()
            const model = fixture.model([
                { id: "dup:" + image, kind: "duplicates", title: "Sunset.png", detail: "~/Pictures", date: 300, path: image, groupID: "k" },
                { id: "dup:" + pdf, kind: "duplicates", title: "Report.pdf", detail: "~/Documents", date: 200, path: pdf, groupID: "k" },
                { id: "dup:" + text, kind: "duplicates", title: "notes.txt", detail: "~/Documents", date: 100, path: text, groupID: "k" },
                { id: "dup:nowhere", kind: "duplicates", title: "nowhere", detail: "~", date: 50, groupID: "k" },
            ], [{ id: "duplicates:k", kind: "duplicates", name: "Sunset.png", bytes: 1,
                  itemIDs: ["dup:" + image, "dup:" + pdf, "dup:" + text, "dup:nowhere"] }])
            const sheet = openSheet(compareSheet, { reviewModel: model, groupID: "duplicates:k" })
            compare(T.findNamed(sheet.contentItem, "compareTitle").text, "Compare Copies")
            const shown = cards(sheet)
            tryVerify(() => shown[0].hasThumbnail, 5000, "the picture's thumbnail arrives")
            tryVerify(() => shown[1].hasThumbnail, 5000, "the PDF's first page arrives")
            wait(200)
            verify(!shown[2].hasThumbnail, "a text file keeps the placeholder")
            verify(!shown[3].hasThumbnail)
            verify(!T.findNamed(shown[3], "cardFinderButton").visible, "no Finder button without a file")

            mouseClick(T.findNamed(shown[1], "previewButton"))
            compare(sheet.previewing, pdf)
            const preview = T.findNamed(sheet.contentItem, "previewName") ? null : null
            keyClick(Qt.Key_Right)
            tryCompare(sheet, "previewing", text)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            tryCompare(sheet, "previewing", image)
            keyClick(Qt.Key_Space)
            tryCompare(sheet, "previewing", "")
            verify(sheet.opened, "closing the preview leaves the sheet open")
        }

        // As the footer says: Space opens the preview, at the focused card or else the first, and closes it.
        function test_spaceOpensThePreview() {
            const sheet = openSheet(compareSheet, { reviewModel: versionsModel(), groupID: "versions:k" })
            const shown = cards(sheet)
            keyClick(Qt.Key_Space)
            compare(sheet.previewing, shown[0].path)
            keyClick(Qt.Key_Space)
            tryCompare(sheet, "previewing", "")
            verify(sheet.opened)
            // Tab to the third card's Preview button.
            const target = T.findNamed(shown[2], "previewButton")
            for (let i = 0; i < 12 && !target.activeFocus; ++i) keyClick(Qt.Key_Tab)
            verify(target.activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(sheet, "previewing", shown[2].path)
            keyClick(Qt.Key_Space)
            tryCompare(sheet, "previewing", "")
        }

        function selectionModel(largeCount) {
            let items = []
            for (let i = 0; i < largeCount; ++i)
                items.push({ id: "/l/f" + i, kind: "large", title: "f" + i, bytes: 1000000 + (largeCount - i) * 1000 })
            items.push({ id: "/t/old.bin", kind: "trash", title: "old.bin", bytes: 500 })
            items.push({ id: "dup:/a/x", kind: "duplicates", title: "x", detail: "~/a", path: "/a/x", date: 1, bytes: 4000, groupID: "k" })
            items.push({ id: "dup:/b/x", kind: "duplicates", title: "x", detail: "~/b", path: "/b/x", date: 2, bytes: 4000, groupID: "k" })
            const model = fixture.model(items, [{ id: "duplicates:k", kind: "duplicates", name: "x", bytes: 4000, itemIDs: ["dup:/a/x", "dup:/b/x"] }])
            model.setKindSelected("large", true)
            return model
        }

        function test_reviewTotalsOverflowAndKeepButtons() {
            const model = selectionModel(51)
            const sheet = openSheet(reviewSheet, { reviewModel: model })
            compare(T.findNamed(sheet.contentItem, "reviewCount").text, "51 items · " + Look.byteCount(model.selectionBytes))
            const overflow = T.findNamed(sheet.contentItem, "overflowRow")
            verify(overflow.visible)
            compare(overflow.children[0].text, "and 1 smaller item")
            compare(T.findNamed(sheet.contentItem, "removeButton").text, "Move to Trash")
            verify(!T.findNamed(sheet.contentItem, "reviewWarning").visible)

            mouseClick(T.findNamed(sheet.contentItem, "keepTheseButton"))
            compare(model.selectionCount, 50)
            verify(model.selection.indexOf("/l/f50") < 0, "exactly the 51st item was kept")
            tryVerify(() => !T.findNamed(sheet.contentItem, "overflowRow").visible)

            mouseClick(T.findNamed(sheet.contentItem, "keepButton"))
            compare(model.selectionCount, 49)
            verify(model.selection.indexOf("/l/f0") < 0, "the first row's item was kept")
        }

        function test_reviewNoteWarningAndSelfClosing() {
            const model = selectionModel(1)
            model.toggleID("/t/old.bin")
            model.toggleID("dup:/a/x")
            model.toggleID("dup:/b/x")
            const sheet = openSheet(reviewSheet, { reviewModel: model })
            compare(T.findNamed(sheet.contentItem, "removeButton").text, "Remove")
            const note = T.findNamed(sheet.contentItem, "reviewNote").children[1].text
            verify(note.startsWith("1 item is deleted permanently and can\u2019t be recovered: they\u2019re already in the Trash. Files move"))
            const warning = T.findNamed(sheet.contentItem, "reviewWarning")
            verify(warning.visible)
            compare(warning.children[1].text, "Every copy of \u201Cx\u201D is selected. The newest copy of each will be kept.")
            model.clearSelection()
            tryCompare(sheet, "opened", false)

            const empty = fixture.model([{ id: "/l/a", kind: "large" }])
            const still = openSheet(reviewSheet, { reviewModel: empty })
            wait(50)
            verify(still.opened, "a sheet shown while empty stays open")
            verify(!T.findNamed(still.contentItem, "removeButton").enabled)
            mouseClick(T.findNamed(still.contentItem, "cancelButton"))
            tryCompare(still, "opened", false)
        }

        function test_skippedSections() {
            const model = fixture.model([])
            let denied = []
            for (let i = 0; i < 500; ++i) denied.push(Screens.home + "/Private/f" + i)
            fixture.setSkipped(model, [], denied, 812, ["/elsewhere/Documents"])
            let sheet = openSheet(skippedSheet, { reviewModel: model })
            verify(!T.findNamed(sheet.contentItem, "timedOutSection").visible, "no empty section")
            const blocked = T.findNamed(sheet.contentItem, "blockedSection")
            verify(blocked.visible)
            compare(blocked.title, "Blocked by permissions (first 500 of 812)")
            verify(T.findNamed(sheet.contentItem, "skippedSection").visible)
            verify(T.findNamed(sheet.contentItem, "fullDiskAccessButton").visible)
            compare(Screens.tildePath(Screens.home + "/Private/f1"), "~/Private/f1")
            compare(Screens.tildePath("/elsewhere/Documents"), "/elsewhere/Documents")
            keyClick(Qt.Key_Return)
            tryCompare(sheet, "opened", false)

            fixture.setSkipped(model, ["/slow"], [], 0, [])
            sheet = openSheet(skippedSheet, { reviewModel: model })
            verify(T.findNamed(sheet.contentItem, "timedOutSection").visible)
            verify(!T.findNamed(sheet.contentItem, "blockedSection").visible)
            verify(!T.findNamed(sheet.contentItem, "fullDiskAccessButton").visible)
            fixture.setSkipped(model, [], ["/a", "/b"], 2, [])
            compare(T.findNamed(sheet.contentItem, "blockedSection").title, "Blocked by permissions")
        }
    }
}
