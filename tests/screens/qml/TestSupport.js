// Small helpers the screen tests share.
.pragma library

// The first item named `name` at or below `item`, also inside popups' content items.
function findNamed(item, name) {
    if (!item) return null
    if (item.objectName === name) return item
    const children = item.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = findNamed(children[i], name)
        if (found) return found
    }
    if (item.contentItem && item.contentItem.parent !== item) return findNamed(item.contentItem, name)
    return null
}

// Whether `item` is there and shown: a button whose rule does not apply is not made at all.
function shown(item) {
    return item !== null && item.visible
}

// The screen a root view shows: the group screen pushed on its navigation stack, else the kind screen
// its detail loader holds.
function shownScreen(view) {
    const top = view.navigation.currentItem
    return top && top.objectName === "detailContent" ? top.item : top
}

// The rows of a list view in order (delegates only), each brought into view first.
function rows(view) {
    view.forceLayout()
    let list = []
    for (let i = 0; i < view.count; ++i) {
        view.positionViewAtIndex(i, 0)
        const row = view.itemAtIndex(i)
        if (row) list.push(row)
    }
    view.positionViewAtBeginning()
    return list
}
