import QtQuick
import Lumex

// An element of a diagnostic panel: a box with margins, borders and padding on each side, a background and rounded
// corners, that lays out the elements added to it in a column. The corners share the largest of the four radii.
Column {
    id: root
    readonly property string kind: "Element"

    property real marginTop: 0
    property real marginRight: 0
    property real marginBottom: 0
    property real marginLeft: 0
    property real paddingTop: 0
    property real paddingRight: 0
    property real paddingBottom: 0
    property real paddingLeft: 0
    property real borderTopWidth: 0
    property real borderRightWidth: 0
    property real borderBottomWidth: 0
    property real borderLeftWidth: 0
    property color borderTopColor: "transparent"
    property color borderRightColor: "transparent"
    property color borderBottomColor: "transparent"
    property color borderLeftColor: "transparent"
    property real borderTopLeftRadius: 0
    property real borderTopRightRadius: 0
    property real borderBottomLeftRadius: 0
    property real borderBottomRightRadius: 0
    property color backgroundColor: "transparent"
    // "hidden" clips what the box holds to the box.
    property string overflow: "visible"

    width: parent ? parent.width : implicitWidth
    topPadding: marginTop + borderTopWidth + paddingTop
    rightPadding: marginRight + borderRightWidth + paddingRight
    bottomPadding: marginBottom + borderBottomWidth + paddingBottom
    leftPadding: marginLeft + borderLeftWidth + paddingLeft
    clip: overflow === "hidden"

    // Takes no room in the column: the frame reaches out from the content's corner to the margins.
    Item {
        width: 0
        height: 0
        z: -1

        Rectangle {
            id: frame
            x: -(root.borderLeftWidth + root.paddingLeft)
            y: -(root.borderTopWidth + root.paddingTop)
            width: root.width - root.marginLeft - root.marginRight
            height: root.height - root.marginTop - root.marginBottom
            color: root.backgroundColor
            radius: Math.max(root.borderTopLeftRadius, root.borderTopRightRadius, root.borderBottomLeftRadius,
                             root.borderBottomRightRadius)

            Rectangle {
                anchors { top: parent.top; left: parent.left; right: parent.right }
                height: root.borderTopWidth
                color: root.borderTopColor
            }
            Rectangle {
                anchors { bottom: parent.bottom; left: parent.left; right: parent.right }
                height: root.borderBottomWidth
                color: root.borderBottomColor
            }
            Rectangle {
                anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
                width: root.borderLeftWidth
                color: root.borderLeftColor
            }
            Rectangle {
                anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
                width: root.borderRightWidth
                color: root.borderRightColor
            }
        }
    }
}
