import QtQuick
import QtQuick.Controls

// The detail column of one kind: its kind screen, with the group screens it opens pushed on top.
// Give it a fresh instance for every kind, so the search text starts empty.
StackView {
    id: stack

    required property var reviewModel
    required property string kind

    initialItem: KindScreen {
        reviewModel: stack.reviewModel
        kind: stack.kind
    }
}
