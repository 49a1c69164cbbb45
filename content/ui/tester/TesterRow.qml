import QtQuick
import Lumex

// A row in a tester section: its caption, as wide as its text, then what code adds to `content`, sharing the rest
// of the width.
Item {
    id: row
    width: parent ? parent.width : 400
    height: Math.max(40, content.childrenRect.height)

    Label {
        id: caption
        objectName: "caption"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? Math.min(implicitWidth + 12, row.width * 0.45) : 0
        color: Theme.testerText
        font.pixelSize: Theme.testerLineSize
        fontSizeMode: Text.FixedSize
    }
    Row {
        id: content
        objectName: "content"
        anchors.left: caption.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        function share() {
            let shown = 0
            for (let i = 0; i < children.length; ++i) {
                if (children[i].visible) {
                    ++shown
                }
            }
            const each = shown > 0 ? (width - spacing * (shown - 1)) / shown : 0
            for (let i = 0; i < children.length; ++i) {
                children[i].width = each
            }
        }
        onWidthChanged: share()
        onChildrenChanged: share()
    }
}
