import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// Result rows over the real list models: the three trailing forms, the Finder button, toggling, and the
// group row subtitles.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: itemList
        ListView {
            id: view
            property alias source: items
            property var reviewModel
            property string kind: "large"
            width: 760
            height: 560
            spacing: 10
            model: KindItemsModel { id: items; model: view.reviewModel; kind: view.kind }
            delegate: ItemRow {
                required property int index
                width: 760
                onToggleRequested: items.toggle(index)
            }
        }
    }
    Component {
        id: groupList
        ListView {
            id: view
            property var reviewModel
            property string kind
            width: 760
            height: 560
            model: KindGroupsModel { model: view.reviewModel; kind: view.kind }
            delegate: GroupRow { width: 760 }
        }
    }

    TestCase {
        name: "Rows"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found) return found
            }
            return null
        }

        function rowAt(view, index) {
            view.positionViewAtIndex(index, ListView.Beginning)
            return view.itemAtIndex(index)
        }

        function test_trailingForms() {
            const model = fixture.model([
                { id: "/h/plain.bin", title: "plain.bin", bytes: 2000000, date: 1700000000, path: "/h/plain.bin" },
                { id: "/h/shared.bin", title: "shared.bin", bytes: 1900000, sharedBytes: 1 },
                { id: "/h/linked.bin", title: "linked.bin", bytes: 1800000, canRemove: false, path: "/h/linked.bin" },
                { id: "sim:ABC", kind: "large", title: "iPhone 15", bytes: 1700000 },
            ])
            const view = createTemporaryObject(itemList, root, { reviewModel: model })
            tryCompare(view, "count", 4)
            const plain = rowAt(view, 0), shared = rowAt(view, 1), linked = rowAt(view, 2), sim = rowAt(view, 3)
            compare(plain.trailingForm, "date")
            compare(findNamed(plain, "trailingText").text, Screens.abbreviatedDate(new Date(1700000000 * 1000)))
            compare(shared.trailingForm, "shared")
            compare(findNamed(shared, "trailingText").text, "1 byte shared with a copy")
            compare(linked.trailingForm, "reviewOnly")
            verify(findNamed(linked, "reviewOnlyCapsule").visible)
            verify(!findNamed(linked, "trailingText").visible)
            compare(linked.Accessible.description, "Review only")
            compare(plain.Accessible.description, "Toggles selection")

            verify(findNamed(plain, "finderButton").visible)
            verify(!findNamed(sim, "finderButton").visible, "an item without a file has no Finder button")
            compare(sim.helpText, "iPhone 15")
            compare(plain.helpText, "/h/plain.bin")
        }

        function test_clickTogglesOnlyRemovableItems() {
            const model = fixture.model([
                { id: "/h/a.bin", title: "a.bin", bytes: 2000 },
                { id: "/h/linked.bin", title: "linked.bin", bytes: 1000, canRemove: false },
            ])
            const view = createTemporaryObject(itemList, root, { reviewModel: model })
            tryCompare(view, "count", 2)
            const a = rowAt(view, 0), linked = rowAt(view, 1)
            mouseClick(a, 300, a.height / 2)
            tryCompare(a, "selected", true)
            compare(model.selectionCount, 1)
            mouseClick(linked, 300, linked.height / 2)
            compare(linked.selected, false)
            compare(model.selectionCount, 1)
            mouseClick(a, 300, a.height / 2)
            tryCompare(a, "selected", false)
            compare(model.selectionCount, 0)
        }

        function test_finderButtonIsAButtonOfItsOwn() {
            const model = fixture.model([{ id: "/h/a.bin", title: "a.bin", bytes: 2000, path: "/h/a.bin" }])
            const view = createTemporaryObject(itemList, root, { reviewModel: model })
            tryCompare(view, "count", 1)
            const row = rowAt(view, 0)
            const button = findNamed(row, "finderButton")
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Show in Finder")
            compare(row.Accessible.role, Accessible.Button)
            compare(row.Accessible.name, "a.bin")
            verify(button.activeFocusOnTab, "the keyboard reaches the button")
            // Over the button its own help shows, not the row's path.
            mouseMove(row, 300, row.height / 2)
            tryVerify(() => row.hovering)
            verify(!button.hovered)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.hovered)
            verify(row.hovering)
            verify(!row.ToolTip.visible)
        }

        function test_groupSubtitles() {
            const day = 86400
            const model = fixture.model([
                { id: "ver:/d/r1.txt", kind: "versions", title: "r.txt", detail: "~/d", date: 1700000000, groupID: "k" },
                { id: "ver:/d/r3.txt", kind: "versions", title: "r.txt", detail: "~/d", date: 1700000000 + 20 * day, groupID: "k" },
                { id: "ver:/d/r2.txt", kind: "versions", title: "r.txt", detail: "~/e", date: 1700000000 - 30 * day, groupID: "k" },
            ], [ { id: "versions:k", kind: "versions", name: "r.txt", bytes: 3000, itemIDs: ["ver:/d/r1.txt", "ver:/d/r3.txt", "ver:/d/r2.txt"] } ])
            const view = createTemporaryObject(groupList, root, { reviewModel: model, kind: "versions" })
            tryCompare(view, "count", 1)
            const row = view.itemAtIndex(0)
            compare(row.subtitle, "3 versions · " + Screens.abbreviatedDate(new Date((1700000000 - 30 * day) * 1000))
                    + " – " + Screens.abbreviatedDate(new Date((1700000000 + 20 * day) * 1000)))

            const copies = fixture.model([
                { id: "dup:/a/x", kind: "duplicates", title: "x", detail: "~/a", path: "/a/x" },
                { id: "dup:/b/x", kind: "duplicates", title: "x", detail: "~/b", path: "/b/x" },
                { id: "dup:/b/y", kind: "duplicates", title: "y", detail: "~/b", path: "/b/y" },
            ], [ { id: "duplicates:d", kind: "duplicates", name: "x", bytes: 2000, itemIDs: ["dup:/a/x", "dup:/b/x", "dup:/b/y"] } ])
            const copyView = createTemporaryObject(groupList, root, { reviewModel: copies, kind: "duplicates" })
            tryCompare(copyView, "count", 1)
            compare(copyView.itemAtIndex(0).subtitle, "3 identical copies · in 2 folders")
            compare(copyView.itemAtIndex(0).helpText, "/a/x\n/b/x\n/b/y")

            let items = []
            for (let i = 0; i < 1200; ++i) items.push({ id: "/c/f" + i, kind: "caches", detail: "~/c", groupID: "/c" })
            const caches = fixture.model(items, [ { id: "/c", kind: "caches", name: "Example", bytes: 1, itemIDs: items.map(item => item.id) } ])
            const cacheView = createTemporaryObject(groupList, root, { reviewModel: caches, kind: "caches" })
            tryCompare(cacheView, "count", 1)
            compare(cacheView.itemAtIndex(0).subtitle, "1,200 files")
            compare(cacheView.itemAtIndex(0).helpText, "/c")
        }
    }
}
