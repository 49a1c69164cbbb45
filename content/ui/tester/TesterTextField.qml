import QtQuick
import Lumex

// A captioned field of text in a tester section.
Item {
    width: parent ? parent.width : 400
    height: 52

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
    TextField {
        objectName: "field"
        anchors.left: caption.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 46
    }
}
