import QtQuick
import Lumex

// A captioned choice of texts in a tester section.
Item {
    width: parent ? parent.width : 400
    height: 52
    z: choice.open ? 100 : 0

    Label {
        id: caption
        objectName: "caption"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width * 0.35
        color: Theme.testerText
        font.pixelSize: Theme.testerLineSize
        minimumPixelSize: 12
    }
    Dropdown {
        id: choice
        objectName: "choice"
        anchors.left: caption.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 46
    }
}
