import QtQuick
import Lumex

// A captioned switch in a tester section.
Item {
    width: parent ? parent.width : 400
    height: 48

    Label {
        id: caption
        objectName: "caption"
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.testerText
        font.pixelSize: Theme.testerTextSize
        font.weight: Font.Bold
        minimumPixelSize: 12
    }
    Toggle {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        height: 42
    }
}
