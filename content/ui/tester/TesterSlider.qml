import QtQuick
import Lumex

// A captioned slider in a tester section, its value beside it.
Item {
    width: parent ? parent.width : 400
    height: 48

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
    Slider {
        id: slider
        objectName: "slider"
        anchors.left: caption.right
        anchors.right: value.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 40
    }
    Label {
        id: value
        objectName: "value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 90
        color: Theme.testerDim
        font.pixelSize: Theme.testerLineSize
        minimumPixelSize: 12
        horizontalAlignment: Text.AlignRight
    }
}
