import QtQuick

// Fades what it holds as one; with `blocksInput` it swallows the presses that reach it.
Item {
    id: group
    readonly property string kind: "Group"
    property bool blocksInput: false

    MouseArea {
        anchors.fill: parent
        enabled: group.blocksInput
        z: -1
        onWheel: (wheel) => wheel.accepted = true
    }
}
